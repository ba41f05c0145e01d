// Pictures of the tutorials for the eye (QUIVER_SCREENSHOT=<prefix>): the battle tutorial's hints
// with the hand, the lobby tutorial's dimming, frame and hand over a control, and its text box.
#include <cstdlib>

#include "engine/render/window.hpp"
#include "tutorial_play.hpp"
#include "support/screen_check.hpp"

using namespace tutorial_play;

// One continuous play from the first launch into the lobby, so each picture depends on all the
// steps before it.
TEST(TutorialScreenshot, Steps) {
  game_test::GameHarness g;
  game_test::Shots shots(g.world(), "tutorials");
  ASSERT_TRUE(shots.ok());
  ToBattleTutorial(g);
  ASSERT_TRUE(g.StepUntil([] { return Manager()->movingPoint->activeSelf(); }, 60 * 7));
  g.step(10);
  shots.Take("walk");
  ASSERT_TRUE(WalkToGoal(g));
  // 12056 is the last hint before the first core is shot at, so the aim panel is already up.
  ASSERT_TRUE(g.StepUntil([] { return HintText() == Say(12056); }, 60 * 12));
  g.step(10);
  shots.Take("aim");
  for (int core = 0; core < 3; ++core) {
    // All four are needed: after a break the old core may still be active but dead, and drags
    // count only once the archer has stopped and the panel is back.
    ASSERT_TRUE(g.StepUntil([] { return Core()->gameObject()->activeSelf() && !Core()->death &&
                                        campaign::State() == BattleState::Battle && Manager()->BowPan->activeSelf(); },
                            60 * 15));
    // Counted from 0, so this is the third core, which comes with the skill button.
    if (core == 2) {
      ASSERT_TRUE(g.StepUntil([] { return Manager()->FingerAni->gameObject()->activeSelf(); }, 60 * 6));
      g.step(10);
      shots.Take("skill");
    }
    ASSERT_TRUE(BreakCore(g));
  }
  ASSERT_TRUE(g.StepUntil([] { return HintText() == Say(12055); }, 60 * 3));
  shots.Take("end");
  ASSERT_TRUE(g.StepUntilScene("Main", 60 * 8));
  // Waits for the text without tapping, so it is still on screen for the picture; the second Read
  // then taps it away.
  ASSERT_TRUE(Read(g, 12000, 0));
  g.harness().seconds(1.2);  // the lobby's fade-in
  shots.Take("lobby_first");
  ASSERT_TRUE(Read(g, 12000, 2));
  ASSERT_TRUE(Read(g, 12001, 2));
  ASSERT_TRUE(Read(g, 12002, 2));
  DataBaseManager* db = DataBaseManager::instance;
  ASSERT_TRUE(ShootGhostsUntil(g, [db] { return db->GhostKillCount > 2; }));
  ASSERT_TRUE(Read(g, 12004, 4));
  ASSERT_TRUE(Read(g, 12005, 2));
  ASSERT_TRUE(g.StepUntil([] { return LobbyText() == Say(12006); }, 60));
  g.step(5);
  shots.Take("lobby_framed");
}
