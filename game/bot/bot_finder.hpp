#pragma once
// What the bot looks up on every tick, kept between ticks: the bot looks several times a tick, and a
// search walks every behaviour of its type, pooled and inactive ones too. Each kept look-up answers
// exactly what the search would answer at that moment:
//
//   KeptFirst<T>   FindObjectOfType<T>(true): the first T in creation order, inactive ones too.
//                  The one found stays the answer while it lives (a T made later comes after it).
//   KeptActive<T>  FindObjectOfType<T>(): the first active and enabled T. Every T found (inactive
//                  ones too) is kept in creation order and the first active one answers; one made
//                  later comes after them all, so it can only be the answer when none of them is.
//
// A search that found nothing (or nothing active) stands while the behaviour made last when it
// searched is still the last one alive: then nothing made since is alive. A kept T that is gone
// makes it search again.
//
//   BotFinder finder(world);
//   KeptFirst<EnemyCenterManager> director;
//   EnemyCenterManager* d = director.Get(finder);
#include <vector>

#include "engine/core/object.hpp"
#include "engine/core/world.hpp"

class BotFinder {
 public:
  explicit BotFinder(engine::World& world) : world_(world) {}

  // The live behaviour made last (null when there is none).
  engine::Behaviour* Newest() const { return world_.newestBehaviour(); }

 private:
  engine::World& world_;
};

// Whether nothing has been made since `mark` was the newest behaviour (and it still lives).
inline bool NothingNewSince(const engine::Handle<engine::Behaviour>& mark, const BotFinder& finder) {
  return mark.alive() && mark.get() == finder.Newest();
}

template <typename T>
class KeptFirst {
 public:
  T* Get(BotFinder& finder) {
    if (T* t = kept_.get()) return t;
    // None found, and nothing made since: still none. (One found that is gone: look again.)
    if (searched_ && !hadOne_ && NothingNewSince(mark_, finder)) return nullptr;
    T* t = engine::FindObjectOfType<T>(true);
    kept_ = t;
    hadOne_ = t != nullptr;
    searched_ = true;
    mark_ = finder.Newest();
    return t;
  }

 private:
  engine::Handle<T> kept_;
  engine::Handle<engine::Behaviour> mark_;
  bool hadOne_ = false, searched_ = false;
};

template <typename T>
class KeptActive {
 public:
  T* Get(BotFinder& finder) {
    bool stale = !searched_;
    for (size_t i = 0; !stale && i < kept_.size(); ++i) stale = !kept_[i].alive();
    if (!stale) {
      if (T* t = FirstActive()) return t;
      if (NothingNewSince(mark_, finder)) return nullptr;
    }
    kept_.clear();
    for (T* t : engine::FindObjectsOfType<T>(true)) kept_.emplace_back(t);
    searched_ = true;
    mark_ = finder.Newest();
    return FirstActive();
  }

 private:
  T* FirstActive() const {
    for (const auto& h : kept_)
      if (T* t = h.get(); t && t->isActiveAndEnabled()) return t;
    return nullptr;
  }

  std::vector<engine::Handle<T>> kept_;
  engine::Handle<engine::Behaviour> mark_;
  bool searched_ = false;
};
