// The stage map through the lobby: unlocks after a clear, reward claims, the stage panel's
// matchup, browsing and attack buff, and a played stage carried across a relaunch.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <optional>
#include <vector>

#include "bench/campaign_bot.hpp"
#include "engine/render/window.hpp"
#include "engine/services/services.hpp"
#include "engine/storage/data_folder.hpp"
#include "game/battle/enemies/game_over_manager.hpp"
#include "game/collections/arrow_info.hpp"
#include "game/collections/arrow_manager.hpp"
#include "game/foundation/coin_manager.hpp"
#include "game/foundation/data_base_manager.hpp"
#include "game/foundation/play_time.hpp"
#include "game/foundation/save_n_load.hpp"
#include "game/foundation/sound_manager.hpp"
#include "game/foundation/useful_manager.hpp"
#include "game/foundation/scene_mng.hpp"
#include "game/lobby/selected_stage.hpp"
#include "game/lobby/stage_manager.hpp"
#include "game/lobby/stage_slot.hpp"
#include "support/game_harness.hpp"
#include "support/screen_check.hpp"

namespace {

using namespace engine;

// Object paths from the scene root. kPanel lies below kMap, so the stage panel counts as part of
// the map, and the list's rows are reached from kMap with "/StageList/Content/StageN".
constexpr const char* kMap = "MainUI/StageMapCanvas/MapObj";
constexpr const char* kPanel = "MainUI/StageMapCanvas/MapObj/StagePanel";

// Reads and decodes the save from disk anew at each call, so a check on it proves that the game
// wrote its state and didn't only change it in memory. A file that can't be opened and one that
// doesn't decode both give nullopt, so tests assert on the result before they use it.
std::optional<Data> SavedFile() {
  std::ifstream in(storage::DataFolder::Path(SaveNLoad::kSaveFile), std::ios::binary);
  if (!in) return std::nullopt;
  std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  auto d = DecodeData(bytes, Data{});
  if (!d) return std::nullopt;
  return d.value();
}

// A played record whose newest stage is `last` (every stage below it cleared once).
Data RecordAt(int32_t last) {
  // Index i stands for stage i + 1, and a lock value of 0 means open. With last = 5, indices 0 to
  // 4 are open and the rest locked, while indices 0 to 3 have one clear. Stage 5 itself stays
  // uncleared, so winning it counts as a first clear.
  Data d = game_test::PlayedRecord(4);
  for (int32_t i = 0; i < static_cast<int32_t>(d.StageLock.size()); ++i) {
    d.StageLock[i] = i + 1 <= last ? 0 : 1;
    d.ClearCount[i] = i + 1 < last ? 1 : 0;
  }
  d.MyLastStage = last;
  return d;
}

// Drives the lobby's stage map in a whole running game. The order is Boot, then OpenMap, then work
// on the panel or StartAndWin: Boot sets db and stages, but panel is set only by OpenMap. A test
// may boot again for another record, after which the pointers of the earlier game are stale until
// both calls have run.
class StageMap : public ::testing::Test {
 protected:
  // Starts a fresh game from the given record; emplace destroys a game that is still running
  // before it builds the new one. The ASSERTs here only leave this helper, so a failed boot
  // doesn't by itself stop the calling test.
  void Boot(const Data& record) {
    g.emplace(game_test::GameHarnessOptions{.saveFile = record});
    ASSERT_TRUE(g->StepToLobby());
    g->step();
    ArrowManager* board = ArrowManager::instance;
    ASSERT_NE(board, nullptr);
    // Level 6 goes into slots 0 to 4, the same loadout the StageBattle fixture equips.
    for (int i = 0; i < 5; ++i) board->Equip_Load(6, i);
    g->step();
    db = DataBaseManager::instance;
    stages = StageManager::instance;
    ASSERT_NE(stages, nullptr);
  }
  // Goes through the lobby's own button, so the map is set up as it is for a player. The panel's
  // instance is fetched only once the map is shown.
  void OpenMap() {
    ASSERT_TRUE(g->Tap("MainUI/LobbyCanvas/StageButton"));
    g->step(2);  // the stage map opens behind the loading cover
    g->step();
    ASSERT_TRUE(g->Shows(kMap));
    panel = SelectedStage::instance;
    ASSERT_NE(panel, nullptr);
  }
  // Starts the selected stage from the panel's button and wins it at once.
  void StartAndWin() {
    // The tap runs the real entry into battle, and victory() is called only once the battle state
    // is reached, so the result is booked for the stage that was entered. It ends with the result
    // panel open; leaving it by Next or Return is up to the test.
    ASSERT_TRUE(g->Tap(std::string(kPanel) + "/StartButton"));
    ASSERT_TRUE(g->StepUntil([] { return campaign::State() == BattleState::Battle; }, 120));
    GameOverManager::instance->victory();
  }
  // Plays the battle with the campaign bot until it ends.
  bool PlayToEnd() {
    // The bot acts once per poll, before the end is tested. The cap is 60 * 240 = 14400 frames;
    // false means that the battle was still running then.
    return g->StepUntil(
        [this] {
          bot.Tick();
          return campaign::Ended();
        },
        60 * 240);
  }
  // The live record in memory, which can be ahead of the file; SavedFile() tells what has reached
  // the disk.
  Data& record() { return SaveNLoad::instance->myData; }
  std::string Text(const std::string& path) {
    GameObject* go = g->Find(path);
    auto* t = go ? go->GetComponent<engine::Text>() : nullptr;
    return t ? t->text : std::string("<none>");
  }

