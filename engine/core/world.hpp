#pragma once
// The world: every object, the frame loop, time, routines, delayed calls and scenes.
// One world is current at a time (the game's, or a test's); static look-ups go to it.
//
// What a frame costs is what runs, not what exists:
// - FixedUpdate, Update and LateUpdate walk only behaviours that are started, active and enabled
//   (and whose type has that step), in creation order. A behaviour enters those lists when it
//   starts, leaves them when it is disabled, deactivated or destroyed, and goes back to its place
//   in creation order when enabled again; a pooled, inactive copy costs nothing per frame.
// - Start is looked for only among behaviours that woke or were activated or enabled since the
//   last scan, in creation order. One that joins during the scan starts in it when it comes later
//   in creation order than the one being started, else next frame; one made during the scan
//   starts next frame.
// - During a pass, a behaviour that becomes able to run and comes later in creation order than
//   the one being called is called in the same pass; one that stops is not called again.
// - FindObjectOfType and FindObjectsOfType walk a list per type asked for (base classes and
//   interfaces included), kept as behaviours are made and destroyed; roots() and behaviours()
//   walk the world's own lists in place.
// - The renderer asks its drawables for commands only for a frame that is drawn (a window, or an
//   off-screen canvas for a screenshot), unless a caller asks for the list.
// - A root canvas is laid out (before the pointer events, after Update, before it draws and
//   whenever EventSystem::LayoutAll asks) only when something that feeds its layout changed since
//   its last layout, or when that layout changed a size after reading it (so that running it again
//   could move something); otherwise the layout is skipped and every rectangle stays as the last
//   layout left it. The tests switch on LayoutCheck, which lays out in full after every skip and
//   fails at the first rectangle that differs (engine/ui/canvas.hpp).
#include <functional>
#include <memory>
#include <string>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "engine/core/object.hpp"

namespace engine {

class InputState;

// A module that takes part in the frame (physics, drawing, UI events, audio).
class Subsystem {
 public:
  virtual ~Subsystem() = default;
  virtual void BeginFrame() {}            // after input edges, before fixed steps
  virtual void FixedStep(float /*dt*/) {}  // one physics step and its events
  virtual void AfterUpdate() {}           // after Update (before routines)
  virtual void Render() {}                // drawing
  virtual void EndFrame() {}              // after deferred destruction
  virtual void OnObjectDestroyed(GameObject* /*go*/) {}
  virtual void OnSceneUnloaded() {}
  // True while something outside the game takes the screen (a full-screen advert): the world then
  // holds the game as a minimised window does (see World::held).
  virtual bool HoldsGame() const { return false; }
};

struct SceneInfo {
  std::string name;
  int buildIndex = -1;
  bool valid() const { return buildIndex >= 0; }
};

// A background scene load.
class AsyncOperation {
 public:
  float progress() const { return progress_; }
  bool isDone() const { return done_; }
  bool failed() const { return failed_; }
  bool allowSceneActivation = true;

 private:
  friend class World;
  std::string scene;
  float progress_ = 0;
  bool done_ = false;
  bool failed_ = false;
  int framesLoading = 0;
};

struct WorldOptions {
  double fixedDeltaTime = 0.02;   // physics step
  int maxFixedStepsPerFrame = 8;
  int asyncLoadFrames = 12;       // frames a background load takes to reach 0.9
};

class World {
 public:
  explicit World(WorldOptions options = {});
  ~World();
  World(const World&) = delete;
  World& operator=(const World&) = delete;

  static World* current();
  static World& Current();  // aborts with a log line when there is no world
  void MakeCurrent();

  // ---- objects
  GameObject* CreateObject(std::string name, Transform* parent = nullptr);
  void Destroy(GameObject* go, float delay = 0);
  void Destroy(Behaviour* b);
  void DestroyImmediate(GameObject* go);
  void DontDestroyOnLoad(GameObject* go);
  GameObject* Instantiate(const std::function<GameObject*()>& templ, Transform* parent = nullptr);
  // While a build scope is open, Awake/OnEnable of new components wait until the scope closes.
  void BeginBuild();
  void EndBuild();
  LiveRange<Behaviour> behaviours() const { return LiveRange<Behaviour>(&behaviours_); }  // live, creation order
  LiveRange<GameObject> roots() const { return LiveRange<GameObject>(&roots_); }  // live root objects, creation order
  size_t objectCount() const;
  // The live behaviour made last, or null.
  Behaviour* newestBehaviour() const {
    for (auto it = behaviours_.rbegin(); it != behaviours_.rend(); ++it)
      if (!(*it)->isDestroyed()) return *it;
    return nullptr;
  }
  // Every live behaviour that `cast` accepts (a type and its subtypes), creation order; see
  // detail::BehavioursOf.
  const detail::TypeList& BehavioursOfType(size_t slot, detail::TypeCast cast);

