// Same seed, same game, in one process: the player bot plays a seeded campaign of a few battles from
// a later launch and quits through the exit dialog, twice, each in a fresh harness; both runs print
// the same lines, fire the same shots, spend the same frames and save the same record (but for its
// time stamps). Whatever a run leaves behind in the process (a static, a cache, a pool) must not
// reach the next one: the back key that closed a panel at a frame of one game closes it at the same
// frame of the next.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "engine/core/random.hpp"
#include "engine/input/input.hpp"
#include "game/bot/player_bot.hpp"
#include "game/scenes/game_scenes.hpp"
#include "support/game_harness.hpp"
#include "support/record_diff.hpp"

namespace {

// Long enough for three battles and the quit; short enough for the sanitizer tree.
constexpr long long kFrames = 60LL * 140;
constexpr uint64_t kSeed = 20261219;

struct CampaignRun {
  std::vector<std::string> lines;
  int shots = 0;
  long long frames = 0;
  long long worldFrames = 0;
  double gameTime = 0;
  std::optional<Data> saved;
};

Data Record() {
  Data d = game_test::PlayedRecord(4);
  d.MainArrowNumber.assign(5, 12);
  d.MainArrow_x = {-200, -50, 100, 230, -200};
  d.MainArrow_y = {150, 150, 150, 150, 0};
  d.EquipArrowNumber.clear();
  d.newArrow.assign(d.newArrow.size(), 0);  // every level known: no discovery notice
  return d;
}

CampaignRun Play() {
  CampaignRun run;
  game_test::GameHarness g({.saveFile = Record(), .boot = false});
  engine::Random::InitState(kSeed);
  BootGame(g.world());
  PlayerBotOptions options;
  options.frameBudget = kFrames;
  options.print = [&](const std::string& line) { run.lines.push_back(line); };
  PlayerBot bot(g.world(), options);
  for (; run.frames < kFrames && !g.world().quitRequested(); ++run.frames) {
    bot.Tick(run.frames);
    g.step();
  }
  bot.Finish();
  run.shots = bot.shots();
  run.worldFrames = g.world().frameCount();
  run.gameTime = g.world().time();
  run.saved = game_test::SavedRecord();
  return run;
}

std::string Joined(const std::vector<std::string>& lines) {
  std::string all;
  for (const auto& l : lines) all += l + "\n";
  return all;
}

TEST(SameSeed, TwoSeededCampaignsInOneProcessRepeatExactly) {
  const CampaignRun first = Play();
  const CampaignRun second = Play();
  // The runs are worth comparing: battles were fought and the quit saved.
  int battles = 0;
  for (const auto& l : first.lines) battles += l.rfind("stage ", 0) == 0;
  ASSERT_GE(battles, 2) << Joined(first.lines);
  ASSERT_FALSE(first.lines.empty());
  EXPECT_EQ(first.lines.back().rfind("quit: through the exit dialog", 0), 0u) << Joined(first.lines);
  ASSERT_TRUE(first.saved);
  ASSERT_TRUE(second.saved);

  EXPECT_EQ(Joined(first.lines), Joined(second.lines));
  EXPECT_EQ(first.shots, second.shots);
  EXPECT_EQ(first.frames, second.frames);
  EXPECT_EQ(first.worldFrames, second.worldFrames);
  EXPECT_EQ(first.gameTime, second.gameTime);
  const std::vector<std::string> differ = game_test::RecordDifferences(*first.saved, *second.saved);
  EXPECT_TRUE(differ.empty()) << Joined(differ);
}

}  // namespace

namespace {

// A later launch, the arrow book opened from its tab and closed with the back key: whether it closed.
bool BackKeyClosesTheBook() {
  game_test::GameHarness g({.saveFile = game_test::PlayedRecord(4)});
  if (!g.StepToLobby()) return false;
  g.step(2);
  if (!g.Tap(game_test::LobbyPath("ArrowBookButton"))) return false;
  g.step(2);
  if (!g.Shows("MainUI/ArrowBookCanvas")) return false;
  g.harness().PressKey(engine::KeyCode::Escape);
  g.step(10);
  return !g.Shows("MainUI/ArrowBookCanvas");
}

TEST(SameSeed, TheBackKeyOfOneGameDoesNotHoldBackTheNextGamesPressAtTheSameFrame) {
  ASSERT_TRUE(BackKeyClosesTheBook());
  EXPECT_TRUE(BackKeyClosesTheBook()) << "the second game's press, at the same frame, closed nothing";
}

}  // namespace
