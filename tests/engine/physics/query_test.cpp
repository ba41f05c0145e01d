// Ray casts, box casts and overlaps against one small scene.
#include <cmath>

#include "physics_helpers.hpp"

using namespace physics_test;

namespace {

// Builds a small row of colliders and compares ray casts, box casts and overlap queries with
// answers worked out by hand from their edges. The fixture's scene is made anew for each of its
// tests, and most of them query it without a single physics step, so colliders must be visible to
// queries as soon as they are set up. The crowd test at the end builds its own scene instead and
// uses RaycastAll as the reference for Raycast, repeating the comparison after each change to a
// layer, collider or body.
constexpr int kEnemy = 8;
constexpr int kPlayer = 9;

// Along the x axis:  home [-1, 1] (Default), enemy box [4.5, 5.5], enemy trigger circle at 10
// (radius 0.5), player box [14.5, 15.5], and a switched-off box at 7.
class QueryTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Every test defines the layers again; repeating the same name on the same number is allowed.
    Layers::Define(kEnemy, "Enemy");
    Layers::Define(kPlayer, "Player");
    home = AddBox(MakeObject("home", {0, 0}), {2, 2});
    enemy = AddBox(MakeObject("enemy", {5, 0}), {1, 1});
    enemy->gameObject()->layer = kEnemy;
    sensor = AddCircle(MakeObject("sensor", {10, 0}), 0.5f, true);
    sensor->gameObject()->layer = kEnemy;
    player = AddBox(MakeObject("player", {15, 0}), {1, 1});
    player->gameObject()->layer = kPlayer;
    Collider2D* off = AddBox(MakeObject("off", {7, 0}), {1, 1});
    off->SetEnabled(false);
  }

  // Constructed with the fixture, so the harness already exists when SetUp makes the objects.
  testkit::Harness h{OneStepPerFrame()};
  Collider2D* home = nullptr;
  Collider2D* enemy = nullptr;
  Collider2D* sensor = nullptr;
  Collider2D* player = nullptr;
};

// The word for null matches the table's entry for a miss, so hits and misses share one comparison.
std::string Name(const Collider2D* c) { return c ? c->gameObject()->name : "none"; }

// The direction need not have unit length, and hitDistance is in world units. For a miss,
// hitDistance and normal are never read.
struct RayCase {
  const char* name;
  Vec2 origin, direction;
  float distance;
  const char* mask;  // "" for every layer
  const char* hit;
  float hitDistance;
  Vec2 normal;
};

// Reads the first character, so m must not be null.
int MaskOf(const char* m) { return *m ? LayerMask::GetMask({m}) : Physics2D::kAllLayers; }

}  // namespace

TEST_F(QueryTest, Raycast) {
  const float inf = Physics2D::kInfinity;
  // Distances come from the near faces: from x = 2 the enemy is 4.5 - 2 = 2.5 away and the player
  // 14.5 - 2 = 12.5. A reach of 2 ends at x = 4, short of the enemy. The ray from 6.8 starts
  // inside the switched-off box [6.5, 7.5], yet must go on to the sensor at 9.5, 2.7 away. A start
  // inside a collider gives distance 0 and a normal against the ray.
  const RayCase cases[] = {
      {"starts inside", {0, 0}, {1, 0}, inf, "", "home", 0, {-1, 0}},
      {"first hit", {2, 0}, {1, 0}, inf, "", "enemy", 2.5f, {-1, 0}},
      {"long direction", {2, 0}, {10, 0}, inf, "", "enemy", 2.5f, {-1, 0}},
      {"too short", {2, 0}, {1, 0}, 2, "", "none", 0, {}},
      {"mask skips", {2, 0}, {1, 0}, inf, "Player", "player", 12.5f, {-1, 0}},
      {"trigger hit", {6, 0}, {1, 0}, inf, "Enemy", "sensor", 3.5f, {-1, 0}},
      {"switched off", {6.8f, 0}, {1, 0}, inf, "", "sensor", 2.7f, {-1, 0}},
      {"backwards", {2, 0}, {-1, 0}, inf, "", "home", 1, {1, 0}},
      {"backwards masked", {2, 0}, {-1, 0}, inf, "Enemy", "none", 0, {}},
      {"miss above", {2, 3}, {1, 0}, inf, "", "none", 0, {}},
      {"inside but masked", {5, 0}, {1, 0}, inf, "Player", "player", 9.5f, {-1, 0}},
      {"from above", {5, 10}, {0, -1}, inf, "", "enemy", 9.5f, {0, 1}},
  };
  for (const RayCase& c : cases) {
    RaycastHit2D hit = Physics2D::Raycast(c.origin, c.direction, c.distance, MaskOf(c.mask));
    EXPECT_EQ(Name(hit.collider), c.hit) << c.name;
    if (!hit) continue;
    EXPECT_NEAR(hit.distance, c.hitDistance, 1e-4f) << c.name;
    EXPECT_NEAR(hit.normal.x, c.normal.x, 1e-4f) << c.name;
    EXPECT_NEAR(hit.normal.y, c.normal.y, 1e-4f) << c.name;
    // Normalizing matters for the long direction: {10, 0} must still give 2 + 2.5 = 4.5.
    Vec2 expectedPoint = c.origin + c.direction.normalized() * c.hitDistance;
    EXPECT_NEAR(hit.point.x, expectedPoint.x, 1e-4f) << c.name;
    EXPECT_NEAR(hit.point.y, expectedPoint.y, 1e-4f) << c.name;
  }
}

