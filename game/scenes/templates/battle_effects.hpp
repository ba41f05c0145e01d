#pragma once
// The effects of the archer's arrows in the battle pool.
//
//   HitEffect (key 4)          a spark burst where an arrow hits
//   ThunderStrike (key 10004)  a bolt from the sky standing on the ground where a volley arrow hits
#include "engine/core/object.hpp"

engine::GameObject* HitEffectTemplate();
engine::GameObject* ThunderStrikeTemplate();
