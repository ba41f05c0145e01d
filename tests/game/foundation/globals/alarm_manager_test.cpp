/*
 * Drives the alarm manager built from its scene template through a test world: the short toast,
 * the pop-up that waits for OK, the battle pop-up that stops time and the exit dialog on the back
 * key. Notices raised elsewhere go through Notices, which holds pop-ups until an alarm manager
 * exists and drops toasts. Beeps and clicks are counted from the audio system's record, which
 * SetUp has to switch on. A last test fills the statistics panel from the database in two
 * languages.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "engine/audio/audio_system.hpp"
#include "engine/services/application.hpp"
#include "engine/testing/harness.hpp"
#include "engine/ui/ui.hpp"
#include "game/foundation/alarm_manager.hpp"
#include "game/foundation/data_base_manager.hpp"
#include "game/foundation/my_info.hpp"
#include "game/foundation/notices.hpp"
#include "game/foundation/sound_manager.hpp"
#include "game/foundation/useful_manager.hpp"
#include "game/scenes/templates/alarm_manager.hpp"
#include "game/scenes/templates/my_info_panel.hpp"

using namespace engine;

namespace {

struct AlarmTest : ::testing::Test {
  testkit::Harness h;
  // Null until MakeAlarm runs, which lets a test raise notices before the manager exists.
  AlarmManager* alarm = nullptr;

  void SetUp() override {
    AudioSystem::Of(h.world()).KeepRecord();  // the tests count the beeps
    Notices::Reset();
    GameObject::Create("UsefulManager")->AddComponent<UsefulManager>();
    GameObject::Create("SoundManager")->AddComponent<SoundManager>();
  }
  // Notices outlives the test's world, so a pop-up left pending here would show up in the next
  // test's alarm manager.
  void TearDown() override { Notices::Reset(); }
  void MakeAlarm() {
    Instantiate(AlarmManagerObject);
    alarm = AlarmManager::instance;
    ASSERT_NE(alarm, nullptr);
  }
  GameObject* toast() { return alarm->AlarmUI.get(); }
  Button* ButtonOf(GameObject* panel, const char* path) {
    Transform* t = panel->transform()->Find(path);
    return t ? t->gameObject()->GetComponent<Button>() : nullptr;
  }
  size_t Played(const char* clip) { return AudioSystem::Of(h.world()).recorded(clip).size(); }
  // A tap at the centre of a control, through the pointer.
  void TapOn(GameObject* go) {
    // The rectangle is read only after a layout pass, as the tap has to land where the control
    // ends up.
    EventSystem::Of(h.world()).LayoutAll();
    const Rect r = RectTransform::Of(go)->worldRect();
    h.Tap({r.x + r.width * 0.5f, r.y + r.height * 0.5f});
  }
  // An empty string stands for a closed pop-up, whatever words its text still holds.
  std::string Shown() { return alarm->popupAlarmObj->activeSelf() ? alarm->popUpText->text : std::string(); }
};

TEST_F(AlarmTest, TheToastShowsBeepsAndGoesAwayEvenWhileTheGameIsPaused) {
  MakeAlarm();
  h.step();
  alarm->AlarmUp("Not enough gold.");
  ASSERT_TRUE(toast()->activeSelf());
  EXPECT_EQ(alarm->AlarmUI_Text->text, "Not enough gold.");
  EXPECT_EQ(alarm->AlarmImg->color, UsefulManager::hexToColor("D92E00"));
  auto beeps = AudioSystem::Of(h.world()).recorded("alarmBeep");
  ASSERT_EQ(beeps.size(), 1u);
  EXPECT_FLOAT_EQ(beeps[0].volumeScale, 0.5f);

  // Stops half a second before the first toast would end. The full second after the next call goes
  // past that end, so the toast is still up only because its time began again.
  h.seconds(AlarmToastAnimation::kSeconds - 0.5);
  alarm->AlarmUp("Not enough diamonds.");  // a second refusal starts the toast over
  h.seconds(1.0);
  EXPECT_TRUE(toast()->activeSelf());
  EXPECT_EQ(alarm->AlarmUI_Text->text, "Not enough diamonds.");

  Time::SetTimeScale(0);
  h.seconds(AlarmToastAnimation::kSeconds);
  EXPECT_FALSE(toast()->activeSelf()) << "the toast keeps real time";

  alarm->AlarmUp_color("Saved", Color::green());
  EXPECT_EQ(alarm->AlarmImg->color, Color::green());
  EXPECT_EQ(Played("alarmBeep"), 2u) << "the coloured toast is silent";
  alarm->Active_False();
  EXPECT_FALSE(toast()->activeSelf());
}

TEST_F(AlarmTest, NoticesRaisedBeforeItExistedShowWhenItStarts) {
  Notices::Popup("no savefile");
  Notices::Toast("lost in the void");
  MakeAlarm();
  EXPECT_TRUE(alarm->popupAlarmObj->activeSelf());
  EXPECT_EQ(alarm->popUpText->text, "no savefile");
  EXPECT_FALSE(toast()->activeSelf()) << "toasts are not kept for later";

  Notices::Popup("LOADED");
  EXPECT_EQ(alarm->popUpText->text, "no savefile") << "the unanswered notice stays; the next waits for OK";
  Notices::Toast("Not enough gold.");
  EXPECT_TRUE(toast()->activeSelf());

  Destroy(alarm->gameObject());
  h.step();
  EXPECT_EQ(AlarmManager::instance, nullptr);
  Notices::Popup("after");  // no sink left: kept for the next one
  // The count of 1 is "after" alone: "LOADED" was waiting in the destroyed alarm manager and is
  // not handed back to Notices.
  EXPECT_EQ(Notices::PendingPopups().size(), 1u);
}

// Start-up can raise several notices before the pop-up exists (a save restored from a backup, then a
// broken table): each is answered in turn, none replaces another.
TEST_F(AlarmTest, NoticesWaitTheirTurnAndShowOneAfterTheOtherOnOk) {
  Notices::Popup("restored from the 5-minute backup");
  Notices::Popup("Xls_Arrow.csv cannot be read");
  MakeAlarm();
  h.step();
  GameObject* ok = alarm->popupAlarmObj->transform()->Find("Window/Close")->gameObject();
  EXPECT_EQ(Shown(), "restored from the 5-minute backup");
  EXPECT_EQ(alarm->queuedPopups().size(), 1u);

  // Raised while one is unanswered: a different notice waits, the same one again adds nothing.
  alarm->PopupSimpleAlarm("The coupon has been used.");
  alarm->PopupSimpleAlarm("restored from the 5-minute backup");
  alarm->PopupSimpleAlarm("The coupon has been used.");
  // The table notice and one coupon notice: the text on show and a text already waiting are both
  // recognised as repeats.
  EXPECT_EQ(alarm->queuedPopups().size(), 2u);

  for (const char* next : {"Xls_Arrow.csv cannot be read", "The coupon has been used."}) {
    TapOn(ok);
    EXPECT_EQ(Shown(), next);
  }
  TapOn(ok);
  EXPECT_EQ(Shown(), "") << "answered all";
  // One click for each of the three notices answered, so moving on to the next one counts as
  // closing too.
  EXPECT_EQ(Played("Button_OffClick"), 3u);

  // A step whose own notice stands for the one just raised puts it in its place.
  alarm->PopupSimpleAlarm("The coupon has been accepted.");
  {
    // While this object lives, a new pop-up overwrites the one on show instead of queueing. The
    // inner block ends it, so "after" below has to wait for OK again.
    AlarmManager::Replacing inPlace;
    Notices::Popup("LOADED");
  }
  EXPECT_EQ(Shown(), "LOADED");
  EXPECT_TRUE(alarm->queuedPopups().empty());
  alarm->PopupSimpleAlarm("after");  // and the queue works again afterwards
  EXPECT_EQ(Shown(), "LOADED");
  TapOn(ok);
  EXPECT_EQ(Shown(), "after");
}

TEST_F(AlarmTest, ASimplePopupStaysUntilItsButtonClosesItPausedOrNot) {
  MakeAlarm();
  h.step();
  Time::SetTimeScale(0);
  alarm->PopupSimpleAlarm("The coupon has been used.");
  h.seconds(5);
  EXPECT_TRUE(alarm->popupAlarmObj->activeSelf());
  Button* close = ButtonOf(alarm->popupAlarmObj.get(), "Window/Close");
  ASSERT_NE(close, nullptr);
  close->Press();
  EXPECT_FALSE(alarm->popupAlarmObj->activeSelf());
  EXPECT_EQ(Played("Button_OffClick"), 1u) << "closing plays the close click";
}

TEST_F(AlarmTest, ClosingTheBattlePopupGivesBackTheTimeScaleItFound) {
  MakeAlarm();
  h.step();
  struct Case {
    float before;
    int opens;
  };
  // Opening twice is the hard case: the second opening finds time already at 0 and must not
  // remember that in place of 0.5, and a single press then closes both. When the scale was 0 to
  // begin with, closing gives back 0, so 0 is a valid value to remember.
  const Case cases[] = {{1, 1}, {0.5f, 1}, {0, 1}, {0.5f, 2}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "time scale " << c.before << ", opened " << c.opens << " times");
    Time::SetTimeScale(c.before);
    for (int i = 0; i < c.opens; ++i) alarm->PopupBattleAlarm("Paused");
    EXPECT_EQ(Time::timeScale(), 0);
    EXPECT_TRUE(alarm->popupAlarmObj_Battle->activeSelf());
    h.seconds(1);
    ButtonOf(alarm->popupAlarmObj_Battle.get(), "Window/Close")->Press();
    EXPECT_FLOAT_EQ(Time::timeScale(), c.before);
    EXPECT_FALSE(alarm->popupAlarmObj_Battle->activeSelf());
  }
  Time::SetTimeScale(0.25f);
  alarm->PopupBattleAlarmOff();  // closing one that is not open leaves time alone
  EXPECT_FLOAT_EQ(Time::timeScale(), 0.25f);
}

TEST_F(AlarmTest, TheBackKeyTogglesTheExitDialog) {
  MakeAlarm();
  h.step();
  GameObject* exitDialog = alarm->ExitAlarm.get();
  ASSERT_FALSE(exitDialog->activeSelf());

  h.PressKey(KeyCode::Escape);  // two frames
  EXPECT_TRUE(exitDialog->activeSelf());
  // PressKey takes two frames, so with this step the next press comes three frames after the
  // first: 3/60 = 0.05 s, inside the 0.1 s wait.
  h.step(1);
  h.PressKey(KeyCode::Escape);  // 0.05 s after the first: ignored
  EXPECT_TRUE(exitDialog->activeSelf());
  h.seconds(0.2);
  h.PressKey(KeyCode::Escape);
  EXPECT_FALSE(exitDialog->activeSelf());
  h.seconds(0.2);
  h.PressKey(KeyCode::Escape);
  EXPECT_TRUE(exitDialog->activeSelf());

  h.seconds(0.2);
  // The press that follows still works, because the wait from the one before ended while time was
  // running. The wait it begins runs on game time, so 0.2 s of frames at scale 0 do not end it and
  // the press after that is ignored.
  Time::SetTimeScale(0);  // paused: the 0.1 s wait after a press does not end
  h.PressKey(KeyCode::Escape);
  EXPECT_FALSE(exitDialog->activeSelf());
  h.seconds(0.2);
  h.PressKey(KeyCode::Escape);
  EXPECT_FALSE(exitDialog->activeSelf());
  Time::SetTimeScale(1);
  h.seconds(0.2);
  h.PressKey(KeyCode::Escape);
  EXPECT_TRUE(exitDialog->activeSelf());

  ButtonOf(exitDialog, "Window/No")->Press();
  EXPECT_FALSE(exitDialog->activeSelf());
  h.seconds(0.2);
  h.PressKey(KeyCode::Escape);
  ButtonOf(exitDialog, "Window/Yes")->Press();
  EXPECT_TRUE(h.world().quitRequested());
}

TEST_F(AlarmTest, CoverReviewAndTutorialBox) {
  MakeAlarm();
  alarm->LoadingObjectOnOff(true);
  EXPECT_TRUE(alarm->LoadingObj->activeSelf());
  alarm->LoadingObjectOnOff(false);
  EXPECT_FALSE(alarm->LoadingObj->activeSelf());
  alarm->PopupReview();
  EXPECT_TRUE(alarm->ReviewObj->activeSelf());
  // Checks only that the template filled in the reference, not what the box shows.
  EXPECT_TRUE(alarm->TutorialText);
}

TEST(MyInfoTest, ShowsTheStatisticsAndThisGamesOwnIdentifier) {
  testkit::Harness h;
  auto* db = GameObject::Create("DataBaseManager")->AddComponent<DataBaseManager>();
  GameObject::Create("UsefulManager")->AddComponent<UsefulManager>()->GetTranslates();
  db->BestArrowLevel_UserInfo = 7;
  db->BestArrowName = "Fire Arrow";
  db->MyLastStage = 12;
  db->MergeCount = 40;
  db->CombinationCount = 2;
  db->MonsterKillCount = 315;
  db->KillShotCount = 9;
  db->BowDmg = 25;
  db->Atk = 10;
  db->Skin_TotalWraithPower = 15;
  db->PlayerHp = 300;
  db->CriticalPercent = 5;
  db->CriticalDmg = 62.5f;
  db->ArrowHavingMaxCount = 15;

  // An English count stands apart from its word; a Korean counter attaches to its number.
  db->MyLangauage = GameLanguage::Korean;
  // GetTranslates fills the cached words for the language set at that moment, so it has to follow
  // each change of language and come before the panel is drawn.
  UsefulManager::instance->GetTranslates();
  GameObject* korean = Instantiate(MyInfoPanel);
  korean->SetActive(true);
  // No clock manager exists in this world, so the first day stays empty and the play time and days
  // stay at zero.
  EXPECT_EQ(korean->GetComponent<MyInfo>()->LeftSideInfo->text,
            "\n첫 접속일 : \n플레이 시간 : 0초\n플레이 일수 : 0\n최고 화살 : 7 . Fire Arrow\n최고 스테이지 : 12\n"
            "화살 합성 : 40회\n활 조합 : 2회\n처치한 몬스터 : 315마리\n킬샷 : 9회\n");

  db->MyLangauage = GameLanguage::English;
  UsefulManager::instance->GetTranslates();
  GameObject* panel = Instantiate(MyInfoPanel);
  auto* info = panel->GetComponent<MyInfo>();
  panel->SetActive(true);  // opening the panel redraws it
  EXPECT_EQ(info->LeftSideInfo->text,
            "\nFirst Play : \nPlay Time : 0s\nDays Played : 0\nBest Arrow : 7 . Fire Arrow\nLast Stage : 12\n"
            "Arrow Merges : 40 times\nBow Crafts : 2 times\nMonsters Defeated : 315 monsters\nKillshots : 9 times\n");
  // 35 is BowDmg 25 plus Atk 10; the 15% stands beside the sum and is not worked into it.
  EXPECT_EQ(info->RightSideInfo->text,
            "\nAttack : 35 (15%)\nHP : 300\nCritical Chance : 5%\nCritical Damage : 62.5%\nArrow Capacity : 15\n");

  const std::string id = info->btmText->text;
  EXPECT_EQ(id, SystemInfo::deviceUniqueIdentifier());
  EXPECT_EQ(id.size(), 32u);
  // Where the system has no such file the read fails and the comparison is left out.
  std::ifstream machine("/etc/machine-id");
  std::string machineId;
  if (machine >> machineId) {
    EXPECT_NE(id, machineId) << "never the machine's own id";
  }
}

}  // namespace
