#pragma once
// The Animator: runs a controller's states on one object.
//
//   auto* ani = model->AddComponent<engine::Animator>("Enemy");   // data/anim/Enemy.controller
//   ani->SetInteger("state", 3);
//   if (ani->GetCurrentAnimatorStateInfo(0).IsName("Attack")) ...
//
// Timing: the animator advances in its own Update, by scaled frame time (Time.deltaTime x speed),
// in creation order with the other behaviours. Each Update first takes at most one transition
// (Any-state transitions first, then the current state's, in file order; parameters as they stand
// at that moment), then advances the state's clip time and delivers the clip events passed.
// A parameter set during a frame is therefore seen by the animator's next Update.
//
// Events: an event fires once for every pass of its time: when a frame jumps over it, on every
// loop of a looping clip, and at time 0 when the state is entered. It calls the method of that
// name on every behaviour of the animator's object that defines it (Behaviour::DefineMethod);
// AnimationEvent::current() gives the event's arguments during the call.
//
// Enabling: each time the animator becomes enabled (a pooled object coming back) it restarts in
// the controller's default state at time 0. Parameter values are kept; pending triggers are dropped.
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_set>
#include <vector>

#include "engine/anim/animator_controller.hpp"
#include "engine/core/object.hpp"

namespace engine {

class Sprite;

struct AnimatorStateInfo {
  std::string name;           // empty when the animator runs no state
  float normalizedTime = 0;   // clip time / length; counts on past 1 (the integer part is the loops done)
  float length = 0;           // clip length in seconds
  bool loop = false;
  float speed = 1;            // the state's own speed factor
  bool IsName(std::string_view n) const;  // "Attack" or "Base Layer.Attack"
};

struct AnimatorClipInfo {
  std::string clipName;
  float length = 0;
  float weight = 1;
};

class Animator : public Behaviour {
 public:
  Animator() = default;
  explicit Animator(std::shared_ptr<const AnimatorController> controller);
  explicit Animator(const std::string& controllerName);  // AnimatorController::Load

  // Replaces the controller: parameters take its defaults and the default state starts.
  void SetController(std::shared_ptr<const AnimatorController> controller);
  const std::shared_ptr<const AnimatorController>& controller() const { return controller_; }

  float speed = 1;  // play-rate of every state; 0 freezes the animation (events too)

  void SetInteger(const std::string& name, int value);
  int GetInteger(const std::string& name) const;
  void SetFloat(const std::string& name, float value);
  float GetFloat(const std::string& name) const;
  void SetBool(const std::string& name, bool value);
  bool GetBool(const std::string& name) const;
  void SetTrigger(const std::string& name);
  void ResetTrigger(const std::string& name);
  bool HasParameter(const std::string& name) const;

  // Jumps to a state at once, at a normalised time within its clip. Unknown names log.
  void Play(const std::string& stateName, float normalizedTime = 0);

  std::string GetCurrentStateName() const;
  bool IsInState(std::string_view name) const;
  AnimatorStateInfo GetCurrentAnimatorStateInfo(int layer = 0) const;
  std::vector<AnimatorClipInfo> GetCurrentAnimatorClipInfo(int layer = 0) const;

  // The current state's sprite sequence frame (empty when the state has none). A SpriteRenderer on
  // the same object shows each frame as it comes (a name that does not resolve is logged once).
  const std::string& currentSpriteFolder() const;
  const std::string& currentSpriteName() const;
  const Sprite* currentSprite() const;  // through Sprites(), null when there is none
  // Called whenever the frame of a sprite sequence changes (folder, name).
  std::function<void(const std::string&, const std::string&)> onSpriteFrame;

  // Advances by `dt` scaled seconds (Update passes Time.deltaTime).
  void Advance(float dt);

  void OnEnable() override;
  void Update() override;

 private:
  struct Value {
    float f = 0;
    int i = 0;
    bool b = false;
  };
  void Restart();
  void Enter(int state, double clipTime);
  bool TryTransition();
  bool Holds(const AnimatorCondition& c) const;
  void FireEvents(double from, double to, bool includeFrom);
  void UpdateFrame();
  int Param(const std::string& name, AnimatorControllerParameterType type) const;
  int ParamAny(const std::string& name) const;

  std::shared_ptr<const AnimatorController> controller_;
  std::vector<Value> values_;
  int state_ = -1;
  double clipTime_ = 0;      // seconds of clip time since the state was entered (not wrapped)
  bool atEntry_ = false;     // events at the entry time have not been delivered yet
  unsigned long long entries_ = 0;  // counts state entries, to notice a jump during an event
  int frame_ = -1;
  mutable std::unordered_set<std::string> warned_;
};

// Defines an animation-event receiver that reads the event's arguments.
void DefineAnimationEvent(Behaviour* b, const std::string& name, std::function<void(const AnimationEvent&)> fn);

}  // namespace engine
