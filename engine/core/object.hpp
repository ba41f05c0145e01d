#pragma once
// Scene objects: GameObject, its Transform, and the Behaviours attached to it.
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <unordered_map>
#include <vector>

#include "engine/core/math.hpp"
#include "engine/core/routine.hpp"

namespace engine {

class GameObject;
class Behaviour;
class World;
class Collider2D;
struct Collision2D;

// A weak reference: tells whether the object it points at still exists.
template <typename T>
class Handle {
 public:
  Handle() = default;
  Handle(T* p);  // NOLINT: implicit, like assigning a reference field
  T* get() const { return alive() ? ptr_ : nullptr; }
  T* operator->() const { return get(); }
  T& operator*() const { return *get(); }
  explicit operator bool() const { return alive(); }
  bool alive() const { return ptr_ != nullptr && !token_.expired(); }
  bool operator==(const Handle& o) const { return get() == o.get(); }
  bool operator==(const T* p) const { return get() == p; }
  void reset() { ptr_ = nullptr; token_.reset(); }

 private:
  T* ptr_ = nullptr;
  std::weak_ptr<char> token_;
};

class Transform {
 public:
  explicit Transform(GameObject* owner) : gameObject_(owner) {}
  Transform(const Transform&) = delete;
  Transform& operator=(const Transform&) = delete;

  GameObject* gameObject() const { return gameObject_; }
  Transform* parent() const { return parent_; }
  Transform* root();
  // Re-parents this transform; with worldPositionStays the world pose is kept.
  void SetParent(Transform* newParent, bool worldPositionStays = true);
  int childCount() const { return static_cast<int>(children_.size()); }
  Transform* GetChild(int i) const;
  const std::vector<Transform*>& children() const { return children_; }
  // A child by name, or a path of names joined by '/'.
  Transform* Find(std::string_view path) const;
  int GetSiblingIndex() const;
  void SetSiblingIndex(int index);
  void SetAsFirstSibling() { SetSiblingIndex(0); }
  void SetAsLastSibling();
  bool IsChildOf(const Transform* other) const;

  Vec3 localPosition() const { return localPosition_; }
  void SetLocalPosition(Vec3 p) { localPosition_ = p; Touch(); }
  float localRotation() const { return localRotation_; }  // degrees about z
  void SetLocalRotation(float degrees) { localRotation_ = degrees; Touch(); }
  Vec3 localScale() const { return localScale_; }
  void SetLocalScale(Vec3 s) { localScale_ = s; Touch(); }

  Vec3 position() const;
  void SetPosition(Vec3 p);
  float rotation() const;  // world degrees about z
  void SetRotation(float degrees);
  Vec3 lossyScale() const;
  void Translate(Vec3 delta) { SetPosition(position() + delta); }
  // Unit vectors of the local x and y axes in world space.
  Vec2 right() const;
  Vec2 up() const;

  Vec3 TransformPoint(Vec3 local) const;
  Vec3 InverseTransformPoint(Vec3 world) const;
  Vec2 TransformDirection(Vec2 local) const;

  // Counts changes to this transform (anything that moves it, directly set).
  unsigned long long version() const { return version_; }
  // Counts changes to every transform of the process (lets physics skip a sync when nothing moved).
  static unsigned long long changeCount() { return changeCount_; }
  // Counts changes to this transform and to the active objects under it: moves, children added,
  // removed or re-ordered, activation, components added, removed, enabled or disabled, a destroy
  // asked for, and whatever a module marks with MarkTreeChanged (the UI marks its rectangles).
  // What changes under an inactive object is not counted above it: its activation is, when it
  // comes. Lets a UI canvas keep its layout and its list of graphics while nothing under it
  // changed, without walking the tree to find out.
  unsigned long long treeVersion() const { return treeVersion_; }
  void MarkTreeChanged() {
    for (Transform* t = this;; t = t->parent_) {
      ++t->treeVersion_;
      if (!t->parent_ || !t->IsActiveNode()) return;
    }
  }
  // Counts re-parentings of every transform of the process (a canvas under another one is drawn by
  // it, so the list of root canvases holds until one moves).
  static unsigned long long hierarchyCount() { return hierarchyCount_; }

 private:
  friend class GameObject;
  friend class World;
  void Touch() {
    ++version_;
    ++changeCount_;
    MarkTreeChanged();
  }
  bool IsActiveNode() const;
  // Marks this transform and every one above it, whatever their activation (a change of the
  // activation itself, or of the list of children).
  void MarkTreeChangedAll() {
    for (Transform* t = this; t; t = t->parent_) ++t->treeVersion_;
  }
  inline static unsigned long long changeCount_ = 0;
  inline static unsigned long long hierarchyCount_ = 0;
  GameObject* gameObject_;
  Transform* parent_ = nullptr;
  std::vector<Transform*> children_;
  Vec3 localPosition_{};
  float localRotation_ = 0;
  Vec3 localScale_{1, 1, 1};
  unsigned long long version_ = 0;
  unsigned long long treeVersion_ = 0;
};

class Behaviour {
 public:
  Behaviour();
  virtual ~Behaviour();
  Behaviour(const Behaviour&) = delete;
  Behaviour& operator=(const Behaviour&) = delete;