  // Optional, so that a test can choose the record before the game starts, and can end one game
  // and start another. The pointers below own nothing and point into this game.
  std::optional<game_test::GameHarness> g;
  DataBaseManager* db = nullptr;
  StageManager* stages = nullptr;
  SelectedStage* panel = nullptr;
  campaign::Bot bot;
};

// Each case boots its own game and wins one stage. What decides an unlock is whether the stage won
// is the newest one and whether another stage follows it.
TEST_F(StageMap, AWinUnlocksTheNextStageOnlyOnAFirstClearBelowTheLast) {
  struct Case {
    int32_t last, won;
    bool first;
    int32_t lastAfter;
  } cases[] = {
      {5, 5, true, 6},        // first clear: stage 6 opens
      {5, 3, false, 5},       // an earlier stage again: only its clear count
      {150, 150, false, 150}, // the last stage: no stage 151
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "last " << c.last << ", won " << c.won);
    Boot(RecordAt(c.last));
    OpenMap();
    // Stage records are looked up by stage number, counted from 1. The count is read before the
    // win because it differs by case: stage 3 of a record at 5 already has one clear, stage 5 has
    // none.
    const int32_t before = stages->StageRecord(c.won)->ClearCount;
    panel->SelectStage(c.won);
    ASSERT_NO_FATAL_FAILURE(StartAndWin());
    g->step();
    EXPECT_EQ(stages->StageRecord(c.won)->ClearCount, before + 1);
    EXPECT_EQ(db->MyLastStage, c.lastAfter);
    // After a first clear both the record and the slot drawn from it must be open. After a repeat
    // win the stage beyond the newest must still be locked. With 150 as the newest there is no
    // next record to ask for, so neither branch runs.
    if (c.first) {
      EXPECT_EQ(stages->StageRecord(c.won + 1)->Lock, 0);
      EXPECT_FALSE(stages->SlotOf(c.won + 1)->LockedObject->activeSelf());
    } else if (c.last < 150) {
      EXPECT_NE(stages->StageRecord(c.last + 1)->Lock, 0);
    }
    // The file holds the three lists in table order and the newest stage.
    std::optional<Data> saved = SavedFile();
    ASSERT_TRUE(saved);
    EXPECT_EQ(saved->MyLastStage, c.lastAfter);
    // Fatal on purpose: the loop below indexes the saved list by the table's length, so a shorter
    // list must stop the test here.
    ASSERT_EQ(saved->ClearCount.size(), db->StageList.size());
    for (size_t i = 0; i < db->StageList.size(); ++i) {
      EXPECT_EQ(saved->ClearCount[i], db->StageList[i]->ClearCount) << i;
      EXPECT_EQ(saved->StageLock[i], db->StageList[i]->Lock) << i;
      EXPECT_EQ(saved->StageRewardAccept[i], db->StageList[i]->StageRewardAccept) << i;
    }
  }
}

TEST_F(StageMap, NextAfterAWinFightsTheNextStageButNotPastTheLast) {
  for (int32_t stage : {5, 150}) {
    SCOPED_TRACE(stage);
    Boot(RecordAt(stage));
    OpenMap();
    // No stage is selected first: the panel opens on the newest stage, which is the one under
    // test.
    ASSERT_NO_FATAL_FAILURE(StartAndWin());
    g->harness().seconds(1.1);
    ASSERT_TRUE(g->Tap("GameWindow/Battlefield/ResultUI/VictoryUI/Next"));
    g->step();
    if (stage < 150) {
      // Next has to move three things together: the stage number, the rewards the coming battle
      // pays, which come from the new stage's record, and the panel's selection. If the rewards
      // stayed behind, stage 6 would pay what stage 5 does.
      EXPECT_EQ(db->StageNumber, stage + 1);
      EXPECT_EQ(db->SoulRewardCount, stages->StageRecord(stage + 1)->GameRewardCount);
      EXPECT_EQ(db->RewardCount, stages->StageRecord(stage + 1)->RewardCount);
      EXPECT_EQ(panel->currentStage, stage + 1);
      EXPECT_FALSE(g->Shows("GameWindow/Battlefield/ResultUI/VictoryUI")) << "the next battle begins";
    } else {
      // At the end of the list Next leaves everything in place, result panel included, so Return
      // must still work from there and must not push the selection past 150.
      EXPECT_EQ(db->StageNumber, 150);
      EXPECT_EQ(panel->currentStage, 150);
      EXPECT_TRUE(g->Shows("GameWindow/Battlefield/ResultUI/VictoryUI")) << "no stage 151";
      ASSERT_TRUE(g->Tap("GameWindow/Battlefield/ResultUI/VictoryUI/Return"));
      EXPECT_EQ(panel->currentStage, 150);
    }
  }
}

