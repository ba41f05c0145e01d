/*
 * Checks how pools fill, lend and grow, using plain objects that carry a Probe in place of real
 * prefabs. MakePool builds a pool of the requested kind with its entries in place, and a step of
 * the harness then runs its start. A copy is taken by switching it on and given back by switching
 * it off, so the tests steer the pool through active flags alone. Positions in pooledObjects tell
 * which copy was handed out and whether a new one was made.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/testing/harness.hpp"
#include "game/foundation/object_pooler.hpp"
#include "game/foundation/object_pooler_boss.hpp"
#include "game/foundation/object_pooler_enemy.hpp"
#include "game/foundation/object_pooler_game.hpp"

using namespace engine;

namespace {

// Counts the lifecycle of a pooled stand-in.
struct Probe : Behaviour {
  // Counted apart, so a copy that is made, woken and put away shows 1, 1, 1, and a second wake or
  // enable would stand out.
  int awakes = 0, enables = 0, disables = 0;
  void Awake() override { ++awakes; }
  void OnEnable() override { ++enables; }
  void OnDisable() override { ++disables; }
};

// The name is captured by value because the pool keeps the template and calls it again whenever it
// grows, long after the argument is gone.
PoolTemplate StandIn(std::string name) {
  return [name] {
    GameObject* go = GameObject::Create(name);
    go->AddComponent<Probe>();
    return go;
  };
}

// Works for each pool kind, since they share the same fields. When parentOut is given it receives
// the "Pooled" object, so a test can check where copies are placed.
template <typename Pool>
Pool* MakePool(std::vector<ObjectPoolItem> items, GameObject** parentOut = nullptr) {
  World::Current().BeginBuild();  // the entries are scene data: in place before the pool wakes
  GameObject* go = GameObject::Create("Pool");
  GameObject* parent = GameObject::Create("Pooled", go->transform());
  auto* pool = go->AddComponent<Pool>();
  pool->pooledTrnasform = parent;
  pool->itemsToPool = std::move(items);
  World::Current().EndBuild();
  if (parentOut) *parentOut = parent;
  return pool;
}

// Compares identity rather than name, as copies of one entry share a name. Gives -1 for an object
// the pool doesn't hold.
int IndexOf(const ObjectPoolBase& pool, const GameObject* go) {
  for (size_t i = 0; i < pool.pooledObjects.size(); ++i)
    if (pool.pooledObjects[i].get() == go) return static_cast<int>(i);
  return -1;
}

TEST(ObjectPoolerTest, HandsOutFreeCopiesAndGrowsOnlyGrowableEntries) {
  testkit::Harness h;
  auto* pool = MakePool<ObjectPooler_Game>({
      {7, StandIn("arrow"), 2, false},
      {9, StandIn("effect"), 1, true},
      {11, StandIn("shotA"), 0, false},
      {11, StandIn("shotB"), 0, true},
      {11, StandIn("shotC"), 0, true},
  });
  h.step();  // the battle pool fills at start
  // 2 arrows, 1 effect and nothing from the three entries with count 0.
  ASSERT_EQ(pool->pooledObjects.size(), 3u);

  // One request and its expected answer; switchOn decides whether the copy counts as busy for the
  // rows after it.
  struct Ask {
    int key;
    bool switchOn;
    int index;         // in pooledObjects; -1: nothing
    const char* name;  // of the copy handed out
  };
  // The rows run in order against one pool, so each depends on those before it. The fill occupies
  // indices 0 to 2, and growth appends: key 9 finds 2 busy and makes 3, then finds 3 busy too and
  // makes 4. Key 11 skips shotA, which may not grow, and makes shotB at 5. Moving or removing a
  // row shifts the indices below it.
  const Ask asks[] = {
      {7, true, 0, "arrow"},
      {7, false, 1, "arrow"},   // handed out but not switched on ...
      {7, true, 1, "arrow"},    // ... so it is handed out again
      {7, false, -1, nullptr},  // both arrows busy, and arrows may not grow
      {9, true, 2, "effect"},
      {9, true, 3, "effect"},   // grown
      {9, false, 4, "effect"},  // grown again
      {11, false, 5, "shotB"},  // the first growable entry of the key
      {5, false, -1, nullptr},  // no entry
  };
  for (const Ask& a : asks) {
    SCOPED_TRACE(testing::Message() << "key " << a.key << " expecting index " << a.index);
    GameObject* go = pool->GetPooledObject(a.key);
    if (a.index < 0) {
      EXPECT_EQ(go, nullptr);
      continue;
    }
    ASSERT_NE(go, nullptr);
    EXPECT_EQ(IndexOf(*pool, go), a.index);
    EXPECT_EQ(go->name, a.name);
    EXPECT_FALSE(go->activeSelf()) << "handed out switched off";
    EXPECT_EQ(go->GetComponent<PoolingNumber>()->number, a.key);
    if (a.switchOn) go->SetActive(true);
  }
}

// Being free depends on activity in the hierarchy, not on the copy's own flag. The arrow keeps its
// flag on while it moves under a switched-off board and out again, so only the parent changes the
// answer.
TEST(ObjectPoolerTest, ACopyUnderASwitchedOffParentIsFreeAndAHiddenOneComesBack) {
  testkit::Harness h;
  auto* pool = MakePool<ObjectPooler>({{1, StandIn("arrow"), 1, false}});
  h.step();
  GameObject* arrow = pool->GetPooledObject(1);
  ASSERT_NE(arrow, nullptr);
  arrow->SetActive(true);
  EXPECT_EQ(pool->GetPooledObject(1), nullptr);

  GameObject* off = GameObject::Create("Board");
  off->SetActive(false);
  arrow->transform()->SetParent(off->transform());
  EXPECT_TRUE(arrow->activeSelf());
  EXPECT_EQ(pool->GetPooledObject(1), arrow) << "not active in the hierarchy, so free";

  arrow->transform()->SetParent(nullptr);
  EXPECT_EQ(pool->GetPooledObject(1), nullptr);
  arrow->SetActive(false);  // back to the pool
  EXPECT_EQ(pool->GetPooledObject(1), arrow);
}

// Runs the same one-copy growable entry through four pool kinds, which differ in when the first
// copy is made and in where a grown one is put.
TEST(ObjectPoolerTest, EachPoolFillsAndGrowsWhereItsKindSays) {
  struct Kind {
    const char* name;
    std::function<ObjectPoolBase*(GameObject**)> make;
    bool fillsAtCreation;
    bool growsUnderPooledParent;
  };
  const Kind kinds[] = {
      {"lobby", [](GameObject** p) { return MakePool<ObjectPooler>({{1, StandIn("x"), 1, true}}, p); }, false, false},
      {"battle", [](GameObject** p) { return MakePool<ObjectPooler_Game>({{1, StandIn("x"), 1, true}}, p); }, false,
       true},
      {"enemy", [](GameObject** p) { return MakePool<ObjectPooler_Enemy>({{1, StandIn("x"), 1, true}}, p); }, true,
       false},
      {"boss", [](GameObject** p) { return MakePool<ObjectPooler_Boss>({{1, StandIn("x"), 1, true}}, p); }, true,
       false},
  };
  for (const Kind& k : kinds) {
    SCOPED_TRACE(k.name);
    // A fresh harness for each kind, so one pool's objects don't carry over into the next round.
    testkit::Harness h;
    GameObject* parent = nullptr;
    ObjectPoolBase* pool = k.make(&parent);
    EXPECT_EQ(pool->pooledObjects.size(), k.fillsAtCreation ? 1u : 0u) << "right after creation";
    h.step();
    ASSERT_EQ(pool->pooledObjects.size(), 1u);
    GameObject* first = pool->pooledObjects[0].get();
    EXPECT_EQ(first->transform()->parent(), parent->transform()) << "made ahead: under pooledTrnasform";
    Probe* probe = first->GetComponent<Probe>();
    EXPECT_EQ(probe->awakes, 1);
    EXPECT_EQ(probe->enables, 1);
    EXPECT_EQ(probe->disables, 1) << "made, woken, then switched off";

    // Occupies the only copy, so the next request has to grow the pool.
    first->SetActive(true);
    GameObject* grown = pool->GetPooledObject(1);
    ASSERT_NE(grown, nullptr);
    EXPECT_EQ(grown->transform()->parent(), k.growsUnderPooledParent ? parent->transform() : nullptr);
  }
}

// Each kind keeps its own current, so destroying the battle pool clears that one and leaves the
// lobby's alone.
TEST(ObjectPoolerTest, CurrentIsTheLivingPoolOfItsKind) {
  testkit::Harness h;
  auto* lobby = MakePool<ObjectPooler>({});
  auto* battle = MakePool<ObjectPooler_Game>({});
  EXPECT_EQ(ObjectPooler::current, lobby);
  EXPECT_EQ(ObjectPooler_Game::current, battle);
  Destroy(battle->gameObject());
  // Lets the destruction go through before current is read.
  h.step();
  EXPECT_EQ(ObjectPooler_Game::current, nullptr);
  EXPECT_EQ(ObjectPooler::current, lobby);
}

TEST(ObjectPoolerTest, AskingBeforeTheFillOrAfterACopyIsDestroyedIsSafe) {
  testkit::Harness h;
  auto* pool = MakePool<ObjectPooler>({{1, StandIn("card"), 2, false}});
  EXPECT_EQ(pool->GetPooledObject(1), nullptr) << "the lobby pool fills at start";
  h.step();
  GameObject* first = pool->GetPooledObject(1);
  ASSERT_NE(first, nullptr);
  Destroy(first);
  // Holds for null as well as for the other copy; only the dying one is ruled out.
  EXPECT_NE(pool->GetPooledObject(1), first) << "one on its way out is not handed out";
  h.step();
  GameObject* second = pool->GetPooledObject(1);
  ASSERT_NE(second, nullptr);
  // The survivor keeps index 1, so losing the copy before it doesn't shift the list.
  EXPECT_EQ(IndexOf(*pool, second), 1);
}

TEST(ObjectPoolerTest, EntriesAddedLaterAndBrokenTemplates) {
  testkit::Harness h;
  auto* pool = MakePool<ObjectPooler_Game>({});
  // Gets the start over with while the pool has no entries, so those below arrive after the fill.
  h.step();
  pool->AddItem({3, StandIn("text"), 2, false});
  EXPECT_EQ(pool->pooledObjects.size(), 2u) << "a filled pool makes a late entry's copies at once";

  // A template that carries another key answers to the key it is listed under.
  pool->AddItem({4, [] {
                   GameObject* go = GameObject::Create("hit");
                   go->AddComponent<PoolingNumber>(40);
                   return go;
                 },
                 1, false});
  EXPECT_TRUE(h.log().Contains("carries key 40 but is listed under 4"));
  // The listed key 4 wins over the 40 the template set, so asking for 40 finds nothing.
  ASSERT_NE(pool->GetPooledObject(4), nullptr);
  EXPECT_EQ(pool->GetPooledObject(40), nullptr);

  pool->AddItem({5, [] { return static_cast<GameObject*>(nullptr); }, 3, true});
  // Counted before the next request, so it covers just the three copies the fill attempted.
  EXPECT_EQ(h.log().Count("the template for key 5 built nothing"), 1u) << "logged once, not once per copy";
  // The entry may grow, yet growth calls the same template and gets null again.
  EXPECT_EQ(pool->GetPooledObject(5), nullptr);
}

}  // namespace
