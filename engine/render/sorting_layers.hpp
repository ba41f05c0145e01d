#pragma once
// Sorting layers by name. "Default" is layer 0; the game defines the others in drawing order
// (a later layer is drawn over an earlier one).
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class SortingLayers {
 public:
  // Appends a layer and returns its index; a name already defined keeps its index.
  static int Define(const std::string& name);
  // The index of a layer; an unknown name is the default layer (logged once per name).
  static int IndexOf(std::string_view name);
  static bool Exists(std::string_view name);
  static const std::string& NameOf(int index);
  static int count();
  // Replaces the whole order (bottom first); "Default" goes first when the list lacks it.
  static void SetLayers(const std::vector<std::string>& names);
  // Back to "Default" only.
  static void Reset();
  // Changes whenever the set of layers changes (renderers cache their index against it).
  static unsigned version();
};

}  // namespace engine