TEST_F(StageMap, AClearedStagesRewardIsClaimedOnceAndSaved) {
  Boot(RecordAt(3));  // stages 1 and 2 cleared
  OpenMap();
  StageSlot* first = stages->SlotOf(1);
  // The rest of the test compares TotalCoin, so it stops here if the table gives stage 1 another
  // kind of reward.
  ASSERT_EQ(first->stageReward, RewardType::Coin);
  // Taken from the stage's record and not written as a number, so the test still holds when the
  // table's amounts change.
  const int32_t amount = first->StageData->RewardCount;
  EXPECT_TRUE(first->RewardAcceptBtn->activeInHierarchy());
  EXPECT_EQ(first->RewardDes->text, UsefulManager::instance->rw_Gold + " x " + std::to_string(amount));
  EXPECT_TRUE(first->BtnAni->GetBool("Acceptable"));

  const int64_t gold = CoinManager::instance->TotalCoin;
  ASSERT_TRUE(g->Tap(std::string(kMap) + "/StageList/Content/Stage1/RewardAcceptBtn"));
  g->step();
  EXPECT_EQ(CoinManager::instance->TotalCoin, gold + amount);
  EXPECT_EQ(first->StageData->StageRewardAccept, 1);
  EXPECT_TRUE(first->AcceptCheck->activeSelf());
  EXPECT_FALSE(first->BtnAni->GetBool("Acceptable"));
  std::optional<Data> saved = SavedFile();
  ASSERT_TRUE(saved);
  // Index 0 is stage 1. The claimed mark and the new total are both checked in the file: if only
  // one of them were saved, a relaunch would lose the reward or offer it again.
  EXPECT_EQ(saved->StageRewardAccept[0], 1);
  EXPECT_EQ(saved->TotalCoin, gold + amount);

  ASSERT_TRUE(g->Tap(std::string(kMap) + "/StageList/Content/Stage1/RewardAcceptBtn"));
  g->step();
  EXPECT_EQ(CoinManager::instance->TotalCoin, gold + amount) << "a claim is paid once";

  // Stage 3 is open but not cleared: its claim does nothing.
  StageSlot* third = stages->SlotOf(3);
  // The kind of stage 3's reward isn't pinned here, so both the coin and the diamond totals are
  // watched. RewardAccept is then called directly, which tests the rule in the slot itself and not
  // just the state of its button.
  const int64_t now = CoinManager::instance->TotalCoin, dia = CoinManager::instance->TotalDia;
  third->RewardAccept();
  EXPECT_EQ(third->StageData->StageRewardAccept, 0);
  EXPECT_EQ(CoinManager::instance->TotalCoin, now);
  EXPECT_EQ(CoinManager::instance->TotalDia, dia);
}

