/*
 * Switches toggles on and off and keeps those in a group exclusive. A click or a SetIsOn call ends
 * in Set, which settles the state with the group, then fades the graphic and fires the event. A
 * toggle is in its group's list only while enabled, so disabled ones neither count as on nor get
 * switched off.
 */
#include "engine/ui/toggle.hpp"

#include <algorithm>

namespace engine {

// ---------------------------------------------------------------- Toggle

void Toggle::Set(bool value, bool notify) {
  bool before = isOn_;
  // Stored before the group is asked: AnyTogglesOn then counts the new value, and the others,
  // switched off through NotifyToggleOn, find this one on and do not turn themselves back on.
  isOn_ = value;
  ToggleGroup* g = group_.get();
  if (g && g->isActiveAndEnabled() && isActiveAndEnabled()) {
    // The last toggle on in a group that cannot be switched off stays on.
    if (isOn_ || (!g->AnyTogglesOn() && !g->allowSwitchOff)) {
      isOn_ = true;
      g->NotifyToggleOn(this, notify);
    }
  }
  ShowGraphic();
  // Compares with the settled state: a refused switch-off goes true, false, true and fires
  // nothing.
  if (before != isOn_ && notify) onValueChanged.Invoke(isOn_);
}

void Toggle::ShowGraphic() {
  if (Graphic* g = graphic.get()) g->CrossFadeAlpha(isOn_ ? 1.f : 0.f, 0, true);
}

void Toggle::SetGroup(ToggleGroup* g) {
  if (ToggleGroup* old = group_.get()) old->UnregisterToggle(this);
  group_ = g;
  if (g && isActiveAndEnabled()) {
    g->RegisterToggle(this);
    // A toggle that joins while on wins: the others go off, and those that were on fire their
    // events.
    if (isOn_) g->NotifyToggleOn(this);
  }
}

void Toggle::OnPointerClick(PointerEventData& e) {
  if (e.button != PointerEventData::InputButton::Left) return;
  if (isActiveAndEnabled() && IsInteractable()) SetIsOn(!isOn_);
}

void Toggle::OnEnable() {
  if (ToggleGroup* g = group_.get()) {
    g->RegisterToggle(this);
    if (isOn_) g->NotifyToggleOn(this);
  }
  ShowGraphic();
}

void Toggle::OnDisable() {
  Selectable::OnDisable();
  if (ToggleGroup* g = group_.get()) g->UnregisterToggle(this);
}

void Toggle::OnDestroy() {
  if (ToggleGroup* g = group_.get()) g->UnregisterToggle(this);
}

// ---------------------------------------------------------------- ToggleGroup

void ToggleGroup::RegisterToggle(Toggle* t) {
  if (std::none_of(toggles_.begin(), toggles_.end(), [t](const Handle<Toggle>& h) { return h.get() == t; }))
    toggles_.push_back(t);
}

void ToggleGroup::UnregisterToggle(Toggle* t) {
  toggles_.erase(std::remove_if(toggles_.begin(), toggles_.end(),
                                [t](const Handle<Toggle>& h) { return !h || h.get() == t; }),
                 toggles_.end());
}

void ToggleGroup::NotifyToggleOn(Toggle* toggle, bool sendCallback) {
  // Walks a copy, since event handlers may register or unregister toggles and so change toggles_.
  auto toggles = toggles_;
  for (auto& h : toggles) {
    Toggle* t = h.get();
    if (!t || t == toggle) continue;
    if (sendCallback) {
      t->SetIsOn(false);
    } else {
      t->SetIsOnWithoutNotify(false);
    }
  }
}

bool ToggleGroup::AnyTogglesOn() const {
  return std::any_of(toggles_.begin(), toggles_.end(), [](const Handle<Toggle>& h) { return h && h->isOn(); });
}

std::vector<Toggle*> ToggleGroup::ActiveToggles() const {
  std::vector<Toggle*> out;
  for (auto& h : toggles_)
    if (h && h->isOn()) out.push_back(h.get());
  return out;
}

Toggle* ToggleGroup::GetFirstActiveToggle() const {
  auto on = ActiveToggles();
  return on.empty() ? nullptr : on.front();
}

void ToggleGroup::SetAllTogglesOff(bool sendCallback) {
  bool before = allowSwitchOff;
  // Otherwise, in an active group, the last toggle to go off would find none on and Set would turn
  // it back on.
  allowSwitchOff = true;
  auto toggles = toggles_;
  for (auto& h : toggles) {
    if (!h) continue;
    if (sendCallback) {
      h->SetIsOn(false);
    } else {
      h->SetIsOnWithoutNotify(false);
    }
  }
  allowSwitchOff = before;
}

void ToggleGroup::EnsureValidState() {
  if (!allowSwitchOff && !AnyTogglesOn()) {
    for (auto& h : toggles_)
      if (h) {
        h->SetIsOn(true);
        break;
      }
  }
  // Runs whatever allowSwitchOff is; the first stays on, so Set lets the rest go off.
  auto on = ActiveToggles();
  if (on.size() > 1) {
    for (size_t i = 1; i < on.size(); ++i) on[i]->SetIsOn(false);
  }
}

}  // namespace engine
