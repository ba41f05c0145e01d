#pragma once
// The lobby's currency top bar, its reward pop-up and fly-ins, and the missions panel with its lobby
// button and notice badge.
//
//   top bar (canvas 15)     gold | diamonds | soul stones | combination stones, each counting up
//   missions panel (12)     under the top bar, so the fly-ins can be seen reaching their counters
//   fly-ins (16)            above both
//   reward pop-up (60)      above every lobby panel
#include "engine/core/math.hpp"
#include "engine/core/object.hpp"
#include "game/foundation/enums.hpp"

namespace lobby_top_bar {

// Canvas pixels from the screen's centre.
inline constexpr engine::Vec2 kCounterSize{200, 46};
inline constexpr float kCounterY = 330;
inline constexpr float kCounterX[4] = {-160, 50, 260, 470};  // gold, diamonds, soul stones, combination stones
inline constexpr engine::Vec2 kCounterIcon{-74, 0};          // inside a counter
inline constexpr engine::Vec2 kMissionButton{-100, 60};
inline constexpr engine::Vec2 kMissionButtonSize{150, 64};
// The reward pop-up lies over the board's notices (96), and so over the lobby tutorial's dimming (90).
inline constexpr int kMissionCanvasOrder = 12, kTopBarOrder = 15, kFlyOrder = 16, kPopupOrder = 97;
inline constexpr int kFlyInsPerKind = 4;

// Where a counter's icon stands on the screen (screen pixels, the positions of overlay canvases).
engine::Vec2 CounterIconOnScreen(int index);

// One counter as the top bar draws it (a rimmed plate, the currency's icon, the amount counting
// toward the wallet), named `name`, at `at` under `parent`; the panels that spend a currency over
// the top bar show theirs with it.
engine::GameObject* Counter(engine::GameObject* parent, const char* name, CoinType type, const char* icon, engine::Vec2 at);

}  // namespace lobby_top_bar

// The top bar with its four counters, the reward pop-up and the fly-ins' pool entries, under
// `lobbyRoot`.
void BuildLobbyTopBar(engine::GameObject* lobbyRoot);
// The missions panel and its manager under `lobbyRoot`, its button (with the badge) on `lobbyCanvas`.
void BuildMissionsPanel(engine::GameObject* lobbyRoot, engine::GameObject* lobbyCanvas);
