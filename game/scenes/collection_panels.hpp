#pragma once
// The lobby's pet, upgrade and skin panels, each opened by a lobby button of its own:
//
//   MainUI
//     Collections                      always active: the inventories and upgrade managers
//     CollectionCanvas (overlay, above the arrow board)
//       PetPanel, UpgradePanel, SkinPanel  (opaque, each with a title and a close button)
//   LobbyCanvas
//     PetButton, UpgradeButton, SkinButton
#include "engine/core/object.hpp"

void BuildCollectionPanels(engine::GameObject* mainUI, engine::GameObject* lobbyCanvas);
