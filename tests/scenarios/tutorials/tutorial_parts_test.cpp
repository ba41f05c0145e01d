// The tutorials' smaller pieces in a running lobby: the review prompts and the unlock after the
// tutorial, the hand's turns, the click checkers, and the two hint scripts the scenes leave out.
#include <gtest/gtest.h>

#include "engine/ui/button.hpp"
#include "tutorial_play.hpp"

using namespace tutorial_play;
using game_test::GameHarness;

namespace {
std::unique_ptr<GameHarness> LobbyAt(int state, int bestLevel) {
  Data d = game_test::PlayedRecord(state);
  d.ArrowBestLevel = bestLevel;
  auto g = std::make_unique<GameHarness>(game_test::GameHarnessOptions{.saveFile = d});
  EXPECT_TRUE(g->StepToLobby());
  g->step(2);
  DataBaseManager::instance->BestArrowLevel_UserInfo = bestLevel;
  return g;
}
bool ReviewShown() { return AlarmManager::instance->ReviewObj && AlarmManager::instance->ReviewObj->activeSelf(); }
// Plays on for `seconds`, answering "Later" to every review prompt; how many came.
int AnswerPrompts(GameHarness& g, double seconds) {
  int prompts = 0;
  for (int f = 0; f < static_cast<int>(seconds * 60); ++f) {
    g.step();
    if (ReviewShown()) {
      ++prompts;
      EXPECT_TRUE(g.Tap("AlarmManager/AlarmCanvas/ReviewObj/Window/Later"));
    }
  }
  return prompts;
}
}  // namespace

// After the tutorial the pet and arrow-forging buttons stay covered until the best arrow level
// passes 9; on the way the review prompt comes at most twice, once in each window of levels.
TEST(TutorialParts, ReviewPromptsAndTheUnlockFollowTheBestArrowLevel) {
  struct Case {
    int start;               // the best level when the lobby loads
    std::vector<int> rises;  // later best levels, each held 2 s
    int prompts;
    bool unlocked;
  };
  const Case cases[] = {
      {7, {10}, 2, true},     // 7: a prompt after 1 s; 10: the second, then the unlock
      {9, {10}, 1, true},     // already past 8 one second after passing 6: only the second
      {5, {8, 13}, 1, true},  // 8 passes 6 in time; 13 is past the second window
      {5, {6}, 0, false},     // nothing passed yet
      {3, {7, 7}, 1, false},  // the same prompt is not shown twice
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.start);
    auto g = LobbyAt(4, c.start);
    EXPECT_TRUE(g->Shows("MainUI/TabCanvas/PetButtonCover"));
    EXPECT_TRUE(g->Shows("MainUI/TabCanvas/SpecialPowerButtonCover"));
    int prompts = 0;
    auto hold = [&](double seconds) { prompts += AnswerPrompts(*g, seconds); };
    hold(2);
    for (int level : c.rises) {
      DataBaseManager::instance->BestArrowLevel_UserInfo = level;
      hold(2);
    }
    EXPECT_EQ(prompts, c.prompts);
    EXPECT_EQ(!g->Shows("MainUI/TabCanvas/PetButtonCover"), c.unlocked);
    if (c.unlocked) {
      EXPECT_TRUE(g->Shows("PopupAlarm"));
      EXPECT_EQ(AlarmManager::instance->popUpText->text, Say(12063));
    }
  }
  // A lobby past level 9 after the tutorial has nothing covered.
  auto g = LobbyAt(4, 12);
  g->step(120);
  EXPECT_FALSE(g->Shows("MainUI/TabCanvas/PetButtonCover"));
  EXPECT_FALSE(ReviewShown());
}

// A prompt a player has answered is not asked again in the same launch: not when the lobby comes
// back after a battle, twice, and not when "Main" loads again (a language switch), though the best
// arrow is still in the prompt's window.
TEST(TutorialParts, TheReviewPromptComesOncePerLaunch) {
  auto g = LobbyAt(4, 7);
  int prompts = 0;
  auto hold = [&](double seconds) { prompts += AnswerPrompts(*g, seconds); };
  hold(2);
  ASSERT_EQ(prompts, 1);
  for (int battle = 0; battle < 2; ++battle) {
    SCOPED_TRACE(battle);
    ASSERT_TRUE(campaign::StartStage(1));
    g->step(120);
    ASSERT_TRUE(g->Find("GameWindow")->activeInHierarchy());
    SceneMng::instance->MainMenu();
    hold(3);
  }
  ASSERT_TRUE(g->world().LoadScene("Main"));
  ASSERT_TRUE(g->StepUntilScene("Main"));
  DataBaseManager::instance->BestArrowLevel_UserInfo = 7;
  hold(3);
  EXPECT_EQ(prompts, 1);
}

TEST(TutorialParts, TheHandTurnsAndMirrorsByItsDirection) {
  auto g = LobbyAt(4, 12);
  Tutorial_Main* t = Lobby();
  ASSERT_NE(t, nullptr);
  struct Case {
    tutorialType d;
    float rotation, scaleX;
  };
  for (const Case& c : {Case{tutorialType::dir8, -45, 1}, Case{tutorialType::dir5, 45, -1},
                        Case{tutorialType::dir11, -135, 1}, Case{tutorialType::btm, 135, -1}}) {
    t->b_check = true;
    t->ClickMotion(c.d);
    EXPECT_FALSE(t->b_check);
    EXPECT_FLOAT_EQ(t->clickMotion->transform()->localRotation(), c.rotation);
    EXPECT_FLOAT_EQ(t->clickMotion->transform()->localScale().x, c.scaleX);
  }
}

