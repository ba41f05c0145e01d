/*
 * Ties the engine's bodies, colliders and transforms to a Box2D world. A collider becomes a
 * fixture on the nearest body at or above it, or on a static body of its own when there is none.
 * Stamps taken over the chain of parents tell Sync which transforms were changed from outside, so
 * that only those are pushed into Box2D. Step syncs, applies pending forces and moves, runs Box2D,
 * writes the new poses back, and only then gathers overlaps and delivers events. Bodies and
 * colliders sit in unordered lists, and each component keeps its own slot number there.
 */
#include "engine/physics/physics_world.hpp"

#include <algorithm>
#include <cmath>

#include "engine/core/log.hpp"
#include "engine/physics/physics_internal.hpp"

namespace engine {

// The comparison is exact and made in float, so changing either default alone stops the build.
static_assert(static_cast<float>(WorldOptions{}.fixedDeltaTime) == Physics2D::kFixedStep,
              "the world's fixed step should default to the physics step");

namespace {

constexpr int kVelocityIterations = 8;
constexpr int kPositionIterations = 3;
constexpr float kMinExtent = 0.001f;  // smallest half size or radius a shape is given
constexpr float kFriction = 0.4f;

Vec2 Rotate(Vec2 v, float radians) {
  float c = std::cos(radians), s = std::sin(radians);
  return {v.x * c - v.y * s, v.x * s + v.y * c};
}

b2BodyType ToB2(RigidbodyType2D t) {
  switch (t) {
    case RigidbodyType2D::Dynamic: return b2_dynamicBody;
    case RigidbodyType2D::Kinematic: return b2_kinematicBody;
    case RigidbodyType2D::Static: return b2_staticBody;
  }
  return b2_dynamicBody;
}

// Null for the static bodies that BuildFixture makes, as only EnsureBody fills in the user data.
Rigidbody2D* BodyOwner(b2Body* b) { return reinterpret_cast<Rigidbody2D*>(b->GetUserData().pointer); }

int Depth(const Transform* t) {
  int d = 0;
  for (t = t->parent(); t; t = t->parent()) ++d;
  return d;
}

struct PoseOf {
  Vec2 position;
  float radians;
};
PoseOf TransformPose(const Transform* t) {
  Vec3 p = t->position();
  return {{p.x, p.y}, t->rotation() * kDeg2Rad};
}

}  // namespace

// The radii count, so circles are measured from their rim. The tolerance is about a millionth of a
// unit, which makes shapes that just touch overlap.
bool ShapesOverlap(const b2DistanceProxy& a, const b2Transform& xa, const b2DistanceProxy& b, const b2Transform& xb) {
  b2DistanceInput in;
  in.proxyA = a;
  in.proxyB = b;
  in.transformA = xa;
  in.transformB = xb;
  in.useRadii = true;
  b2SimplexCache cache;
  cache.count = 0;
  b2DistanceOutput out;
  b2Distance(&out, &cache, &in);
  return out.distance < 10.0f * b2_epsilon;
}

// Hashes the version and address of each transform from t up to, but not including, stop; a null
// stop goes to the root. The result is only good for comparing with an earlier stamp. When stop is
// not above t, the walk runs off the root and reached becomes false.
unsigned long long ChainStamp(const Transform* t, const Transform* stop, bool* reached) {
  unsigned long long h = 1469598103934665603ull;
  for (; t && t != stop; t = t->parent()) {
    h = (h ^ t->version()) * 1099511628211ull;
    // The address makes re-parenting show even if the new parent happens to have the same version
    // number.
    h = (h ^ static_cast<unsigned long long>(reinterpret_cast<uintptr_t>(t))) * 1099511628211ull;
  }
  if (reached) *reached = (t == stop);
  return h;
}

// ---------------------------------------------------------------- PhysicsWorld

PhysicsWorld::PhysicsWorld(World& world) : impl_(std::make_unique<Impl>(*this, world)) {}

PhysicsWorld::~PhysicsWorld() = default;

PhysicsWorld& PhysicsWorld::Of(World& world) {
  if (auto* p = world.GetSubsystem<PhysicsWorld>()) return *p;
  return *world.EmplaceSubsystem<PhysicsWorld>(world);
}

World& PhysicsWorld::world() const { return impl_->world; }
Vec2 PhysicsWorld::gravity() const { return FromB2(impl_->b2w.GetGravity()); }
void PhysicsWorld::SetGravity(Vec2 g) {
  impl_->b2w.SetGravity(ToB2(g));
  // Sleeping bodies are not integrated, so without waking them they would ignore the new gravity.
  for (Rigidbody2D* rb : impl_->bodies)
    if (rb->body_->GetType() != b2_staticBody) rb->body_->SetAwake(true);
}

// The matrix is kept symmetric, so both rows change: ignoring 1 and 3 clears bit 3 of row 1 and
// bit 1 of row 3. The range check must come first, as the layers are used as index and shift
// count.
void PhysicsWorld::IgnoreLayerCollision(int a, int b, bool ignore) {
  if (a < 0 || a >= kLayerCount || b < 0 || b >= kLayerCount) {
    LogError("IgnoreLayerCollision: layers {} and {} must lie in 0..{}", a, b, kLayerCount - 1);
    return;
  }
  auto& m = impl_->matrix;
  if (ignore) {
    m[static_cast<size_t>(a)] &= ~(1u << b);
    m[static_cast<size_t>(b)] &= ~(1u << a);
  } else {
    m[static_cast<size_t>(a)] |= 1u << b;
    m[static_cast<size_t>(b)] |= 1u << a;
  }
  // Box2D does not ask the filter again about pairs it already has unless their fixtures are
  // flagged.
  impl_->RefilterAll();
}

bool PhysicsWorld::GetIgnoreLayerCollision(int a, int b) const {
  if (a < 0 || a >= kLayerCount || b < 0 || b >= kLayerCount) return false;
  return !impl_->LayersMeet(a, b);
}

int PhysicsWorld::GetLayerCollisionMask(int layer) const {
  if (layer < 0 || layer >= kLayerCount) return 0;
  return static_cast<int>(impl_->matrix[static_cast<size_t>(layer)]);
}

void PhysicsWorld::SetLayerCollisionMask(int layer, int mask) {
  if (layer < 0 || layer >= kLayerCount) {
    LogError("SetLayerCollisionMask: layer {} must lie in 0..{}", layer, kLayerCount - 1);
    return;
  }
  // Writes the layer's column in every row, so the matrix stays symmetric, before its own row is
  // replaced. Mask 1 for layer 2 sets bit 2 in row 0 and clears it in all the others.
  for (int other = 0; other < kLayerCount; ++other) {
    bool meet = (static_cast<unsigned>(mask) >> other) & 1u;
    auto& row = impl_->matrix[static_cast<size_t>(other)];
    row = meet ? (row | (1u << layer)) : (row & ~(1u << layer));
  }
  impl_->matrix[static_cast<size_t>(layer)] = static_cast<uint32_t>(mask);
  impl_->RefilterAll();
}

void PhysicsWorld::SyncTransforms() { impl_->Sync(); }
int PhysicsWorld::bodyCount() const { return impl_->b2w.GetBodyCount(); }
int PhysicsWorld::colliderCount() const { return static_cast<int>(impl_->colliders.size()); }
int PhysicsWorld::overlapCount() const { return static_cast<int>(impl_->overlaps.size()); }
void PhysicsWorld::FixedStep(float dt) { impl_->Step(dt); }

// ---------------------------------------------------------------- Impl: set-up

PhysicsWorld::Impl::Impl(PhysicsWorld& o, World& w) : owner(o), world(w), b2w(ToB2(Physics2D::kDefaultGravity)) {
  // All bits set: at the start every layer meets every other.
  matrix.fill(~0u);
  b2w.SetContactFilter(this);
  b2w.SetContactListener(this);
}

PhysicsWorld::Impl::~Impl() {
  // The Box2D world takes its bodies with it; the components only forget them.
  for (Rigidbody2D* rb : bodies) {
    rb->physics_ = nullptr;
    rb->body_ = nullptr;
    rb->index_ = -1;
  }
  for (Collider2D* c : colliders) {
    c->physics_ = nullptr;
    c->fixture_ = nullptr;
    c->staticBody_ = nullptr;
    // A component may outlive the world, so it must hold no pointer into it; -1 marks it as
    // unlisted.
    c->index_ = -1;
  }
  b2w.SetContactListener(nullptr);
  b2w.SetContactFilter(nullptr);
}

// A layer out of range meets everything, in line with GetIgnoreLayerCollision answering false for
// it.
bool PhysicsWorld::Impl::LayersMeet(int a, int b) const {
  if (a < 0 || a >= kLayerCount || b < 0 || b >= kLayerCount) return true;
  return (matrix[static_cast<size_t>(a)] >> b) & 1u;
}

// Uses the layer stored on the collider. Sync updates that copy and refilters in one go, so a
// layer changed in between takes effect at the next sync.
bool PhysicsWorld::Impl::ShouldCollide(b2Fixture* a, b2Fixture* b) {
  return LayersMeet(ColliderOf(a)->layer_, ColliderOf(b)->layer_);
}

void PhysicsWorld::Impl::BeginContact(b2Contact* c) {
  NoteContact(c, true);
  if (c->GetFixtureA()->IsSensor() || c->GetFixtureB()->IsSensor()) return;
  // Box2D reports a new contact before solving it, so these are the velocities before the impact
  // alters them.
  beginVelocities[c] = {c->GetFixtureA()->GetBody()->GetLinearVelocity(), c->GetFixtureB()->GetBody()->GetLinearVelocity()};
}

void PhysicsWorld::Impl::EndContact(b2Contact* c) {
  NoteContact(c, false);
  // The key is the contact's address, which Box2D can reuse for a later contact, so an old entry
  // must not stay behind.
  beginVelocities.erase(c);
}

void PhysicsWorld::Impl::RefilterAll() {
  for (Collider2D* c : colliders)
    if (c->fixture_) c->fixture_->Refilter();
}

// ---------------------------------------------------------------- Impl: bodies

b2Body* PhysicsWorld::Impl::EnsureBody(Rigidbody2D* rb) {
  // Either the body or one of its colliders may ask first; later calls get the same body.
  if (rb->body_) return rb->body_;
  PoseOf pose = TransformPose(rb->transform());
  b2BodyDef def;
  def.type = ToB2(rb->type_);
  def.position = ToB2(pose.position);
  def.angle = pose.radians;
  def.linearVelocity = ToB2(rb->velocity_);
  def.angularVelocity = rb->angularVelocity_ * kDeg2Rad;
  def.linearDamping = rb->drag_;
  def.angularDamping = rb->angularDrag_;
  def.gravityScale = rb->gravityScale_;
  def.fixedRotation = rb->freezeRotation();
  def.bullet = rb->detection_ == CollisionDetectionMode2D::Continuous;
  def.allowSleep = rb->sleepMode_ != RigidbodySleepMode2D::NeverSleep;
  def.awake = !(rb->startAsleep_ || rb->sleepMode_ == RigidbodySleepMode2D::StartAsleep);
  def.enabled = rb->simulated_ && rb->isActiveAndEnabled();
  def.userData.pointer = reinterpret_cast<uintptr_t>(rb);
  rb->body_ = b2w.CreateBody(&def);
  rb->physics_ = &owner;
  rb->index_ = static_cast<int>(bodies.size());
  bodies.push_back(rb);
  // Stamp and scale match the pose the body was just given, so the next Sync finds nothing to
  // move.
  rb->stamp_ = ChainStamp(rb->transform(), nullptr);
  rb->scale_ = rb->transform()->lossyScale();
  // Must come before the pending impulse, whose effect depends on the mass: an impulse of 6 on
  // mass 2 gives a speed of 3.
  ApplyMass(rb);
  if (rb->pendingImpulse_.sqrMagnitude() > 0) {
    rb->body_->ApplyLinearImpulseToCenter(ToB2(rb->pendingImpulse_), true);
    rb->pendingImpulse_ = {};
  }
  return rb->body_;
}

void PhysicsWorld::Impl::EnableBody(Rigidbody2D* rb) {
  bool existed = rb->body_ != nullptr;
  EnsureBody(rb);
  if (existed) {
    UpdateEnabled(rb);
    // A pooled object comes back wherever its transform now is.
    if (rb->stamp_ != ChainStamp(rb->transform(), nullptr)) MoveBodyToTransform(rb);
    RenewGenerations(rb);
  }
  // Colliders below that belonged to a body further up (or were static) now move with this one.
  for (Collider2D* c : rb->gameObject()->GetComponentsInChildren<Collider2D>())
    if (c->physics_ && c->fixture_ && NearestBody(c) != (c->staticBody_ ? nullptr : c->attached_.get())) Rebuild(c);
}

void PhysicsWorld::Impl::UpdateEnabled(Rigidbody2D* rb) {
  if (!rb->body_) return;
  bool on = rb->simulated_ && rb->isActiveAndEnabled();
  // Stopping when nothing changed keeps the colliders' generations, and so their running overlaps.
  if (on == rb->body_->IsEnabled()) return;
  rb->body_->SetEnabled(on);
  if (on) RenewGenerations(rb);
}

void PhysicsWorld::Impl::RenewGenerations(Rigidbody2D* rb) {
  // Coming back into the simulation starts every overlap afresh.
  for (Collider2D* c : colliders)
    if (!c->staticBody_ && c->attached_.get() == rb) {
      c->gen_ = nextGen++;
      rewalk = true;  // its pairs are known by the generation
    }
}

void PhysicsWorld::Impl::ReleaseBody(Rigidbody2D* rb) {
  if (!rb->body_) return;
  // Hides this body from NearestBody, so each Rebuild below puts its collider on the next body up,
  // or on a static one.
  rb->releasing_ = true;
  std::vector<Collider2D*> carried;
  for (Collider2D* c : colliders)
    if (c->fixture_ && c->fixture_->GetBody() == rb->body_) carried.push_back(c);
  for (Collider2D* c : carried) Rebuild(c);
  // The colliders have moved off by now, so destroying the body does not take their fixtures
  // along.
  ForgetBody(rb);
}

void PhysicsWorld::Impl::ForgetBody(Rigidbody2D* rb) {
  if (!rb->body_) return;
  ++fixtureChanges;
  for (size_t i = 0; i < colliders.size();) {
    Collider2D* c = colliders[i];
    if (c->fixture_ && c->fixture_->GetBody() == rb->body_) {
      c->fixture_ = nullptr;  // goes with the body
      // Detach moves the last collider into slot i, so i stays put to look at that one next. The
      // fixture pointer was cleared first, or Detach would destroy the fixture on its own.
      Detach(c);
      continue;
    }
    ++i;
  }
  b2w.DestroyBody(rb->body_);
  rb->body_ = nullptr;
  size_t i = static_cast<size_t>(rb->index_);
  bodies[i] = bodies.back();
  bodies[i]->index_ = rb->index_;
  bodies.pop_back();
  // Must follow the swap: when rb is itself the last entry, the line that renumbers the moved body
  // writes to rb.
  rb->index_ = -1;
  rb->physics_ = nullptr;
}

// Box2D derives mass from area and density, while a body here has a mass of its own. Fixtures have
// density 1, so a 2 by 1 box weighs 2; for a mass of 6 the inertia is tripled and the centre of
// mass kept. A body without fixtures gets the mass at its origin and no inertia.
void PhysicsWorld::Impl::ApplyMass(Rigidbody2D* rb) {
  b2Body* b = rb->body_;
  if (!b || b->GetType() != b2_dynamicBody) return;
  // Recomputes the centre and inertia from the present fixtures, dropping what an earlier call
  // set.
  b->ResetMassData();
  b2MassData md;
  b->GetMassData(&md);
  if (b->GetFixtureList() && md.mass > 0) {
    float k = rb->mass_ / md.mass;
    md.mass = rb->mass_;
    md.I *= k;
  } else {
    md.mass = rb->mass_;
    md.center.SetZero();
    md.I = 0;
  }
  b->SetMassData(&md);
}

// Returns whether the pose changed; a new scale alone gives false.
bool PhysicsWorld::Impl::MoveBodyToTransform(Rigidbody2D* rb) {
  b2Body* b = rb->body_;
  rb->stamp_ = ChainStamp(rb->transform(), nullptr);
  PoseOf pose = TransformPose(rb->transform());
  const b2Vec2& p = b->GetPosition();
  // The stamp can change while the pose does not, and then a sleeping body is left asleep.
  bool moved = p.x != pose.position.x || p.y != pose.position.y || b->GetAngle() != pose.radians;
  if (moved) {
    b->SetTransform(ToB2(pose.position), pose.radians);
    if (b->GetType() != b2_staticBody) b->SetAwake(true);
  }
  Vec3 scale = rb->transform()->lossyScale();
  // Scale is baked into the fixtures' sizes and offsets, so each one on this body has to be made
  // again.
  if (!(scale == rb->scale_)) {
    rb->scale_ = scale;
    std::vector<Collider2D*> carried;
    for (Collider2D* c : colliders)
      if (c->fixture_ && c->fixture_->GetBody() == b) carried.push_back(c);
    for (Collider2D* c : carried) Rebuild(c);
  }
  return moved;
}

// ---------------------------------------------------------------- Impl: colliders

Rigidbody2D* PhysicsWorld::Impl::NearestBody(const Collider2D* c) const {
  // Starts at the collider's own object, so a body there wins over one on a parent.
  for (const Transform* t = c->transform(); t; t = t->parent())
    for (Rigidbody2D* rb : t->gameObject()->GetComponents<Rigidbody2D>())
      if (!rb->releasing_) return rb;
  return nullptr;
}

// The collider is listed before its fixture is built; Rebuild leaves unlisted colliders alone.
void PhysicsWorld::Impl::Attach(Collider2D* c) {
  if (c->index_ < 0) {
    c->index_ = static_cast<int>(colliders.size());
    colliders.push_back(c);
    byLayerDirty = true;
  }
  c->physics_ = &owner;
  c->gen_ = nextGen++;
  rewalk = true;  // its pairs are known by the generation
  BuildFixture(c);
}

// Fills the gap with the last collider, so the list's order is not kept. The index is reset after
// the swap, as c may be the last one itself.
void PhysicsWorld::Impl::Detach(Collider2D* c) {
  DestroyFixture(c);
  if (c->index_ >= 0) {
    size_t i = static_cast<size_t>(c->index_);
    colliders[i] = colliders.back();
    colliders[i]->index_ = c->index_;
    colliders.pop_back();
    c->index_ = -1;
    byLayerDirty = true;
  }
}

// Fills out with the mask's enabled fixtures, or returns false and leaves out untouched when the
// layers hold more than limit colliders. Layers with 40 and 30 colliders exceed a limit of 64.
// Colliders without an enabled fixture count too, so the check can refuse a list that would have
// fitted.
bool PhysicsWorld::Impl::MaskFixtures(int mask, size_t limit, std::vector<b2Fixture*>& out) {
  // The lists per layer are kept between calls and refilled only after a collider came or went, or
  // some layer changed.
  if (byLayerDirty || byLayerChanges != LayerField::changes()) {
    for (auto& list : byLayer) list.clear();
    for (Collider2D* c : colliders) {
      const int layer = c->gameObject()->layer;
      if (layer >= 0 && layer < kLayerCount) byLayer[static_cast<size_t>(layer)].push_back(c);
    }
    byLayerDirty = false;
    byLayerChanges = LayerField::changes();
  }
  size_t n = 0;
  for (int l = 0; l < kLayerCount; ++l)
    if ((static_cast<unsigned>(mask) >> l) & 1u) n += byLayer[static_cast<size_t>(l)].size();
  if (n > limit) return false;
  out.clear();
  for (int l = 0; l < kLayerCount; ++l) {
    if (!((static_cast<unsigned>(mask) >> l) & 1u)) continue;
    for (Collider2D* c : byLayer[static_cast<size_t>(l)])
      if (c->fixture_ && c->fixture_->GetBody()->IsEnabled()) out.push_back(c->fixture_);  // in the broad phase
  }
  return true;
}

void PhysicsWorld::Impl::Rebuild(Collider2D* c) {
  if (c->index_ < 0) return;
  DestroyFixture(c);
  BuildFixture(c);
}

void PhysicsWorld::Impl::DestroyFixture(Collider2D* c) {
  ++fixtureChanges;
  if (c->fixture_) {
    // Fetched first, since the fixture is gone after the next line.
    b2Body* b = c->fixture_->GetBody();
    b->DestroyFixture(c->fixture_);
    c->fixture_ = nullptr;
    // Removing a fixture makes Box2D recompute the mass from what is left, so the body's own mass
    // has to be set again.
    if (b != c->staticBody_)
      if (Rigidbody2D* rb = BodyOwner(b)) ApplyMass(rb);
  }
  if (c->staticBody_) {
    b2w.DestroyBody(c->staticBody_);
    c->staticBody_ = nullptr;
    --staticBodies;
  }
}

void PhysicsWorld::Impl::BuildFixture(Collider2D* c) {
  ++fixtureChanges;
  Transform* ct = c->transform();
  Rigidbody2D* rb = NearestBody(c);
  b2Body* body = nullptr;
  const Transform* ref = ct;
  bool wake = false;
  if (rb) {
    wake = rb->body_ != nullptr;  // a body made just now keeps the sleep it was asked for
    body = EnsureBody(rb);
    // The fixture is placed relative to the body's transform rather than the collider's own.
    ref = rb->transform();
    c->attached_ = rb;
  } else {
    PoseOf pose = TransformPose(ct);
    b2BodyDef def;
    def.type = b2_staticBody;
    def.position = ToB2(pose.position);
    def.angle = pose.radians;
    body = c->staticBody_ = b2w.CreateBody(&def);
    ++staticBodies;
    c->attached_.reset();
    // Kept for static colliders, which have no body whose scale Sync could compare.
    c->scale_ = ct->lossyScale();
  }

  // The shape in the body's frame, from the transforms (which the body follows).
  PoseOf frame = TransformPose(ref);
  Vec3 centerW = ct->TransformPoint(Vec3(c->offset_.x, c->offset_.y, 0));
  // Turns the world offset back into the body's frame. With the body at (10, 0) turned by 90
  // degrees and the centre at (10, 2), the offset (0, 2) becomes (2, 0).
  Vec2 local = Rotate(Vec2(centerW.x, centerW.y) - frame.position, -frame.radians);
  float angle = ct->rotation() * kDeg2Rad - frame.radians;
  Vec3 s = ct->lossyScale();
  b2PolygonShape box;
  b2CircleShape circle;
  b2FixtureDef def;
  if (c->shape_ == Collider2D::Shape::Box) {
    // A negative scale mirrors, which leaves a box's size alone: size 2 at scale -1.5 gives a half
    // width of 1.5.
    float hx = std::max(std::fabs(c->size_.x * s.x) * 0.5f, kMinExtent);
    float hy = std::max(std::fabs(c->size_.y * s.y) * 0.5f, kMinExtent);
    box.SetAsBox(hx, hy, ToB2(local), angle);
    def.shape = &box;
  } else {
    circle.m_p = ToB2(local);
    // A circle cannot be stretched, so the larger scale counts: radius 0.5 at scale (2, 3) becomes
    // 1.5.
    circle.m_radius = std::max(std::fabs(c->radius_) * std::max(std::fabs(s.x), std::fabs(s.y)), kMinExtent);
    def.shape = &circle;
  }
  def.density = 1;
  def.friction = kFriction;
  def.restitution = 0;
  def.isSensor = c->isTrigger_;
  def.userData.pointer = reinterpret_cast<uintptr_t>(c);
  c->layer_ = c->gameObject()->layer;
  // Box2D copies the shape, so the local box or circle may go out of scope.
  c->fixture_ = body->CreateFixture(&def);
  if (rb) {
    // 0 marks a collider on the body's own object. It cannot move against the body, and Sync
    // passes over it without comparing stamps.
    c->stamp_ = rb->transform() == ct ? 0 : ChainStamp(ct, rb->transform());
    ApplyMass(rb);
    // The change may have removed what a sleeping body rested on, or put it inside something.
    if (wake && body->GetType() != b2_staticBody) body->SetAwake(true);
  } else {
    c->stamp_ = ChainStamp(ct, nullptr);
  }
}

// ---------------------------------------------------------------- Impl: sync

void PhysicsWorld::Impl::Sync() {
  // Bodies go first, with their colliders checked against them afterwards. The loop runs by index
  // because a Rebuild on the way can create a body and grow this list.
  for (size_t i = 0; i < bodies.size(); ++i) {
    Rigidbody2D* rb = bodies[i];
    // A disabled body may lag behind its transform; EnableBody moves it when it comes back.
    if (!rb->body_->IsEnabled()) continue;
    if (ChainStamp(rb->transform(), nullptr) != rb->stamp_) MoveBodyToTransform(rb);
  }
  for (size_t i = 0; i < colliders.size(); ++i) {
    Collider2D* c = colliders[i];
    if (!c->fixture_) continue;
    if (c->gameObject()->layer != c->layer_) {
      c->layer_ = c->gameObject()->layer;
      c->fixture_->Refilter();
    }
    Transform* ct = c->transform();
    if (c->staticBody_) {
      unsigned long long stamp = ChainStamp(ct, nullptr);
      if (stamp == c->stamp_) continue;
      c->stamp_ = stamp;
      // A plain move keeps the static body and its fixture. A new body above or a new scale needs
      // another fixture.
      if (NearestBody(c) || !(ct->lossyScale() == c->scale_)) {
        Rebuild(c);  // now under a body, or rescaled
        continue;
      }
      PoseOf pose = TransformPose(ct);
      c->staticBody_->SetTransform(ToB2(pose.position), pose.radians);
      continue;
    }
    Rigidbody2D* rb = c->attached_.get();
    if (rb && rb->transform() == ct) continue;
    bool reached = false;
    // Covers only the links between collider and body, so the body's own movement does not count
    // as a change.
    unsigned long long stamp = rb ? ChainStamp(ct, rb->transform(), &reached) : 0;
    if (reached && stamp == c->stamp_) continue;
    Rebuild(c);  // moved against its body, or re-parented away from it
  }
  // Records how far the transforms' change count had got when everything was in step.
  syncedChanges = Transform::changeCount();
}

// ---------------------------------------------------------------- Impl: step

void PhysicsWorld::Impl::Step(float dt) {
  // Moves to a target divide by dt below.
  if (dt <= 0) return;
  Sync();
  for (Rigidbody2D* rb : bodies) {
    b2Body* b = rb->body_;
    // Remembered for the passes after the step, so that they treat the same bodies as this one.
    rb->moving_ = b->IsEnabled() && b->GetType() != b2_staticBody;
    if (!rb->moving_) {
      // Requests made to a static or disabled body are dropped, not saved for later.
      rb->pendingForce_ = {};
      rb->hasMoveTarget_ = false;
      continue;
    }
    if (rb->pendingForce_.sqrMagnitude() > 0) {
      b->ApplyForceToCenter(ToB2(rb->pendingForce_), true);
      rb->pendingForce_ = {};
    }
    if (rb->hasMoveTarget_) {
      rb->savedVelocity_ = FromB2(b->GetLinearVelocity());
      // The speed that arrives in exactly one step: 0.1 units in 0.02 seconds is 5 units a second.
      // The body's real velocity is put back after the step.
      b->SetLinearVelocity(ToB2((rb->moveTarget_ - FromB2(b->GetPosition())) / dt));
      b->SetAwake(true);
    }
    bool fx = HasFlag(rb->constraints_, RigidbodyConstraints2D::FreezePositionX);
    bool fy = HasFlag(rb->constraints_, RigidbodyConstraints2D::FreezePositionY);
    // Stops the velocity before the step; the pass afterwards undoes whatever gravity and contacts
    // still did along a frozen axis.
    if (fx || fy) {
      b2Vec2 v = b->GetLinearVelocity();
      if (fx) v.x = 0;
      if (fy) v.y = 0;
      b->SetLinearVelocity(v);
    }
    // Fixed rotation only makes inertia infinite; a spin set directly would still turn it.
    if (rb->freezeRotation() && b->GetAngularVelocity() != 0) b->SetAngularVelocity(0);
    // The pose before the step, used to restore frozen axes and to let WriteBack see which bodies
    // moved.
    rb->stepX_ = b->GetPosition().x;
    rb->stepY_ = b->GetPosition().y;
    rb->stepAngle_ = b->GetAngle();
  }

  // Pairs that Box2D would only look for at the end of this step (re-filtered fixtures,
  // re-enabled bodies) are found now, so that they touch in this step already.
  const_cast<b2ContactManager&>(b2w.GetContactManager()).FindNewContacts();
  b2w.Step(dt, kVelocityIterations, kPositionIterations);

  for (Rigidbody2D* rb : bodies) {
    if (!rb->moving_) continue;
    b2Body* b = rb->body_;
    if (rb->hasMoveTarget_) {
      rb->hasMoveTarget_ = false;
      b->SetLinearVelocity(ToB2(rb->savedVelocity_));
      // Box2D caps travel at 2 units a step; a kinematic body still ends where it was sent.
      if (b->GetType() == b2_kinematicBody && !(FromB2(b->GetPosition()) == rb->moveTarget_))
        b->SetTransform(ToB2(rb->moveTarget_), b->GetAngle());
    }
    bool fx = HasFlag(rb->constraints_, RigidbodyConstraints2D::FreezePositionX);
    bool fy = HasFlag(rb->constraints_, RigidbodyConstraints2D::FreezePositionY);
    if (fx || fy) {
      b2Vec2 p = b->GetPosition();
      b2Vec2 v = b->GetLinearVelocity();
      if ((fx && p.x != rb->stepX_) || (fy && p.y != rb->stepY_))
        b->SetTransform({fx ? rb->stepX_ : p.x, fy ? rb->stepY_ : p.y}, b->GetAngle());
      if (fx) v.x = 0;
      if (fy) v.y = 0;
      b->SetLinearVelocity(v);
    }
  }
  WriteBack();
  // Runs after WriteBack, so the transforms already hold the new poses when the events are
  // delivered.
  GatherOverlaps();
  DeliverEvents();
}

// Writes only bodies whose pose differs from the one before the step, so resting bodies leave
// their transforms' versions alone.
void PhysicsWorld::Impl::WriteBack() {
  // Parents first, so that a child's world pose is written under its parent's new one.
  std::vector<std::pair<int, Rigidbody2D*>> moved;
  for (Rigidbody2D* rb : bodies) {
    if (!rb->moving_) continue;
    const b2Body* b = rb->body_;
    if (b->GetPosition().x == rb->stepX_ && b->GetPosition().y == rb->stepY_ && b->GetAngle() == rb->stepAngle_)
      continue;
    moved.emplace_back(Depth(rb->transform()), rb);
  }
  if (moved.empty()) return;
  if (!std::is_sorted(moved.begin(), moved.end(), [](auto& a, auto& b) { return a.first < b.first; }))
    std::stable_sort(moved.begin(), moved.end(), [](auto& a, auto& b) { return a.first < b.first; });
  for (auto& [depth, rb] : moved) {
    const b2Body* b = rb->body_;
    Transform* t = rb->transform();
    Vec3 old = t->position();
    t->SetPosition(Vec3(b->GetPosition().x, b->GetPosition().y, old.z));
    // An unchanged angle is not written, which spares the transform a rounding trip from radians
    // to degrees.
    if (b->GetAngle() != rb->stepAngle_) t->SetRotation(b->GetAngle() * kRad2Deg);
  }
  bool parents = false;
  for (auto& [depth, rb] : moved) {
    // Stamps are taken in a second pass, after every write. A stamp is made from the whole parent
    // chain, so one taken too early would look like an outside move at the next Sync.
    rb->stamp_ = ChainStamp(rb->transform(), nullptr);
    parents = parents || rb->transform()->childCount() > 0;
  }
  // Bodies below a body that moved follow it now rather than at the next step. (Colliders
  // below it belong to it, or to such a body.)
  if (!parents) return;
  // Bodies that moved themselves have fresh stamps and are passed over. What remains are children
  // that lay still while a parent's transform carried them along.
  for (Rigidbody2D* rb : bodies)
    if (rb->transform()->parent() && rb->body_->IsEnabled() && ChainStamp(rb->transform(), nullptr) != rb->stamp_)
      MoveBodyToTransform(rb);
}

}  // namespace engine
