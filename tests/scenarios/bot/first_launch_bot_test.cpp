// The player bot from a first launch: the language, the story, the battle tutorial of the
// "Tutorial" scene, the lobby tutorial's three parts (the lobby archer, the board, stage 1, the bow
// crafting, the shop's first box, the reveal of the lobby's buttons and the click on the upgrade
// button) and then the ordinary lobby's stage panel for stage 2, every step a tap, a held key or a
// drag on what the screen shows.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <map>

#include "engine/storage/data_folder.hpp"
#include "engine/testing/harness.hpp"
#include "game/scenes/game_scenes.hpp"
#include "game/bot/player_bot.hpp"
#include "game/foundation/alarm_manager.hpp"
#include "game/foundation/data_base_manager.hpp"
#include "game/foundation/save_n_load.hpp"
#include "support/game_harness.hpp"

namespace {

using game_test::SavedRecord;

// The lobby tutorial's texts in the order of its script.
const std::vector<int32_t>& Script() {
  static const std::vector<int32_t> ids = [] {
    std::vector<int32_t> v;
    for (int32_t id = 12000; id <= 12019; ++id) v.push_back(id);
    for (int32_t id : {12040, 12021, 12022, 12023, 12024, 12032, 12033, 12034, 12035, 12036, 12037, 12038, 12039,
                       12025, 12026, 12027, 12028, 12029, 12030})
      v.push_back(id);
    return v;
  }();
  return ids;
}

// The lobby tutorial's text id the text box shows now (0: none, or no text of the script).
int32_t ShownTutorialText() {
  AlarmManager* a = AlarmManager::instance;
  DataBaseManager* db = DataBaseManager::instance;
  if (!a || !db || !a->TutorialText || !a->TutorialText->gameObject()->activeInHierarchy()) return 0;
  for (int32_t id : Script())
    if (a->TutorialText->text == db->TranslateFunc(id)) return id;
  return 0;
}

TEST(BotFirstLaunch, PlaysBothTutorialsAndGoesOnToStageTwo) {
  game_test::GameHarness g;
  std::vector<std::string> lines;
  PlayerBotOptions options;
  options.print = [&](const std::string& line) { lines.push_back(line); };
  PlayerBot bot(g.world(), options);
  auto won = [&](int stage) {
    for (const BotBattle& b : bot.battles())
      if (b.number == stage && b.result == "victory") return true;
    return false;
  };
  // What the run went through: the scenes, the tutorial texts in the order they showed, and for
  // each tutorial state the frame it was reached and what the save file held then.
  bool sawTutorialScene = false;
  std::vector<int32_t> texts;
  std::map<int32_t, std::optional<Data>> savedAt;
  std::string trace;
  int32_t state = 0;
  long long frame = 0;
  const long long limit = 60LL * 60 * 15;
  auto stuck = [&] {
    for (const auto& l : lines)
      if (l.find("stuck") != std::string::npos) return true;
    return false;
  };
  while (!won(2) && !stuck() && frame < limit) {
    bot.Tick(frame++);
    g.step();
    if (g.activeScene() == "Tutorial") sawTutorialScene = true;
    if (const int32_t id = ShownTutorialText(); id && (texts.empty() || texts.back() != id)) {
      texts.push_back(id);
      trace += std::to_string(frame) + ": text " + std::to_string(id) + "\n";
    }
    DataBaseManager* db = DataBaseManager::instance;
    if (db && db->Tutorial_State != state) {
      state = db->Tutorial_State;
      savedAt[state] = SavedRecord();
      trace += std::to_string(frame) + ": state " + std::to_string(state) + "\n";
    }
  }
  for (const auto& l : lines) trace += l + "\n";
  EXPECT_TRUE(sawTutorialScene);
  ASSERT_FALSE(stuck()) << trace;
  ASSERT_TRUE(won(2)) << "after " << frame << " frames, tutorial state " << state << ":\n" << trace;

  // Every state was reached in turn, and saved as it was reached.
  for (int32_t s = 1; s <= 4; ++s) {
    ASSERT_TRUE(savedAt.count(s)) << "state " << s << "\n" << trace;
    ASSERT_TRUE(savedAt[s]) << "the save file at state " << s;
    EXPECT_EQ(savedAt[s]->Tutorial_State, s);
  }
  EXPECT_EQ(savedAt[3]->MyLastStage, 2) << "stage 1 cleared";
  // Every text of the three parts showed, in the script's order.
  EXPECT_EQ(texts, Script()) << trace;
  // The crafted bow is worn.
  DataBaseManager* db = DataBaseManager::instance;
  ASSERT_TRUE(db->BowData);
  EXPECT_EQ(db->BowData->Index, 7);
  // The battles: stage 1 inside the tutorial, stage 2 after it, one line each.
  ASSERT_GE(bot.battles().size(), 2u);
  EXPECT_EQ(bot.battles()[0].number, 1);
  EXPECT_EQ(lines.size(), bot.battles().size()) << trace;
  std::optional<Data> saved = SavedRecord();
  ASSERT_TRUE(saved);
  EXPECT_EQ(saved->Tutorial_State, 4);
  EXPECT_EQ(saved->MyLastStage, 3);
  EXPECT_GE(saved->Gacha_Count, 1) << "the shop's first box was bought";
}

// On the board a first launch of seed 15 lays out, two arrows of a level lie on top of each other
// when the tutorial asks for three merges, and a drag of one onto the other merges nothing: the bot
// tries another pair after a few drags and the tutorial goes on to stage 1.
TEST(BotFirstLaunch, ABoardPairThatWillNotMergeIsLeftForAnother) {
  engine::testkit::HarnessOptions ho;
  ho.seed = 15;
  engine::testkit::Harness h(ho);
  BootGame(h.world());
  PlayerBotOptions options;
  options.print = [](const std::string&) {};
  PlayerBot bot(h.world(), options);
  long long frame = 0;
  auto past = [] { return DataBaseManager::instance && DataBaseManager::instance->Tutorial_State >= 2; };
  for (; frame < 60LL * 60 * 5 && !past(); ++frame) {
    bot.Tick(frame);
    h.step();
  }
  ASSERT_TRUE(past()) << "the lobby tutorial's first part ended (merges: "
                      << (DataBaseManager::instance ? DataBaseManager::instance->MergeCount : -1) << ")";
  EXPECT_GE(DataBaseManager::instance->MergeCount, 3);
}

}  // namespace
