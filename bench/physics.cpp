// Physics costs: one step of a busy scene, and ray casts per second.
//   bench_physics --benchmark_filter=Step     target: a step within 0.2 ms (BM_PhysicsStep)
//   bench_physics --benchmark_filter=Raycast  at least 500,000 ray casts per second
#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>
#include <random>
#include <vector>

#include "engine/physics/physics.hpp"
#include "engine/testing/harness.hpp"

using namespace engine;

namespace {

class Counter : public Behaviour {
 public:
  long long events = 0;
  void OnTriggerEnter2D(Collider2D*) override { ++events; }
  void OnTriggerStay2D(Collider2D*) override { ++events; }
  void OnTriggerExit2D(Collider2D*) override { ++events; }
};

GameObject* Make(const char* name, Vec2 p) {
  GameObject* go = GameObject::Create(name);
  go->transform()->SetPosition(Vec3(p.x, p.y, 0));
  return go;
}

// 200 dynamic bodies that never sleep, settled in a pile on the ground (so the solver has
// hundreds of contacts), and 50 trigger zones across the pile that report every step.
struct PileScene {
  std::unique_ptr<testkit::Harness> h;
  PhysicsWorld* physics = nullptr;
  Counter* counter = nullptr;

  PileScene() {
    testkit::HarnessOptions o;
    o.frameTime = Physics2D::kFixedStep;
    h = std::make_unique<testkit::Harness>(o);
    physics = &PhysicsWorld::Of(h->world());
    GameObject* ground = Make("ground", {0, -0.5f});
    ground->AddComponent<BoxCollider2D>()->SetSize({60, 1});
    for (float x : {-30.f, 30.f}) Make("wall", {x, 10})->AddComponent<BoxCollider2D>()->SetSize({1, 20});
    for (int i = 0; i < 200; ++i) {
      GameObject* go = Make("body", {-19.5f + static_cast<float>(i % 40), 0.5f + static_cast<float>(i / 40)});
      if (i % 2)
        go->AddComponent<CircleCollider2D>()->SetRadius(0.4f);
      else
        go->AddComponent<BoxCollider2D>()->SetSize({0.8f, 0.8f});
      auto* rb = go->AddComponent<Rigidbody2D>();
      rb->SetSleepMode(RigidbodySleepMode2D::NeverSleep);
      rb->SetFreezeRotation(i % 3 == 0);
    }
    counter = Make("counter", {100, 100})->AddComponent<Counter>();
    for (int i = 0; i < 50; ++i) {
      GameObject* zone = Make("zone", {-24.5f + static_cast<float>(i), 1.5f});
      auto* c = zone->AddComponent<BoxCollider2D>();
      c->SetSize({0.9f, 3});
      c->SetIsTrigger(true);
      zone->AddComponent<Counter>();
    }
    h->seconds(2);  // settle
  }
};

// A battle, scaled up: of N dynamic bodies, 80 % walkers (no gravity, drag 5, frozen rotation,
// a body and a head trigger each, walking left at a set velocity) and 20 % arrows (continuous,
// trigger, thrown in arcs and re-thrown once they fall), with 50 trigger zones on the field.
struct BattleScene {
  std::unique_ptr<testkit::Harness> h;
  PhysicsWorld* physics = nullptr;
  std::vector<Rigidbody2D*> walkers, arrows;
  std::mt19937 rng{3};

