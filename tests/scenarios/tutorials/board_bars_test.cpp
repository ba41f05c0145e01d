// The arrow board in the lobby tutorial: while the tutorial hides AUTO MERGE, MAKE and AUTO MAKE,
// their bars are hidden with them, so the open board shows no empty bar. In English and Korean,
// the picture is tutorial_board_bars_<en|ko>_open.png in the build tree's screenshots folder.
#include "game/collections/arrow_make.hpp"
#include "game/collections/arrow_manager.hpp"
#include "support/screen_check.hpp"
#include "tutorial_play.hpp"

using namespace tutorial_play;
using game_test::GameHarness;

namespace {

constexpr const char* kBoard = "MainUI/ArrowBoard";

// Each button the tutorial hides, and the bar that goes with it.
struct ButtonAndBar {
  const char* button;
  engine::GameObject* bar;
};
std::vector<ButtonAndBar> HiddenButtons() {
  ArrowManager* board = ArrowManager::instance;
  ArrowMake* maker = engine::FindObjectOfType<ArrowMake>(true);
  if (!board || !maker) return {};
  return {{"AutoMergeBtn", board->AutoMergeBar.Bar_object.get()},
          {"MakeArrowBtn", maker->MakeBar.Bar_object.get()},
          {"AutoMakeBtn", board->AutomakeBar.Bar_object.get()}};
}

class TutorialBoardBars : public ::testing::TestWithParam<int32_t> {};

// The first lobby visit, from its first text to the board opened by the framed toggle (text 12007).
TEST_P(TutorialBoardBars, TheOpenBoardShowsNoBarOfAHiddenButton) {
  Data d = game_test::PlayedRecord(1);
  d.language = GetParam();
  GameHarness g({.saveFile = d});
  ASSERT_TRUE(g.StepToLobby());
  ASSERT_TRUE(Read(g, 12000, 2));
  ASSERT_TRUE(Read(g, 12001, 2));
  ASSERT_TRUE(Read(g, 12002, 2));
  ASSERT_TRUE(g.StepUntil([] { return LobbyText() == Say(12003); }, 60));
  DataBaseManager* db = DataBaseManager::instance;
  ASSERT_TRUE(ShootGhostsUntil(g, [db] { return db->GhostKillCount > 2; }));
  ASSERT_TRUE(Read(g, 12004, 4));
  ASSERT_TRUE(Read(g, 12005, 2));
  ASSERT_TRUE(g.StepUntil([] { return LobbyText() == Say(12006); }, 60));
  ASSERT_TRUE(TapPointed(g, std::string(kBoard) + "/ArrowBoxBtn"));
  ASSERT_TRUE(g.StepUntil([] { return LobbyText() == Say(12007); }, 60));
  g.harness().seconds(1);  // the board slides into view

  game_test::Shots shots(g.world(), game_test::ShotName("tutorial_board_bars", GetParam()));
  ASSERT_TRUE(shots.ok());
  shots.Take("open", {std::string(kBoard) + "/Board"});
  const std::vector<ButtonAndBar> hidden = HiddenButtons();
  ASSERT_EQ(hidden.size(), 3u);
  for (const auto& [button, bar] : hidden) {
    EXPECT_FALSE(g.Shows(std::string(kBoard) + "/" + button)) << button << " waits for the tutorial's end";
    ASSERT_NE(bar, nullptr) << button;
    EXPECT_FALSE(bar->activeInHierarchy()) << "the bar of " << button << " is hidden with it";
  }
}

INSTANTIATE_TEST_SUITE_P(Languages, TutorialBoardBars, game_test::kLanguages, game_test::LanguageName);

}  // namespace
