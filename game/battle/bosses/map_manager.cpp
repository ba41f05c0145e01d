/*
 * Chooses a backdrop name from the battle mode, then puts its three pictures on the matching
 * renderer layers. In a mode other than Stage or Boss the current mapName stays in use.
 */
#include "game/battle/bosses/map_manager.hpp"

#include "engine/render/sprite.hpp"
#include "game/foundation/data_base_manager.hpp"

namespace {
std::string NameOf(int map) { return "map0" + std::to_string(map + 1) + "_"; }
}  // namespace

int MapManager::MapOfStage(int stage) {
  // Stages 1 to 7 give 0, stage 8 gives 1, and stage 36 gives 35 / 7 % 5 = 0 again. A negative
  // stage can leave a negative remainder, which becomes 0 below.
  const int n = (stage - 1) / kStagesPerMap % kMaps;
  return n < 0 ? 0 : n;
}

std::string MapManager::MapNameOfBoss(int bossNumber) {
  switch (bossNumber) {
    case 0: return "map01_";
    case 1: return "map02_";
    case 2: return "map03_";
    case 3: return "map04_";
    case 4: return "map05_";
    case 5: return "map03_";
    case 6: return "map05_";
    default: return "map02_";
  }
}

void MapManager::OnEnable() {
  DataBaseManager* db = DataBaseManager::instance;
  if (!db) return;
  if (db->battleMode == BattleMode::Stage) {
    mapCount = MapOfStage(db->StageNumber);
    mapName = NameOf(mapCount);
  } else if (db->battleMode == BattleMode::Boss) {
    mapName = MapNameOfBoss(db->BossNumber);
  }
  const engine::Sprite* pictures[3] = {};
  for (const engine::Sprite* s : engine::Sprites()->LoadAll("MapImage")) {
    // Suffix 0 is the front, 1 the middle and 2 the back; a picture not found stays null and its
    // renderers keep what they show.
    for (int i = 0; i < 3; ++i)
      if (s && s->name == mapName + std::to_string(i)) pictures[i] = s;
  }
  const std::vector<engine::Handle<engine::SpriteRenderer>>* layers[3] = {&FrontGround, &MidGround, &BackGround};
  for (int i = 0; i < 3; ++i)
    for (const auto& r : *layers[i])
      if (r && pictures[i]) r->sprite = pictures[i];
}