// The member pointer names the total that a claim has to raise. For the kinds that claim nothing
// it names the diamond total, which must then stay as it was.
TEST_F(StageMap, EachCurrencyRewardReachesItsWalletAndAnIdWithoutActionStaysOpen) {
  Boot(RecordAt(3));
  OpenMap();
  struct Case {
    RewardType reward;
    int64_t CoinManager::*total;
    bool claims;
  } cases[] = {
      {RewardType::Coin, &CoinManager::TotalCoin, true},
      {RewardType::Soul, &CoinManager::TotalSoul, true},
      {RewardType::Dia, &CoinManager::TotalDia, true},
      {RewardType::CombiStone, &CoinManager::TotalCommbiStone, true},
      {RewardType::MythicBow, &CoinManager::TotalDia, false},
      {RewardType::RareBox, &CoinManager::TotalDia, false},
      {RewardType::NormalBox, &CoinManager::TotalDia, false},
      {RewardType::Arrow_basic, &CoinManager::TotalDia, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(EnumValue(c.reward));
    // One slot serves all the cases, so its accepted mark goes back to 0 first; otherwise the
    // second case would already count as claimed. The kind of reward is held twice, in the stage's
    // record and in the slot, and both are set so that they agree.
    StageSlot* slot = stages->SlotOf(1);
    slot->StageData->StageRewardAccept = 0;
    slot->StageData->rewardType = c.reward;
    slot->StageData->RewardCount = 7;
    slot->stageReward = c.reward;
    const int64_t before = (*CoinManager::instance).*c.total;
    slot->RewardAccept();
    EXPECT_EQ(slot->StageData->StageRewardAccept, c.claims ? 1 : 0);
    // With a count of 7, a claiming case must add exactly 7 to its own total, and the others 0.
    EXPECT_EQ((*CoinManager::instance).*c.total, before + (c.claims ? 7 : 0));
  }
}

TEST_F(StageMap, BowArrowAndBoxRewardsGoToTheirFeaturesAndAPickCompletesOnlyOnceChosen) {
  Boot(RecordAt(3));
  OpenMap();
  StageSlot* slot = stages->SlotOf(1);
  // Rewrites stage 1's reward and claims it at once, so each kind can be tried on the same slot.
  // The step afterwards lets the feature that receives the reward react before the checks.
  auto claim = [&](RewardType reward, int32_t count) {
    slot->StageData->StageRewardAccept = 0;
    slot->StageData->rewardType = reward;
    slot->StageData->RewardCount = count;
    slot->stageReward = reward;
    slot->RewardAccept();
    g->step();
  };
  // Sums the cards over the whole bow list, so a check holds whichever bow a box or a pick gives
  // them to.
  auto cards = [&] {
    int64_t n = 0;
    for (const auto& b : db->BowList) n += b->bowCardCount;
    return n;
  };
  // Counts the board's arrows of one level. Empty places in the list are skipped, as the handles
  // there may be null.
  auto arrowsOf = [&](int level) {
    int n = 0;
    for (const auto& h : ArrowManager::instance->MainArrowList)
      if (h && h->GetComponent<ArrowInfo>()->ArrowNumber == level) ++n;
    return n;
  };

  const int level3 = arrowsOf(3);
  claim(RewardType::Arrow_3, 2);
  EXPECT_EQ(arrowsOf(3), level3 + 2) << "two level-3 arrows onto the board";
  EXPECT_EQ(slot->StageData->StageRewardAccept, 1);

  const int64_t before = cards();
  claim(RewardType::WraithBox, 1);
  EXPECT_EQ(cards(), before + 1) << "one box, one card";
  EXPECT_EQ(slot->StageData->StageRewardAccept, 1);

  // This reward needs a choice, so the claim is completed by the pick and not by RewardAccept. If
  // it were marked at once, a player who left the selection would lose the reward. All 3 cards go
  // to the bow picked.
  claim(RewardType::RareBow, 3);
  ASSERT_TRUE(g->Shows("MainUI/BoxCanvas/SelectBowUI"));
  EXPECT_EQ(slot->StageData->StageRewardAccept, 0) << "open until a bow is picked";
  const int64_t beforePick = cards();
  ASSERT_TRUE(g->Tap("MainUI/BoxCanvas/SelectBowUI/Cards/Pick2"));
  g->step();
  EXPECT_EQ(cards(), beforePick + 3);
  EXPECT_EQ(slot->StageData->StageRewardAccept, 1);
  std::optional<Data> saved = SavedFile();
  ASSERT_TRUE(saved);
  EXPECT_EQ(saved->StageRewardAccept[0], 1);
}

TEST_F(StageMap, ALockedStageDoesNotOpenAndTheStartButtonEntersTheChosenStageWithItsMusic) {
  Boot(RecordAt(4));
  OpenMap();
  EXPECT_EQ(panel->currentStage, 4) << "the panel opens on the newest stage";
  EXPECT_EQ(Text(std::string(kPanel) + "/StageNumberText"), "STAGE 4");
  // Calls the slot directly, so the refusal is tested in the slot's own code. The selection
  // staying on 4 shows that nothing was opened.
  stages->SlotOf(9)->SelectStage();  // locked
  EXPECT_EQ(panel->currentStage, 4);
  ASSERT_TRUE(g->Tap(std::string(kMap) + "/StageList/Content/Stage2"));
  EXPECT_EQ(panel->currentStage, 2);
  EXPECT_EQ(Text(std::string(kPanel) + "/StageNumberText"), "STAGE 2");

  SoundManager* sound = SoundManager::instance;
  ASSERT_TRUE(g->Tap(std::string(kPanel) + "/StartButton"));
  g->step();
  EXPECT_TRUE(SceneMng::instance->GameWindow->activeSelf());
  // The panel's choice reaches the battle through db: the stage number, the mode and both rewards
  // must be those of stage 2, although the newest stage is 4.
  EXPECT_EQ(db->StageNumber, 2);
  EXPECT_EQ(db->battleMode, BattleMode::Stage);
  EXPECT_EQ(db->RewardCount, stages->StageRecord(2)->RewardCount);
  EXPECT_EQ(db->SoulRewardCount, stages->StageRecord(2)->GameRewardCount);
  g->harness().seconds(2);
  EXPECT_EQ(sound->musicSource->clip, sound->Bgm_Battle00) << "the battle music plays from the start button";
}

// The newest stage here is 100 and the list goes on to 150, so the upper limit tested is the
// unlocked one and not the list's end. Steps of ten are clamped, not refused: 95 + 10 gives 100,
// and 7 - 10 gives 1.
TEST_F(StageMap, BrowsingStaysWithinTheUnlockedStages) {
  Boot(RecordAt(100));
  OpenMap();
  struct Case {
    int32_t from;
    const char* button;
    int32_t to;
  } cases[] = {
      {95, "NextStage_10", 100}, {7, "BackStage_10", 1}, {100, "NextStage", 100},
      {1, "BackStage", 1},       {50, "NextStage", 51},  {50, "BackStage_10", 40},
  };
  for (const Case& c : cases) {
    // Sets the starting point directly, so no case depends on where the one before it ended.
    panel->SelectStage(c.from);
    ASSERT_TRUE(g->Tap(std::string(kPanel) + "/" + c.button));
    EXPECT_EQ(panel->currentStage, c.to) << c.button << " from " << c.from;
  }
}

TEST_F(StageMap, TheMatchupArrowsFollowTheElementCycle) {
  struct Case {
    ElementType bow;
    int32_t stage;
    int expected;
  } cases[] = {
      {ElementType::Wind, 0, 1},  {ElementType::Wind, 4, -1}, {ElementType::Fire, 1, 1},
      {ElementType::Fire, 5, -1}, {ElementType::Fire, 2, 0},  {ElementType::None, 5, -1},
      {ElementType::None, 0, 0},  {ElementType::Wind, 10, 0}, {ElementType::Thunder, 4, 1},
  };
  // 1 means the bow is strong on the stage, -1 weak and 0 neither. A bow of type None isn't
  // neutral everywhere: it is weak on stage type 5 and even on type 0.
  for (const Case& c : cases)
    EXPECT_EQ(SelectedStage::Matchup(c.bow, c.stage), c.expected) << EnumValue(c.bow) << " on " << c.stage;

  // On the panel: a Wind bow on a Fire stage points up in red; on an Ice stage down in blue. The
  // direction is the one drawn: the picture's tip against its tail in world space (the arrow
  // picture runs diagonally from its lower-left tail to its upper-right tip).
  Boot(RecordAt(10));
  OpenMap();
  // Bow and pet get the same element, so both arrows must point the same way and one expected
  // result serves for the two.
  db->BowData->elementType = ElementType::Wind;
  db->PetData->elementType = ElementType::Wind;
  Stage* s = stages->StageRecord(3);
  // Tip minus tail cancels the arrow's position and leaves the rotation and scale of it and its
  // parents, so a mirrored parent is noticed too. Unrotated, the difference is (20, 20), a
  // diagonal; a quarter of a right angle's double, 45 degrees, turns it to about (0, 28.3), which
  // is straight up.
  auto drawn = [](Image* arrow) {
    const Transform* t = arrow->transform();
    const Vec3 tip = t->TransformPoint({10, 10, 0}), tail = t->TransformPoint({-10, -10, 0});
    return Vec2{tip.x - tail.x, tip.y - tail.y};
  };
  struct Shown {
    ElementType stage;
    float dy;  // +1 straight up, -1 straight down
    Color color;
  } shown[] = {{ElementType::Fire, 1, SelectedStage::kStrongColor}, {ElementType::Ice, -1, SelectedStage::kWeakColor}};
  for (const Shown& c : shown) {
    s->StageElementType = c.stage;
    // The element was changed in the stage's record, which the panel reads when a stage is
    // selected, so stage 3 is selected again to redraw it.
    panel->SelectStage(3);
    for (Image* arrow : {panel->UpDownArrow_bow.get(), panel->UpDownArrow_Pet.get()}) {
      ASSERT_TRUE(arrow->gameObject()->activeInHierarchy());
      const Vec2 d = drawn(arrow);
      const float len = std::hypot(d.x, d.y);
      // Guards the divisions below: a picture scaled to nothing would have length 0 and no
      // direction.
      ASSERT_GT(len, 0);
      EXPECT_NEAR(d.x / len, 0, 1e-3) << arrow->transform()->parent()->gameObject()->name << " on " << EnumValue(c.stage);
      EXPECT_NEAR(d.y / len, c.dy, 1e-3) << arrow->transform()->parent()->gameObject()->name << " on " << EnumValue(c.stage);
      EXPECT_EQ(arrow->color, c.color);
    }
  }
  // The loop's last case leaves stage 3 as an Ice stage, which is what these two pictures are
  // checked against.
  EXPECT_EQ(panel->StageElementType_Superior->sprite, panel->ElementImg[3]);  // Thunder beats Ice
  EXPECT_EQ(panel->StageElementType_Inferior->sprite, panel->ElementImg[5]);  // Ice beats Wind
  s->StageElementType = ElementType::Fire;
  panel->SelectStage(3);
  EXPECT_EQ(panel->StageElementType_Superior->sprite, panel->ElementImg[5]);  // Wind beats Fire
  EXPECT_EQ(panel->StageElementType_Inferior->sprite, panel->ElementImg[1]);  // Fire beats Wood
  // Type 10 makes this an item stage. There is no element to compare, so the arrow and the type
  // check are hidden, the item display takes their place and the monster type reads as unknown.
  s->StageElementType = static_cast<ElementType>(10);
  panel->SelectStage(3);
  Image* arrow = panel->UpDownArrow_bow.get();
  EXPECT_FALSE(arrow->gameObject()->activeInHierarchy());
  EXPECT_TRUE(panel->ItemObj->activeSelf());
  EXPECT_FALSE(panel->TypeCheckObj->activeSelf());
  EXPECT_EQ(panel->stoneCountText->text, "x 1~5");
  EXPECT_EQ(panel->MonsterTypeText->text, UsefulManager::instance->display_battleMonsterType + " ???");
}

// The cases sit on both sides of three borders: 21 and 22, 84 and 85, 147 and 148. At the last
// border only the amount changes, while the bow stays Mythic.
TEST_F(StageMap, ItemStagesShowThePrizeBandOfTheirNumber) {
  Boot(RecordAt(150));
  OpenMap();
  struct Case {
    int32_t stage;
    const char* text;
    RewardType end;
  } cases[] = {{21, "x 1~5", RewardType::RareBow},     {22, "x 2~15", RewardType::EpicBow},
               {84, "x 10~60", RewardType::EpicBow},   {85, "x 20~80", RewardType::LegendBow},
               {147, "x 80~200", RewardType::MythicBow}, {148, "x 100~300", RewardType::MythicBow}};
  for (const Case& c : cases) {
    // Turned into an item stage by hand, so the bands are tested whatever element the table gives
    // these stages.
    stages->StageRecord(c.stage)->StageElementType = static_cast<ElementType>(10);
    panel->SelectStage(c.stage);
    EXPECT_EQ(panel->stoneCountText->text, c.text) << c.stage;
    EXPECT_EQ(panel->ItemImg_endBow->sprite, UsefulManager::instance->RewardImgSprite(c.end)) << c.stage;
  }
}

// A watch grants the percent of the level held before it and then counts towards the next. At
// level 1 with 4 watches the buff is 100 %, and the fifth watch makes it level 2 with 0 of 5. From
// level 10 the fifth watch reaches 11, the top, where the count stays at 5 and both labels read
// MAX.
TEST_F(StageMap, TheAttackBuffLevelsEveryFifthWatchUpToElevenAndCountsDown) {
  struct Case {
    int32_t level, count;
    int32_t percent, levelAfter, countAfter;
    const char* shownLevel;
    const char* shownCount;
  } cases[] = {
      {1, 4, 100, 2, 0, "Lv.2", "0 / 5"},
      {1, 0, 100, 1, 1, "Lv.1", "1 / 5"},
      {10, 4, 190, 11, 5, "Lv.MAX", "MAX"},
      {11, 5, 200, 11, 5, "Lv.MAX", "MAX"},
  };
  Boot(RecordAt(3));
  OpenMap();
  AdsProvider& ads = Services::Current().ads();
  ads.SetPolicy(AdPolicy::Reward(1));
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "level " << c.level << ", count " << c.count);
    // Let any running buff end first.
    PlayTime::instance->AdTime_AtkUp = 0;
    // Both conditions are needed: the buff has to be off and the offer back, or the button's tap
    // below would meet the end of the previous case.
    ASSERT_TRUE(g->StepUntil([&] { return panel->AD_possible && !db->AD_AtkUp; }, 200));
    db->AD_Atk_Level = c.level;
    db->AD_Atk_CurrentCount = c.count;
    // A video is loaded for each case and waited for before the tap, so the watch button has
    // something to play.
    ads.rewardedVideo().Load("atk");
    ASSERT_TRUE(g->StepUntil([&] { return ads.rewardedVideo().isLoaded(); }, 10));
    ASSERT_TRUE(g->Tap(std::string(kPanel) + "/AtkBuffButton"));
    ASSERT_TRUE(g->Shows(std::string(kPanel) + "/AD_UI"));
    ASSERT_TRUE(g->Tap(std::string(kPanel) + "/AD_UI/WatchButton"));
    ASSERT_TRUE(g->StepUntil([&] { return db->AD_AtkUp; }, 200));
    EXPECT_EQ(db->AD_AtkUP_Percent, c.percent);
    EXPECT_EQ(db->AD_Atk_Level, c.levelAfter);
    EXPECT_EQ(db->AD_Atk_CurrentCount, c.countAfter);
    EXPECT_EQ(panel->AD_Atk_UI_Level->text, c.shownLevel);
    EXPECT_EQ(panel->FillBarCountText->text, c.shownCount);
    // The button's label already shows the percent of the new level, while AD_AtkUP_Percent above
    // is that of the running buff. The two differ whenever a watch raises the level.
    EXPECT_EQ(panel->outerNumberText->text, UsefulManager::instance->display_attack + " " +
                                                std::to_string(SelectedStage::ShownPercent(c.levelAfter)) + "%");
    EXPECT_FALSE(g->Shows(std::string(kPanel) + "/AD_UI"));
    EXPECT_FALSE(panel->AD_possible) << "no second watch while the buff runs";
    EXPECT_EQ(record().AD_Atk_CurrentCount, c.countAfter);
  }
  // The countdown: 180 s of game time from the watch, shown as minutes and seconds, frozen while
  // paused, and the offer back once it has run out.
  EXPECT_GE(PlayTime::instance->AdTime_AtkUp, SelectedStage::kBuffSeconds - 2);
  EXPECT_EQ(SelectedStage::CountdownText(125), "02 : 05");
  PlayTime::instance->AdTime_AtkUp = 126;  // skip ahead: 54 s of the buff gone
  // One and a half seconds after 126 the label reads 125 s, so 02 : 05. The odd half second keeps
  // the check away from the moment the label changes.
  g->harness().seconds(1.5);
  EXPECT_EQ(panel->AD_Atk_TimeCount->text, "02 : 05");
  World::Current().SetTimeScale(0);
  g->harness().seconds(5);
  EXPECT_TRUE(db->AD_AtkUp);
  EXPECT_EQ(panel->AD_Atk_TimeCount->text, "02 : 05");
  // Game time has to run again, or the two seconds set below would never pass and the buff would
  // not end.
  World::Current().SetTimeScale(1);
  PlayTime::instance->AdTime_AtkUp = 2;
  g->harness().seconds(4);
  EXPECT_FALSE(db->AD_AtkUp);
  EXPECT_TRUE(panel->AD_possible);
}

