// Named layers and the collision matrix.
#include "physics_helpers.hpp"

using namespace physics_test;

TEST(Layers, NamesAndMasks) {
  testkit::Harness h;
  Layers::ResetToDefaults();
  EXPECT_EQ(LayerMask::NameToLayer("Default"), 0);
  EXPECT_EQ(LayerMask::NameToLayer("Enemy"), -1);
  ASSERT_TRUE(Layers::Define(8, "Enemy"));
  ASSERT_TRUE(Layers::Define(9, "Player"));
  EXPECT_TRUE(Layers::Define(8, "Enemy"));   // again: fine
  EXPECT_FALSE(Layers::Define(10, "Enemy"));  // one name, one layer
  EXPECT_FALSE(Layers::Define(32, "Far"));
  EXPECT_FALSE(Layers::Define(11, ""));
  EXPECT_EQ(LayerMask::NameToLayer("Player"), 9);
  EXPECT_EQ(LayerMask::LayerToName(8), "Enemy");
  EXPECT_EQ(LayerMask::LayerToName(12), "");
  EXPECT_EQ(LayerMask::LayerToName(-1), "");
  EXPECT_EQ(LayerMask::GetMask({"Enemy", "Player"}), (1 << 8) | (1 << 9));
  EXPECT_EQ(LayerMask::GetMask({"Enemy", "Typo"}), 1 << 8);
  EXPECT_EQ(LayerMask::GetMask({"Typo"}), 0);
  EXPECT_EQ(h.log().Count("Typo"), 1u);  // told once
  Layers::Define(31, "Top");
  EXPECT_EQ(LayerMask::GetMask({"Top"}), static_cast<int>(1u << 31));
  Layers::ResetToDefaults();
  EXPECT_EQ(LayerMask::NameToLayer("Enemy"), -1);
}

// The matrix decides which layers meet; changing it, or an object's layer, during an overlap
// ends or starts that overlap. Queries follow their masks, not the matrix.
TEST(Layers, CollisionMatrixFiltersContactsNotQueries) {
  testkit::Harness h(OneStepPerFrame());
  Layers::Define(8, "Enemy");
  Layers::Define(10, "Arrow");
  std::vector<std::string> log;
  GameObject* zone = MakeObject("zone", {0, 0});
  zone->layer = 8;
  AddBox(zone, {2, 2}, true);
  zone->AddComponent<ContactLog>(&log);
  GameObject* arrow = MakeObject("arrow", {0, 0});
  arrow->layer = 10;
  AddBody(arrow, 0);
  AddBox(arrow, {0.5f, 0.5f}, true);

  Physics2D::IgnoreLayerCollision(8, 10);
  EXPECT_TRUE(Physics2D::GetIgnoreLayerCollision(10, 8));
  EXPECT_EQ(Physics2D::GetLayerCollisionMask(8) & (1 << 10), 0);
  h.step(2);
  EXPECT_TRUE(log.empty());
  EXPECT_EQ(Physics2D::OverlapPoint({0, 0}, LayerMask::GetMask({"Arrow"})), arrow->GetComponent<Collider2D>());

  Physics2D::IgnoreLayerCollision(8, 10, false);
  h.step();
  EXPECT_EQ(log, (std::vector<std::string>{"zone:TriggerEnter:arrow"}));
  log.clear();
  arrow->layer = 0;
  Physics2D::SetLayerCollisionMask(8, ~1);  // Enemy meets every layer but Default
  h.step();
  EXPECT_EQ(log, (std::vector<std::string>{"zone:TriggerExit:arrow"}));
  EXPECT_TRUE(Physics2D::GetIgnoreLayerCollision(0, 8));
  log.clear();
  arrow->layer = 10;
  h.step();
  EXPECT_EQ(log, (std::vector<std::string>{"zone:TriggerEnter:arrow"}));
}