  GameObject* gameObject() const { return gameObject_; }
  Transform* transform() const;
  World& world() const;

  bool enabled() const { return enabled_; }
  void SetEnabled(bool value);
  bool isActiveAndEnabled() const;
  bool awoken() const { return awoken_; }
  // True once the behaviour is gone (it is freed at the end of the frame).
  bool isDestroyed() const { return destroyed_; }

  // Lifecycle
  virtual void Awake() {}
  virtual void OnEnable() {}
  virtual void Start() {}
  // The engine's own FixedUpdate/Update/LateUpdate are empty and note that they ran: the type does
  // not override that step, so the frame loop leaves the behaviour out of it from then on. (An
  // override has nothing to gain from calling these, and must not.)
  virtual void FixedUpdate() { noFixedUpdate_ = true; }
  virtual void Update() { noUpdate_ = true; }
  virtual void LateUpdate() { noLateUpdate_ = true; }
  virtual void OnDisable() {}
  virtual void OnDestroy() {}
  virtual void OnApplicationPause(bool /*paused*/) {}
  virtual void OnApplicationQuit() {}

  // Physics messages: delivered after each physics step to both sides and to the body's owner.
  // The engine's own are empty and note that they ran, as the frame steps above do: the type does
  // not take that message, and the physics stops calling it (a crowd's pairs would otherwise cost
  // a call per pair and step to every behaviour on both sides). An override has nothing to gain from
  // calling these, and must not: the behaviour would be marked deaf and never hear that message again.
  enum PhysicsMessage : unsigned char {
    kTriggerEnter = 1, kTriggerStay = 2, kTriggerExit = 4, kCollisionEnter = 8, kCollisionStay = 16, kCollisionExit = 32
  };
  virtual void OnTriggerEnter2D(Collider2D* /*other*/) { deaf_ |= kTriggerEnter; }
  virtual void OnTriggerStay2D(Collider2D* /*other*/) { deaf_ |= kTriggerStay; }
  virtual void OnTriggerExit2D(Collider2D* /*other*/) { deaf_ |= kTriggerExit; }
  virtual void OnCollisionEnter2D(const Collision2D& /*c*/) { deaf_ |= kCollisionEnter; }
  virtual void OnCollisionStay2D(const Collision2D& /*c*/) { deaf_ |= kCollisionStay; }
  virtual void OnCollisionExit2D(const Collision2D& /*c*/) { deaf_ |= kCollisionExit; }
  // True once the behaviour was seen not to take the message (its type leaves it to the engine).
  bool deafTo(PhysicsMessage m) const { return (deaf_ & m) != 0; }
  // Counts the behaviours added or woken anywhere: the only changes that can give an object a
  // listener it did not have (what the physics remembers of a deaf side holds until then).
  static unsigned long long hearingChanges() { return hearingChanges_; }

  // Routines. Starting on an inactive object logs and does nothing.
  Routine StartCoroutine(Routine r);
  void StopCoroutine(const Routine& r);
  void StopAllCoroutines();

  // Methods by name, for delayed calls and animation events.
  void DefineMethod(const std::string& name, std::function<void()> fn);
  bool HasMethod(const std::string& name) const;
  // Calls a method defined by name; logs and returns false when there is none.
  bool CallMethod(const std::string& name);

  // Delayed calls by name, on scaled time. A pending call survives deactivation unless cancelled.
  void Invoke(const std::string& name, float delay);
  void Invoke(const std::string& name, float delay, std::function<void()> fn);
  void InvokeRepeating(const std::string& name, float delay, float repeatRate);
  void CancelInvoke(const std::string& name);
  void CancelInvoke();
  bool IsInvoking(const std::string& name) const;
  bool IsInvoking() const;

  template <typename T>
  T* GetComponent() const;

  Handle<Behaviour> handle() { return Handle<Behaviour>(this); }
  const std::shared_ptr<char>& lifeToken() const { return life_; }

