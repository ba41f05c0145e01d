#pragma once
// The lobby's boss list: an opaque panel over the lobby's half of the screen with a row per boss of
// the boss table (picture, name, the diamond and stone rewards, the cooldown clock, the fight
// button and a lock cover), kept by a BossSlotManager that stays in the lobby while the panel is
// shut (the battle's result reaches it after a win).
//
//   <canvas>/BossList (BossSlotManager)
//     BossObj (the panel: Title, Close, Slots/Boss<i>/{Icon, Name, Dia, Stone, Clock, Fight, Locked})
#include "engine/core/object.hpp"

// Builds the list under `canvas` and returns the panel (what the lobby's "Boss" button opens).
engine::GameObject* BuildBossList(engine::GameObject* canvas);
