#pragma once
// The lobby's stage map: a scrolling grid of the 150 stage buttons on the left, the stage panel on
// the right (the chosen stage, its element matchup, browsing, the start button and the advert
// attack buff), over the whole lobby.
#include "engine/core/object.hpp"

class SceneMng;

struct StageMapObjects {
  engine::GameObject* map = nullptr;    // the window (inactive until the player opens it)
  engine::GameObject* manager = nullptr;  // StageManager's object (active, so it loads at start)
};

// Built under `lobbyRoot`; `mng` opens it (SceneMng.GameStart) and enters the battle.
StageMapObjects BuildStageMap(engine::GameObject* lobbyRoot, SceneMng* mng);
