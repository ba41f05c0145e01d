/*
 * Holds handles to a list's entries and switches a window of them by index; Awake rebuilds the
 * handles and hides the entries.
 */
#include "game/foundation/widgets/scroll_on_off_mgr.hpp"

void ScrollOnOff_Mgr::Awake() {
  Grids.clear();
  engine::GameObject* parent = GridsParentTf.get();
  if (!parent) return;
  for (engine::Transform* c : parent->transform()->children()) {
    Grids.emplace_back(c->gameObject());
    c->gameObject()->SetActive(false);
  }
}

void ScrollOnOff_Mgr::SetRange(int i, bool on) {
  int n = static_cast<int>(Grids.size());
  // The upper end is excluded: with CycleLength 3 and i 1, k runs from -2 to 3, and the skipped
  // negatives leave entries 0 to 3.
  for (int k = i - CycleLength; k < i + CycleLength; ++k) {
    if (k < 0 || k >= n) continue;
    if (engine::GameObject* go = Grids[static_cast<size_t>(k)].get()) go->SetActive(on);
  }
}

void ScrollOnOff_Mgr::GetNumberOn(int i) { SetRange(i, true); }

void ScrollOnOff_Mgr::GetNumberOff(int i) { SetRange(i, false); }