// A checker left on a control pointed at earlier must not satisfy a later step's click: only the
// control of the current step counts, once.
TEST(TutorialParts, OnlyTheControlPointedAtLastCountsItsClickOnce) {
  auto g = LobbyAt(4, 12);
  Tutorial_Main* t = Lobby();
  engine::GameObject* book = g->Find("MainUI/TabCanvas/ArrowBookButton");
  engine::GameObject* bow = g->Find("MainUI/TabCanvas/BowButton");
  ASSERT_TRUE(book && bow);
  t->TUTBTN_FOLLOWER(book, 0, false);
  g->step();
  // The frame stays off (no dimming): both controls take the player's taps.
  t->TUTBTN_FOLLOWER(bow, 1, false);
  g->step();
  ASSERT_TRUE(g->Tap("MainUI/TabCanvas/ArrowBookButton"));
  EXPECT_TRUE(g->Shows("MainUI/ArrowBookCanvas/Panel")) << "the tap reached the arrow book";
  EXPECT_FALSE(t->b_check) << "the earlier control's click is not the step's";
  ASSERT_TRUE(g->Tap("MainUI/ArrowBookCanvas/Panel/Close"));
  ASSERT_TRUE(g->Tap("MainUI/TabCanvas/BowButton"));
  EXPECT_TRUE(t->b_check);
  t->b_check = false;
  ASSERT_TRUE(g->Tap("MainUI/BowCanvas/BowPanel/Close"));
  ASSERT_TRUE(g->Tap("MainUI/TabCanvas/BowButton"));
  EXPECT_FALSE(t->b_check) << "a checker fires once";
}

TEST(TutorialParts, TheShieldHintPausesAndItsLastCloseLetsTheGameRun) {
  auto g = LobbyAt(2, 3);
  auto* shield = engine::GameObject::Create("ShieldTutorial")->AddComponent<ShieldTutorial>();
  engine::GameObject* first = engine::GameObject::Create("ShieldTut");
  engine::GameObject* second = engine::GameObject::Create("KillshotTut");
  first->SetActive(false);
  shield->ShieldTut = first;
  shield->KillshotTut = second;
  g->step(60 * 5 + 2);
  EXPECT_TRUE(first->activeSelf());
  EXPECT_FALSE(second->activeSelf());
  EXPECT_EQ(g->world().timeScale(), 0);
  shield->ShieldTut_ActiveFalse(first);
  EXPECT_EQ(g->world().timeScale(), 0) << "the second panel follows";
  second->SetActive(true);
  shield->KillshotTut_ActiveFalse(second);
  EXPECT_EQ(g->world().timeScale(), 1);

  // Without a second panel the first close lets the game run at once.
  auto* lone = engine::GameObject::Create("LoneShield")->AddComponent<ShieldTutorial>();
  engine::GameObject* panel = engine::GameObject::Create("Panel");
  lone->ShieldTut = panel;
  g->step(60 * 5 + 2);
  EXPECT_EQ(g->world().timeScale(), 0);
  lone->ShieldTut_ActiveFalse(panel);
  EXPECT_EQ(g->world().timeScale(), 1);
}

TEST(TutorialParts, TheFlagHintScriptShowsItsHintsStepByStep) {
  auto g = LobbyAt(4, 12);
  engine::GameObject* host = engine::GameObject::Create("Tutorial_Battle");
  host->SetActive(false);
  auto* tb = host->AddComponent<Tutorial_Battle>();
  engine::GameObject* objs[6];
  const char* names[] = {"Left", "Shoot", "Tap", "SkillAni", "BowPan", "Skill"};
  for (int i = 0; i < 6; ++i) objs[i] = engine::GameObject::Create(names[i]);
  tb->leftJoystickAni = objs[0];
  tb->rightJoystickAni_shoot = objs[1];
  tb->rightJoystickAni_tapShoot = objs[2];
  tb->skillBtn_ani = objs[3];
  tb->bowPan = objs[4];
  tb->skillBtn = objs[5];
  host->SetActive(true);
  g->step();
  for (auto* o : objs) EXPECT_FALSE(o->activeSelf()) << o->name;
  tb->tut_moveStart = true;
  g->step(5);
  EXPECT_TRUE(objs[0]->activeSelf());
  EXPECT_FALSE(objs[1]->activeSelf());
  tb->tut_moveEnd = tb->tut_shootStart = true;
  g->step(3);
  EXPECT_TRUE(objs[1]->activeSelf());
  EXPECT_TRUE(objs[4]->activeSelf());
  tb->tut_shootEnd = tb->tut_tapShootStart = true;
  g->step(3);
  EXPECT_TRUE(objs[2]->activeSelf());
  EXPECT_FALSE(objs[5]->activeSelf());
  tb->tut_tapShootEnd = true;
  g->step(3);
  EXPECT_TRUE(objs[5]->activeSelf());
  EXPECT_TRUE(objs[3]->activeSelf());
}
