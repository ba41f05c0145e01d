#pragma once
// What the bot looks up on every tick, kept between ticks: a search over every behaviour (or every
// root) costs as much as a frame of the game, and the bot looks several times a tick. Each kept
// look-up answers exactly what the search would answer at that moment:
//
//   KeptFirst<T>   FindObjectOfType<T>(true): the first T in creation order, inactive ones too.
//                  The one found stays the answer while it lives (a T made later comes after it).
//   KeptActive<T>  FindObjectOfType<T>(): the first active and enabled T. Every T found (inactive
//                  ones too) is kept in creation order and the first active one answers; one made
//                  later comes after them all, so it can only be the answer when none of them is.
//   BotFinder::Find  GameObject::Find(path): the roots are kept by name; the path below the root
//                  is followed on every call (a shallow walk over the root's children).
//
// A kept look-up searches again when what it keeps is gone (destroyed, a root no longer a root or
// renamed) and after every scene load. When it found nothing (or nothing active), it searches
// again after a scene load or `retryFrames` frames later: the scenes build what the bot looks for,
// so nothing new turns up between two loads; the retry bounds the wait should that ever change.
// Types made at any moment of play (the lobby tutorial's click checker) take `retryFrames` 1: a
// search on each tick while there is no answer.
//
//   BotFinder finder(world);
//   KeptFirst<EnemyCenterManager> director;
//   EnemyCenterManager* d = director.Get(finder);
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/core/object.hpp"
#include "engine/core/world.hpp"

class BotFinder {
 public:
  // Frames before a look-up that found nothing looks again within one scene (twice a second).
  static constexpr long long kRetryFrames = 30;

  explicit BotFinder(engine::World& world);

  engine::World& world() const { return world_; }
  // Scene loads since the finder was made: a kept look-up made before the last one searches again.
  long long loads() const { return *loads_; }
  long long frame() const { return world_.frameCount(); }

  // GameObject::Find(path): the object at that path when it is active in the hierarchy, else null.
  engine::GameObject* Find(std::string_view path);

 private:
  using Roots = std::vector<engine::Handle<engine::GameObject>>;
  struct NameHash {
    using is_transparent = void;
    size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
  };
  // The live roots of that name in creation order (refreshed when stale).
  const Roots& RootsNamed(std::string_view name);
  void ScanRoots();

  engine::World& world_;
  std::shared_ptr<long long> loads_ = std::make_shared<long long>(0);
  std::unordered_map<std::string, Roots, NameHash, std::equal_to<>> roots_;
  Roots noRoots_;
  long long rootsLoads_ = -1, rootsFrame_ = 0;
};

template <typename T>
class KeptFirst {
 public:
  explicit KeptFirst(long long retryFrames = BotFinder::kRetryFrames) : retry_(retryFrames) {}

  T* Get(BotFinder& finder) {
    if (T* t = kept_.get()) return t;
    // Found one that is gone now: look at once. Found none: look again after a load or the retry.
    if (!hadOne_ && searched_ && finder.loads() == loads_ && finder.frame() - frame_ < retry_) return nullptr;
    T* t = engine::FindObjectOfType<T>(true);
    kept_ = t;
    hadOne_ = t != nullptr;
    searched_ = true;
    loads_ = finder.loads();
    frame_ = finder.frame();
    return t;
  }

 private:
  long long retry_;
  engine::Handle<T> kept_;
  bool hadOne_ = false, searched_ = false;
  long long loads_ = 0, frame_ = 0;
};

template <typename T>
class KeptActive {
 public:
  explicit KeptActive(long long retryFrames = BotFinder::kRetryFrames) : retry_(retryFrames) {}

  T* Get(BotFinder& finder) {
    bool stale = !searched_ || finder.loads() != loads_;
    for (size_t i = 0; !stale && i < kept_.size(); ++i) stale = !kept_[i].alive();
    if (!stale) {
      if (T* t = FirstActive()) return t;
      if (finder.frame() - frame_ < retry_) return nullptr;
    }
    kept_.clear();
    for (T* t : engine::FindObjectsOfType<T>(true)) kept_.emplace_back(t);
    searched_ = true;
    loads_ = finder.loads();
    frame_ = finder.frame();
    return FirstActive();
  }

 private:
  T* FirstActive() const {
    for (const auto& h : kept_)
      if (T* t = h.get(); t && t->isActiveAndEnabled()) return t;
    return nullptr;
  }

  long long retry_;
  std::vector<engine::Handle<T>> kept_;
  bool searched_ = false;
  long long loads_ = 0, frame_ = 0;
};
