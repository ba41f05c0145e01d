// Ray casts, box casts and overlaps. All include triggers and filter by the collider's layer.
#include <algorithm>
#include <cmath>

#include "engine/physics/physics_internal.hpp"

namespace engine {
namespace {

// Answers ray, box-cast and overlap queries against the Box2D world. Each query first syncs bodies
// with their transforms, then gathers fixtures by layer mask, mostly from the broad phase, whose
// fat bounds can let through shapes that are not really touched. An exact test on each candidate
// decides, and the fixture is turned back into its collider. Casts report a collider that already
// holds the start at distance 0 with the normal facing back along the cast. BoxCast is the first
// result of BoxCastAll, and circle and box overlaps share OverlapShape.
constexpr float kMinQueryExtent = 0.0005f;
// Up to this many colliders in a ray's layers, the nearest hit is found by testing each of them.
constexpr size_t kFewMaskFixtures = 64;

// Reads the layer from the game object, not the copy kept on the collider. Mask 5 (binary 101)
// accepts layers 0 and 2; mask -1 accepts every valid layer, but a layer out of range still
// matches nothing.
bool InMask(const Collider2D* c, int mask) {
  int layer = c->gameObject()->layer;
  return layer >= 0 && layer < kLayerCount && ((static_cast<unsigned>(mask) >> layer) & 1u);
}

// Negative lengths become 0, which callers treat as a test of the start alone. Infinity becomes
// the cap: an infinite length times a zero direction component would give a NaN end point.
float CastLength(float distance) {
  if (!(distance > 0)) return 0;  // also NaN
  return std::min(distance, Physics2D::kMaxCastDistance);
}

// Fixtures whose fat bounds meet a box, in the layers of a mask, in collider creation order.
class Candidates : public b2QueryCallback {
 public:
  Candidates(int mask) : mask_(mask) {}
  bool ReportFixture(b2Fixture* f) override {
    if (InMask(ColliderOf(f), mask_)) found.push_back(f);
    // True keeps the tree query going; false would end it at this fixture.
    return true;
  }
  // The broad phase reports in the order of its tree, which shifts as things move. Sorting by id
  // makes results repeatable, and makes the first match the one with the lowest id.
  void SortById() {
    std::sort(found.begin(), found.end(),
              [](const b2Fixture* a, const b2Fixture* b) { return ColliderOf(a)->id() < ColliderOf(b)->id(); });
  }
  std::vector<b2Fixture*> found;

 private:
  int mask_;
};

// The broad phase takes boxes, so a point becomes a tiny one. It only picks candidates; TestPoint
// decides afterwards.
b2AABB PointBox(Vec2 p) {
  b2AABB box;
  box.lowerBound = {p.x - 1e-4f, p.y - 1e-4f};
  box.upperBound = {p.x + 1e-4f, p.y + 1e-4f};
  return box;
}

// Every fixture on a segment, or only the nearest one.
class RayHits : public b2RayCastCallback {
 public:
  RayHits(int mask, bool all) : mask_(mask), all_(all) {}
  // The return value steers Box2D: -1 skips this fixture, 1 goes on with the ray at full length,
  // and a fraction cuts the ray there.
  float ReportFixture(b2Fixture* f, const b2Vec2& point, const b2Vec2& normal, float fraction) override {
    if (!InMask(ColliderOf(f), mask_)) return -1;
    if (all_) {
      hits.push_back({f, point, normal, fraction});
      return 1;
    }
    if (hits.empty())
      hits.push_back({f, point, normal, fraction});
    else
      hits[0] = {f, point, normal, fraction};
    // With the ray cut at this hit, a later report cannot lie farther, so overwriting the one
    // stored hit keeps the nearest. After a hit at 0.6, one at 0.3 may still arrive, but not one
    // at 0.8.
    return fraction;
  }
  struct Hit {
    b2Fixture* fixture;
    b2Vec2 point, normal;
    float fraction;
  };
  std::vector<Hit> hits;

