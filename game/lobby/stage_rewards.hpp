#pragma once
// The stage-clear reward dispatch: a reward id goes to the feature that owns it (the bow pick and
// the bow boxes, the wallet with its reward pop-up, the arrow board).
#include <cstdint>

#include "game/foundation/enums.hpp"

class StageManager;

namespace stage_rewards {

// Pays `count` of `reward` for the claim pending on the manager's SelectedStageSlot. Returns true
// when the reward has an action: the claim is then completed here, or by the bow pick once the
// player has chosen. False (no action, or the owning feature cannot take it) leaves it open.
bool Grant(StageManager& mgr, RewardType reward, int32_t count);

}  // namespace stage_rewards
