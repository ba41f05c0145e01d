#pragma once
// A sorting layer name with its index cached against the set of layers.
#include <string>

#include "engine/render/sorting_layers.hpp"

namespace engine {

class SortingLayerRef {
 public:
  int index(const std::string& name) const {
    if (version_ != SortingLayers::version() || name != cachedName_) {
      cachedName_ = name;
      cachedIndex_ = SortingLayers::IndexOf(name);
      version_ = SortingLayers::version();
    }
    return cachedIndex_;
  }

 private:
  mutable std::string cachedName_;
  mutable int cachedIndex_ = 0;
  mutable unsigned version_ = 0;
};

}  // namespace engine
