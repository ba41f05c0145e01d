#pragma once
// The lobby's shop on screen (its tab is the lobby navigation's): the shop panel with the box page (boxes bought at
// once and three advert boxes with their countdowns) and the shop cards, and the confirm windows of
// the purchase pipeline. The box window in which the drawn cards show is the bow panel's.
#include "engine/core/object.hpp"

class BowInventory;

namespace shop_page_layout {
// Under the bow panel's canvas (50), so the box window shows over the shop.
inline constexpr int kCanvasOrder = 45;
}  // namespace shop_page_layout

// Builds the shop under `mainUI`; the bow collection's "get more" buttons open it. Returns the shop
// panel.
engine::GameObject* BuildShopPage(engine::GameObject* mainUI, BowInventory* inv);
