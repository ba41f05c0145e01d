/*
 * Holds the program-wide table of layer names and translates between names, indices and bit masks.
 * The table is filled with the built-in names on first use, and an empty string marks a layer
 * without a name. Define keeps names unique, which lets a lookup stop at its first match.
 */
#include "engine/physics/layers.hpp"

#include <array>
#include <set>

#include "engine/core/log.hpp"

namespace engine {
namespace {

// The built-in layers; 2 is the layer that the default query mask leaves out.
std::array<std::string, kLayerCount> DefaultNames() {
  std::array<std::string, kLayerCount> n;
  n[0] = "Default";
  n[1] = "TransparentFX";
  n[2] = "Ignore Raycast";
  n[4] = "Water";
  n[5] = "UI";
  return n;
}

std::array<std::string, kLayerCount>& Names() {
  static std::array<std::string, kLayerCount> names = DefaultNames();
  return names;
}

}  // namespace

bool Layers::Define(int index, std::string_view name) {
  if (index < 0 || index >= kLayerCount) {
    LogError("Layer index {} is out of range (0..{})", index, kLayerCount - 1);
    return false;
  }
  if (name.empty()) {
    LogError("Layer {} cannot be given an empty name", index);
    return false;
  }
  auto& names = Names();
  for (int i = 0; i < kLayerCount; ++i)
    if (i != index && names[static_cast<size_t>(i)] == name) {
      LogError("Layer name '{}' is already used by layer {}", name, i);
      return false;
    }
  names[static_cast<size_t>(index)] = std::string(name);
  return true;
}

void Layers::ResetToDefaults() { Names() = DefaultNames(); }

int LayerMask::NameToLayer(std::string_view name) {
  // Without this check an empty name would match the first unnamed slot, which is layer 3 in the
  // default table.
  if (name.empty()) return -1;
  auto& names = Names();
  for (int i = 0; i < kLayerCount; ++i)
    if (names[static_cast<size_t>(i)] == name) return i;
  return -1;
}

std::string LayerMask::LayerToName(int layer) {
  if (layer < 0 || layer >= kLayerCount) return {};
  return Names()[static_cast<size_t>(layer)];
}

int LayerMask::GetMask(std::initializer_list<std::string_view> names) {
  // Lives as long as the program, so a name already warned about stays quiet even after
  // ResetToDefaults.
  static std::set<std::string, std::less<>> warned;
  unsigned mask = 0;
  for (std::string_view n : names) {
    int layer = NameToLayer(n);
    if (layer < 0) {
      if (warned.insert(std::string(n)).second) LogWarn("LayerMask.GetMask: no layer is named '{}'", n);
      continue;
    }
    // Shifts an unsigned value so that layer 31 fits as well. With the default names, "Default"
    // and "UI" give 1 | 32 = 33.
    mask |= 1u << layer;
  }
  return static_cast<int>(mask);
}

}  // namespace engine