  // ---- subsystems
  void AddSubsystem(Subsystem* s);
  void RemoveSubsystem(Subsystem* s);
  // The first subsystem that is a T; the answer is kept until a subsystem is added or removed.
  template <typename T>
  T* GetSubsystem() const {
    const size_t slot = detail::TypeSlot<T>();
    if (slot < subsystemCache_.size() && subsystemCache_[slot].known) return static_cast<T*>(subsystemCache_[slot].found);
    T* found = nullptr;
    for (Subsystem* s : subsystems_)
      if ((found = dynamic_cast<T*>(s))) break;
    if (slot >= subsystemCache_.size()) subsystemCache_.resize(slot + 1);
    subsystemCache_[slot] = {true, found};
    return found;
  }
  // Owned subsystems live as long as the world.
  template <typename T, typename... Args>
  T* EmplaceSubsystem(Args&&... args) {
    auto p = std::make_unique<T>(std::forward<Args>(args)...);
    T* raw = p.get();
    owned_.push_back(std::move(p));
    AddSubsystem(raw);
    return raw;
  }

  // ---- frame loop
  // Runs one frame of `dt` real seconds (scaled by timeScale for game time).
  void Step(double dt);
  bool paused() const { return paused_; }
  // Held: a subsystem says something outside the game takes the screen (HoldsGame, asked at the
  // start of every frame). A held frame moves nothing of the game, as a minimised window does: no
  // Start, fixed step, Update, routine, delayed call or LateUpdate runs, game time and unscaled time
  // stand still and no scene load is applied. Only the input edges, the subsystems' BeginFrame (UI
  // pointer events, the outside services), AfterUpdate, the drawing and EndFrame run, with a scaled
  // frame time of 0, so that what takes the screen is drawn and answers the pointer; the frame count
  // goes on. The held pointers and keys are let go as the hold begins (InputState::CancelPointers),
  // and the game resumes where it was once the hold ends.
  bool held() const { return held_; }
  void SetApplicationPaused(bool paused);  // delivers OnApplicationPause; the loop does not advance while paused
  void Quit();                             // delivers OnApplicationQuit once, then quitRequested()
  bool quitRequested() const { return quitRequested_; }

  // ---- time
  double time() const { return time_; }
  double unscaledTime() const { return unscaledTime_; }
  float deltaTime() const { return deltaTime_; }
  float unscaledDeltaTime() const { return unscaledDeltaTime_; }
  // The scaled frame time averaged over recent frames (each frame moves it a fifth of the way).
  float smoothDeltaTime() const { return smoothDeltaTime_; }
  float timeScale() const { return timeScale_; }
  void SetTimeScale(float s) { timeScale_ = s < 0 ? 0 : s; }
  float fixedDeltaTime() const { return static_cast<float>(options_.fixedDeltaTime); }
  void SetFixedDeltaTime(double dt) { options_.fixedDeltaTime = dt; }
  long long frameCount() const { return frameCount_; }
  int targetFrameRate = 60;

  // ---- scenes
  void RegisterScene(std::string name, int buildIndex, std::function<void()> build);
  // Synchronous load: takes effect at the next frame boundary. Unknown names log and do nothing.
  bool LoadScene(const std::string& name);
  bool LoadScene(int buildIndex);
  std::shared_ptr<AsyncOperation> LoadSceneAsync(const std::string& name);
  SceneInfo activeScene() const { return active_; }
  SceneInfo FindScene(const std::string& name) const;
  SceneInfo FindScene(int buildIndex) const;
  // Called after every scene load with the new scene.
  std::vector<std::function<void(const SceneInfo&)>> sceneLoaded;

  InputState& input() { return *input_; }

  // ---- internals used by objects and behaviours
  void OnComponentAdded(Behaviour* b);
  void OnEnabledChanged(Behaviour* b);
  void OnActiveChanged(GameObject* go);
  void AddRoot(GameObject* go);
  void RemoveRoot(GameObject* go);
  void StartRoutine(Behaviour* owner, const std::shared_ptr<RoutineState>& s);
  void StopRoutine(const std::shared_ptr<RoutineState>& s);
  void StopRoutines(Behaviour* owner);
  void AddInvoke(Behaviour* owner, const std::string& name, double delay, double repeat, std::function<void()> fn);
  void CancelInvokes(Behaviour* owner, const std::string* name);
  bool HasInvoke(const Behaviour* owner, const std::string* name) const;
  void ResumeWaiter(RoutineState* finished);

 private:
  struct SceneDef {
    std::string name;
    int buildIndex;
    std::function<void()> build;
  };
  struct InvokeEntry {
    Handle<Behaviour> owner;
    std::string name;
    double due;
    double repeat;  // <= 0: once
    std::function<void()> fn;
    bool cancelled = false;
  };
  struct TimedDestroy {
    Handle<GameObject> go;
    double due;
  };

  // The frame lists: the behaviours each pass calls, in creation order.
  enum ListId { kFixedList, kUpdateList, kLateList, kStartList, kListCount };
  struct FrameList {
    std::vector<Behaviour*> items;  // by creation order
    bool walking = false;
    bool holes = false;  // slots given up during the walk
    size_t cursor = 0;   // the entry being called while walking
  };
  using TypeList = detail::TypeList;
  // Which type lists a behaviour's exact type belongs to; `checked` counts the lists tested so far.
  struct ExactType {
    size_t checked = 0;
    std::vector<TypeList*> in;
  };

