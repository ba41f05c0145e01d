// The lobby's event button: shown past stage 10, gone for good once the fourth coupon is redeemed.
#include <gtest/gtest.h>

#include "game/foundation/main_scene_event_manager.hpp"
#include "game/foundation/save_n_load.hpp"
#include "support/game_harness.hpp"

using namespace engine;

namespace {

// Drives a whole game from a prepared save and watches the event button on the lobby canvas. Each
// test builds a record, hands it to Launch, which starts the harness and steps into the lobby,
// then edits the live save through saved() and steps frames so the button can react. Launch has to
// run before g or saved() is used, because g is empty until then.
constexpr const char* kManager = "MainUI/LobbyCanvas/MainSceneEventManager";
constexpr const char* kButton = "MainUI/LobbyCanvas/MainSceneEventManager/EventButton";

class LobbyEventButton : public ::testing::Test {
 protected:
  void Launch(Data record) {
    g = std::make_unique<game_test::GameHarness>(game_test::GameHarnessOptions{.saveFile = record});
    ASSERT_TRUE(g->StepToLobby());
    g->step();
  }
  Data& saved() { return SaveNLoad::instance->myData; }
  std::unique_ptr<game_test::GameHarness> g;
};

TEST_F(LobbyEventButton, ShowsPastStageTenAndGoesOnceTheFourthCouponIsRedeemed) {
  Data record = game_test::PlayedRecord(4);
  record.MyLastStage = 10;
  // Index i stands for stage i + 1 and 0 means open; the size check covers a shorter list.
  for (size_t i = 0; i < 10 && i < record.StageLock.size(); ++i) record.StageLock[i] = 0;  // stages 1 to 10 open
  Launch(record);
  ASSERT_TRUE(g->Find(kManager));
  EXPECT_FALSE(g->Shows(kButton));
  saved().MyLastStage = 11;
  g->step();
  EXPECT_TRUE(g->Shows(kButton));
  saved().EventRewardAccept.at(2) = 1;  // another coupon
  g->step(5);
  EXPECT_TRUE(g->Shows(kButton));
  saved().EventRewardAccept.at(3) = 1;
  g->step(2);
  EXPECT_FALSE(g->Find(kManager));
  EXPECT_FALSE(g->Find(kButton));
}

TEST_F(LobbyEventButton, ARecordWithoutTheFourthCouponCountsItAsNotRedeemed) {
  Data record = game_test::PlayedRecord(4);
  record.MyLastStage = 20;
  for (size_t i = 0; i < 20 && i < record.StageLock.size(); ++i) record.StageLock[i] = 0;  // stages 1 to 20 open
  Launch(record);
  saved().EventRewardAccept.resize(3);
  g->step(30);
  EXPECT_TRUE(g->Shows(kButton));
  // Only indices 0 to 2 are left, so index 3 is missing; one message over 30 frames shows it is
  // not repeated each frame.
  EXPECT_EQ(g->log().Count("coupon 3 counts as not redeemed"), 1u);
}

}  // namespace
