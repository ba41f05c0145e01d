#pragma once
// The lobby's bow collection on screen: the lobby button (with the equipped bow's picture), the bow
// panel with its grid of 36 bows and the box buttons, the detail and crafting window, the box
// window with its result cards, the stage-reward pick and the merge animation.
#include "engine/core/object.hpp"

class BowInventory;

namespace bow_panel_layout {
// The lobby button that opens the panel (centre, canvas pixels from the screen centre).
inline constexpr float kButtonX = -240, kButtonY = 200;
inline constexpr float kButtonW = 150, kButtonH = 64;
// Above the arrow board (10) and its pop-ups (40), below the notices (100).
inline constexpr int kCanvasOrder = 50;
}  // namespace bow_panel_layout

// Builds everything under `mainUI` and the lobby button on `lobbyCanvas`; returns the inventory.
BowInventory* BuildBowPanel(engine::GameObject* mainUI, engine::GameObject* lobbyCanvas);
