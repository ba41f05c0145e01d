/*
 * Pins down when behaviours and objects are woken, enabled, started, disabled and destroyed, and
 * how scene loads, searches, transforms and application pause act on them. Most tests build a
 * small tree of objects, attach Recorder behaviours that append to one global event list, step the
 * harness's world frame by frame, and compare the list with the exact order expected. The fixture
 * empties the list before each test and owns the harness, so the world lives on until after the
 * test body has returned.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/world.hpp"
#include "engine/testing/harness.hpp"

using namespace engine;

namespace {
std::vector<std::string> g_events;

// Appends its tag and the callback's name first and runs the optional hook afterwards, so events
// caused by a hook follow the event that caused them.
class Recorder : public Behaviour {
 public:
  explicit Recorder(std::string tag) : tag_(std::move(tag)) {}
  void Awake() override { g_events.push_back(tag_ + ":Awake"); if (onAwake) onAwake(this); }
  void OnEnable() override { g_events.push_back(tag_ + ":OnEnable"); if (onEnable) onEnable(this); }
  void Start() override { g_events.push_back(tag_ + ":Start"); }
  void Update() override { if (logUpdates) g_events.push_back(tag_ + ":Update"); if (onUpdate) onUpdate(this); }
  void OnDisable() override { g_events.push_back(tag_ + ":OnDisable"); if (onDisable) onDisable(this); }
  void OnDestroy() override { g_events.push_back(tag_ + ":OnDestroy"); }
  std::function<void(Recorder*)> onAwake, onEnable, onUpdate, onDisable;
  // Updates stay out of the list unless asked for; otherwise every step would bury the events that
  // the tests compare.
  bool logUpdates = false;
  std::string tag_;
};

struct Tree {
  GameObject* root;
  GameObject* a;
  GameObject* b;
  GameObject* a1;
};

// Builds root with children a and b, and a1 under a. Parents first, the order is root, a, a1, b,
// which the expected event lists rely on.
Tree MakeTree() {
  Tree t{};
  t.root = GameObject::Create("root");
  t.a = GameObject::Create("a", t.root->transform());
  t.b = GameObject::Create("b", t.root->transform());
  t.a1 = GameObject::Create("a1", t.a->transform());
  return t;
}

class LifecycleTest : public ::testing::Test {
 protected:
  void SetUp() override { g_events.clear(); }
  testkit::Harness h;
};
}  // namespace

TEST_F(LifecycleTest, TemplateBuildsWholeTreeBeforeAnyAwakeThenStartsNextFrame) {
  int seenChildren = -1;
  GameObject* made = h.world().Instantiate([&] {
    Tree t = MakeTree();
    auto* r = t.root->AddComponent<Recorder>("root");
    // The hook is set after AddComponent and still runs, because Awake is held back until the
    // builder given to Instantiate has returned.
    r->onAwake = [&](Recorder* self) { seenChildren = self->transform()->childCount(); };
    t.a->AddComponent<Recorder>("a");
    t.a1->AddComponent<Recorder>("a1");
    t.b->AddComponent<Recorder>("b");
    return t.root;
  });
  ASSERT_NE(made, nullptr);
  EXPECT_EQ(seenChildren, 2);  // the template was complete when Awake ran
  EXPECT_EQ(g_events, (std::vector<std::string>{"root:Awake", "root:OnEnable", "a:Awake", "a:OnEnable", "a1:Awake",
                                                "a1:OnEnable", "b:Awake", "b:OnEnable"}));
  // Emptied so that the next comparison shows the Starts alone, which wait for a frame.
  g_events.clear();
  h.step();
  EXPECT_EQ(g_events, (std::vector<std::string>{"root:Start", "a:Start", "a1:Start", "b:Start"}));
}

TEST_F(LifecycleTest, DeactivationAndReactivationOrderAndFlags) {
  Tree t = MakeTree();
  auto* ra = t.a->AddComponent<Recorder>("a");
  t.a1->AddComponent<Recorder>("a1");
  t.b->AddComponent<Recorder>("b");
  // Flags of the whole subtree are updated before the first callback runs.
  bool childFlagSeen = true;
  // The hook on a looks at its child a1, whose own OnDisable comes later; the flag must already be
  // false by then.
  ra->onDisable = [&](Recorder*) { childFlagSeen = t.a1->activeInHierarchy(); };
  g_events.clear();
  t.root->SetActive(false);
  EXPECT_FALSE(childFlagSeen);
  EXPECT_EQ(g_events, (std::vector<std::string>{"a:OnDisable", "a1:OnDisable", "b:OnDisable"}));
  // Switching off the root changes only the effective state of a, not its own flag.
  EXPECT_TRUE(t.a->activeSelf());
  EXPECT_FALSE(t.a->activeInHierarchy());

  g_events.clear();
  // From here a is off by its own flag as well, so re-activating the root enables b alone and
  // leaves a1 inactive beneath a.
  t.a->SetActive(false);  // under an inactive parent: no callbacks
  EXPECT_TRUE(g_events.empty());
  t.root->SetActive(true);
  EXPECT_EQ(g_events, (std::vector<std::string>{"b:OnEnable"}));
  EXPECT_FALSE(t.a1->activeInHierarchy());
  g_events.clear();
  t.a->SetActive(true);
  EXPECT_EQ(g_events, (std::vector<std::string>{"a:OnEnable", "a1:OnEnable"}));
  ra->onDisable = nullptr;  // the world outlives this test's locals
}

TEST_F(LifecycleTest, AwakeWaitsForFirstActivationAndStartOnlyWhileEnabled) {
  GameObject* go = GameObject::Create("go");
  go->SetActive(false);
  auto* r = go->AddComponent<Recorder>("r");
  EXPECT_TRUE(g_events.empty());
  h.step(2);
  EXPECT_TRUE(g_events.empty());
  // Awake depends on the object becoming active, not on the behaviour being enabled. OnEnable and
  // Start are what wait for SetEnabled(true).
  r->SetEnabled(false);
  go->SetActive(true);
  EXPECT_EQ(g_events, (std::vector<std::string>{"r:Awake"}));
  h.step(3);
  EXPECT_EQ(g_events.size(), 1u);  // disabled: no Start
  r->SetEnabled(true);
  h.step();
  EXPECT_EQ(g_events, (std::vector<std::string>{"r:Awake", "r:OnEnable", "r:Start"}));
}

TEST_F(LifecycleTest, ReparentUnderInactiveParentDisables) {
  GameObject* off = GameObject::Create("off");
  off->SetActive(false);
  GameObject* go = GameObject::Create("go");
  go->AddComponent<Recorder>("go");
  g_events.clear();
  go->transform()->SetParent(off->transform());
  EXPECT_FALSE(go->activeInHierarchy());
  EXPECT_EQ(g_events, (std::vector<std::string>{"go:OnDisable"}));
  // Without a parent the object depends on its own active flag alone, which was never cleared, so
  // it is enabled again.
  go->transform()->SetParent(nullptr);
  EXPECT_EQ(g_events.back(), "go:OnEnable");
}

TEST_F(LifecycleTest, DestroyIsDeferredToFrameEndAndHandlesExpire) {
  Tree t = MakeTree();
  auto* ra = t.a->AddComponent<Recorder>("a");
  auto* rb = t.b->AddComponent<Recorder>("b");
  t.a1->AddComponent<Recorder>("a1");
  h.step();
  // A handle can be asked whether its object still exists, where a raw pointer would dangle after
  // the frame.
  Handle<GameObject> ha = t.a;
  Handle<GameObject> ha1 = t.a1;
  // Destroying from inside Update, and a sibling deactivating in the same pass, is safe.
  rb->onUpdate = [&](Recorder*) {
    Destroy(t.a);
    EXPECT_TRUE(ha.alive());  // still there until the frame ends
  };
  // In the pass a runs before b, so a is already inactive when b destroys it. OnDisable is
  // therefore logged once, from the deactivation, and the frame's end adds only the OnDestroy
  // events, parent first.
  ra->onUpdate = [&](Recorder* self) { self->gameObject()->SetActive(false); };
  g_events.clear();
  h.step();
  EXPECT_FALSE(ha.alive());
  EXPECT_FALSE(ha1.alive());
  EXPECT_EQ(t.root->transform()->childCount(), 1);
  EXPECT_EQ(g_events, (std::vector<std::string>{"a:OnDisable", "a1:OnDisable", "a:OnDestroy", "a1:OnDestroy"}));
}

TEST_F(LifecycleTest, DestroyWithDelayUsesScaledTime) {
  GameObject* go = GameObject::Create("go");
  Handle<GameObject> hg = go;
  // Half a second is 30 frames at 60 fps: after 29 frames (about 0.483 s) the object is still
  // there, and the 30th removes it.
  Destroy(go, 0.5f);
  h.step(29);
  EXPECT_TRUE(hg.alive());
  h.step(1);
  EXPECT_FALSE(hg.alive());
}

TEST_F(LifecycleTest, FindByNamePathTagAndType) {
  Tree t = MakeTree();
  t.b->tag = "Enemy";
  t.a1->AddComponent<Recorder>("a1");
  EXPECT_EQ(GameObject::Find("a1"), t.a1);
  // A slash makes the name a path from a root object. The Transform search below starts under its
  // own object, so its path leaves out "root".
  EXPECT_EQ(GameObject::Find("root/a/a1"), t.a1);
  EXPECT_EQ(t.root->transform()->Find("a/a1"), t.a1->transform());
  EXPECT_EQ(GameObject::FindWithTag("Enemy"), t.b);
  EXPECT_NE(FindObjectOfType<Recorder>(), nullptr);
  // This also makes a1 inactive in the hierarchy. The searches then skip it unless they are passed
  // true to include inactive objects.
  t.a->SetActive(false);
  EXPECT_EQ(GameObject::Find("a1"), nullptr);
  EXPECT_EQ(FindObjectOfType<Recorder>(), nullptr);
  EXPECT_NE(FindObjectOfType<Recorder>(true), nullptr);
  EXPECT_EQ(t.root->GetComponentInChildren<Recorder>(), nullptr);
  EXPECT_NE(t.root->GetComponentInChildren<Recorder>(true), nullptr);
}

TEST_F(LifecycleTest, ChildrenOfTypeInHierarchyOrder) {
  Tree t = MakeTree();
  // Added in the order b, a1, a, so the result can match only if it follows the hierarchy and not
  // the order of creation.
  t.b->AddComponent<Recorder>("b");
  t.a1->AddComponent<Recorder>("a1");
  t.a->AddComponent<Recorder>("a");
  auto all = t.root->GetComponentsInChildren<Recorder>();
  ASSERT_EQ(all.size(), 3u);
  EXPECT_EQ(all[0]->tag_, "a");
  EXPECT_EQ(all[1]->tag_, "a1");
  EXPECT_EQ(all[2]->tag_, "b");
  t.b->transform()->SetAsFirstSibling();
  EXPECT_EQ(t.root->GetComponentsInChildren<Recorder>()[0]->tag_, "b");
}

TEST_F(LifecycleTest, WorldTransformsFollowParents) {
  GameObject* p = GameObject::Create("p");
  GameObject* c = GameObject::Create("c", p->transform());
  p->transform()->SetPosition({10, 0});
  p->transform()->SetLocalRotation(90);
  p->transform()->SetLocalScale({2, 2, 1});
  c->transform()->SetLocalPosition({1, 0});
  // The child's (1, 0) is scaled by 2 to (2, 0), turned by 90 degrees to (0, 2), then moved by the
  // parent's (10, 0) to (10, 2).
  Vec3 w = c->transform()->position();
  EXPECT_NEAR(w.x, 10, 1e-4);
  EXPECT_NEAR(w.y, 2, 1e-4);
  // Sets a world position under a scaled and rotated parent, so the local position has to be
  // worked out backwards through both.
  c->transform()->SetPosition({0, 0});
  EXPECT_NEAR(c->transform()->position().x, 0, 1e-4);
  EXPECT_NEAR(c->transform()->position().y, 0, 1e-4);
  // Keeping the world pose across a re-parent.
  c->transform()->SetParent(nullptr);
  // With no parent, local and world values are the same: the position stays at the origin, and the
  // parent's scale of 2 moves into the child's own.
  EXPECT_NEAR(c->transform()->localPosition().x, 0, 1e-4);
  EXPECT_NEAR(c->transform()->localScale().x, 2, 1e-4);
}

namespace {
// The persistent manager idiom: the first one keeps the static instance, a later copy destroys itself.
class Manager : public Behaviour {
 public:
  static Manager* instance;
  static int setUps;
  void Awake() override {
    // A duplicate leaves before it touches the instance or the counter, so setUps counts only
    // managers that took over.
    if (instance) {
      Destroy(gameObject());
      return;
    }
    instance = this;
    DontDestroyOnLoad(gameObject());
    ++setUps;
  }
  void OnDestroy() override {
    // The duplicate is destroyed too; without this test its OnDestroy would clear the instance of
    // the manager that stays.
    if (instance == this) instance = nullptr;
  }
};
Manager* Manager::instance = nullptr;
int Manager::setUps = 0;
}  // namespace

TEST_F(LifecycleTest, SceneLoadsKeepPersistentManagersAndDestroyDuplicates) {
  // Statics outlive any one world, so they are reset here in case another run left values behind.
  Manager::instance = nullptr;
  Manager::setUps = 0;
  int builds = 0;
  h.world().RegisterScene("First", 0, [&] {
    ++builds;
    GameObject::Create("Manager")->AddComponent<Manager>();
    GameObject::Create("SceneThing");
  });
  h.world().RegisterScene("Second", 1, [&] { GameObject::Create("Other"); });
  ASSERT_TRUE(SceneManager::LoadScene("First"));
  EXPECT_EQ(h.world().activeScene().name, "");  // takes effect at the frame boundary
  h.step();
  EXPECT_EQ(h.world().activeScene().name, "First");
  Manager* first = Manager::instance;
  ASSERT_NE(first, nullptr);
  SceneManager::LoadScene(1);
  h.step();
  EXPECT_EQ(GameObject::Find("SceneThing"), nullptr);
  EXPECT_NE(GameObject::Find("Other"), nullptr);
  EXPECT_EQ(Manager::instance, first);
  SceneManager::LoadScene("First");  // builds a second manager, which must go
  h.step(2);
  // Two builds but one set-up show that the second manager really was made and then gave way to
  // the first.
  EXPECT_EQ(builds, 2);
  EXPECT_EQ(Manager::instance, first);
  EXPECT_EQ(Manager::setUps, 1);
  EXPECT_EQ(FindObjectsOfType<Manager>().size(), 1u);
  EXPECT_FALSE(SceneManager::LoadScene("Nowhere"));
  EXPECT_TRUE(h.log().Contains("Nowhere"));
}

TEST_F(LifecycleTest, BackgroundLoadHoldsAtNinetyPercentUntilAllowed) {
  h.world().RegisterScene("Target", 3, [] { GameObject::Create("InTarget"); });
  auto op = SceneManager::LoadSceneAsync("Target");
  // Holds the finished load back, so the 40 steps below can show progress that never falls and
  // stops at 0.9.
  op->allowSceneActivation = false;
  float last = 0;
  for (int i = 0; i < 40; ++i) {
    h.step();
    EXPECT_GE(op->progress(), last);
    last = op->progress();
  }
  EXPECT_FLOAT_EQ(op->progress(), 0.9f);
  EXPECT_FALSE(op->isDone());
  EXPECT_EQ(GameObject::Find("InTarget"), nullptr);
  op->allowSceneActivation = true;
  h.step();
  EXPECT_TRUE(op->isDone());
  EXPECT_FLOAT_EQ(op->progress(), 1.f);
  EXPECT_NE(GameObject::Find("InTarget"), nullptr);

  // An unknown scene still gives an operation, already done and marked as failed, so code waiting
  // for isDone() does not wait forever.
  auto bad = SceneManager::LoadSceneAsync("Missing");
  EXPECT_TRUE(bad->isDone());
  EXPECT_TRUE(bad->failed());
  EXPECT_TRUE(h.log().Contains("Missing"));
}

TEST_F(LifecycleTest, AnAbandonedBackgroundLoadIsDroppedBySceneChangeAndBlocksNothing) {
  h.world().RegisterScene("A", 0, [] {});
  h.world().RegisterScene("B", 1, [] { GameObject::Create("InB"); });
  auto held = SceneManager::LoadSceneAsync("B");
  held->allowSceneActivation = false;  // whoever asked never lets it in
  h.step(30);
  SceneManager::LoadScene("A");
  h.step();
  // The dropped load reports done as well as failed, which releases anyone still waiting on it.
  EXPECT_TRUE(held->isDone());
  EXPECT_TRUE(held->failed());
  auto next = SceneManager::LoadSceneAsync("B");
  // The limit makes a load that is still blocked by the abandoned one fail the test instead of
  // looping on.
  ASSERT_TRUE(h.stepUntil([&] { return next->isDone(); }, 60));
  EXPECT_FALSE(next->failed());
  EXPECT_NE(GameObject::Find("InB"), nullptr);
}

namespace {
// Counts its updates and notes the application callbacks in the order they arrive.
class PauseProbe : public Behaviour {
 public:
  std::vector<std::string> seen;
  int updates = 0;
  void Update() override { ++updates; }
  void OnApplicationPause(bool p) override { seen.push_back(p ? "pause" : "resume"); }
  void OnApplicationQuit() override { seen.push_back("quit"); }
};
}  // namespace

TEST_F(LifecycleTest, PauseFreezesTheLoopAndReachesBehaviours) {
  auto* p = GameObject::Create("p")->AddComponent<PauseProbe>();
  h.step(2);
  int before = p->updates;
  h.world().SetApplicationPaused(true);
  // Ten steps while paused must not add a single Update; after resuming, one step adds exactly
  // one, so the missed frames are not caught up.
  h.step(10);
  EXPECT_EQ(p->updates, before);
  h.world().SetApplicationPaused(false);
  h.step();
  EXPECT_EQ(p->updates, before + 1);
  h.world().Quit();
  // Called twice on purpose: the list below expects a single "quit".
  h.world().Quit();
  EXPECT_EQ(p->seen, (std::vector<std::string>{"pause", "resume", "quit"}));
}