TEST_F(StageMap, AWonStageIsClaimedAndCarriedAcrossARelaunchAndTheNextStageIsOffered) {
  Boot(game_test::PlayedRecord(4));
  OpenMap();
  // The steps below name stage 1's claim and stage 2's unlock, so the test stops here if the
  // record offers another stage.
  ASSERT_EQ(panel->currentStage, 1);
  ASSERT_TRUE(g->Tap(std::string(kPanel) + "/StartButton"));
  ASSERT_TRUE(PlayToEnd());
  ASSERT_EQ(campaign::State(), BattleState::Victory);
  g->harness().seconds(1.1);
  ASSERT_TRUE(g->Tap("GameWindow/Battlefield/ResultUI/VictoryUI/Return"));
  g->step();
  ASSERT_TRUE(g->Shows(kMap)) << "the player is back on the stage map";
  EXPECT_EQ(panel->currentStage, 2) << "the panel moves on to the next stage";
  EXPECT_FALSE(stages->SlotOf(2)->LockedObject->activeSelf());
  ASSERT_TRUE(g->Tap(std::string(kMap) + "/StageList/Content/Stage1/RewardAcceptBtn"));
  g->step();
  ASSERT_EQ(stages->StageRecord(1)->StageRewardAccept, 1);
  // Read after the claim, so the total compared after the relaunch includes both the battle's gold
  // and the reward.
  const int64_t gold = CoinManager::instance->TotalCoin;

  std::optional<Data> saved = SavedFile();
  ASSERT_TRUE(saved);
  // The record was copied out of the file before this, so it outlives the game. From here until
  // Boot and OpenMap have run, the fixture's pointers must not be used.
  g.reset();  // the player quits
  Boot(*saved);
  OpenMap();
  EXPECT_EQ(db->MyLastStage, 2);
  EXPECT_EQ(stages->StageRecord(1)->ClearCount, 1);
  EXPECT_EQ(stages->StageRecord(1)->StageRewardAccept, 1);
  EXPECT_EQ(stages->StageRecord(2)->Lock, 0);
  EXPECT_NE(stages->StageRecord(3)->Lock, 0);
  EXPECT_TRUE(stages->SlotOf(1)->AcceptCheck->activeSelf());
  EXPECT_EQ(CoinManager::instance->TotalCoin, gold);
  EXPECT_EQ(panel->currentStage, 2) << "the newest stage is offered";
  EXPECT_FALSE(db->AD_AtkUp) << "a restart ends the attack buff";
}

}  // namespace

