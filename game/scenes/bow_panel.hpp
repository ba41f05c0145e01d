#pragma once
// The lobby's bow collection on screen (the lobby's bow tab opens it and shows the equipped bow): the bow
// panel with its grid of 36 bows and the box buttons, the detail and crafting window, the box
// window with its result cards, the stage-reward pick and the merge animation.
#include "engine/core/object.hpp"

class BowInventory;

namespace bow_panel_layout {
// Above the arrow board (10), below its pop-ups (96) and the notices (100).
inline constexpr int kCanvasOrder = 50;
// The box window and the bow pick on a canvas of their own: over every panel and the lobby
// tutorial's dimming (90), so that the box the tutorial has the player open can be closed; below
// the notices (100).
inline constexpr int kBoxCanvasOrder = 95;
}  // namespace bow_panel_layout

// Builds everything under `mainUI`; returns the inventory (its BowSkinImg is the lobby tab's to set).
BowInventory* BuildBowPanel(engine::GameObject* mainUI);
