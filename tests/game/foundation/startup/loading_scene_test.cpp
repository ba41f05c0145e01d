// The loading scene: the bar, the moment the next scene is let in, and the ways a load can go wrong.
#include <gtest/gtest.h>

#include "engine/core/world.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/text.hpp"
#include "game/foundation/loading_scene_manager.hpp"
#include "game/foundation/scene_mng.hpp"
#include "game/foundation/useful_canvas.hpp"
#include "support/game_harness.hpp"

using namespace engine;

namespace {

struct BarFrame {
  float fill;
  std::string text;
  bool allowed;
};

// Records the bar at the end of each frame of the loading scene (after the routine has run).
class BarRecorder : public Behaviour {
 public:
  std::vector<BarFrame>* frames = nullptr;
  void LateUpdate() override {
    auto* m = FindObjectOfType<LoadingSceneManager>();
    if (!m || !m->Loadingbar_Image || !m->Loadingbar_Text) return;
    frames->push_back({m->Loadingbar_Image->fillAmount(), m->Loadingbar_Text->text,
                       m->async_operation && m->async_operation->allowSceneActivation});
  }
};

class LoadingScene : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(g.StepToLobby());
    g.step();
  }
  // Sends the game through the loading scene towards `target`.
  void LoadTowards(const std::string& target) {
    UsefulCanvas::instance->nextSceneName = target;
    ASSERT_TRUE(SceneManager::LoadScene("LoadingScene"));
    ASSERT_TRUE(g.StepUntilScene("LoadingScene"));
    GameObject::Create("BarRecorder")->AddComponent<BarRecorder>()->frames = &frames;
  }
  game_test::GameHarness g{{.saveFile = game_test::PlayedRecord(4)}};
  std::vector<BarFrame> frames;
};

TEST_F(LoadingScene, StartsEmptyAndLetsTheSceneInOnlyWhenTheBarIsFull) {
  Handle<SceneMng> before(SceneMng::instance);
  LoadTowards("Main");
  ASSERT_TRUE(g.StepUntil([&] { return g.activeScene() == "Main"; }, 600));
  ASSERT_GE(frames.size(), 2u);
  EXPECT_EQ(frames.front().fill, 0.0f);
  EXPECT_EQ(frames.front().text, "Loading ... 0%");
  for (size_t i = 0; i < frames.size(); ++i) {
    if (frames[i].allowed) {
      EXPECT_EQ(frames[i].fill, 1.0f) << "frame " << i;
    }
    if (i > 0) {
      EXPECT_GE(frames[i].fill, frames[i - 1].fill) << "frame " << i;
    }
  }
  EXPECT_TRUE(frames.back().allowed);
  EXPECT_LT(frames.size(), 180u);  // about a second and a half at most
  EXPECT_FALSE(before.alive());  // a new "Main"
}

struct BadTarget {
  const char* name;
  const char* target;
  const char* why;
};

void PrintTo(const BadTarget& c, std::ostream* os) { *os << c.name; }

class LoadingSceneBadTarget : public LoadingScene, public ::testing::WithParamInterface<BadTarget> {};

TEST_P(LoadingSceneBadTarget, LogsAndGoesToMainInsteadOfHanging) {
  LoadTowards(GetParam().target);
  ASSERT_TRUE(g.StepUntilScene("Main", 120));
  EXPECT_TRUE(g.log().Contains(std::string("cannot load '") + GetParam().target + "' (" + GetParam().why + ")"));
  EXPECT_TRUE(g.log().Contains("going to 'Main' instead"));
}

INSTANTIATE_TEST_SUITE_P(Targets, LoadingSceneBadTarget,
                         ::testing::Values(BadTarget{"Unknown", "Nowhere", "no scene of that name"},
                                           BadTarget{"Empty", "", "no scene was named"},
                                           BadTarget{"Itself", "LoadingScene", "the loading scene cannot load itself"}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(LoadingScene, AStalledBarLetsTheSceneInAfterAWhile) {
  LoadTowards("Main");
  Time::SetTimeScale(0);  // game time stands still: the bar cannot fill
  ASSERT_TRUE(g.StepUntilScene("Main", static_cast<int>(60 * (LoadingSceneManager::kGiveUpSeconds + 2))));
  EXPECT_TRUE(g.log().Contains("The loading bar did not fill"));
  Time::SetTimeScale(1);
}

}  // namespace
