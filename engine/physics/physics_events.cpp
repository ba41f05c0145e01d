// Overlaps after each step, the sweep of continuous bodies, and the delivery of contact events.
#include <algorithm>

#include "engine/physics/physics_internal.hpp"

namespace engine {
namespace {

PhysicsWorld::Impl::Overlap MakeOverlap(Collider2D* a, Collider2D* b, bool trigger, float t, b2Contact* contact,
                                        unsigned long long genA, unsigned long long genB) {
  PhysicsWorld::Impl::Overlap o;
  if (genA > genB) {
    std::swap(a, b);
    std::swap(genA, genB);
  }
  o.lo = genA;
  o.hi = genB;
  o.a = a;
  o.b = b;
  o.trigger = trigger;
  o.t = t;
  o.contact = contact;
  return o;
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

}  // namespace

void PhysicsWorld::Impl::GatherOverlaps() {
  current.clear();
  for (b2Contact* c = b2w.GetContactList(); c; c = c->GetNext()) {
    if (!c->IsTouching()) continue;
    b2Fixture* fa = c->GetFixtureA();
    b2Fixture* fb = c->GetFixtureB();
    Collider2D* a = ColliderOf(fa);
    Collider2D* b = ColliderOf(fb);
    current.push_back(MakeOverlap(a, b, fa->IsSensor() || fb->IsSensor(), 1, c, a->gen_, b->gen_));
  }
  for (Rigidbody2D* rb : bodies)
    if (rb->moving_ && rb->detection_ == CollisionDetectionMode2D::Continuous) Sweep(rb);
  // By pair: small keys are sorted, then the overlaps moved into their order once. Box2D keeps its
  // contacts in a steady order, so a step that finds the very pairs of the last one, in the same
  // order (a crowd standing together), reuses the last order instead of sorting again.
  walkKeys.clear();
  for (size_t i = 0; i < current.size(); ++i)
    walkKeys.push_back({current[i].lo, current[i].hi, current[i].t, static_cast<uint32_t>(i)});
  if (walkKeys != lastWalkKeys) {
    lastWalkKeys.swap(walkKeys);
    keys = lastWalkKeys;
    std::sort(keys.begin(), keys.end(), [](const PairKey& x, const PairKey& y) {
      if (x.lo != y.lo) return x.lo < y.lo;
      if (x.hi != y.hi) return x.hi < y.hi;
      if (x.t != y.t) return x.t < y.t;
      return x.index < y.index;
    });
  }
  sorted.clear();
  for (const PairKey& k : keys) sorted.push_back(std::move(current[k.index]));
  current.swap(sorted);
  sorted.clear();
  // One entry per pair: the earliest sweep time, and Box2D's contact when there is one.
  size_t w = 0;
  for (size_t r = 0; r < current.size(); ++r) {
    if (w > 0 && current[w - 1].lo == current[r].lo && current[w - 1].hi == current[r].hi) {
      if (!current[w - 1].contact) current[w - 1].contact = current[r].contact;
      continue;
    }
    if (w != r) current[w] = std::move(current[r]);
    ++w;
  }
  current.resize(w);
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
      current.push_back(MakeOverlap(cf, cg, true, t, nullptr, cf->gen_, cg->gen_));
    }
  }
}

void PhysicsWorld::Impl::DeliverEvents() {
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
  for (size_t k = 0; k < ended.size(); ++k) exits.push_back({Kind::Exit, k, &ended[k]});
  if (exits.empty() && enters.empty() && stays.empty()) return;

  // Solid contacts: points, normals and velocities, read before any handler can change them.
  std::vector<SolidContact> solids;
  auto describe = [&](Event& e) {
    const Overlap& o = *e.o;
    if (o.trigger || o.ta.expired() || o.tb.expired()) return;
    SolidContact s;
    const b2Body* ba = o.a->fixture_ ? o.a->fixture_->GetBody() : nullptr;
    const b2Body* bb = o.b->fixture_ ? o.b->fixture_->GetBody() : nullptr;
    if (ba) s.velocityA = ba->GetLinearVelocity();
    if (bb) s.velocityB = bb->GetLinearVelocity();
    if (o.contact) {
      bool flipped = ColliderOf(o.contact->GetFixtureA()) != o.a;
      if (e.kind == Kind::Enter) {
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
    e.solid = static_cast<int>(solids.size());
    solids.push_back(s);
  };
  for (auto* list : {&exits, &enters, &stays})
    for (Event& e : *list) describe(e);
  for (Overlap& o : overlaps) o.contact = nullptr;

  // Enters in the order the sweeps met them (then by pair); the rest by pair.
  std::stable_sort(enters.begin(), enters.end(), [](const Event& x, const Event& y) { return x.o->t < y.o->t; });

  auto deliverSide = [&](const Event& e, Collider2D* self, Collider2D* other, bool selfIsA) {
    if (SideDeaf(self, MessageOf(e.kind, e.o->trigger))) return;
    GameObject* go = self->gameObject();
    Collision2D col;
    if (!e.o->trigger) {
      const SolidContact& s = solids[static_cast<size_t>(e.solid)];
      col.collider = other;
      col.otherCollider = self;
      col.rigidbody = OwnerOf(other);
      col.otherRigidbody = OwnerOf(self);
      b2Vec2 rel = selfIsA ? s.velocityB - s.velocityA : s.velocityA - s.velocityB;
      col.relativeVelocity = FromB2(rel);
      if (e.kind != Kind::Exit) {
        col.contactCount = s.count;
        for (int k = 0; k < s.count; ++k) {
          col.contacts[static_cast<size_t>(k)].point = FromB2(s.points[k]);
          col.contacts[static_cast<size_t>(k)].normal = FromB2(selfIsA ? -s.normal : s.normal);
          col.contacts[static_cast<size_t>(k)].separation = s.separations[k];
        }
      }
    }
    auto call = [&](Behaviour* b) {
      if (e.o->trigger) {
        switch (e.kind) {
          case Kind::Enter: b->OnTriggerEnter2D(other); break;
          case Kind::Stay: b->OnTriggerStay2D(other); break;
          case Kind::Exit: b->OnTriggerExit2D(other); break;
        }
      } else {
        switch (e.kind) {
          case Kind::Enter: b->OnCollisionEnter2D(col); break;
          case Kind::Stay: b->OnCollisionStay2D(col); break;
          case Kind::Exit: b->OnCollisionExit2D(col); break;
        }
      }
    };
    const Behaviour::PhysicsMessage m = MessageOf(e.kind, e.o->trigger);
    CallBehaviours(go, m, call);
    Rigidbody2D* owner = OwnerOf(self);
    if (owner && owner->gameObject() != go) CallBehaviours(owner->gameObject(), m, call);
  };

  for (auto* list : {&exits, &enters, &stays})
    for (const Event& e : *list) {
      // A collider that no longer exists can be neither told nor named.
      if (e.o->ta.expired() || e.o->tb.expired()) continue;
      deliverSide(e, e.o->a, e.o->b, true);
      if (e.o->ta.expired() || e.o->tb.expired()) continue;
      deliverSide(e, e.o->b, e.o->a, false);
    }
}

bool PhysicsWorld::Impl::SideDeaf(Collider2D* self, Behaviour::PhysicsMessage m) {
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
