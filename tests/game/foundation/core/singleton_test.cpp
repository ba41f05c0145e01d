/*
 * Checks that Singleton's Instance() searches the scene for a component, logs when there is none,
 * keeps the one it found, and searches again once that one is destroyed.
 */
#include <gtest/gtest.h>

#include "engine/testing/harness.hpp"
#include "game/foundation/singleton.hpp"

using namespace engine;

namespace {
class PlayerManager : public Behaviour {};
}  // namespace

TEST(SingletonTest, FindsCachesAndSearchesAgainAfterDestroy) {
  testkit::Harness h;
  EXPECT_EQ(Singleton<PlayerManager>::Instance(), nullptr);
  EXPECT_TRUE(h.log().Contains("An instance of PlayerManager is needed in the scene, but there is none."));

  auto* first = GameObject::Create("p1")->AddComponent<PlayerManager>();
  EXPECT_EQ(Singleton<PlayerManager>::Instance(), first);
  auto* second = GameObject::Create("p2")->AddComponent<PlayerManager>();
  EXPECT_EQ(Singleton<PlayerManager>::Instance(), first);  // cached
  Destroy(first->gameObject());
  // The destroyed object is gone after this frame, so the look-up must move on to p2.
  h.step();
  EXPECT_EQ(Singleton<PlayerManager>::Instance(), second);
}
