#pragma once
// The idiom of the managers that live for the whole run. The first object of a class stores itself
// in the class's static `instance` and keeps its object across scene loads; a later copy (a start
// scene loaded again, a template instantiated twice) destroys its own object and sets nothing up.
//
//   void UsefulCanvas::Awake() {
//     if (!ClaimPersistentInstance(instance, this)) return;  // a duplicate: gone, nothing else runs
//     ... set-up ...
//   }
//   void UsefulCanvas::OnDestroy() { ReleasePersistentInstance(instance, this); }
//
// The manager must sit on a root object: only roots are kept across loads.
#include "engine/core/object.hpp"

template <typename T>
bool ClaimPersistentInstance(T*& instance, T* self) {
  if (instance != nullptr && instance != self) {
    engine::Destroy(self->gameObject());
    return false;
  }
  instance = self;
  engine::DontDestroyOnLoad(self->gameObject());
  return true;
}

// Clears `instance` when `self` is the one it holds (a duplicate on its way out leaves it alone).
template <typename T>
void ReleasePersistentInstance(T*& instance, const T* self) {
  if (instance == self) instance = nullptr;
}