  explicit BattleScene(int bodies) {
    testkit::HarnessOptions o;
    o.frameTime = Physics2D::kFixedStep;
    h = std::make_unique<testkit::Harness>(o);
    physics = &PhysicsWorld::Of(h->world());
    const int walkerCount = bodies * 4 / 5;
    for (int i = 0; i < walkerCount; ++i) {
      GameObject* go = Make("enemy", {static_cast<float>(i % 40) * 1.5f, -3 + static_cast<float>(i / 40) * 2.5f});
      auto* rb = go->AddComponent<Rigidbody2D>();
      rb->SetGravityScale(0);
      rb->SetDrag(5);
      rb->SetFreezeRotation(true);
      auto* body = go->AddComponent<BoxCollider2D>();
      body->SetSize({1, 1.6f});
      body->SetIsTrigger(true);
      GameObject* head = GameObject::Create("HeadCol", go->transform());
      head->transform()->SetLocalPosition({0, 1.1f, 0});
      auto* hc = head->AddComponent<CircleCollider2D>();
      hc->SetRadius(0.35f);
      hc->SetIsTrigger(true);
      head->AddComponent<Counter>();
      walkers.push_back(rb);
    }
    for (int i = walkerCount; i < bodies; ++i) {
      GameObject* go = Make("arrow", {-10, 0});
      auto* rb = go->AddComponent<Rigidbody2D>();
      rb->SetMass(0.5f);
      rb->SetCollisionDetection(CollisionDetectionMode2D::Continuous);
      auto* c = go->AddComponent<BoxCollider2D>();
      c->SetSize({0.6f, 0.1f});
      c->SetIsTrigger(true);
      go->AddComponent<Counter>();
      arrows.push_back(rb);
      Throw(rb);
    }
    for (int i = 0; i < 50; ++i) {
      GameObject* zone = Make("zone", {-5 + static_cast<float>(i) * 1.3f, -6});
      auto* c = zone->AddComponent<BoxCollider2D>();
      c->SetSize({1, 4});
      c->SetIsTrigger(true);
      zone->AddComponent<Counter>();
    }
    for (int i = 0; i < 50; ++i) Step();
  }

  void Throw(Rigidbody2D* arrow) {
    std::uniform_real_distribution<float> angle(10, 60), speed(15, 40), height(-4, 4);
    float a = angle(rng) * kDeg2Rad;
    arrow->SetPosition({-10, height(rng)});
    arrow->SetVelocity(Vec2(std::cos(a), std::sin(a)) * speed(rng));
  }

  void Step() {
    for (Rigidbody2D* w : walkers) w->SetVelocity({-1, 0});
    for (Rigidbody2D* a : arrows)
      if (a->position().y < -12 || a->position().x > 70) Throw(a);
    physics->FixedStep(Physics2D::kFixedStep);
  }
};

void BM_PhysicsStep(benchmark::State& state) {
  BattleScene scene(static_cast<int>(state.range(0)));
  for (auto _ : state) scene.Step();
  state.counters["bodies"] = static_cast<double>(state.range(0));
  state.counters["triggers"] = 50;
  state.counters["overlaps"] = scene.physics->overlapCount();
}
BENCHMARK(BM_PhysicsStep)->Arg(200)->Arg(50)->Unit(benchmark::kMicrosecond);

// The stress case: every body in solid contact and awake.
void BM_PhysicsStepPile(benchmark::State& state) {
  PileScene scene;
  for (auto _ : state) scene.physics->FixedStep(Physics2D::kFixedStep);
  state.counters["bodies"] = 200;
  state.counters["triggers"] = 50;
  state.counters["overlaps"] = scene.physics->overlapCount();
}
BENCHMARK(BM_PhysicsStepPile)->Unit(benchmark::kMicrosecond);

// 200 colliders (boxes and circles, a quarter of them triggers) scattered over 100 x 100;
// rays of length 50 from random points in random directions, against every layer.
void BM_PhysicsRaycast(benchmark::State& state) {
  testkit::Harness h;
  std::mt19937 rng(7);
  std::uniform_real_distribution<float> pos(-50, 50), unit(-1, 1);
  for (int i = 0; i < 200; ++i) {
    GameObject* go = Make("c", {pos(rng), pos(rng)});
    Collider2D* c;
    if (i % 2)
      c = go->AddComponent<CircleCollider2D>();
    else
      c = go->AddComponent<BoxCollider2D>();
    c->SetIsTrigger(i % 4 == 0);
  }
  struct Ray {
    Vec2 origin, direction;
  };
  std::vector<Ray> rays;
  for (int i = 0; i < 4096; ++i) rays.push_back({{pos(rng), pos(rng)}, Vec2(unit(rng), unit(rng) + 0.01f).normalized()});
  size_t i = 0;
  long long hits = 0;
  for (auto _ : state) {
    const Ray& r = rays[i++ & 4095];
    RaycastHit2D hit = Physics2D::Raycast(r.origin, r.direction, 50, Physics2D::kAllLayers);
    hits += hit ? 1 : 0;
    benchmark::DoNotOptimize(hit);
  }
  state.counters["raycasts_per_s"] = benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
  state.counters["hit_share"] = static_cast<double>(hits) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_PhysicsRaycast);

}  // namespace

BENCHMARK_MAIN();
