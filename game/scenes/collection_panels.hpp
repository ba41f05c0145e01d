#pragma once
// The lobby's pet, upgrade and skin panels (the lobby's tabs open them):
//
//   MainUI
//     Collections                      always active: the inventories and upgrade managers
//     CollectionCanvas (overlay, above the arrow board)
//       PetPanel, UpgradePanel, SkinPanel  (opaque, each with a title and a close button)
#include "engine/core/object.hpp"

void BuildCollectionPanels(engine::GameObject* mainUI);
