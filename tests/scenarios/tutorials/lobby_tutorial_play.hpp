/*
 * Moves a running GameHarness through the saved tutorial states one part at a time: PlayTheArrows
 * takes state 1 to 2, PlayTheFirstStage 2 to 3 and PlayTheBowAndTheShop 3 to 4. Each part starts
 * on the screen where the one before it stops, or in the lobby after a restart from that state's
 * save, so their order matters. They share no variables of their own; progress is read back from
 * the game's singletons and from the save file. A failed ASSERT leaves only the helper it stands
 * in, and the calling test runs on.
 */
#pragma once
// The lobby tutorial played through as a player plays it, in its three parts: taps on the dimming
// to read on, taps on the framed controls, the lobby archer's shots at the ghosts, drags on the
// arrow board, the first stage won by drags on the aim panel.
#include <gtest/gtest.h>

#include "game/collections/arrow_info.hpp"
#include "game/collections/arrow_make.hpp"
#include "game/collections/arrow_manager.hpp"
#include "game/foundation/coin_manager.hpp"
#include "game/foundation/scene_mng.hpp"
#include "game/lobby/main_uis_manager.hpp"
#include "tutorial_play.hpp"

namespace tutorial_play {

using game_test::GameHarness;

// Skips null and inactive entries and keeps the list's order. The raw pointers are a snapshot, so
// take a new one after a merge or a frame that may change the board.
inline std::vector<engine::GameObject*> Board() {
  std::vector<engine::GameObject*> out;
  for (const auto& h : ArrowManager::instance->MainArrowList)
    if (h && h->activeInHierarchy()) out.push_back(h.get());
  return out;
}

// Drags one arrow of the board onto another of its level; false when no two share a level.
inline bool MergeOnce(GameHarness& g) {
  auto board = Board();
  // The first matching pair wins: with levels 2, 3, 2 the third arrow is dragged onto the first.
  // One drag per call, since the merge makes this snapshot stale.
  for (size_t i = 0; i < board.size(); ++i)
    for (size_t j = i + 1; j < board.size(); ++j)
      if (board[i]->GetComponent<ArrowInfo>()->ArrowNumber == board[j]->GetComponent<ArrowInfo>()->ArrowNumber) {
        g.harness().Drag(OnScreen(board[j]), OnScreen(board[i]), 6);
        g.step(3);
        // True tells that a drag was made, not that the arrows merged; PlayTheArrows goes by
        // MergeCount for that.
        return true;
      }
  return false;
}

// The state in memory. The checks on Saved() compare it with the one on disk.
inline int State() { return DataBaseManager::instance->Tutorial_State; }

// The lobby tutorial's arrows, from its first text to the stage start (state 2).
inline void PlayTheArrows(GameHarness& g) {
  DataBaseManager* db = DataBaseManager::instance;
  ASSERT_TRUE(Read(g, 12000, 2));
  EXPECT_FALSE(g.Shows("MainUI/LobbyCanvas/StageButton")) << "the lobby's buttons are hidden";
  EXPECT_FALSE(g.Shows("MainUI/TabCanvas/BowButton"));
  ASSERT_TRUE(Read(g, 12001, 2));
  ASSERT_TRUE(Read(g, 12002, 2));
  ASSERT_TRUE(g.StepUntil([] { return LobbyText() == Say(12003); }, 60));
  ASSERT_TRUE(ShootGhostsUntil(g, [db] { return db->GhostKillCount > 2; })) << "the wisps meet three ghosts";
  ASSERT_TRUE(Read(g, 12004, 4));
  ASSERT_TRUE(Read(g, 12005, 2));
  ASSERT_TRUE(g.StepUntil([] { return LobbyText() == Say(12006); }, 60));
  EXPECT_TRUE(g.Shows("MainUI/TabCanvas/ArrowBookButton"));
  ASSERT_TRUE(TapPointed(g, "MainUI/ArrowBoard/ArrowBoxBtn"));
  ASSERT_TRUE(Read(g, 12007, 2));
  // Three merges on the board; more ghosts when no two arrows match.
  const int merges = db->MergeCount;
  // The condition also does the merging, one drag at a time. It looks at the total as well as the
  // rise: with 1 merge counted before this step, two more make 3 and end the wait.
  ASSERT_TRUE(ShootGhostsUntil(g, [&] {
    if (db->MergeCount - merges >= 3 || db->MergeCount > 2) return true;
    // A notice, such as the one for a new arrow level, can open over the board and would take the
    // drag.
    ClosePopups(g);
    MergeOnce(g);
    return db->MergeCount > 2;
  }));
  ASSERT_TRUE(Read(g, 12008, 2));
  ASSERT_TRUE(ShootGhostsUntil(g, [&] {
    // Equipped arrows count too: 3 on the board and 2 equipped make 5 and bring the tap, while 2
    // and 2 leave it to more ghosts.
    if (Board().size() + ArrowManager::instance->EquipArrowList.size() >= 5) {
      ClosePopups(g);
      g.harness().Tap(OnScreen(g.Find("MainUI/ArrowBoard/AutoEquipBtn")));
    }
    return SceneMng::instance->ArrowAllEquiped();
  }));
  ASSERT_TRUE(Read(g, 12009, 2));
  EXPECT_TRUE(g.Shows("MainUI/LobbyCanvas/StageButton"));
  ASSERT_TRUE(TapPointed(g, "MainUI/LobbyCanvas/StageButton"));
  ASSERT_TRUE(g.StepUntil([&] { return g.Shows("MainUI/StageMapCanvas/MapObj/StagePanel/StartButton"); }, 60));
  // The script needs these 70 frames, a little over a second, to reach its wait before the two
  // taps, each followed by a frame of its own.
  g.step(70);
  g.harness().Tap({640, 650});
  g.step();
  g.harness().Tap({640, 650});
  g.step();
  for (int id : {12010, 12011, 12012, 12013}) ASSERT_TRUE(Read(g, id, 2));
  ASSERT_TRUE(Read(g, 12014, 1));
  // The state rises only with the start button, so quitting anywhere before it plays the arrows
  // again from their first text.
  EXPECT_EQ(State(), 1);
  ASSERT_TRUE(TapPointed(g, "MainUI/StageMapCanvas/MapObj/StagePanel/StartButton"));
  g.step();
  EXPECT_EQ(State(), 2);
  ASSERT_TRUE(Saved().has_value());
  EXPECT_EQ(Saved()->Tutorial_State, 2) << "saved at the stage start";
}


// Taps the screen `taps` times once the script has had `frames` frames to reach its wait.
inline void TapAfter(GameHarness& g, int frames, int taps) {
  g.step(frames);
  for (int i = 0; i < taps; ++i) {
    g.harness().Tap({640, 650});
    // Each tap gets its own frame, so that two taps are not taken in the same one.
    g.step();
  }
}

// The first stage: stage 1 won on the screen, back in the lobby (state 3).
inline void PlayTheFirstStage(GameHarness& g, int64_t* stonesBack = nullptr) {
  ASSERT_TRUE(g.StepUntil([] { return campaign::State() == BattleState::Battle; }, 60 * 5));
  ASSERT_TRUE(WinStage(g)) << "stage 1 is won";
  // Winning alone does not move the state; the return to the lobby does.
  EXPECT_EQ(State(), 2);
  ASSERT_TRUE(g.StepUntil([&] { return g.Shows("GameWindow/Battlefield/ResultUI/VictoryUI/Return"); }, 60 * 5));
  EXPECT_FALSE(g.Shows("GameWindow/Battlefield/ResultUI/VictoryUI/Next")) << "hidden until the tutorial's end";
  // Read before the return, because the lobby grants a stone with text 12015 and callers expect
  // this number plus 1.
  if (stonesBack) *stonesBack = CoinManager::instance->TotalCommbiStone;
  ASSERT_TRUE(g.Tap("GameWindow/Battlefield/ResultUI/VictoryUI/Return"));
  ASSERT_TRUE(g.StepUntil([] { return State() == 3; }, 60 * 3));
  ASSERT_TRUE(Saved().has_value());
  EXPECT_EQ(Saved()->Tutorial_State, 3) << "saved back in the lobby";
}

// The bow and the shop, from its first text to the end (state 4). `crafted`: the bow of the recipe is already
// equipped (a restart after the crafting), so the crafting is skipped.
inline void PlayTheBowAndTheShop(GameHarness& g, bool crafted = false, bool stopAfterCrafting = false, bool stopAfterSoul = false) {
  // Both stop flags return with the state still 3, so a restart from there plays this part again.
  // stopAfterCrafting has an effect only when `crafted` is false.
  g.step(2);
  EXPECT_FALSE(g.Shows("MainUI/TabCanvas/ShopButton")) << "the shop's tab waits for its text";
  EXPECT_FALSE(g.Shows("MainUI/LobbyCanvas/MissionButton"));
  EXPECT_FALSE(g.Shows("MainUI/LobbyCanvas/CouponButton")) << "hidden with the upper bar";
  EXPECT_FALSE(g.Shows("MainUI/TopBarCanvas/TopBar"));
  if (crafted) {
    ASSERT_TRUE(Read(g, 12023, 1));
    g.step(2);
    EXPECT_EQ(LobbyText(), Say(12023)) << "two taps, as after a crafting";
    EXPECT_TRUE(g.Shows("MainUI/ArrowBoard/ArrowBoxBtn")) << "the arrow inventory stays in reach";
    // The second tap on 12023; the check above shows that the first one left the text standing.
    TapAfter(g, 0, 1);
  } else {
    ASSERT_TRUE(Read(g, 12015, 2));
    for (int id : {12016, 12017, 12018}) ASSERT_TRUE(Read(g, id, 2));
    ASSERT_TRUE(TapPointed(g, "MainUI/TabCanvas/BowButton"));
    g.step();
    ASSERT_TRUE(g.Shows("MainUI/BowCanvas/BowPanel")) << "the bow window opens";
    ASSERT_TRUE(TapPointed(g, "MainUI/BowCanvas/BowPanel/Grid/Bow7"));
    TapAfter(g, 40, 2);
    ASSERT_TRUE(Read(g, 12019, 2));
    // The text ids do not follow the order of play: 12040 comes between 12019 and 12021.
    ASSERT_TRUE(g.StepUntil([] { return LobbyText() == Say(12040); }, 60 * 2));
    ASSERT_TRUE(Read(g, 12021, 2));
    // Taken while the old bow is still worn, as equipping the new one changes BowDmg.
    const int64_t wornDamage = DataBaseManager::instance->BowDmg;
    ASSERT_TRUE(TapPointed(g, "MainUI/BowCanvas/BowPanel/SelectUI/Right/PercentObjects/Craft"));
    ASSERT_TRUE(g.StepUntil([&] { return g.Shows("MainUI/BowCanvas/MergeAni"); }, 30));
    TapAfter(g, 70, 1);  // the result
    TapAfter(g, 10, 1);  // the window closes
    ASSERT_TRUE(Read(g, 12022, 2));
    ASSERT_TRUE(TapPointed(g, "MainUI/BowCanvas/BowPanel/SelectUI/BowCombinationSlot/Equip"));
    ASSERT_TRUE(Read(g, 12023, 2));
    ASSERT_NE(DataBaseManager::instance->BowData, nullptr);
    EXPECT_EQ(DataBaseManager::instance->BowData->Index, Tutorial_Main::kCraftedBow);
    EXPECT_GE(DataBaseManager::instance->BowDmg, wornDamage)
        << "the bow the tutorial crafts and equips hits at least as hard as the one it replaces";
    if (stopAfterCrafting) return;
  }
  ASSERT_TRUE(Read(g, 12024, 2));
  ASSERT_TRUE(Read(g, 12032, 2));
  EXPECT_TRUE(g.Shows("MainUI/TabCanvas/ShopButton"));
  ASSERT_TRUE(TapPointed(g, "MainUI/TabCanvas/ShopButton"));
  ASSERT_TRUE(g.Shows("MainUI/ShopCanvas/ShopPanel")) << "the shop tab opens the shop";
  TapAfter(g, 5, 2);
  // The base for both checks below: with 4 soul stones here, text 12035 makes it 5 and the box
  // brings it back to 4.
  const int64_t souls = CoinManager::instance->TotalSoul;
  for (int id : {12033, 12034}) ASSERT_TRUE(Read(g, id, 2));
  ASSERT_TRUE(g.StepUntil([] { return LobbyText() == Say(12035); }, 60));
  EXPECT_EQ(CoinManager::instance->TotalSoul, souls + 1) << "a soul stone for the first box";
  ASSERT_TRUE(TapPointed(g, "MainUI/ShopCanvas/ShopPanel/GachaBox/Soul1/Buy"));
  ASSERT_TRUE(g.StepUntil([&] { return g.Shows("MainUI/BoxCanvas/BoxUI/Ok"); }, 60)) << "the first box opens";
  EXPECT_EQ(CoinManager::instance->TotalSoul, souls) << "the box took the stone";
  g.step(10);
  EXPECT_EQ(LobbyText(), "") << "the tutorial waits for the box window to close";
  // Leaves the box window open and the stone spent.
  if (stopAfterSoul) return;
  ASSERT_TRUE(g.Tap("MainUI/BoxCanvas/BoxUI/Ok")) << "the box window is over the dimming";
  for (int id : {12036, 12037, 12038, 12039}) ASSERT_TRUE(Read(g, id, 2));
  g.step(2);
  EXPECT_FALSE(g.Shows("MainUI/ShopCanvas/ShopPanel")) << "every panel closed";
  EXPECT_FALSE(MainUIsManager::instance->Toggle_Shop->isOn());
  TapAfter(g, 5, 2);
  for (int id : {12025, 12026, 12027, 12028}) ASSERT_TRUE(Read(g, id, 2));
  ASSERT_TRUE(Read(g, 12029, 2));
  for (const char* b : {"UpgradeButton", "SkinButton", "PetButton", "SpecialPowerButton", "BowButton", "StageButton",
                        "ShopButton", "MissionButton", "CouponButton", "RankingButton"})
    EXPECT_TRUE(g.Shows(game_test::LobbyPath(b))) << b;
  EXPECT_TRUE(g.Shows("MainUI/TopBarCanvas/TopBar")) << "the counters";
  ASSERT_TRUE(Read(g, 12030, 1));
  ASSERT_TRUE(g.StepUntil([&] { return g.Shows("PopupAlarm"); }, 30));
  EXPECT_TRUE(g.Shows("MainUI/LobbyCanvas/BossButton"));
  EXPECT_TRUE(g.Shows("MainUI/ArrowBoard/MakeArrowBtn"));
  for (const Gage* bar : {&ArrowManager::instance->AutoMergeBar, &ArrowManager::instance->AutomakeBar,
                          &engine::FindObjectOfType<ArrowMake>(true)->MakeBar})
    EXPECT_TRUE(bar->Bar_object->activeInHierarchy()) << "the board's bars come back with their buttons";
  ClosePopups(g);  // the first tap
  TapAfter(g, 1, 1);
  // The closing texts do not end the tutorial; the tap on the upgrade button does.
  EXPECT_EQ(State(), 3);
  ASSERT_TRUE(TapPointed(g, "MainUI/TabCanvas/UpgradeButton"));
  ASSERT_TRUE(g.StepUntil([] { return State() == 4; }, 10));
  ASSERT_TRUE(Saved().has_value());
  EXPECT_EQ(Saved()->Tutorial_State, 4) << "saved at the end";

  // The make button the end brought back charges from now on.
  ArrowMake* maker = engine::FindObjectOfType<ArrowMake>(true);
  ASSERT_NE(maker, nullptr);
  const float bar = maker->Make_cur;
  g.harness().seconds(1);
  EXPECT_GT(maker->Make_cur, bar) << "the bar moves";
  // Allows 60 * 21 = 1260 frames, 21 seconds, for the count to reach exactly 1.
  EXPECT_TRUE(g.StepUntil([&] { return maker->Arrow_CurCount == 1; }, 60 * 21)) << "a charge comes";
}

}  // namespace tutorial_play
