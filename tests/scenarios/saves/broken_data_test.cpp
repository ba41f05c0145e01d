// Every file of the game's data folder, missing or garbled, under a rich save and a few seeded battles
// played by the bot: the saved file never holds less, what is fitted to the broken file is written back
// as it was loaded, and the progress that does not hang on it is saved as in a run on intact data.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <set>
#include <variant>

#include "engine/anim/animator_controller.hpp"
#include "engine/audio/audio_clips.hpp"
#include "engine/core/data_root.hpp"
#include "engine/testing/harness.hpp"
#include "game/bot/player_bot.hpp"
#include "game/foundation/data_base_manager.hpp"
#include "game/foundation/notices.hpp"
#include "game/foundation/save_n_load.hpp"
#include "support/game_harness.hpp"

namespace {

namespace fs = std::filesystem;

// Frames of play per run: the lobby, the stage panel and a battle or two, with kills and a clear.
constexpr long long kFrames = 60 * 28;

// A player well into the game: a full board, open stages, owned bows and pets, upgrades, skins, coupons.
Data RichRecord() {
  Data d = game_test::PlayedRecord(4);
  const size_t board = 60;  // with the 5 equipped, more than a board without its item table may hold
  d.MainArrowNumber.assign(board, 12);
  d.MainArrow_x.clear();
  d.MainArrow_y.clear();
  for (size_t i = 0; i < board; ++i) {
    d.MainArrow_x.push_back(-200.0f + 10.0f * static_cast<float>(i % 40));
    d.MainArrow_y.push_back(-100.0f + 5.0f * static_cast<float>(i % 20));
  }
  d.EquipArrowNumber = {14, 14, 13, 13, 12};
  d.newArrow.assign(d.newArrow.size(), 0);
  d.ArrowBestLevel = 14;
  for (size_t i = 0; i < d.StageLock.size() && i < 12; ++i) d.StageLock[i] = 0;
  for (size_t i = 0; i < d.ClearCount.size() && i < 11; ++i) d.ClearCount[i] = 1;
  d.MyLastStage = 12;
  for (size_t i = 0; i < d.bowLock.size() && i < 8; ++i) {
    d.bowLock[i] = 0;
    d.bowCardCount[i] = 3 + static_cast<int32_t>(i);
  }
  for (size_t i = 0; i < d.PetLock.size() && i < 2; ++i) {
    d.PetLock[i] = 0;
    d.PetCardCount[i] = 2;
  }
  for (auto& l : d.SlotLevel_Fight) l += 3;
  for (auto& l : d.SlotLevel_Item) l += 2;
  for (auto& l : d.SlotLevel_Wraith) l += 1;
  if (d.SkinHave.size() > 4) d.SkinHave[4] = 1;
  if (d.EventRewardAccept.size() > 2) d.EventRewardAccept[2] = 1;
  d.Dummy_1[0] = 500;
  d.LastStage_7 = 2;
  d.TotalCoin = 123456;
  d.TotalDia = 5000;
  d.TotalSoul = 700;
  d.TotalCombiStone = 90;
  d.MonsterKillCount = 321;
  d.TimeCount = 4000;
  return d;
}

// The game's data folder, copied so that one file can be damaged, and put in place for a run.
class DataCopy {
 public:
  DataCopy() {
    fs::copy(engine::DataRoot(), dir_.path(), fs::copy_options::recursive);
    for (const auto& e : fs::recursive_directory_iterator(dir_.path()))
      if (e.is_regular_file()) files_.push_back(fs::relative(e.path(), dir_.path()).generic_string());
    std::sort(files_.begin(), files_.end());
  }
  const std::vector<std::string>& files() const { return files_; }
  fs::path path(const std::string& rel) const { return dir_.path() / rel; }
  const fs::path& root() const { return dir_.path(); }

 private:
  engine::testkit::TempDir dir_;
  std::vector<std::string> files_;
};

// Points the game at a data folder for as long as it lives.
class UseData {
 public:
  explicit UseData(const fs::path& root) : old_(engine::DataRoot()) { Point(root); }
  ~UseData() { Point(old_); }