 private:
  int mask_;
  bool all_;
};

// The id settles equal distances, which are common: every collider overlapping the start of a cast
// has distance 0.
bool ByDistanceThenId(const RaycastHit2D& a, const RaycastHit2D& b) {
  if (a.distance != b.distance) return a.distance < b.distance;
  return a.collider->id() < b.collider->id();
}

b2Transform Place(Vec2 p, float degrees) { return b2Transform(ToB2(p), b2Rot(degrees * kDeg2Rad)); }

}  // namespace

// ---------------------------------------------------------------- rays

std::vector<RaycastHit2D> PhysicsWorld::RaycastAll(Vec2 origin, Vec2 direction, float distance, int layerMask) {
  Impl& m = *impl_;
  m.SyncIfNeeded();
  std::vector<RaycastHit2D> out;
  Vec2 d = direction.normalized();
  float length = CastLength(distance);

  // Colliders that contain the origin: at distance 0, facing back along the ray.
  Candidates inside(layerMask);
  m.b2w.QueryAABB(&inside, PointBox(origin));
  inside.SortById();
  for (b2Fixture* f : inside.found)
    if (f->TestPoint(ToB2(origin))) out.push_back({ColliderOf(f), origin, -d, origin, 0, 0});
  // Box2D asserts that a ray has some length, so a zero segment must not get past here.
  if (length <= 0 || d == Vec2{}) return out;

  RayHits ray(layerMask, true);
  m.b2w.RayCast(&ray, ToB2(origin), ToB2(origin + d * length));
  // Entries before this index came from the origin test. The loop below skips their colliders, so
  // none is listed twice when the origin lies on an edge.
  size_t starts = out.size();
  for (auto& h : ray.hits) {
    Collider2D* c = ColliderOf(h.fixture);
    bool seen = false;
    for (size_t k = 0; k < starts; ++k) seen = seen || out[k].collider == c;
    if (seen) continue;
    Vec2 p = FromB2(h.point);
    out.push_back({c, p, FromB2(h.normal), p, h.fraction * length, h.fraction});
  }
  // Only the ray's own hits need sorting; the ones in front are at distance 0 and already in id
  // order.
  std::sort(out.begin() + static_cast<long>(starts), out.end(), ByDistanceThenId);
  return out;
}

RaycastHit2D PhysicsWorld::Raycast(Vec2 origin, Vec2 direction, float distance, int layerMask) {
  Impl& m = *impl_;
  m.SyncIfNeeded();
  Vec2 d = direction.normalized();
  float length = CastLength(distance);

  // A mask of few colliders (the archer's side, say, seen from a crowd): each of them is tested
  // directly, with the tests the broad-phase walk below makes, instead of walking past every other
  // fixture on the ray. The answers are the same: the start point's collider with the lowest id,
  // else the one nearest along the ray. Two at the very same distance are left to the walk, whose
  // order decides between them.
  if (m.MaskFixtures(layerMask, kFewMaskFixtures, m.maskFixtures)) {
    Collider2D* start = nullptr;
    for (b2Fixture* f : m.maskFixtures)
      if (f->TestPoint(ToB2(origin)) && (!start || ColliderOf(f)->id() < start->id())) start = ColliderOf(f);
    if (start) return {start, origin, -d, origin, 0, 0};
    if (length <= 0 || d == Vec2{}) return {};
    b2RayCastInput in;
    in.p1 = ToB2(origin);
    in.p2 = ToB2(origin + d * length);
    in.maxFraction = 1;
    b2Fixture* best = nullptr;
    b2RayCastOutput bestOut{};
    bool tie = false;
    for (b2Fixture* f : m.maskFixtures) {
      b2RayCastOutput out;
      // Child 0 is the whole shape, as boxes and circles have a single child.
      if (!f->RayCast(&out, in, 0)) continue;
      if (!best || out.fraction < bestOut.fraction) {
        best = f;
        bestOut = out;
        // A nearer hit cancels a tie farther out: fractions 0.5, 0.5, 0.3 set the flag at the
        // second and clear it at the third.
        tie = false;
      } else if (out.fraction == bestOut.fraction) {
        tie = true;
      }
    }
    // A miss here is final, since the list holds every enabled fixture in the mask; no walk is
    // needed.
    if (!best) return {};
    if (!tie) {
      const float fr = bestOut.fraction;
      // The same interpolation Box2D's world ray cast uses, so both paths give the same point.
      Vec2 p = FromB2((1.0f - fr) * in.p1 + fr * in.p2);
      return {ColliderOf(best), p, FromB2(bestOut.normal), p, fr * length, fr};
    }
  }

  Candidates inside(layerMask);
  m.b2w.QueryAABB(&inside, PointBox(origin));
  Collider2D* start = nullptr;
  for (b2Fixture* f : inside.found)
    if (f->TestPoint(ToB2(origin)) && (!start || ColliderOf(f)->id() < start->id())) start = ColliderOf(f);
  if (start) return {start, origin, -d, origin, 0, 0};
  if (length <= 0 || d == Vec2{}) return {};

  RayHits ray(layerMask, false);
  m.b2w.RayCast(&ray, ToB2(origin), ToB2(origin + d * length));
  if (ray.hits.empty()) return {};
  const auto& h = ray.hits[0];
  Vec2 p = FromB2(h.point);
  return {ColliderOf(h.fixture), p, FromB2(h.normal), p, h.fraction * length, h.fraction};
}

// ---------------------------------------------------------------- box casts

std::vector<RaycastHit2D> PhysicsWorld::BoxCastAll(Vec2 origin, Vec2 size, float angle, Vec2 direction,
                                                   float distance, int layerMask) {
  Impl& m = *impl_;
  m.SyncIfNeeded();
  std::vector<RaycastHit2D> out;
  Vec2 d = direction.normalized();
  // Without a direction the cast shrinks to an overlap test at the start.
  float length = d == Vec2{} ? 0 : CastLength(distance);

  b2PolygonShape box;
  // Signs are dropped and a floor applied, as a box of zero width is not a valid polygon.
  box.SetAsBox(std::max(std::fabs(size.x) * 0.5f, kMinQueryExtent), std::max(std::fabs(size.y) * 0.5f, kMinQueryExtent));
  b2DistanceProxy proxy = ExactProxy(&box);
  b2Transform x0 = Place(origin, angle);
  b2AABB area, end;
  box.ComputeAABB(&area, x0, 0);
  box.ComputeAABB(&end, Place(origin + d * length, angle), 0);
  // The union of the start and end bounds. On a diagonal cast it covers far more than the path
  // swept, which the tests below sort out.
  area.Combine(end);
  Candidates near(layerMask);
  m.b2w.QueryAABB(&near, area);
  if (near.found.empty()) return out;

  // An unlimited cast only needs to reach past the farthest candidate.
  float reach = 0;
  for (b2Fixture* f : near.found) {
    const b2AABB& fat = f->GetAABB(0);
    for (b2Vec2 corner : {fat.lowerBound, fat.upperBound, b2Vec2(fat.lowerBound.x, fat.upperBound.y),
                          b2Vec2(fat.upperBound.x, fat.lowerBound.y)})
      reach = std::max(reach, Vec2::Dot(FromB2(corner) - origin, d));
  }
  // The box's size and 1 unit are the margin. With the farthest corner 12 ahead and a 1 by 1 box,
  // a cast of length 1000 is cut to about 12 + 1.41 + 1 = 14.41.
  float castLength = std::min(length, reach + size.magnitude() + 1.f);

  for (b2Fixture* f : near.found) {
    b2DistanceProxy target = ExactProxy(f->GetShape());
    const b2Transform& xf = f->GetBody()->GetTransform();
    Collider2D* c = ColliderOf(f);
    if (ShapesOverlap(target, xf, proxy, x0)) {
      out.push_back({c, origin, -d, origin, 0, 0});
      continue;
    }
    if (castLength <= 0) continue;
    b2ShapeCastInput in;
    in.proxyA = target;
    in.transformA = xf;
    in.proxyB = proxy;
    in.transformB = x0;
    in.translationB = ToB2(d * castLength);
    b2ShapeCastOutput cast;
    if (!b2ShapeCast(&cast, &in)) continue;
    float dist = cast.lambda * castLength;
    // The cast stops a little short (Box2D's slop); close the gap left along the normal.
    auto gap = [&](float at, Vec2* normal) {
      b2DistanceInput di;
      di.proxyA = target;
      di.proxyB = proxy;
      di.transformA = xf;
      di.transformB = Place(origin + d * at, angle);
      di.useRadii = true;
      b2SimplexCache cache;
      // A count of 0 starts the distance search afresh; the cache is not initialised otherwise.
      cache.count = 0;
      b2DistanceOutput o;
      b2Distance(&o, &cache, &di);
      *normal = FromB2(o.pointB - o.pointA).normalized();
      return o;
    };
    Vec2 normal;
    b2DistanceOutput near2 = gap(dist, &normal);
    // The cosine between the travel and the line into the surface: 1 is head on, near 0 is
    // grazing.
    float facing = -Vec2::Dot(normal, d);
    if (near2.distance > 0 && facing > 0.01f) {
      // A gap along the normal takes longer to close at a slant: 0.005 at facing 0.5 needs 0.01 of
      // travel. The 0.01 limit on facing keeps this division from giving a huge step.
      dist = std::min(dist + near2.distance / facing, castLength);
      Vec2 closer;
      b2DistanceOutput after = gap(dist, &closer);
      if (closer == Vec2{}) closer = normal;  // touching now: keep the normal from just before
      near2 = after;
      normal = closer;
    }
    if (normal == Vec2{}) normal = FromB2(cast.normal).normalized();
    if (normal == Vec2{}) normal = -d;
    Vec2 centroid = origin + d * dist;
    // The fraction is of the length asked for, not of the shortened castLength.
    out.push_back({c, FromB2(near2.pointA), normal, centroid, dist, length > 0 ? dist / length : 0});
  }
  std::sort(out.begin(), out.end(), ByDistanceThenId);
  return out;
}

RaycastHit2D PhysicsWorld::BoxCast(Vec2 origin, Vec2 size, float angle, Vec2 direction, float distance,
                                   int layerMask) {
  auto all = BoxCastAll(origin, size, angle, direction, distance, layerMask);
  return all.empty() ? RaycastHit2D{} : all.front();
}

// ---------------------------------------------------------------- overlaps

namespace {
// Sorting comes before the exact tests so that firstOnly can stop at the first match and still
// return the lowest id.
std::vector<Collider2D*> OverlapShape(PhysicsWorld::Impl& m, const b2Shape& shape, const b2Transform& xf,
                                      int layerMask, bool firstOnly) {
  m.SyncIfNeeded();
  b2AABB area;
  shape.ComputeAABB(&area, xf, 0);
  Candidates near(layerMask);
  m.b2w.QueryAABB(&near, area);
  near.SortById();
  b2DistanceProxy probe = ExactProxy(&shape);
  std::vector<Collider2D*> out;
  for (b2Fixture* f : near.found) {
    if (!ShapesOverlap(ExactProxy(f->GetShape()), f->GetBody()->GetTransform(), probe, xf)) continue;
    out.push_back(ColliderOf(f));
    if (firstOnly) break;
  }
  return out;
}
}  // namespace

std::vector<Collider2D*> PhysicsWorld::OverlapPoint(Vec2 point, int layerMask, bool firstOnly) {
  impl_->SyncIfNeeded();
  Candidates near(layerMask);
  impl_->b2w.QueryAABB(&near, PointBox(point));
  near.SortById();
  std::vector<Collider2D*> out;
  for (b2Fixture* f : near.found) {
    if (!f->TestPoint(ToB2(point))) continue;
    out.push_back(ColliderOf(f));
    if (firstOnly) break;
  }
  return out;
}

std::vector<Collider2D*> PhysicsWorld::OverlapCircle(Vec2 center, float radius, int layerMask, bool firstOnly) {
  b2CircleShape circle;
  circle.m_radius = std::max(std::fabs(radius), kMinQueryExtent);
  return OverlapShape(*impl_, circle, Place(center, 0), layerMask, firstOnly);
}

std::vector<Collider2D*> PhysicsWorld::OverlapBox(Vec2 center, Vec2 size, float angle, int layerMask, bool firstOnly) {
  b2PolygonShape box;
  box.SetAsBox(std::max(std::fabs(size.x) * 0.5f, kMinQueryExtent), std::max(std::fabs(size.y) * 0.5f, kMinQueryExtent));
  return OverlapShape(*impl_, box, Place(center, angle), layerMask, firstOnly);
}

}  // namespace engine