namespace {

// The list's last rows lie over the tab bar's place: scrolled to the end by drags, stage 149's claim
// pays its gold and stage 150's opens its Legend box, with nothing of the lobby taking the taps.
TEST_F(StageMap, TheLastStagesClaimAtTheEndOfTheList) {
  Data d = RecordAt(150);
  // Index 149 is stage 150. RecordAt leaves the newest stage uncleared, and an uncleared stage
  // can't be claimed, so one clear is added by hand.
  d.ClearCount[149] = 1;
  Boot(d);
  OpenMap();
  g->step(2);
  const std::string list = std::string(kMap) + "/StageList";
  const Rect view = game_test::ScreenRectOf(g->world(), g->Find(list));
  // Drags from near one edge of the list to near the other, many times over, as the end is far
  // from where the list opens.
  for (int i = 0; i < 40; ++i)
    g->harness().Drag({view.center().x, view.y + 100}, {view.center().x, view.y + view.height - 40}, 6);
  // Gives the list time to come to rest before the position of a row is read from it.
  g->step(120);
  const std::string claim149 = list + "/Content/Stage149/RewardAcceptBtn";
  const std::optional<Vec2> at = game_test::ScreenCentreOf(g->world(), g->Find(claim149));
  // Without this a row outside the visible list could be tapped at a place that belongs to
  // something else, and the failure would be hard to read.
  ASSERT_TRUE(at && view.Contains(*at)) << "stage 149 is in view";
  const int64_t gold = CoinManager::instance->TotalCoin;
  ASSERT_TRUE(g->Tap(claim149));
  g->step(10);
  EXPECT_TRUE(g->Shows("MainUI/RewardPopupCanvas/RewardUI"));
  EXPECT_FALSE(g->Shows("MainUI/BowCanvas/BowPanel")) << "the tap reached the claim, not the tab bar";
  EXPECT_EQ(SaveNLoad::instance->myData.StageRewardAccept[148], 1);
  EXPECT_GT(CoinManager::instance->TotalCoin, gold);
  // The popup is closed before the next claim, so the tap on stage 150 is aimed at the list alone.
  ASSERT_TRUE(g->Tap("MainUI/RewardPopupCanvas/RewardUI/Window/Close"));
  g->step(10);
  ASSERT_TRUE(g->Tap(list + "/Content/Stage150/RewardAcceptBtn"));
  g->step(5);
  EXPECT_TRUE(g->Shows("MainUI/BoxCanvas/BoxUI")) << "the Legend box opens";
}

// Scrolling the list redraws the panel's progress bar, its stage clamped into the list.
TEST_F(StageMap, ScrollingTheListRedrawsTheProgressBar) {
  Boot(RecordAt(9));
  OpenMap();
  g->step(2);
  const float max = panel->MaxStage;
  // The bar shows the cleared stages, 8 of them when the newest is 9. The list must be longer than
  // that, or the expected fill of 8 / max would be full or more.
  ASSERT_GT(max, 8);
  Image* fill = panel->StageFillBar.fillImg.get();
  ASSERT_NE(fill, nullptr);
  EXPECT_NEAR(fill->fillAmount(), 8 / max, 1e-4);
  // A stage past the list and a bar drawn wrong: the next scroll puts both right.
  panel->CurStage = max + 40;
  // Both values are wrong on purpose, so the checks below can pass only if the scroll itself
  // clamps the stage and draws the bar again: max + 40 becomes max, and the fill max / max = 1.
  fill->SetFillAmount(0);
  const std::string list = std::string(kMap) + "/StageList";
  const Rect view = game_test::ScreenRectOf(g->world(), g->Find(list));
  g->harness().Drag({view.center().x, view.y + 100}, {view.center().x, view.y + view.height - 40}, 6);
  g->step(2);
  EXPECT_EQ(panel->CurStage, max);
  EXPECT_FLOAT_EQ(fill->fillAmount(), 1);
}

// Takes pictures of the map, of the panel's three looks and of the buff window. The elements
// aren't set here, so stages 1, 5 and 7 have to stay a Wood, a Wind and an item stage for the
// names to fit.
TEST_F(StageMap, Screenshot) {
  Boot(RecordAt(9));
  game_test::Shots shots(g->world(), "stage_map");
  ASSERT_TRUE(shots.ok());
  g->harness().seconds(1.2);  // the lobby's fade-in
  OpenMap();
  g->step(5);
  shots.Take("map", {"MainUI/StageMapCanvas/MapObj", "MainUI/StageMapCanvas/MapObj/Close", "MainUI/StageMapCanvas/MapObj/StagePanel/StartButton", "MainUI/StageMapCanvas/MapObj/StagePanel/AtkBuffButton"});
  // The Fire bow and pet against a Wood stage (strong: red, up) and a Wind stage (weak: blue, down).
  const std::vector<std::string> arrows = {std::string(kPanel) + "/BowUpDown/Picture", std::string(kPanel) + "/PetUpDown/Picture"};
  panel->SelectStage(1);
  g->step(2);
  shots.Take("strong", arrows);
  panel->SelectStage(5);
  g->step(2);
  shots.Take("weak", arrows);
  panel->SelectStage(7);
  g->step(2);
  shots.Take("item", {"MainUI/StageMapCanvas/MapObj/StagePanel/ItemObj"});
  ASSERT_TRUE(g->Tap(std::string(kPanel) + "/AtkBuffButton"));
  g->step(2);
  shots.Take("buff", {"MainUI/StageMapCanvas/MapObj/StagePanel/AD_UI", "MainUI/StageMapCanvas/MapObj/StagePanel/AD_UI/WatchButton"});
}

}  // namespace