TEST_F(QueryTest, RaycastAllIsNearestFirstStartingInside) {
  auto names = [](const std::vector<RaycastHit2D>& hits) {
    std::vector<std::string> out;
    // Distances become whole tenths, so 4.5 reads as 45 and float noise stays out of the strings.
    for (auto& h : hits) out.push_back(Name(h.collider) + "@" + std::to_string(std::lround(h.distance * 10)));
    return out;
  };
  EXPECT_EQ(names(Physics2D::RaycastAll({0, 0}, {1, 0}, Physics2D::kInfinity, Physics2D::kAllLayers)),
            (std::vector<std::string>{"home@0", "enemy@45", "sensor@95", "player@145"}));
  // A reach of 12 from x = 20 ends at 8: the sensor's right edge at 10.5 is 9.5 away, while the
  // enemy's at 5.5 would need 14.5.
  EXPECT_EQ(names(Physics2D::RaycastAll({20, 0}, {-1, 0}, 12, LayerMask::GetMask({"Enemy"}))),
            (std::vector<std::string>{"sensor@95"}));
}

TEST_F(QueryTest, BoxCast) {
  // The allies' search: a tall box swept to the right on the enemies' layer.
  int enemies = LayerMask::GetMask({"Enemy"});
  // The box spans y from -7 to 13, so it meets the row although its centre is above it. Its right
  // side starts at 2.5 and travels 2 to the enemy's face at 4.5, which leaves the centroid at 4.
  RaycastHit2D hit = Physics2D::BoxCast({2, 3}, {1, 20}, 0, {1, 0}, Physics2D::kInfinity, enemies);
  ASSERT_TRUE(hit);
  EXPECT_EQ(hit.collider, enemy);
  EXPECT_NEAR(hit.distance, 2, 0.01f);
  EXPECT_NEAR(hit.centroid.x, 4, 0.01f);
  EXPECT_NEAR(hit.point.x, 4.5f, 0.01f);
  EXPECT_NEAR(hit.normal.x, -1, 1e-3f);

  // A box that starts over a collider reports it at once; a narrow one above it misses.
  EXPECT_EQ(Physics2D::BoxCast({5, 0.9f}, {1, 1}, 0, {1, 0}, 3, enemies).distance, 0);
  EXPECT_FALSE(Physics2D::BoxCast({2, 3}, {1, 1}, 0, {1, 0}, Physics2D::kInfinity, enemies));
  // Turned by 45 degrees, a unit box reaches 0.71 below its centre: enough at y = 1.2.
  EXPECT_FALSE(Physics2D::BoxCast({2, 1.2f}, {1, 1}, 0, {1, 0}, 10, enemies));
  EXPECT_EQ(Physics2D::BoxCast({2, 1.2f}, {1, 1}, 45, {1, 0}, 10, enemies).collider, enemy);

  // The box starts at [1.5, 2.5], clear of home's edge at 1, so home is not among the hits.
  auto all = Physics2D::BoxCastAll({2, 0}, {1, 1}, 0, {1, 0}, Physics2D::kInfinity, Physics2D::kAllLayers);
  ASSERT_EQ(all.size(), 3u);
  EXPECT_EQ(all[0].collider, enemy);
  EXPECT_EQ(all[1].collider, sensor);
  EXPECT_EQ(all[2].collider, player);
}

