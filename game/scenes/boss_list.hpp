#pragma once
// The lobby's boss list: a window in the middle of the screen, over a dim cover, on a canvas of its
// own above the lobby's buttons and the tab bar, with a row per boss of the boss table (picture,
// name, the diamond and stone rewards, the cooldown clock, the fight button and a lock cover), kept
// by a BossSlotManager that stays in the lobby while the window is shut (the battle's result reaches
// it after a win).
//
//   MainUI/BossListCanvas/BossList (BossSlotManager)
//     BossObj (the dim cover) / Window (Title, Close, Slots/Boss<i>/{Icon, Name, Dia, Stone, Clock, Fight, Locked})
#include "engine/core/object.hpp"

// Builds the list's canvas under `lobbyRoot` and returns the panel (what the lobby's "Boss" button opens).
engine::GameObject* BuildBossList(engine::GameObject* lobbyRoot);