namespace {

// The newest stage's marker lies on that stage's button when the map opens, and a first clear
// moves it onto the next stage's button.
TEST_F(StageMap, TheNewestStagesMarkerSitsOnItsButtonAndMovesOnAfterAFirstClear) {
  // Reads stages through the fixture at each call, so it stays valid after another Boot. An ASSERT
  // in it leaves only the lambda, not the test.
  const auto onButton = [this](int32_t stage) {
    GameObject* marker = stages->myLastStageEffect.get();
    ASSERT_NE(marker, nullptr);
    EXPECT_TRUE(marker->activeInHierarchy()) << "stage " << stage;
    StageSlot* slot = stages->SlotOf(stage);
    ASSERT_NE(slot, nullptr);
    EXPECT_EQ(marker->transform()->parent(), slot->transform()->GetChild(0)) << "stage " << stage;
    // The right parent alone isn't enough: a marker that kept an old local offset would hang
    // beside the button, so the world positions are compared as well.
    const Vec3 at = marker->transform()->position(), button = slot->transform()->GetChild(0)->position();
    EXPECT_NEAR(at.x, button.x, 0.01f) << "stage " << stage;
    EXPECT_NEAR(at.y, button.y, 0.01f) << "stage " << stage;
  };
  for (int32_t last : {1, 12}) {
    Boot(RecordAt(last));
    OpenMap();
    onButton(last);
  }
  // The loop's last game is still running with stage 12 newest and uncleared, so this win is a
  // first clear and the marker is expected on 13.
  ASSERT_NO_FATAL_FAILURE(StartAndWin());
  g->harness().seconds(1.1);
  ASSERT_TRUE(g->Tap("GameWindow/Battlefield/ResultUI/VictoryUI/Return"));
  g->step();
  ASSERT_TRUE(g->Shows(kMap));
  onButton(13);
}

}  // namespace