TEST_F(QueryTest, Overlaps) {
  int all = Physics2D::kAllLayers;
  // The enemy's top is at 0.5, so the gap from y = 1.2 is 0.7: a radius of 0.75 bridges it, 0.6
  // does not.
  EXPECT_EQ(Physics2D::OverlapCircle({5, 1.2f}, 0.75f, all), enemy);
  EXPECT_EQ(Physics2D::OverlapCircle({5, 1.2f}, 0.6f, all), nullptr);
  // The circle covers x from 4.3 to 10.7, between home and player. Comparing vectors also fixes
  // the order of the results.
  EXPECT_EQ(Physics2D::OverlapCircleAll({7.5f, 0}, 3.2f, all), (std::vector<Collider2D*>{enemy, sensor}));
  EXPECT_EQ(Physics2D::OverlapCircleAll({7.5f, 0}, 3.2f, LayerMask::GetMask({"Player"})), (std::vector<Collider2D*>{}));
  EXPECT_EQ(Physics2D::OverlapBox({5, 1.05f}, {1, 1}, 0, all), nullptr);
  EXPECT_EQ(Physics2D::OverlapBox({5, 1.2f}, {1, 1}, 45, all), enemy);
  // The corners are given right to left and top to bottom; either order must describe the same
  // area.
  EXPECT_EQ(Physics2D::OverlapAreaAll({11, 1}, {4, -1}, all), (std::vector<Collider2D*>{enemy, sensor}));
  EXPECT_EQ(Physics2D::OverlapArea({6, -1}, {9, 1}, all), nullptr);  // the switched-off box
  EXPECT_EQ(Physics2D::OverlapPoint({10.4f, 0}, all), sensor);
  EXPECT_EQ(Physics2D::OverlapPoint({10.4f, 0.4f}, all), nullptr);  // outside the circle, inside its bounds
  EXPECT_TRUE(sensor->OverlapPoint({10, 0.45f}));
  EXPECT_EQ(Physics2D::OverlapPointAll({0, 0}, Physics2D::kDefaultRaycastLayers), (std::vector<Collider2D*>{home}));
  home->gameObject()->layer = 2;  // "Ignore Raycast" is left out of the default mask
  EXPECT_EQ(Physics2D::OverlapPoint({0, 0}), nullptr);
}

TEST_F(QueryTest, QueriesSeeTransformsMovedThisFrame) {
  // The step comes first so that the moves below change a scene physics has already run with; no
  // step follows them.
  h.step();
  enemy->transform()->SetPosition({5, 20});
  EXPECT_EQ(Physics2D::Raycast({2, 0}, {1, 0}).collider, sensor);
  EXPECT_EQ(Physics2D::Raycast({2, 20}, {1, 0}).collider, enemy);
  enemy->transform()->SetLocalScale({3, 1, 1});  // now [3.5, 6.5]
  EXPECT_NEAR(Physics2D::Raycast({2, 20}, {1, 0}).distance, 1.5f, 1e-4f);
  EXPECT_NEAR(enemy->bounds().size.x, 3, 1e-5f);
}

