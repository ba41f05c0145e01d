#pragma once
// Animator controllers: the parameters, states (clips) and transitions that an Animator runs.
// A controller is data: one text file per controller under data/anim/ ("Enemy.controller"),
// loaded once by name and shared by every animator that uses it.
//
// File format (one statement per line, '#' starts a comment, order of lines does not matter):
//
//   controller Enemy                                  name (optional; defaults to the file name)
//   param state int 1                                 int | float | bool | trigger, optional default
//   state Attack length=1.0 loop speed=1 speedParam=MoveSpeed clip=Enemy_Attack default
//   event Attack 0.6 Attack int=3 float=0.5 string="some text"
//   frames Move EnemyImage fps=8 walk_0 walk_1 walk_2
//   transition Any -> Attack when state == 3
//   transition Release -> Idle exit=1.0
//   transition Idle -> Walk when move and state != 4
//
// state: clip length in seconds (> 0), `loop` to repeat, `speed` a play-rate factor, `speedParam`
// a float parameter that multiplies the rate, `clip` the clip's own name (default: the state's),
// `default` the state the animator starts in (default: the first state).
// event: a method called by name at a time (seconds, within the clip) with optional arguments.
// frames: a sprite sequence shown while the state plays.
// transition: from a state or from `Any` state; conditions joined by `and`:
//   int    name == n | name != n | name > n | name < n
//   float  name > x | name < x
//   bool   name | !name | name == true | name == false
//   trigger name  (consumed when the transition is taken)
// `exit=t` waits until the state's normalised time reaches t; `self` lets an Any transition
// re-enter the state it would leave. A transition needs a condition or an exit time.
// A line that cannot be read is logged with its file and line number and skipped.
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

enum class AnimatorControllerParameterType { Float, Int, Bool, Trigger };

struct AnimatorControllerParameter {
  std::string name;
  AnimatorControllerParameterType type = AnimatorControllerParameterType::Float;
  float defaultFloat = 0;
  int defaultInt = 0;
  bool defaultBool = false;
};

enum class AnimatorConditionMode { If, IfNot, Greater, Less, Equals, NotEqual };

struct AnimatorCondition {
  int parameter = -1;  // index into the controller's parameters
  AnimatorConditionMode mode = AnimatorConditionMode::If;
  float threshold = 0;
};

struct AnimatorTransition {
  int from = -1;  // state index, or kAnyState
  int to = -1;
  std::vector<AnimatorCondition> conditions;
  bool hasExitTime = false;
  float exitTime = 1;  // normalised time of the source state
  bool canTransitionToSelf = false;
  int line = 0;  // where it was written, for log lines
};

// A clip event: the method called by name, and its optional arguments.
struct AnimationEvent {
  float time = 0;  // seconds within the clip
  std::string functionName;
  int intParameter = 0;
  float floatParameter = 0;
  std::string stringParameter;

  // The event being delivered right now (valid inside a receiver), or null.
  static const AnimationEvent* current();
};

struct SpriteSequence {
  std::string folder;
  std::vector<std::string> names;
  float fps = 12;
  bool empty() const { return names.empty(); }
};

struct AnimatorState {
  std::string name;
  std::string clip;    // clip name (the state's name unless given)
  float length = 1;    // clip length in seconds
  bool loop = false;
  float speed = 1;
  int speedParameter = -1;  // float parameter that multiplies the rate, or -1
  std::vector<AnimationEvent> events;  // sorted by time
  SpriteSequence frames;
};

class AnimatorController {
 public:
  static constexpr int kAnyState = -1;

  // The shared controller of that name (data/anim/<name>.controller), loaded on first use.
  // Null, with a log line, when the file is missing or holds no state.
  static std::shared_ptr<const AnimatorController> Load(const std::string& name);
  // Reads a controller from text; `source` names it in log lines (and is its default name).
  static std::shared_ptr<const AnimatorController> Parse(std::string_view text, const std::string& source);
  // Where Load looks (default: the data/anim folder of the source tree). Clears the cache.
  static void SetDirectory(const std::filesystem::path& dir);
  static std::filesystem::path Directory();
  static void ClearCache();

  const std::string& name() const { return name_; }
  const std::vector<AnimatorControllerParameter>& parameters() const { return parameters_; }
  const std::vector<AnimatorState>& states() const { return states_; }
  const std::vector<AnimatorTransition>& transitions() const { return transitions_; }
  int defaultState() const { return defaultState_; }
  int FindState(std::string_view name) const;
  int FindParameter(std::string_view name) const;

 private:
  friend class ControllerParser;
  std::string name_;
  std::vector<AnimatorControllerParameter> parameters_;
  std::vector<AnimatorState> states_;
  std::vector<AnimatorTransition> transitions_;  // Any-state transitions first, then in file order
  int defaultState_ = 0;
};

}  // namespace engine