 private:
  friend class GameObject;
  friend class World;
  GameObject* gameObject_ = nullptr;
  std::shared_ptr<char> life_ = std::make_shared<char>(0);
  bool enabled_ = true;
  bool awoken_ = false;
  bool started_ = false;
  bool enableDelivered_ = false;
  bool pendingBuild_ = false;
  bool destroyed_ = false;
  bool registered_ = false;  // in the world's behaviour lists
  bool noFixedUpdate_ = false, noUpdate_ = false, noLateUpdate_ = false;
  unsigned char deaf_ = 0;  // PhysicsMessage bits
  inline static unsigned long long hearingChanges_ = 0;
  unsigned long long seq_ = 0;  // creation order
  // Per frame list of the world (fixed, update, late, waiting to start): whether the behaviour
  // belongs to it now, and whether its slot is still in the list (a slot given up during a walk
  // of that list stays until the walk ends).
  bool listed_[4] = {};
  bool slotted_[4] = {};
  std::unordered_map<std::string, std::function<void()>> methods_;
};

// An object's layer: an int that counts the changes of every object's layer, so that the physics
// can keep its colliders listed by layer and tell when the lists are out of date.
class LayerField {
 public:
  LayerField() = default;
  LayerField(const LayerField&) = delete;
  operator int() const { return value_; }  // NOLINT: reads as the int it holds
  LayerField& operator=(int v) {
    if (v != value_) {
      value_ = v;
      ++changes_;
    }
    return *this;
  }
  LayerField& operator=(const LayerField& o) { return *this = static_cast<int>(o); }
  static unsigned long long changes() { return changes_; }

 private:
  int value_ = 0;
  inline static unsigned long long changes_ = 0;
};

class GameObject {
 public:
  GameObject(World* world, std::string name);
  ~GameObject();
  GameObject(const GameObject&) = delete;
  GameObject& operator=(const GameObject&) = delete;

  std::string name;
  std::string tag = "Untagged";
  LayerField layer;
  // The object's RectTransform, kept by engine/ui so that it is reached without a search (null
  // until it is first looked for; cleared when that component goes).
  mutable Behaviour* uiRect = nullptr;

  Transform* transform() { return &transform_; }
  const Transform* transform() const { return &transform_; }
  World& world() const { return *world_; }

  bool activeSelf() const { return activeSelf_; }
  bool activeInHierarchy() const { return activeInHierarchy_; }
  void SetActive(bool value);
  bool CompareTag(std::string_view t) const { return tag == t; }
  // True once Destroy has been asked for (the object goes at the end of the frame).
  bool destroyRequested() const { return destroyRequested_; }
  // True once the object is gone (it is freed at the end of the frame).
  bool isDestroyed() const { return destroyed_; }
  bool persistent() const;

  template <typename T, typename... Args>
  T* AddComponent(Args&&... args) {
    static_assert(std::is_base_of_v<Behaviour, T>);
    auto p = std::make_unique<T>(std::forward<Args>(args)...);
    T* raw = p.get();
    Attach(std::move(p));
    return raw;
  }
  template <typename T>
  T* GetComponent() const {
    for (auto& c : components_)
      if (auto* t = dynamic_cast<T*>(c.get()); t && !c->destroyed_) return t;
    return nullptr;
  }
  template <typename T>
  std::vector<T*> GetComponents() const {
    std::vector<T*> out;
    for (auto& c : components_)
      if (auto* t = dynamic_cast<T*>(c.get()); t && !c->destroyed_) out.push_back(t);
    return out;
  }
  // Depth first in hierarchy order, this object first.
  template <typename T>
  T* GetComponentInChildren(bool includeInactive = false) const {
    T* found = nullptr;
    VisitTree(includeInactive, [&](const GameObject* g) {
      if (!found) found = g->GetComponent<T>();
      return found == nullptr;
    });
    return found;
  }
  template <typename T>
  std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const {
    std::vector<T*> out;
    VisitTree(includeInactive, [&](const GameObject* g) {
      for (T* t : g->GetComponents<T>()) out.push_back(t);
      return true;
    });
    return out;
  }
  template <typename T>
  T* GetComponentInParent() const {
    for (const Transform* t = &transform_; t; t = t->parent())
      if (T* c = t->gameObject()->GetComponent<T>()) return c;
    return nullptr;
  }
  const std::vector<std::unique_ptr<Behaviour>>& components() const { return components_; }

  Handle<GameObject> handle() { return Handle<GameObject>(this); }
  const std::shared_ptr<char>& lifeToken() const { return life_; }

  // Creation and look-ups in the current world.
  static GameObject* Create(std::string name, Transform* parent = nullptr);
  // Active objects only: by name, or by path from a root ("Canvas/Panel/Button").
  static GameObject* Find(std::string_view nameOrPath);
  static GameObject* FindWithTag(std::string_view tag);
  static std::vector<GameObject*> FindGameObjectsWithTag(std::string_view tag);

 private:
  friend class World;
  friend class Transform;
  void Attach(std::unique_ptr<Behaviour> b);
  // Visits this object and its descendants in hierarchy order; visit returns false to stop.
  bool VisitTree(bool includeInactive, const std::function<bool(const GameObject*)>& visit) const;

