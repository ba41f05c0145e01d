#pragma once
// Toggles and toggle groups. Setting isOn from code fires onValueChanged when the value changes;
// SetIsOnWithoutNotify does not. In an active group, turning one toggle on turns the others off
// (each firing its event), and with allowSwitchOff false the last toggle on stays on.
#include <vector>

#include "engine/core/event.hpp"
#include "engine/ui/selectable.hpp"

namespace engine {

class ToggleGroup;

class Toggle : public Selectable, public IPointerClickHandler {
 public:
  Event<bool> onValueChanged;
  Handle<Graphic> graphic;  // shown while on (a checkmark)

  bool isOn() const { return isOn_; }
  void SetIsOn(bool value) { Set(value, true); }
  void SetIsOnWithoutNotify(bool value) { Set(value, false); }
  ToggleGroup* group() const { return group_.get(); }
  void SetGroup(ToggleGroup* g);

  void OnPointerClick(PointerEventData& e) override;
  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;

 private:
  friend class ToggleGroup;
  void Set(bool value, bool notify);
  void ShowGraphic();
  bool isOn_ = false;
  Handle<ToggleGroup> group_;
};

class ToggleGroup : public Behaviour {
 public:
  bool allowSwitchOff = false;

  // Turns every other toggle of the group off.
  void NotifyToggleOn(Toggle* toggle, bool sendCallback = true);
  void RegisterToggle(Toggle* t);
  void UnregisterToggle(Toggle* t);
  bool AnyTogglesOn() const;
  std::vector<Toggle*> ActiveToggles() const;
  Toggle* GetFirstActiveToggle() const;
  void SetAllTogglesOff(bool sendCallback = true);
  // With allowSwitchOff false: turns the first toggle on when none is, and leaves only the first on
  // when several are. Runs at start and on enable.
  void EnsureValidState();

  void Start() override {
    started_ = true;
    EnsureValidState();
  }
  void OnEnable() override {
    if (started_) EnsureValidState();
  }

 private:
  std::vector<Handle<Toggle>> toggles_;
  bool started_ = false;
};

}  // namespace engine
