#pragma once
// Inside the physics module only: the Box2D side of PhysicsWorld.
#include <box2d/b2_distance.h>
#include <box2d/box2d.h>

#include <array>
#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

#include "engine/physics/physics_world.hpp"

namespace engine {

inline b2Vec2 ToB2(Vec2 v) { return {v.x, v.y}; }
inline Vec2 FromB2(const b2Vec2& v) { return {v.x, v.y}; }

inline Collider2D* ColliderOf(const b2Fixture* f) {
  return reinterpret_cast<Collider2D*>(const_cast<b2Fixture*>(f)->GetUserData().pointer);
}

// A distance proxy of the exact shape: Box2D gives polygons a thin skin, queries do not.
inline b2DistanceProxy ExactProxy(const b2Shape* shape) {
  b2DistanceProxy p;
  p.Set(shape, 0);
  if (shape->GetType() == b2Shape::e_polygon) p.m_radius = 0;
  return p;
}

// True when two shapes overlap or touch (no skin).
bool ShapesOverlap(const b2DistanceProxy& a, const b2Transform& xa, const b2DistanceProxy& b, const b2Transform& xb);

// A stamp of a transform and its parents up to (not including) `stop`: changes whenever one
// of them is set or the chain is re-parented. `reached` tells whether `stop` was met.
unsigned long long ChainStamp(const Transform* t, const Transform* stop, bool* reached = nullptr);

struct PhysicsWorld::Impl final : b2ContactListener, b2ContactFilter {
  Impl(PhysicsWorld& owner, World& world);
  ~Impl() override;

  PhysicsWorld& owner;
  World& world;
  b2World b2w;
  std::array<uint32_t, kLayerCount> matrix{};  // bit j of row i: layers i and j meet
  std::vector<Rigidbody2D*> bodies;             // rigid bodies with a Box2D body
  std::vector<Collider2D*> colliders;           // colliders with a shape
  unsigned long long nextGen = 1;
  unsigned long long syncedChanges = ~0ull;     // Transform::changeCount() at the last sync
  int staticBodies = 0;

  // One overlapping pair, `a` the side with the lower generation.
  struct Overlap {
    unsigned long long lo = 0, hi = 0;
    Collider2D* a = nullptr;
    Collider2D* b = nullptr;
    std::weak_ptr<char> ta, tb;  // life of a and b
    bool trigger = false;
    float t = 1;                 // fraction of the step at which a sweep met it
    b2Contact* contact = nullptr;  // Box2D's, while `touching`
    bool touching = false;         // Box2D's contact touches (else only a sweep found the pair)
  };
  std::vector<Overlap> overlaps;   // after the last step, sorted by (lo, hi)
  std::vector<Overlap> current;    // scratch
  std::vector<b2Fixture*> sweepCandidates;  // scratch
  // The listed colliders by their object's layer, for queries of a few layers (rebuilt when a
  // collider comes or goes, or any object's layer changed).
  std::array<std::vector<Collider2D*>, kLayerCount> byLayer;
  bool byLayerDirty = true;
  unsigned long long byLayerChanges = 0;
  std::vector<b2Fixture*> maskFixtures;  // scratch
  std::unordered_map<const b2Contact*, std::pair<b2Vec2, b2Vec2>> beginVelocities;

  // b2ContactFilter: the layer collision matrix.
  bool ShouldCollide(b2Fixture* a, b2Fixture* b) override;
  // b2ContactListener: the pairs that begin and stop touching, and velocities at the start of a
  // solid contact.
  void BeginContact(b2Contact* c) override;
  void EndContact(b2Contact* c) override;
  void NoteContact(b2Contact* c, bool touching);
  void SensorChanged(Collider2D* c);
  // Box2D's touching contact of two colliders now, if any.
  static b2Contact* LiveContact(const Collider2D* a, const Collider2D* b);

  bool LayersMeet(int a, int b) const;
  // Into `out`, the fixtures in the broad phase of the colliders whose layer is in `mask`; false
  // (and `out` left unfilled) when there are more than `limit` colliders in those layers.
  bool MaskFixtures(int mask, size_t limit, std::vector<b2Fixture*>& out);
  void RefilterAll();

  // Bodies.
  b2Body* EnsureBody(Rigidbody2D* rb);
  void EnableBody(Rigidbody2D* rb);   // on enable
  void UpdateEnabled(Rigidbody2D* rb);
  void ReleaseBody(Rigidbody2D* rb);  // on destroy: its colliders go to the next body up
  void ForgetBody(Rigidbody2D* rb);   // destructor path: no look-ups in the hierarchy
  void ApplyMass(Rigidbody2D* rb);
  bool MoveBodyToTransform(Rigidbody2D* rb);
  void RenewGenerations(Rigidbody2D* rb);

  // Colliders.
  Rigidbody2D* NearestBody(const Collider2D* c) const;
  static Rigidbody2D* OwnerOf(const Collider2D* c);  // the body whose object hears its events
  static unsigned long long GenOf(const Collider2D* c) { return c->gen_; }
  static const b2Body* BodyOf(const Collider2D* c) { return c->fixture_ ? c->fixture_->GetBody() : nullptr; }
  void Attach(Collider2D* c);   // on enable (a new generation)
  void Detach(Collider2D* c);   // on disable
  void Rebuild(Collider2D* c);  // shape, body or trigger changed: same generation
  void BuildFixture(Collider2D* c);
  void DestroyFixture(Collider2D* c);

  // Step.
  void SyncIfNeeded() {
    if (Transform::changeCount() != syncedChanges) Sync();
  }
  void Sync();
  void Step(float dt);
  void WriteBack();
  void GatherOverlaps();
  void Sweep(Rigidbody2D* rb);
  void DeliverEvents();
  // True when no behaviour on `self`'s side takes message m (so that telling it would call nothing).
  static bool SideDeaf(Collider2D* self, Behaviour::PhysicsMessage m) {
    if (self->deafAt_ == Behaviour::hearingChanges() && self->deafOwner_ == OwnerOf(self) && (self->deafSide_ & m))
      return true;
    return SideDeafSlow(self, m);
  }
  static bool SideDeafSlow(Collider2D* self, Behaviour::PhysicsMessage m);
  // A change to the pairs, or one pair a sweep found: what Box2D said of a contact as it began or
  // stopped touching (the listener below), or a continuous body's path meeting a trigger.
  struct PairChange {
    unsigned long long lo, hi;
    Collider2D* a;
    Collider2D* b;
    b2Contact* contact;
    float t;
    bool trigger;
    enum Kind : unsigned char { kUntouch, kTouch, kSwept } kind;
    uint32_t seq;  // the order they came in
  };
  // Since the last step's overlaps were made, in the order they came. A generation given anew
  // (outside Box2D's notice) asks for a walk of every contact instead (`rewalk`).
  std::vector<PairChange> changes;
  bool rewalk = true;
  std::vector<PairChange> delta;        // scratch: this step's changes and sweeps, by pair
  std::vector<Overlap> ended;           // this step's ended pairs
  std::vector<uint32_t> entered;        // into overlaps, ascending: this step's new pairs
  size_t sweptOnly = 0;                 // overlaps that only a sweep found (they end unless found again)
  // Counts fixtures made and destroyed: a side's owner can change only with one of them.
  unsigned long long fixtureChanges = 0;
  void Merge(bool complete);
  struct HeardStay {
    size_t index;  // into overlaps
    int solid;     // its description, -1 for a trigger
  };
  std::vector<HeardStay> heardStays;  // scratch: the stays that a side takes
};

}  // namespace engine