  // Creation order, for the lists kept sorted by it.
  template <typename T>
  static bool Earlier(const T* a, const T* b) {
    return a->seq_ < b->seq_;
  }
  void ForEachSubsystem(const std::function<void(Subsystem*)>& fn);
  void Register(Behaviour* b);
  void Activate(Behaviour* b);
  void Deactivate(Behaviour* b);
  // Puts a behaviour in (or takes it out of) each frame list, from its state now.
  void Sync(Behaviour* b);
  void ListAdd(ListId id, Behaviour* b);
  void ListRemove(ListId id, Behaviour* b);
  void CloseHoles(FrameList& list, ListId id);
  void RunStarts();
  // One of the FixedUpdate/Update/LateUpdate passes, in creation order; behaviours found not to
  // override the step (`skip` set) leave the list.
  void RunPass(ListId id, void (Behaviour::*step)(), bool Behaviour::*skip);
  ExactType& ExactOf(Behaviour* b);
  void RunRoutines();
  void RunInvokes();
  bool AnySubsystemHolds() const;
  void StepHeld(double dt);
  void FlushDestroyed();
  void ApplyPendingLoad();
  void UnloadScene();
  void DestroyTree(GameObject* go);
  void CollectTree(GameObject* go, std::vector<GameObject*>& out, bool onlyChanged);
  const SceneDef* FindDef(const std::string& name) const;
  const SceneDef* FindDef(int index) const;

  WorldOptions options_;
  std::vector<std::unique_ptr<GameObject>> objects_;
  std::vector<GameObject*> roots_;      // objects without a parent, creation order
  std::vector<Behaviour*> behaviours_;  // creation order (destroyed ones leave at the frame's end)
  unsigned long long nextBehaviourSeq_ = 1, nextObjectSeq_ = 1;
  // Subsequences of behaviours_ that the frame loop walks: per step the started, active and
  // enabled ones not known to leave that step empty; and the awake, active and enabled ones that
  // wait for their Start.
  FrameList lists_[kListCount];
  std::vector<std::unique_ptr<TypeList>> typeLists_;  // by type slot
  std::vector<TypeList*> typeListOrder_;              // in the order they were made
  std::unordered_map<std::type_index, ExactType> exactTypes_;
  std::vector<Behaviour*> pendingBuild_;
  int buildDepth_ = 0;
  std::vector<Handle<GameObject>> pendingDestroy_;
  std::vector<Behaviour*> pendingComponentDestroy_;
  std::vector<TimedDestroy> timedDestroy_;
  bool anyDestroyed_ = false;

  std::vector<std::shared_ptr<RoutineState>> routines_;
  std::vector<InvokeEntry> invokes_;

  std::vector<Subsystem*> subsystems_;
  struct CachedSubsystem {
    bool known = false;
    void* found = nullptr;
  };
  mutable std::vector<CachedSubsystem> subsystemCache_;  // by type slot
  std::vector<std::unique_ptr<Subsystem>> owned_;

  double time_ = 0, unscaledTime_ = 0, fixedAccumulator_ = 0;
  float deltaTime_ = 0, unscaledDeltaTime_ = 0, timeScale_ = 1;
  static constexpr float kSmoothing = 0.2f;
  float smoothDeltaTime_ = 0;
  long long frameCount_ = 0;
  bool paused_ = false;
  bool held_ = false;
  bool quitRequested_ = false;
  bool inFrame_ = false;

  std::vector<SceneDef> scenes_;
  SceneInfo active_;
  int sceneId_ = 1;
  const SceneDef* pendingLoad_ = nullptr;
  std::vector<std::shared_ptr<AsyncOperation>> asyncLoads_;

  std::unique_ptr<InputState> input_;
  World* previous_ = nullptr;
};

// Unity-style static time access to the current world.
struct Time {
  static float deltaTime() { return World::Current().deltaTime(); }
  static float unscaledDeltaTime() { return World::Current().unscaledDeltaTime(); }
  static float smoothDeltaTime() { return World::Current().smoothDeltaTime(); }
  static float time() { return static_cast<float>(World::Current().time()); }
  static float unscaledTime() { return static_cast<float>(World::Current().unscaledTime()); }
  static float timeScale() { return World::Current().timeScale(); }
  static void SetTimeScale(float s) { World::Current().SetTimeScale(s); }
  static float fixedDeltaTime() { return World::Current().fixedDeltaTime(); }
  static long long frameCount() { return World::Current().frameCount(); }
};

struct SceneManager {
  static bool LoadScene(const std::string& name) { return World::Current().LoadScene(name); }
  static bool LoadScene(int index) { return World::Current().LoadScene(index); }
  static std::shared_ptr<AsyncOperation> LoadSceneAsync(const std::string& name) {
    return World::Current().LoadSceneAsync(name);
  }
  static SceneInfo GetActiveScene() { return World::Current().activeScene(); }
};

}  // namespace engine
