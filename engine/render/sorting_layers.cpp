/*
 * Keeps an ordered list of unique layer names where a name's position is its index, and raises a
 * version number on each change so that cached indices get looked up again.
 */
#include "engine/render/sorting_layers.hpp"

#include <algorithm>
#include <set>
#include <vector>

#include "engine/core/log.hpp"

namespace engine {
namespace {
std::vector<std::string>& Layers() {
  static std::vector<std::string> layers{"Default"};
  return layers;
}
std::set<std::string, std::less<>>& Warned() {
  static std::set<std::string, std::less<>> warned;
  return warned;
}
// Starts above SortingLayerRef's initial 0, so a new ref's first lookup misses its cache.
unsigned g_version = 1;
}  // namespace

int SortingLayers::Define(const std::string& name) {
  auto& l = Layers();
  auto it = std::find(l.begin(), l.end(), name);
  if (it != l.end()) return static_cast<int>(it - l.begin());
  l.push_back(name);
  // Existing indices stay put, but a ref may have cached the fallback 0 for this name.
  ++g_version;
  return static_cast<int>(l.size()) - 1;
}

int SortingLayers::IndexOf(std::string_view name) {
  const auto& l = Layers();
  for (size_t i = 0; i < l.size(); ++i)
    if (l[i] == name) return static_cast<int>(i);
  // insert reports true only for a new name, so each unknown name is logged once until Reset.
  if (Warned().insert(std::string(name)).second)
    LogWarn("Sorting layer \"{}\" is not defined; drawing on \"Default\"", name);
  return 0;
}

bool SortingLayers::Exists(std::string_view name) {
  const auto& l = Layers();
  return std::find(l.begin(), l.end(), name) != l.end();
}

const std::string& SortingLayers::NameOf(int index) {
  const auto& l = Layers();
  if (index < 0 || index >= static_cast<int>(l.size())) return l[0];
  return l[static_cast<size_t>(index)];
}

int SortingLayers::count() { return static_cast<int>(Layers().size()); }

void SortingLayers::SetLayers(const std::vector<std::string>& names) {
  auto& l = Layers();
  l.clear();
  // "Default" goes first unless listed: {"A", "B", "A"} gives Default 0, A 1, B 2. The list thus
  // never ends up empty, which NameOf's l[0] relies on.
  if (std::find(names.begin(), names.end(), "Default") == names.end()) l.push_back("Default");
  for (const auto& n : names)
    if (std::find(l.begin(), l.end(), n) == l.end()) l.push_back(n);
  ++g_version;
}

void SortingLayers::Reset() {
  Layers().assign(1, "Default");
  Warned().clear();
  ++g_version;
}

unsigned SortingLayers::version() { return g_version; }

}  // namespace engine
