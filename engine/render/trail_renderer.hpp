#pragma once
// A trail behind a moving object: the places its transform passed through in the last `time`
// seconds (scaled time), drawn as a strip that narrows and fades from the head to the tail.
//
//   auto* trail = go->AddComponent<engine::TrailRenderer>();
//   trail->time = 0.2f;
//   trail->startWidth = 0.15f;  trail->endWidth = 0;
//   trail->startColor = {1, 1, 1, 0.8f};  trail->endColor = {1, 1, 1, 0};
//
// Each time its object is switched on the trail starts empty, so a pooled object reused elsewhere
// never draws a streak from its last place. While `emitting` is false no new points are added and
// the old ones fade out as they age.
#include <string>
#include <vector>

#include "engine/core/math.hpp"
#include "engine/core/object.hpp"
#include "engine/render/draw_list.hpp"
#include "engine/render/sorting.hpp"

namespace engine {

class TrailRenderer : public Behaviour, public Drawable {
 public:
  float time = 0.25f;              // seconds a point lives
  float startWidth = 0.1f;         // at the head (world units)
  float endWidth = 0;              // at the tail
  Color startColor = Color::white();
  Color endColor{1, 1, 1, 0};
  float minVertexDistance = 0.1f;  // a new point once the head has moved this far
  bool emitting = true;
  std::string sortingLayerName = "Default";
  int sortingOrder = 0;

  struct Point {
    Vec2 position;
    double born = 0;  // world time
  };

  // Forgets every point.
  void Clear() { points_.clear(); }
  // The points still alive, oldest first (the head is the transform's place).
  const std::vector<Point>& points() const { return points_; }
  int positionCount() const { return static_cast<int>(points_.size()); }

  void OnEnable() override;
  void LateUpdate() override;
  void Draw(DrawList& list) override;

 private:
  void Age(double now);
  std::vector<Point> points_;
  SortingLayerRef layer_;
};

}  // namespace engine
