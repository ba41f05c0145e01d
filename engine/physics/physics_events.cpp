// Overlaps after each step, the sweep of continuous bodies, and the delivery of contact events.
#include <algorithm>

#include "engine/physics/physics_internal.hpp"

namespace engine {
namespace {

using PairChange = PhysicsWorld::Impl::PairChange;

PairChange MakeChange(Collider2D* a, Collider2D* b, bool trigger, float t, b2Contact* contact, PairChange::Kind kind,
                      uint32_t seq) {
  unsigned long long genA = PhysicsWorld::Impl::GenOf(a), genB = PhysicsWorld::Impl::GenOf(b);
  if (genA > genB) {
    std::swap(a, b);
    std::swap(genA, genB);
  }
  return {genA, genB, a, b, contact, t, trigger, kind, seq};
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

void PhysicsWorld::Impl::NoteContact(b2Contact* c, bool touching) {
  if (rewalk) return;  // every contact is walked at the next step
  b2Fixture* fa = c->GetFixtureA();
  b2Fixture* fb = c->GetFixtureB();
  changes.push_back(MakeChange(ColliderOf(fa), ColliderOf(fb), fa->IsSensor() || fb->IsSensor(), 1, c,
                               touching ? PairChange::kTouch : PairChange::kUntouch,
                               static_cast<uint32_t>(changes.size())));
}

void PhysicsWorld::Impl::SensorChanged(Collider2D* c) {
  // Box2D keeps the contacts of a fixture that becomes (or stops being) a sensor and says nothing
  // of those that go on touching: they are noted here with their new kind.
  b2Fixture* f = c->fixture_;
  for (b2ContactEdge* e = f->GetBody()->GetContactList(); e; e = e->next)
    if ((e->contact->GetFixtureA() == f || e->contact->GetFixtureB() == f) && e->contact->IsTouching())
      NoteContact(e->contact, true);
}

void PhysicsWorld::Impl::GatherOverlaps() {
  // Box2D tells when a contact begins or stops touching, so a step starts from the last step's
  // pairs and changes only those it was told of, and those a sweep finds (or found last time).
  // When a generation was given anew, every touching contact is walked instead.
  ended.clear();
  entered.clear();
  delta.clear();
  const bool complete = rewalk;
  if (complete) {
    changes.clear();
    for (b2Contact* c = b2w.GetContactList(); c; c = c->GetNext()) {
      if (!c->IsTouching()) continue;
      b2Fixture* fa = c->GetFixtureA();
      b2Fixture* fb = c->GetFixtureB();
      delta.push_back(MakeChange(ColliderOf(fa), ColliderOf(fb), fa->IsSensor() || fb->IsSensor(), 1, c,
                                 PairChange::kTouch, static_cast<uint32_t>(delta.size())));
    }
    rewalk = false;
  } else {
    delta.swap(changes);
  }
  for (Rigidbody2D* rb : bodies)
    if (rb->moving_ && rb->detection_ == CollisionDetectionMode2D::Continuous) Sweep(rb);
  if (!complete && delta.empty() && sweptOnly == 0) return;  // the very pairs of the last step
  Merge(complete);
}

// The last step's overlaps and this step's changes, both by pair, into this step's overlaps: a pair
// whose changes leave it touching (or that a sweep found) stays, or begins when it is new or its
// kind (trigger or solid) changed; one left untouched (and not swept) ends. Unless `complete`, a
// pair without changes is as it was, while one only a sweep had found ends.
void PhysicsWorld::Impl::Merge(bool complete) {
  std::sort(delta.begin(), delta.end(), [](const PairChange& x, const PairChange& y) {
    if (x.lo != y.lo) return x.lo < y.lo;
    if (x.hi != y.hi) return x.hi < y.hi;
    return x.seq < y.seq;
  });
  current.clear();
  current.reserve(overlaps.size() + delta.size());
  sweptOnly = 0;
  size_t i = 0, d = 0;
  auto keep = [&](Overlap&& o) {
    if (!o.touching) ++sweptOnly;
    current.push_back(std::move(o));
  };
  while (i < overlaps.size() || d < delta.size()) {
    const bool oldFirst =
        d >= delta.size() || (i < overlaps.size() && (overlaps[i].lo < delta[d].lo ||
                                                      (overlaps[i].lo == delta[d].lo && overlaps[i].hi < delta[d].hi)));
    if (oldFirst) {
      Overlap& o = overlaps[i++];
      if (!complete && o.touching) {
        o.t = 1;
        keep(std::move(o));
      } else {
        ended.push_back(std::move(o));
      }
      continue;
    }
    size_t e = d;
    while (e < delta.size() && delta[e].lo == delta[d].lo && delta[e].hi == delta[d].hi) ++e;
    Overlap* old = i < overlaps.size() && overlaps[i].lo == delta[d].lo && overlaps[i].hi == delta[d].hi ? &overlaps[i] : nullptr;
    bool touching = old && !complete && old->touching;
    b2Contact* contact = touching ? old->contact : nullptr;
    bool trigger = old ? old->trigger : true;
    bool swept = false;
    float t = 1;
    for (size_t k = d; k < e; ++k) {
      const PairChange& c = delta[k];
      if (c.kind == PairChange::kTouch) {
        touching = true;
        contact = c.contact;
        trigger = c.trigger;
      } else if (c.kind == PairChange::kUntouch) {
        touching = false;
        contact = nullptr;
      } else {
        t = swept ? std::min(t, c.t) : c.t;
        swept = true;
      }
    }
    const PairChange& last = delta[e - 1];
    d = e;
    if (old) ++i;
    if (!touching && !swept) {
      if (old) ended.push_back(std::move(*old));
      continue;
    }
    // Sweeps meet only triggers; a pair touching and swept takes the earlier time.
    if (!touching) trigger = true;
    if (touching && swept) t = std::min(t, 1.0f);
    if (old && old->trigger == trigger) {
      old->touching = touching;
      old->contact = contact;
      old->t = t;
      keep(std::move(*old));
      continue;
    }
    // New, or became (or stopped being) a trigger: one kind of contact ends, the other begins.
    if (old) ended.push_back(std::move(*old));
    Overlap o;
    o.lo = last.lo;
    o.hi = last.hi;
    o.a = last.a;
    o.b = last.b;
    o.trigger = trigger;
    o.t = t;
    o.contact = contact;
    o.touching = touching;
    o.ta = o.a->lifeToken();
    o.tb = o.b->lifeToken();
    entered.push_back(static_cast<uint32_t>(current.size()));
    keep(std::move(o));
  }
  overlaps.swap(current);
  current.clear();
  // An ended pair's contact may be gone: an exit has no contact points.
  for (Overlap& o : ended) o.contact = nullptr;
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
      this->delta.push_back(
          MakeChange(cf, cg, true, t, nullptr, PairChange::kSwept, static_cast<uint32_t>(this->delta.size())));
    }
  }
}

void PhysicsWorld::Impl::DeliverEvents() {
  // Exits by pair, enters in the order the sweeps met them (then by pair), then the stays by pair.
  std::vector<Event> exits, enters;
  for (size_t k = 0; k < ended.size(); ++k) exits.push_back({Kind::Exit, k, &ended[k]});
  for (uint32_t k : entered) enters.push_back({Kind::Enter, k, &overlaps[k]});
  if (exits.empty() && enters.empty() && overlaps.empty()) return;

  // Solid contacts: points, normals and velocities, read before any handler can change them.
  // Of the stays, only those that a side takes are described and told (most of a crowd's pairs
  // are heard by nobody: each side's deafness is remembered on its collider).
  std::vector<SolidContact> solids;
  for (auto* list : {&exits, &enters})
    for (Event& e : *list) e.solid = Describe(*e.o, e.kind, beginVelocities, solids);
  heardStays.clear();
  {
    static unsigned long long looks = 0;
    const unsigned long long look = ++looks;
    auto hears = [look](Collider2D* c) {
      if (c->stayLook_ != look) {
        c->stayLook_ = look;
        c->staysHeard_ = static_cast<unsigned char>((SideDeaf(c, Behaviour::kTriggerStay) ? 0 : 1) |
                                                    (SideDeaf(c, Behaviour::kCollisionStay) ? 0 : 2));
      }
      return c->staysHeard_;
    };
    size_t n = 0;  // into entered
    for (size_t k = 0; k < overlaps.size(); ++k) {
      if (n < entered.size() && entered[n] == k) {
        ++n;
        continue;
      }
      const Overlap& o = overlaps[k];
      if (!((hears(o.a) | hears(o.b)) & (o.trigger ? 1 : 2))) continue;
      heardStays.push_back({k, Describe(o, Kind::Stay, beginVelocities, solids)});
    }
  }
  const unsigned long long hearing = Behaviour::hearingChanges(), fixtures = fixtureChanges;

  std::stable_sort(enters.begin(), enters.end(), [](const Event& x, const Event& y) { return x.o->t < y.o->t; });
  auto deliver = [&](Kind kind, const Overlap& o, int solid) {
    // A collider that no longer exists can be neither told nor named.
    if (o.ta.expired() || o.tb.expired()) return;
    const SolidContact* sc = solid >= 0 ? &solids[static_cast<size_t>(solid)] : nullptr;
    DeliverSide(kind, o, sc, o.a, o.b, true);
    if (o.ta.expired() || o.tb.expired()) return;
    DeliverSide(kind, o, sc, o.b, o.a, false);
  };
  for (auto* list : {&exits, &enters})
    for (const Event& e : *list) deliver(e.kind, *e.o, e.solid);

  size_t h = 0, next = 0;  // into heardStays; the next pair
  while (Behaviour::hearingChanges() == hearing && fixtureChanges == fixtures) {
    if (h == heardStays.size()) return;
    const HeardStay& s = heardStays[h++];
    deliver(Kind::Stay, overlaps[s.index], s.solid);
    next = s.index + 1;
  }
  // A handler gave some object a behaviour (or moved a collider to another body): a side passed
  // over may hear now, so every pair left is visited.
  size_t n = static_cast<size_t>(std::lower_bound(entered.begin(), entered.end(), next) - entered.begin());
  for (size_t k = next; k < overlaps.size(); ++k) {
    if (n < entered.size() && entered[n] == k) {
      ++n;
      continue;
    }
    const Overlap& o = overlaps[k];
    if (h < heardStays.size() && heardStays[h].index == k) {
      deliver(Kind::Stay, o, heardStays[h++].solid);
      continue;
    }
    if (o.ta.expired() || o.tb.expired()) continue;
    // Handlers may have destroyed fixtures since the pairs were made: the contact is found again.
    if (!o.trigger) overlaps[k].contact = LiveContact(o.a, o.b);
    deliver(Kind::Stay, o, Describe(o, Kind::Stay, beginVelocities, solids));
  }
}

b2Contact* PhysicsWorld::Impl::LiveContact(const Collider2D* a, const Collider2D* b) {
  b2Fixture* fa = a->fixture_;
  b2Fixture* fb = b->fixture_;
  if (!fa || !fb) return nullptr;
  for (b2ContactEdge* e = fa->GetBody()->GetContactList(); e; e = e->next) {
    b2Contact* c = e->contact;
    if ((c->GetFixtureA() == fa && c->GetFixtureB() == fb) || (c->GetFixtureA() == fb && c->GetFixtureB() == fa))
      return c->IsTouching() ? c : nullptr;
  }
  return nullptr;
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
