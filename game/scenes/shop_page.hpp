#pragma once
// The lobby's shop on screen: its lobby button, the shop panel with the box page (boxes bought at
// once and three advert boxes with their countdowns) and the shop cards, and the confirm windows of
// the purchase pipeline. The box window in which the drawn cards show is the bow panel's.
#include "engine/core/object.hpp"

class BowInventory;

namespace shop_page_layout {
// The lobby button (centre, canvas pixels from the screen centre), beside the bow panel's.
inline constexpr float kButtonX = -180, kButtonY = 60;
inline constexpr float kButtonW = 150, kButtonH = 64;
// Under the bow panel's canvas (50), so the box window shows over the shop.
inline constexpr int kCanvasOrder = 45;
}  // namespace shop_page_layout

// Builds the shop under `mainUI` and its button on `lobbyCanvas`; the bow collection's "get more"
// buttons open it. Returns the shop panel.
engine::GameObject* BuildShopPage(engine::GameObject* mainUI, engine::GameObject* lobbyCanvas, BowInventory* inv);
