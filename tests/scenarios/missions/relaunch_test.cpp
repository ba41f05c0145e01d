// Missions carry on from one launch to the next: levels and counters claimed and fed in one launch
// are what the rows show in the next, and the rows go on counting from there.
#include <filesystem>
#include <fstream>

#include "engine/storage/data_folder.hpp"
#include "game/collections/arrow_info.hpp"
#include "game/collections/arrow_manager.hpp"
#include "game/scenes/game_scenes.hpp"
#include "scenarios/missions/missions_fixture.hpp"

namespace missions_test {
namespace {

using engine::GameObject;

void WriteSave(const std::filesystem::path& folder, const Data& d) {
  engine::testkit::Harness writer;
  engine::storage::DataFolder::SetRoot(folder);
  auto bytes = EncodeData(d);
  ASSERT_TRUE(bytes);
  std::filesystem::create_directories(engine::storage::DataFolder::Path("/savefolder"));
  std::ofstream(engine::storage::DataFolder::Path(SaveNLoad::kSaveFile), std::ios::binary)
      .write(reinterpret_cast<const char*>(bytes->data()), static_cast<std::streamsize>(bytes->size()));
}

// One launch of the game on the data folder, up to the lobby.
class Launch : public MissionsTest {
 public:
  explicit Launch(const std::filesystem::path& folder) {
    g = std::make_unique<game_test::GameHarness>(game_test::GameHarnessOptions{.saveFile = std::nullopt, .boot = false});
    engine::storage::DataFolder::SetRoot(folder);
    BootGame(g->world());
  }
  void TestBody() override {}
};

TEST(MissionsRelaunch, ClaimsAndCountsAreWhereTheLastLaunchLeftThem) {
  engine::testkit::TempDir folder;
  {
    Data d = Record();
    d.MainArrowNumber = {3, 3};
    d.MainArrow_x = {-200, 100};
    d.MainArrow_y = {100, 100};
    d.ArrowBestLevel = 3;
    d.MergeCount = 22;
    d.CurrentAchievementAmount[MissionSlot::Merges] = 22;
    d.GhostKillCount = 120;
    d.CurrentAchievementAmount[MissionSlot::GhostKills] = 120;
    d.TotalSoul = 10;
    WriteSave(folder.path(), d);
  }

  {
    Launch one(folder.path());
    ASSERT_TRUE(one.g->StepToLobby());
    one.g->step(2);
    // A merge of two level-3 arrows: a merge and a new best level.
    std::vector<GameObject*> pair;
    for (const auto& h : ArrowManager::instance->MainArrowList)
      if (h) pair.push_back(h.get());
    ASSERT_EQ(pair.size(), 2u);
    engine::Vec2 from, to;
    engine::RectTransformUtility::WorldToScreenPoint(pair[1]->GetComponent<engine::RectTransform>(),
                                                    pair[1]->transform()->position(), &from);
    engine::RectTransformUtility::WorldToScreenPoint(pair[0]->GetComponent<engine::RectTransform>(),
                                                    pair[0]->transform()->position(), &to);
    one.g->harness().Drag(from, to, 6);
    one.g->step(3);
    ASSERT_EQ(one.db().MergeCount, 23);
    one.OpenMissions();
    one.TapClaim(MissionSlot::Merges);  // 23 → 13, level 2
    one.g->step(75);
    one.TapClaim(MissionSlot::GhostKills);  // level 2, 120 kept
    one.g->step(75);
    one.TapClaim(MissionSlot::BestArrowLevel);  // level 2, 1 → 0
    EXPECT_EQ(one.wallet().TotalSoul, 12);
    one.g->world().Quit();  // the file is written as the game quits
  }

  Launch two(folder.path());
  ASSERT_TRUE(two.g->StepToLobby());
  two.g->step(2);
  DataBaseManager& db = two.db();
  EXPECT_EQ(db.MergeCount, 23);
  EXPECT_EQ(db.ArrowBestLevel, 4);
  EXPECT_EQ(db.GhostKillCount, 120);
  EXPECT_EQ(two.wallet().TotalSoul, 12);
  const int32_t wantP[] = {2, 1, 2, 2, 1, 1, 1}, wantA[] = {0, 0, 13, 120, 0, 0, 0};
  for (int i = 0; i < MissionSlot::kCount; ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(db.AchievementList[i]->CurrentProgress, wantP[i]);
    EXPECT_EQ(db.AchievementList[i]->CurrentAchievementAmount, wantA[i]);
  }
  two.OpenMissions();
  EXPECT_EQ(two.TextOf(RowPath(MissionSlot::Merges) + "/Count"), "13 / 10");
  EXPECT_EQ(two.TextOf(RowPath(MissionSlot::GhostKills) + "/ContentText"), "Shoot Ghosts 100 times");
  EXPECT_EQ(two.TextOf(RowPath(MissionSlot::GhostKills) + "/Count"), "120 / 100");
  EXPECT_EQ(two.TextOf(RowPath(MissionSlot::BestArrowLevel) + "/ContentText"), "Lv.3 Arrow");
  // And the claims go on from there.
  two.TapClaim(MissionSlot::GhostKills);
  EXPECT_EQ(db.AchievementList[MissionSlot::GhostKills]->CurrentProgress, 3);
  EXPECT_EQ(two.wallet().TotalSoul, 13);
}

TEST(MissionsRelaunch, ADamagedMissionLevelStartsAgainAtTheFirst) {
  engine::testkit::TempDir folder;
  {
    Data d = Record();
    d.CurrentProgress[MissionSlot::GhostKills] = 0;  // a target of 0 would pay for ever
    d.CurrentAchievementAmount[MissionSlot::Crafts] = -5;
    WriteSave(folder.path(), d);
  }
  Launch one(folder.path());
  ASSERT_TRUE(one.g->StepToLobby());
  one.g->step(2);
  EXPECT_EQ(one.db().AchievementList[MissionSlot::GhostKills]->CurrentProgress, 1);
  EXPECT_TRUE(one.row(MissionSlot::GhostKills).locked);
  EXPECT_EQ(one.db().AchievementList[MissionSlot::Crafts]->CurrentAchievementAmount, 0);
  EXPECT_TRUE(one.g->log().Contains("saved level 0"));
}

}  // namespace
}  // namespace missions_test
