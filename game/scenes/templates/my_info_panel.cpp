/*
 * Builds the panel in one pass: first the background, then three empty labels and the Close
 * button, and last the MyInfo component, which is handed the labels to fill. The BuildScope at the
 * top spans the whole function, so MyInfo does not wake before its label fields are set.
 */
#include "game/scenes/templates/my_info_panel.hpp"

#include "engine/ui/rect_transform.hpp"
#include "game/foundation/alarm_manager.hpp"
#include "game/foundation/my_info.hpp"
#include "game/scenes/templates/ui_parts.hpp"

using namespace engine;
using namespace ui_parts;

GameObject* MyInfoPanel() {
  BuildScope scope;
  GameObject* panel = Box(nullptr, "MyInfo", {1000, 560});
  // Opaque: the lobby's texts behind it would read through between its rows.
  AddImage(panel, {0.16f, 0.18f, 0.24f, 1});
  Text* left = AddLabel(Box(panel, "LeftSideInfo", {460, 420}, {-240, 30}), "", 22, TextAnchor::UpperLeft);
  Text* right = AddLabel(Box(panel, "RightSideInfo", {460, 420}, {240, 30}), "", 22, TextAnchor::UpperLeft);
  Text* bottom = AddLabel(Box(panel, "btmText", {900, 40}, {0, -220}), "", 16);
  // Light words on the dark slate (well above 4.5:1).
  left->color = right->color = Color::white();
  bottom->color = {0.7f, 0.7f, 0.75f, 1};
  // With no AlarmManager instance the button hides the panel itself, so Close works either way.
  MakeButton(panel, "Close", "X", {64, 64}, {460, 240}, [panel] {
    if (AlarmManager* m = AlarmManager::instance) {
      m->ActiveFalse(panel);
    } else {
      panel->SetActive(false);
    }
  });
  auto* info = panel->AddComponent<MyInfo>();
  info->LeftSideInfo = left;
  info->RightSideInfo = right;
  info->btmText = bottom;
  // Switched off while the scope is still open, so the build ends with the panel already hidden.
  panel->SetActive(false);
  return panel;
}
