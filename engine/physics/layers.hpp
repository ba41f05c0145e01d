#pragma once
// Physics layers: 32 named layers shared by the whole program. Layer 0 is "Default";
// the scenes name the others while they set up. GameObject::layer holds the index.
#include <initializer_list>
#include <string>
#include <string_view>

namespace engine {

inline constexpr int kLayerCount = 32;

struct Layers {
  // Names layer `index` (0..31). Fails with a log line for a bad index, an empty name or a
  // name already used by another layer. Defining the same name at the same index again is fine.
  static bool Define(int index, std::string_view name);
  // Back to the built-in names only (tests start from here).
  static void ResetToDefaults();
};

// A set of layers as bits (bit i = layer i), convertible to and from int like the masks that
// the queries take.
struct LayerMask {
  int value = 0;
  constexpr LayerMask() = default;
  constexpr LayerMask(int v) : value(v) {}  // NOLINT: implicit, masks are plain ints
  constexpr operator int() const { return value; }  // NOLINT

  // Index of the named layer, or -1 when no layer has that name.
  static int NameToLayer(std::string_view name);
  // Name of a layer, or "" when it has none (or the index is out of range).
  static std::string LayerToName(int layer);
  // The mask of the named layers; unknown names add nothing (and are logged once each).
  static int GetMask(std::initializer_list<std::string_view> names);
};

}  // namespace engine
