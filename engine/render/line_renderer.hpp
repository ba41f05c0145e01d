#pragma once
// A polyline in the world (the aim line, links): solid or dotted, one width and colour.
#include <string>
#include <vector>

#include "engine/core/object.hpp"
#include "engine/render/draw_list.hpp"
#include "engine/render/sorting.hpp"

namespace engine {

class LineRenderer : public Behaviour, public Drawable {
 public:
  std::vector<Vec3> positions;
  bool useWorldSpace = true;  // false: positions are local to the transform
  float width = 0.1f;         // world units
  Color color = Color::white();
  bool dotted = false;
  float dotSpacing = 0.3f;    // world units between dot centres
  std::string sortingLayerName = "Default";
  int sortingOrder = 0;

  int positionCount() const { return static_cast<int>(positions.size()); }
  void SetPositionCount(int n) { positions.resize(n > 0 ? static_cast<size_t>(n) : 0); }
  void SetPosition(int i, Vec3 p);
  Vec3 GetPosition(int i) const;
  void SetPositions(std::vector<Vec3> ps) { positions = std::move(ps); }

  void Draw(DrawList& list) override;

 private:
  SortingLayerRef layer_;
};

}  // namespace engine