 private:
  static void Point(const fs::path& root) {
    engine::SetDataRoot(root);
    engine::AnimatorController::SetDirectory(root / "anim");
    engine::AudioClips::SetManifestPath(root / "audio" / "manifest.csv");
  }
  fs::path old_;
};

struct Outcome {
  Data saved;
  std::string popup;  // the data-file notice, if one was raised
  std::string broken;
};

// The bot plays the record for kFrames on the data folder at `root`; the record the save file holds
// after the quit.
Outcome Play(const fs::path& root, const Data& record) {
  UseData use(root);
  Outcome out;
  game_test::GameHarness g({.saveFile = record});
  PlayerBotOptions options;
  options.print = [](const std::string&) {};
  PlayerBot bot(g.world(), options);
  for (long long frame = 0; frame < kFrames; ++frame) {
    bot.Tick(frame);
    g.step();
    if (out.popup.empty() && Notices::LastPopup().find("A game file is damaged") == 0) out.popup = Notices::LastPopup();
  }
  g.world().Quit();
  if (SaveNLoad::instance) out.broken = SaveNLoad::instance->brokenFiles();
  auto saved = game_test::SavedRecord();
  EXPECT_TRUE(saved) << "the save file is a record";
  if (saved) out.saved = *saved;
  return out;
}

template <typename F>
void EachList(const Data& a, const Data& b, F&& f) {
  for (const auto& field : DataMemberTable()) {
    std::visit(
        [&](auto member) {
          using T = std::remove_cvref_t<decltype(a.*member)>;
          if constexpr (requires { (a.*member).size(); } && !std::is_same_v<T, std::string>)
            f(field.name(), (a.*member).size(), (b.*member).size());
        },
        field.pointer());
  }
}

bool SameMember(const Data& a, const Data& b, std::string_view name) {
  for (const auto& field : DataMemberTable())
    if (field.name() == name)
      return std::visit([&](auto member) { return a.*member == b.*member; }, field.pointer());
  ADD_FAILURE() << "no member " << name;
  return false;
}

// The files a battle reads: with one of them broken the battle itself goes otherwise, so its kills,
// clears and rewards are not those of the intact run.
bool BattleReads(const std::string& rel) {
  static const std::set<std::string> kBattle = {
      "tables/Xls_Arrow.csv",     "tables/Xls_Bow.csv",       "tables/Xls_Stage.csv",
      "tables/Xls_StageInfo.csv", "tables/Xls_Enemy.csv",     "tables/Xls_EnemyInfo.csv",
      "tables/Xls_FightStatContent.csv", "tables/Xls_AllyContent.csv", "tables/Xls_ItemContent.csv",
      "tables/Xls_SkinInfo.csv",  "tables/Xls_Pet.csv",       "tables/Xls_Language.csv",
  };
  return kBattle.count(rel) > 0 || rel.rfind("anim/", 0) == 0 || rel.rfind("sprites/", 0) == 0;
}

// The files are shared among a few shards that the test run can play side by side; each shard
// plays its own intact run to compare with.
constexpr size_t kShards = 8;

class BrokenData : public ::testing::TestWithParam<size_t> {};

TEST_P(BrokenData, NoDataFileMakesTheSaveHoldLessOrStopsWhatDoesNotHangOnIt) {
  const size_t shard = GetParam();
  DataCopy data;
  ASSERT_GE(data.files().size(), 40u);
  const Data rich = RichRecord();  // from the intact tables
  Play(data.root(), rich);  // the process's first game warms what it keeps (sprites, clips)
  const Outcome intact = Play(data.root(), rich);
  ASSERT_TRUE(intact.broken.empty()) << intact.broken;
  EXPECT_GT(intact.saved.MonsterKillCount, rich.MonsterKillCount) << "the bot's battle killed enemies";
  EXPECT_GT(intact.saved.TotalCoin, rich.TotalCoin) << "and was paid";
  EXPECT_GT(intact.saved.MyLastStage, rich.MyLastStage) << "and cleared a stage";
  std::printf("intact run: kills %d, killshots %d, last stage %d, gold %lld\n", intact.saved.MonsterKillCount,
              intact.saved.KillShotCount, intact.saved.MyLastStage, static_cast<long long>(intact.saved.TotalCoin));

  for (size_t index = shard; index < data.files().size(); index += kShards) {
    const std::string& rel = data.files()[index];
    for (bool missing : {true, false}) {
      SCOPED_TRACE(rel + (missing ? ", missing" : ", garbage"));
      const fs::path path = data.path(rel);
      std::ifstream in(path, std::ios::binary);
      const std::string original((std::istreambuf_iterator<char>(in)), {});
      in.close();
      if (missing) {
        fs::remove(path);
      } else {
        std::ofstream(path, std::ios::binary | std::ios::trunc) << "\x7f\x45\x4c\x46 garbage,\"\n\x01\x02;;\n";
      }
      const Outcome run = Play(data.root(), rich);
      std::ofstream(path, std::ios::binary | std::ios::trunc) << original;

      const std::string file = fs::path(rel).filename().string();
      // Every saved list keeps its length; the board may only gain (stage rewards).
      EachList(run.saved, rich, [&](std::string_view name, size_t now, size_t before) {
        if (name == "MainArrowNumber" || name == "MainArrow_x" || name == "MainArrow_y" || name == "EquipArrowNumber")
          return;
        EXPECT_EQ(now, before) << name;
      });
      EXPECT_GE(run.saved.MainArrowNumber.size() + run.saved.EquipArrowNumber.size(),
                rich.MainArrowNumber.size() + rich.EquipArrowNumber.size());
      // What is fitted to the broken file is written back as it was loaded.
      // The tables and the animator controllers are named to the player.
      if (rel.rfind("tables/", 0) == 0 || rel.rfind("anim/", 0) == 0) {
        EXPECT_NE(run.broken.find(file), std::string::npos) << run.broken;
        EXPECT_NE(run.popup.find(file), std::string::npos) << run.popup;
      }
      // What is fitted to the broken file is written back as it was loaded.
      const std::vector<std::string> fitted = MembersFittedTo(file);
      for (const std::string& m : fitted) EXPECT_TRUE(SameMember(run.saved, rich, m)) << m;
      // The rest is saved as in the intact run.
      if (!BattleReads(rel)) {
        EXPECT_EQ(run.saved.MonsterKillCount, intact.saved.MonsterKillCount);
        EXPECT_EQ(run.saved.ClearCount, intact.saved.ClearCount);
        EXPECT_EQ(run.saved.MyLastStage, intact.saved.MyLastStage);
        EXPECT_EQ(run.saved.TotalCoin, intact.saved.TotalCoin);
        EXPECT_EQ(run.saved.TotalDia, intact.saved.TotalDia);
        EXPECT_EQ(run.saved.TotalSoul, intact.saved.TotalSoul);
        EXPECT_EQ(run.saved.TotalCombiStone, intact.saved.TotalCombiStone);
      } else {
        EXPECT_GE(run.saved.MonsterKillCount, rich.MonsterKillCount) << "a count never falls";
        EXPECT_GE(run.saved.TotalDia, 0);
      }
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Shards, BrokenData, ::testing::Range<size_t>(0, kShards));

}  // namespace