  World* world_;
  Transform transform_;
  std::shared_ptr<char> life_ = std::make_shared<char>(0);
  std::vector<std::unique_ptr<Behaviour>> components_;
  bool activeSelf_ = true;
  bool activeInHierarchy_ = false;
  bool destroyRequested_ = false;
  bool destroyed_ = false;
  bool persistent_ = false;
  int sceneId_ = 0;
  unsigned long long seq_ = 0;  // creation order
};

inline bool Transform::IsActiveNode() const { return gameObject_->activeInHierarchy_; }

template <typename T>
Handle<T>::Handle(T* p) : ptr_(p) {
  if (p) token_ = p->lifeToken();
}

template <typename T>
T* Behaviour::GetComponent() const {
  return gameObject_->GetComponent<T>();
}

// Destruction is deferred to the end of the frame (or after `delay` seconds of scaled time).
void Destroy(GameObject* go, float delay = 0);
void Destroy(Behaviour* b);
// Keeps a root object (and its tree) across scene loads.
void DontDestroyOnLoad(GameObject* go);
// Creates a copy of a tree by running its template; the tree is built before any Awake runs.
GameObject* Instantiate(const std::function<GameObject*()>& templ, Transform* parent = nullptr);

// A list of the world's, walked in place: the entries that are still alive, in the list's order.
// Walking goes by index, so entries appended during the walk are reached too; nothing is copied.
template <typename T>
class LiveRange {
 public:
  explicit LiveRange(const std::vector<T*>* items) : items_(items) {}
  class iterator {
   public:
    iterator(const std::vector<T*>* v, size_t i) : v_(v), i_(i) { Skip(); }
    T* operator*() const { return (*v_)[i_]; }
    iterator& operator++() {
      ++i_;
      Skip();
      return *this;
    }
    // Past the last entry is the end, however long the list has grown meanwhile.
    bool operator!=(const iterator& o) const {
      const bool here = i_ >= v_->size(), there = o.i_ >= o.v_->size();
      return here || there ? here != there : i_ != o.i_;
    }
    bool operator==(const iterator& o) const { return !(*this != o); }

   private:
    void Skip() {
      while (i_ < v_->size() && (*v_)[i_]->isDestroyed()) ++i_;
    }
    const std::vector<T*>* v_;
    size_t i_;
  };
  iterator begin() const { return iterator(items_, 0); }
  iterator end() const { return iterator(items_, static_cast<size_t>(-1)); }
  bool empty() const { return !(begin() != end()); }
  std::vector<T*> copy() const {
    std::vector<T*> out;
    for (T* t : *this) out.push_back(t);
    return out;
  }

 private:
  const std::vector<T*>* items_;
};

// Live behaviours in creation order, walked in place.
LiveRange<Behaviour> AllBehaviours();

namespace detail {
// Casts a behaviour to a type, or null when it is not one.
using TypeCast = void* (*)(Behaviour*);
// Every live behaviour that is a T (T may be a base class or an interface), in creation order,
// with each one already cast to T: the world keeps one per type asked for, up to date as
// behaviours come and go, so a look-up by type walks only behaviours of that type.
struct TypeList {
  TypeCast cast = nullptr;
  std::vector<Behaviour*> items;  // creation order
  std::vector<void*> as;          // items[i] as a T
  bool dirty = false;             // holds destroyed behaviours
};
const TypeList& BehavioursOfType(size_t slot, TypeCast cast);
size_t NewTypeSlot();
template <typename T>
size_t TypeSlot() {
  static const size_t slot = NewTypeSlot();
  return slot;
}
template <typename T>
void* CastTo(Behaviour* b) {
  return dynamic_cast<T*>(b);
}
template <typename T>
const TypeList& BehavioursOf() {
  return BehavioursOfType(TypeSlot<T>(), &CastTo<T>);
}
}  // namespace detail

// The first active and enabled behaviour of type T (or the first live one with includeInactive),
// in creation order. T may be a base class or an interface of the behaviour.
template <typename T>
T* FindObjectOfType(bool includeInactive = false) {
  const detail::TypeList& l = detail::BehavioursOf<T>();
  for (size_t i = 0; i < l.items.size(); ++i)
    if (includeInactive ? !l.items[i]->isDestroyed() : l.items[i]->isActiveAndEnabled()) return static_cast<T*>(l.as[i]);
  return nullptr;
}
template <typename T>
std::vector<T*> FindObjectsOfType(bool includeInactive = false) {
  std::vector<T*> out;
  const detail::TypeList& l = detail::BehavioursOf<T>();
  for (size_t i = 0; i < l.items.size(); ++i)
    if (includeInactive ? !l.items[i]->isDestroyed() : l.items[i]->isActiveAndEnabled()) out.push_back(static_cast<T*>(l.as[i]));
  return out;
}

}  // namespace engine
