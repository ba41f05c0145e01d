#pragma once
// The lobby's arrow board as scene objects: a camera canvas under the lobby root holding the board
// (the parent of the board arrows and their drop area), the five equip slots, the counter and the
// merger's switch, bar and automatic-equip button, plus an overlay canvas for the discovery and
// reward pop-ups. ArrowManager sits on the board's canvas object.
//
//   ArrowBoardObjects board = BuildArrowBoard(mainUI->transform());
//   for (size_t i = 0; i < 5; ++i) sceneMng->slot[i] = board.slots[i];
//
// Call it after the lobby pool (ObjectPooler) has been created: the board registers its arrow
// template with that pool under key 1. Without a pool it logs and the caller adds
// BoardArrowPoolItem() to the pool itself.
//
// The board's canvas follows the main camera (a camera canvas), so the arrows' sensor bodies live
// in world units; when nothing has given the UI a camera view yet, the board gives it the main
// camera's.
#include <array>

#include "engine/core/math.hpp"
#include "engine/core/object.hpp"
#include "engine/ui/button.hpp"
#include "game/foundation/object_pooler.hpp"

class ArrowManager;

struct ArrowBoardObjects {
  engine::GameObject* panel = nullptr;   // the board's canvas, carrying ArrowManager
  ArrowManager* manager = nullptr;
  engine::GameObject* board = nullptr;   // ArrowManager::tf and the drop area
  std::array<engine::GameObject*, 5> slots{};  // the equip slots in slot order (SceneMng::slot)
  engine::GameObject* popups = nullptr;  // the pop-ups' overlay canvas
  engine::Button* autoMergeButton = nullptr;
  engine::Button* autoEquipButton = nullptr;
};

ArrowBoardObjects BuildArrowBoard(engine::Transform* lobbyRoot);

// ---- the arrow template (game/scenes/templates/board_arrow.cpp)
// One board arrow: an image that takes pointer hits, a sensor body without gravity, ArrowInfo,
// tagged "Arrow", pool key 1.
engine::GameObject* BoardArrowTemplate();
// The lobby pool's entry for board arrows.
ObjectPoolItem BoardArrowPoolItem();

// ---- layout, in canvas pixels of the 1280 x 720 screen (origin bottom-left)
namespace arrow_board_layout {
// The board lies in the right half of the screen, inside the area a dragged arrow may reach
// (x 704 to 1088, y 72 to 576).
inline constexpr engine::Vec2 kBoardCentre{896, 332};
// The board in its own units: the spread of new arrows (x -223 to 258, y -160 to 196) plus a margin.
inline constexpr engine::Vec2 kBoardSize{560, 440};
// Shrinks the board so that its width (381 px) fits the drag area's 384 px.
inline constexpr float kBoardScale = 0.68f;
// The equip slots: a row under the board, still inside the drag area.
inline constexpr float kSlotRowY = 112;
inline constexpr float kSlotFirstX = 736;
inline constexpr float kSlotSpacing = 80;
inline constexpr float kSlotSize = 68;
// Where automatic equipping lays an arrow taken out of a slot: the board's lower edge, above its slot.
inline constexpr float kSlotPointY = -180;  // board units
// Arrow template: image size in board units and the radius of its sensor (rotation-free, so the
// board's -45 degrees and the slot's 0 degrees touch alike; two arrows meet when the pointer drops
// one on the other's image).
inline constexpr float kArrowImageSize = 110;
inline constexpr float kArrowSensorRadius = 40;
// Copies made ahead: the largest capacity the item upgrades give; rewards may need more (it grows).
inline constexpr int kArrowPoolAmount = 35;
}  // namespace arrow_board_layout