// The ray of a few layers through a crowd of others (an enemy looking for the archer past the rest
// of its wave) answers as the walk of every fixture on the way does, and follows the colliders as
// they change layer, switch off or on, or lose their body, between two rays of one frame.
TEST(QueryCrowd, ARayOfFewLayersAnswersAsTheWalkDoes) {
  testkit::Harness h{OneStepPerFrame()};
  Layers::Define(kEnemy, "Enemy");
  Layers::Define(kPlayer, "Player");
  for (int i = 0; i < 200; ++i) {
    // The cast gives both branches a common type, since the two collider pointers don't convert to
    // each other.
    Collider2D* c = (i % 2) ? static_cast<Collider2D*>(AddCircle(MakeObject("crowd", {20.0f + 0.3f * i, 0}), 0.4f, true))
                            : AddBox(MakeObject("crowd", {20.0f + 0.3f * i, 0.1f}), {0.5f, 1.5f}, true);
    c->gameObject()->layer = kEnemy;
  }
  std::vector<Collider2D*> players;
  for (float x : {-4.0f, 3.0f, 41.0f}) {
    Collider2D* p = AddBox(MakeObject("player" + std::to_string(static_cast<int>(x)), {x, 0}), {1, 2});
    p->gameObject()->layer = kPlayer;
    players.push_back(p);
  }
  // The circle's lowest point is exactly y = 0, so the rays along y = 0 below just touch it;
  // raising the ally would make them miss.
  GameObject* ally = MakeObject("ally", {30, 0.5f});
  AddBody(ally, 0);
  Collider2D* allyBox = AddCircle(ally, 0.5f);
  ally->layer = kPlayer;
  h.step();
  const int mask = LayerMask::GetMask({"Player"});

  // Compares exactly, without a tolerance, so both queries must arrive at identical floats. The
  // starts at 41.2 and 3.2 lie inside players, and the level rays at y = -0.1 pass under the ally,
  // which is why it gets rays of its own between the checks.
  auto check = [&](const char* when) {
    for (float x : {80.0f, 60.0f, 45.0f, 41.2f, 35.0f, 25.0f, 3.2f, -10.0f})
      for (Vec2 dir : {Vec2{-1, 0}, Vec2{1, 0}, Vec2{-1, 0.02f}}) {
        const Vec2 from{x, -0.1f};
        RaycastHit2D hit = Physics2D::Raycast(from, dir, Physics2D::kInfinity, mask);
        std::vector<RaycastHit2D> walk = Physics2D::RaycastAll(from, dir, Physics2D::kInfinity, mask);
        SCOPED_TRACE(std::string(when) + " from x " + std::to_string(x));
        ASSERT_EQ(hit.collider, walk.empty() ? nullptr : walk[0].collider);
        if (!hit) continue;
        EXPECT_EQ(hit.distance, walk[0].distance);
        EXPECT_EQ(hit.point.x, walk[0].point.x);
        EXPECT_EQ(hit.point.y, walk[0].point.y);
        EXPECT_EQ(hit.normal.x, walk[0].normal.x);
        EXPECT_EQ(hit.normal.y, walk[0].normal.y);
      }
  };
  check("at first");
  EXPECT_EQ(Physics2D::Raycast({35, 0}, {-1, 0}, Physics2D::kInfinity, mask).collider, allyBox);
  ally->layer = kEnemy;  // no transform moves: the next ray must still see the change
  EXPECT_EQ(Physics2D::Raycast({35, 0}, {-1, 0}, Physics2D::kInfinity, mask).collider, players[1]);
  check("the ally on the enemies' layer");
  ally->layer = kPlayer;
  players[1]->SetEnabled(false);
  // The ally is back on the players' layer but stands at 30, behind this ray's start, so the next
  // player left is the one at -4.
  EXPECT_EQ(Physics2D::Raycast({25, 0}, {-1, 0}, Physics2D::kInfinity, mask).collider, players[0]);
  check("one switched off");
  players[1]->SetEnabled(true);
  // Only the body is disabled, not the collider, yet the ray must pass the ally and reach the
  // player at 3.
  ally->GetComponent<Rigidbody2D>()->SetEnabled(false);
  EXPECT_EQ(Physics2D::Raycast({35, 0}, {-1, 0}, Physics2D::kInfinity, mask).collider, players[1]);
  check("the ally's body off");
  EXPECT_EQ(Physics2D::Raycast({3, 0}, {1, 0}, Physics2D::kInfinity, mask).collider, players[1]) << "starts inside";
}
