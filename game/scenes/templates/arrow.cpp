/*
 * Builds the arrow around its tip: the trigger circle, the hit-effect point and the trail all sit
 * at the root's origin without offsets, and only the picture is shifted back. ArrowModel does that
 * shift and can also be used alone under another parent.
 */
#include "game/scenes/templates/arrow.hpp"

#include "engine/physics/collider_2d.hpp"
#include "engine/physics/layers.hpp"
#include "engine/physics/rigidbody_2d.hpp"
#include "engine/render/sprite.hpp"
#include "engine/render/trail_renderer.hpp"
#include "game/battle/archer/arrow_stat.hpp"
#include "game/foundation/pooling_number.hpp"

namespace {
// A quarter of a second of flight (about 10 units at full draw), a fifth of a unit wide at the tip.
constexpr float kArrowTrailSeconds = 0.25f, kArrowTrailWidth = 0.2f;
}  // namespace

engine::SpriteRenderer* ArrowModel(engine::Transform* parent) {
  using namespace engine;
  GameObject* model = GameObject::Create("Model", parent);
  // The offset is in sprite units, so it has to be scaled with the model: 0.448 * 2.5 = 1.12 back
  // on each axis brings the drawn tip onto the parent's origin.
  model->transform()->SetLocalPosition({-kArrowTipOffset * kArrowModelScale, -kArrowTipOffset * kArrowModelScale, 0});
  model->transform()->SetLocalScale({kArrowModelScale, kArrowModelScale, 1});
  auto* sr = model->AddComponent<SpriteRenderer>(Sprites()->Load("ArrowImage", "Arrows0_0"));
  sr->sortingLayerName = "Arrow";
  return sr;
}

engine::GameObject* ArrowTemplate() {
  using namespace engine;
  GameObject* root = GameObject::Create("Arrow");
  root->tag = "Arrow";
  // A negative index means there is no such layer; the root then keeps the one it was created
  // with.
  if (int layer = LayerMask::NameToLayer("Arrow"); layer >= 0) root->layer = layer;
  root->AddComponent<PoolingNumber>(1);
  auto* rb = root->AddComponent<Rigidbody2D>();
  // Sweeps the path between physics steps, so a fast arrow does not jump over a thin target.
  rb->SetCollisionDetection(CollisionDetectionMode2D::Continuous);
  rb->SetSleepMode(RigidbodySleepMode2D::NeverSleep);
  auto* col = root->AddComponent<CircleCollider2D>();
  col->SetIsTrigger(true);
  col->SetRadius(kArrowTipRadius);
  auto* stat = root->AddComponent<ArrowStat>();
  // The trail is the arrow's first child: a short pale streak behind the flight.
  GameObject* trailObj = GameObject::Create("Trail", root->transform());
  auto* trail = trailObj->AddComponent<TrailRenderer>();
  trail->time = kArrowTrailSeconds;
  trail->startWidth = kArrowTrailWidth;
  trail->endWidth = 0;
  trail->startColor = {1, 1, 1, 0.55f};
  trail->endColor = {1, 1, 1, 0};
  trail->minVertexDistance = 0.2f;
  trail->sortingLayerName = "Arrow";
  trail->sortingOrder = -1;
  // Created after the trail, which has to stay the first child.
  GameObject* tip = GameObject::Create("Explosiontf", root->transform());
  stat->Explosiontf = tip;
  ArrowModel(root->transform());
  return root;
}
