#pragma once
// Lazy look-up of the one object of type T in the loaded scenes. The cache survives scene loads;
// a cached object that has since been destroyed counts as missing and is searched for again.
#include <string>
#include <typeinfo>

#include "engine/core/log.hpp"
#include "engine/core/object.hpp"

std::string ReadableTypeName(const std::type_info& t);

template <typename T>
class Singleton {
 public:
  static T* Instance() {
    if (T* cached = instance.get()) return cached;
    T* found = engine::FindObjectOfType<T>(true);
    if (!found) {
      engine::LogError("An instance of {} is needed in the scene, but there is none.", ReadableTypeName(typeid(T)));
      return nullptr;
    }
    instance = found;
    return found;
  }

 private:
  static inline engine::Handle<T> instance;
};

