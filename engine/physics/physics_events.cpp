// Overlaps after each step, the sweep of continuous bodies, and the delivery of contact events.
#include <algorithm>

#include "engine/physics/physics_internal.hpp"

namespace engine {
namespace {

PhysicsWorld::Impl::WalkEntry MakeEntry(Collider2D* a, Collider2D* b, bool trigger, float t, b2Contact* contact) {
  unsigned long long genA = PhysicsWorld::Impl::GenOf(a), genB = PhysicsWorld::Impl::GenOf(b);
  if (genA > genB) {
    std::swap(a, b);
    std::swap(genA, genB);
  }
  return {genA, genB, a, b, contact, t, trigger};
}

enum class Kind { Exit, Enter, Stay };

// What a solid contact looked like, from side a of the pair.
struct SolidContact {
  int count = 0;
  b2Vec2 points[2];
  float separations[2] = {0, 0};
  b2Vec2 normal{0, 0};  // from a towards b
  b2Vec2 velocityA{0, 0}, velocityB{0, 0};
};

struct Event {
  Kind kind;
  size_t index;    // into the ended overlaps (exits) or the current ones
  const PhysicsWorld::Impl::Overlap* o = nullptr;
  int solid = -1;  // into the solid contacts
};

template <typename Fn>
void CallBehaviours(GameObject* go, Behaviour::PhysicsMessage m, Fn&& fn) {
  const auto& comps = go->components();
  const size_t n = comps.size();
  for (size_t i = 0; i < n && i < comps.size(); ++i) {
    // A receiver made inactive by an earlier call of this delivery is skipped.
    if (!go->activeInHierarchy()) return;
    Behaviour* b = comps[i].get();
    if (b->awoken() && !b->deafTo(m)) fn(b);
  }
}

Behaviour::PhysicsMessage MessageOf(Kind kind, bool trigger) {
  using B = Behaviour;
  switch (kind) {
    case Kind::Enter: return trigger ? B::kTriggerEnter : B::kCollisionEnter;
    case Kind::Stay: return trigger ? B::kTriggerStay : B::kCollisionStay;
    case Kind::Exit: return trigger ? B::kTriggerExit : B::kCollisionExit;
  }
  return B::kTriggerStay;
}

using Overlap = PhysicsWorld::Impl::Overlap;
using BeginVelocities = std::unordered_map<const b2Contact*, std::pair<b2Vec2, b2Vec2>>;

// Describes a solid pair into `solids` and returns its index there (-1 for a trigger, or a pair
// one of whose colliders no longer exists).
int Describe(const Overlap& o, Kind kind, const BeginVelocities& beginVelocities, std::vector<SolidContact>& solids) {
  if (o.trigger || o.ta.expired() || o.tb.expired()) return -1;
  SolidContact s;
  const b2Body* ba = PhysicsWorld::Impl::BodyOf(o.a);
  const b2Body* bb = PhysicsWorld::Impl::BodyOf(o.b);
  if (ba) s.velocityA = ba->GetLinearVelocity();
  if (bb) s.velocityB = bb->GetLinearVelocity();
  if (o.contact) {
    bool flipped = ColliderOf(o.contact->GetFixtureA()) != o.a;
    if (kind == Kind::Enter) {
      auto it = beginVelocities.find(o.contact);
      if (it != beginVelocities.end()) {
        s.velocityA = flipped ? it->second.second : it->second.first;
        s.velocityB = flipped ? it->second.first : it->second.second;
      }
    }
    b2WorldManifold wm;
    o.contact->GetWorldManifold(&wm);
    s.count = o.contact->GetManifold()->pointCount;
    for (int k = 0; k < s.count; ++k) {
      s.points[k] = wm.points[k];
      s.separations[k] = wm.separations[k];
    }
    s.normal = flipped ? -wm.normal : wm.normal;
  }
  solids.push_back(s);
  return static_cast<int>(solids.size()) - 1;
}

// Tells one side of a pair: its object's behaviours and those of the object owning its body.
void DeliverSide(Kind kind, const Overlap& o, const SolidContact* s, Collider2D* self, Collider2D* other, bool selfIsA) {
  const Behaviour::PhysicsMessage m = MessageOf(kind, o.trigger);
  if (PhysicsWorld::Impl::SideDeaf(self, m)) return;
  GameObject* go = self->gameObject();
  Collision2D col;
  if (!o.trigger) {
    col.collider = other;
    col.otherCollider = self;
    col.rigidbody = PhysicsWorld::Impl::OwnerOf(other);
    col.otherRigidbody = PhysicsWorld::Impl::OwnerOf(self);
    b2Vec2 rel = selfIsA ? s->velocityB - s->velocityA : s->velocityA - s->velocityB;
    col.relativeVelocity = FromB2(rel);
    if (kind != Kind::Exit) {
      col.contactCount = s->count;
      for (int k = 0; k < s->count; ++k) {
        col.contacts[static_cast<size_t>(k)].point = FromB2(s->points[k]);
        col.contacts[static_cast<size_t>(k)].normal = FromB2(selfIsA ? -s->normal : s->normal);
        col.contacts[static_cast<size_t>(k)].separation = s->separations[k];
      }
    }
  }
  auto call = [&](Behaviour* b) {
    if (o.trigger) {
      switch (kind) {
        case Kind::Enter: b->OnTriggerEnter2D(other); break;
        case Kind::Stay: b->OnTriggerStay2D(other); break;
        case Kind::Exit: b->OnTriggerExit2D(other); break;
      }
    } else {
      switch (kind) {
        case Kind::Enter: b->OnCollisionEnter2D(col); break;
        case Kind::Stay: b->OnCollisionStay2D(col); break;
        case Kind::Exit: b->OnCollisionExit2D(col); break;
      }
    }
  };
  CallBehaviours(go, m, call);
  Rigidbody2D* owner = PhysicsWorld::Impl::OwnerOf(self);
  if (owner && owner->gameObject() != go) CallBehaviours(owner->gameObject(), m, call);
}

}  // namespace

void PhysicsWorld::Impl::GatherOverlaps() {
  walk.clear();
  for (b2Contact* c = b2w.GetContactList(); c; c = c->GetNext()) {
    if (!c->IsTouching()) continue;
    b2Fixture* fa = c->GetFixtureA();
    b2Fixture* fb = c->GetFixtureB();
    walk.push_back(MakeEntry(ColliderOf(fa), ColliderOf(fb), fa->IsSensor() || fb->IsSensor(), 1, c));
  }
  for (Rigidbody2D* rb : bodies)
    if (rb->moving_ && rb->detection_ == CollisionDetectionMode2D::Continuous) Sweep(rb);
  // Box2D keeps its contacts in a steady order, so a step whose walk found the very entries of the
  // last (a crowd standing together) has the last step's pairs: nothing began or ended. Generations
  // are never reused, so equal entries are the same colliders, and equal contacts are live now.
  sameWalk = walk == lastWalk;
  if (sameWalk) return;
  // By pair: small keys are sorted, then one overlap made per pair, with the earliest sweep time
  // and Box2D's contact when there is one.
  keys.clear();
  for (size_t i = 0; i < walk.size(); ++i) keys.push_back({walk[i].lo, walk[i].hi, walk[i].t, static_cast<uint32_t>(i)});
  std::sort(keys.begin(), keys.end(), [](const PairKey& x, const PairKey& y) {
    if (x.lo != y.lo) return x.lo < y.lo;
    if (x.hi != y.hi) return x.hi < y.hi;
    if (x.t != y.t) return x.t < y.t;
    return x.index < y.index;
  });
  current.clear();
  for (const PairKey& k : keys) {
    const WalkEntry& e = walk[k.index];
    if (!current.empty() && current.back().lo == e.lo && current.back().hi == e.hi) {
      if (!current.back().contact) current.back().contact = e.contact;
      continue;
    }
    Overlap& o = current.emplace_back();
    o.lo = e.lo;
    o.hi = e.hi;
    o.a = e.a;
    o.b = e.b;
    o.trigger = e.trigger;
    o.t = e.t;
    o.contact = e.contact;
  }
  lastWalk.swap(walk);
}

void PhysicsWorld::Impl::Sweep(Rigidbody2D* rb) {
  b2Body* body = rb->body_;
  b2Vec2 p0(rb->stepX_, rb->stepY_);
  b2Vec2 delta = body->GetPosition() - p0;
  if (delta.LengthSquared() < 1e-12f) return;
  b2Rot q(rb->stepAngle_);
  b2Transform x0(p0, q), x1(body->GetPosition(), q);
  // Box2D moves a body's broad-phase bounds over its whole step and keeps a contact for every
  // fixture whose bounds meet them: the body's contact list is the list of candidates.
  std::vector<b2Fixture*>& candidates = sweepCandidates;
  for (b2Fixture* f = body->GetFixtureList(); f; f = f->GetNext()) {
    const b2Shape* shape = f->GetShape();
    b2AABB box, end;
    shape->ComputeAABB(&box, x0, 0);
    shape->ComputeAABB(&end, x1, 0);
    box.Combine(end);
    candidates.clear();
    for (b2ContactEdge* e = body->GetContactList(); e; e = e->next) {
      b2Contact* c = e->contact;
      if (c->GetFixtureA() == f) candidates.push_back(c->GetFixtureB());
      else if (c->GetFixtureB() == f) candidates.push_back(c->GetFixtureA());
    }
    Collider2D* cf = ColliderOf(f);
    b2DistanceProxy pf = ExactProxy(shape);
    for (b2Fixture* g : candidates) {
      b2Body* other = g->GetBody();
      if (other == body) continue;
      if (!f->IsSensor() && !g->IsSensor()) continue;  // solid pairs: Box2D's own continuous step
      if (body->GetType() != b2_dynamicBody && other->GetType() != b2_dynamicBody) continue;
      Collider2D* cg = ColliderOf(g);
      if (!LayersMeet(cf->layer_, cg->layer_)) continue;
      const b2Transform& xg = other->GetTransform();
      b2AABB tight;
      g->GetShape()->ComputeAABB(&tight, xg, 0);
      if (!b2TestOverlap(tight, box)) continue;  // only near the path by its fat bounds
      b2DistanceProxy pg = ExactProxy(g->GetShape());
      float t = 0;
      if (!ShapesOverlap(pf, x0, pg, xg)) {
        b2ShapeCastInput in;
        in.proxyA = pg;
        in.transformA = xg;
        in.proxyB = pf;
        in.transformB = x0;
        in.translationB = delta;
        b2ShapeCastOutput out;
        if (!b2ShapeCast(&out, &in)) continue;
        t = out.lambda;
      }
      walk.push_back(MakeEntry(cf, cg, true, t, nullptr));
    }
  }
}

void PhysicsWorld::Impl::DeliverEvents() {
  if (sameWalk) {
    DeliverStays();
    return;
  }
  // Compare with the last step's overlaps. Both lists are sorted by pair.
  std::vector<Overlap> ended;
  std::vector<Event> exits, enters, stays;
  size_t i = 0, j = 0;
  auto begin = [&](Overlap& o) {
    o.ta = o.a->lifeToken();
    o.tb = o.b->lifeToken();
  };
  while (i < overlaps.size() || j < current.size()) {
    bool takePrev = j >= current.size() ||
                    (i < overlaps.size() && (overlaps[i].lo < current[j].lo ||
                                             (overlaps[i].lo == current[j].lo && overlaps[i].hi < current[j].hi)));
    bool same = !takePrev && i < overlaps.size() && overlaps[i].lo == current[j].lo && overlaps[i].hi == current[j].hi;
    if (takePrev) {
      ended.push_back(std::move(overlaps[i++]));
    } else if (same) {
      if (overlaps[i].trigger == current[j].trigger) {
        current[j].ta = std::move(overlaps[i].ta);
        current[j].tb = std::move(overlaps[i].tb);
        ++i;
        stays.push_back({Kind::Stay, j});
      } else {  // became (or stopped being) a trigger: one kind of contact ends, the other begins
        ended.push_back(std::move(overlaps[i++]));
        begin(current[j]);
        enters.push_back({Kind::Enter, j});
      }
      ++j;
    } else {
      begin(current[j]);
      enters.push_back({Kind::Enter, j});
      ++j;
    }
  }
  overlaps.swap(current);
  current.clear();
  for (auto* list : {&enters, &stays})
    for (Event& e : *list) e.o = &overlaps[e.index];
  // An ended pair's contact (found in an earlier step) may be gone: an exit has no contact points.
  for (Overlap& o : ended) o.contact = nullptr;
  for (size_t k = 0; k < ended.size(); ++k) exits.push_back({Kind::Exit, k, &ended[k]});
  if (exits.empty() && enters.empty() && stays.empty()) return;

  // Solid contacts: points, normals and velocities, read before any handler can change them.
  std::vector<SolidContact> solids;
  for (auto* list : {&exits, &enters, &stays})
    for (Event& e : *list) e.solid = Describe(*e.o, e.kind, beginVelocities, solids);

  // Enters in the order the sweeps met them (then by pair); the rest by pair.
  std::stable_sort(enters.begin(), enters.end(), [](const Event& x, const Event& y) { return x.o->t < y.o->t; });

  for (auto* list : {&exits, &enters, &stays})
    for (const Event& e : *list) {
      // A collider that no longer exists can be neither told nor named.
      if (e.o->ta.expired() || e.o->tb.expired()) continue;
      const SolidContact* sc = e.solid >= 0 ? &solids[static_cast<size_t>(e.solid)] : nullptr;
      DeliverSide(e.kind, *e.o, sc, e.o->a, e.o->b, true);
      if (e.o->ta.expired() || e.o->tb.expired()) continue;
      DeliverSide(e.kind, *e.o, sc, e.o->b, e.o->a, false);
    }
}

void PhysicsWorld::Impl::DeliverStays() {
  // Every pair stays. Only the pairs that a side hears are described and told, in pair order (most
  // of a crowd's pairs are heard by nobody: each side's deafness is remembered on its collider).
  // Every collider is alive here: one destroyed since the last step would have ended its pairs.
  heardStays.clear();
  std::vector<SolidContact> solids;
  for (size_t k = 0; k < overlaps.size(); ++k) {
    const Overlap& o = overlaps[k];
    const Behaviour::PhysicsMessage m = o.trigger ? Behaviour::kTriggerStay : Behaviour::kCollisionStay;
    if (SideDeaf(o.a, m) && SideDeaf(o.b, m)) continue;
    heardStays.push_back({k, Describe(o, Kind::Stay, beginVelocities, solids)});
  }
  const unsigned long long hearing = Behaviour::hearingChanges(), fixtures = fixtureChanges;
  auto deliver = [&](const Overlap& o, int solid) {
    const SolidContact* sc = solid >= 0 ? &solids[static_cast<size_t>(solid)] : nullptr;
    if (o.ta.expired() || o.tb.expired()) return;
    DeliverSide(Kind::Stay, o, sc, o.a, o.b, true);
    if (o.ta.expired() || o.tb.expired()) return;
    DeliverSide(Kind::Stay, o, sc, o.b, o.a, false);
  };
  size_t h = 0;
  while (h < heardStays.size()) {
    const HeardStay& e = heardStays[h++];
    deliver(overlaps[e.index], e.solid);
    if (Behaviour::hearingChanges() == hearing && fixtureChanges == fixtures) continue;
    // A handler gave some object a behaviour (or moved a collider to another body): a side passed
    // over may hear now, so the pairs left are all visited, as the delivery of a changed step does.
    for (size_t k = e.index + 1; k < overlaps.size(); ++k) {
      const Overlap& o = overlaps[k];
      if (h < heardStays.size() && heardStays[h].index == k) {
        deliver(o, heardStays[h++].solid);
        continue;
      }
      if (o.ta.expired() || o.tb.expired()) continue;
      deliver(o, Describe(o, Kind::Stay, beginVelocities, solids));
    }
    return;
  }
}

bool PhysicsWorld::Impl::SideDeafSlow(Collider2D* self, Behaviour::PhysicsMessage m) {
  Rigidbody2D* owner = OwnerOf(self);
  if (self->deafAt_ != Behaviour::hearingChanges() || self->deafOwner_ != owner) {
    self->deafAt_ = Behaviour::hearingChanges();
    self->deafOwner_ = owner;
    self->deafSide_ = 0;
  }
  if (self->deafSide_ & m) return true;
  // What CallBehaviours would call: awoken behaviours that are not deaf to the message.
  auto deaf = [m](const GameObject* go) {
    for (const auto& b : go->components())
      if (b->awoken() && !b->deafTo(m)) return false;
    return true;
  };
  GameObject* go = self->gameObject();
  if (!deaf(go) || (owner && owner->gameObject() != go && !deaf(owner->gameObject()))) return false;
  self->deafSide_ |= m;
  return true;
}

Rigidbody2D* PhysicsWorld::Impl::OwnerOf(const Collider2D* c) { return c->staticBody_ ? nullptr : c->attached_.get(); }

}  // namespace engine
