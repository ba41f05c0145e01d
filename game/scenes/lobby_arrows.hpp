#pragma once
// The lobby's arrow production and the two arrow panels, as scene objects:
// - on the board's panel: the make button (ArrowMake) with its charges and bar, the automatic
//   maker's switch and bar, and the toggle that slides the panel's controls in and out;
// - in the lobby's left half: the lobby archer (Player_Menu) with its spinning aim, shot button and
//   bars, the ghost area, the walls that end the wisps' flight and the gold animator;
// - the arrow book and the special-power panel (the lobby's tab bar opens them);
// - the lobby pool's wisp (2), ghost (10), floating text (20), burst (101) and card (102).
//
//   ArrowBoardObjects board = BuildArrowBoard(mainUI->transform());
//   ...
//   BuildLobbyArrows(mainUI, lobbyCanvas, board);
#include "engine/core/math.hpp"
#include "engine/core/object.hpp"
#include "game/scenes/arrow_board.hpp"

class ArrowMake;
class ArrowUpgradeManager;
class Player_Menu;

struct LobbyArrowsObjects {
  ArrowMake* maker = nullptr;
  engine::GameObject* makeButton = nullptr;
  engine::GameObject* automakeButton = nullptr;
  engine::GameObject* boxToggle = nullptr;
  Player_Menu* archer = nullptr;
  engine::GameObject* avatar = nullptr;  // the archer's holder, shown and scaled by the navigator
  engine::GameObject* shotButton = nullptr;
  engine::GameObject* bookPanel = nullptr;
  engine::GameObject* powerPanel = nullptr;
  ArrowUpgradeManager* powers = nullptr;
};

LobbyArrowsObjects BuildLobbyArrows(engine::GameObject* mainUI, engine::GameObject* lobbyCanvas,
                                    const ArrowBoardObjects& board);

// ---- layout of the lobby's left half, in world units (the lobby camera looks at (0, 0), 36 px a unit)
namespace lobby_arrows_layout {
// The archer stands in the lower left of the lobby's half, under the ghosts, above the tab bar.
// Its avatar holder is drawn at scale 0.5 in the lobby, so the archer's own scale is twice the look.
inline constexpr engine::Vec3 kArcher{-15.6f, -6.2f, 0};
inline constexpr float kArcherScale = 2.8f;
// The ghosts' area of -3..12 by -6..6 of its own units, drawn at kGhostAreaScale so that it fills
// the one open spot of the left half that no button lies over: right of the shot button and its
// coin, below Coupon and Ranking, above the tab bar, left of the right wall. Its ghosts keep their
// own size and speed and turn back at its edges, so a whole ghost picture (1.28 units) stays in
// that spot.
inline constexpr engine::Vec3 kGhostArea{-6.28f, -4.89f, 0};
inline constexpr engine::Vec2 kGhostAreaScale{0.47f, 0.41f};
// The walls: a frame around the left half; the board's panel starts right of x = 0.
inline constexpr float kWallLeft = -17.9f, kWallRight = 0.3f, kWallTop = 10.1f, kWallBottom = -10.1f;
inline constexpr float kWallThickness = 0.4f;
// Where a card of a new arrow shows (the middle of the left half).
inline constexpr engine::Vec3 kCardPlace{-8.9f, 2.5f, 0};
}  // namespace lobby_arrows_layout
