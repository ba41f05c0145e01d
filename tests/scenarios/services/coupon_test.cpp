// Coupons in the lobby, the way a player redeems them: the coupon button, the code typed into the
// field, the submit button, the notice closed with its OK button.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <numeric>
#include <optional>
#include <string>

#include "engine/services/secret_hash.hpp"
#include "engine/services/services.hpp"
#include "engine/storage/data_folder.hpp"
#include "engine/ui/input_field.hpp"
#include "game/foundation/alarm_manager.hpp"
#include "game/foundation/coin_manager.hpp"
#include "game/foundation/data_base_manager.hpp"
#include "game/foundation/save_n_load.hpp"
#include "game/lobby/coco_manager.hpp"
#include "support/game_harness.hpp"

namespace {

constexpr const char* kPanel = "MainUI/ServicesCanvas/CouponPanel";
constexpr const char* kField = "MainUI/ServicesCanvas/CouponPanel/Window/CodeField";
constexpr const char* kPopup = "AlarmManager/AlarmCanvas/PopupAlarm";
constexpr const char* kEventButton = "MainUI/LobbyCanvas/MainSceneEventManager/EventButton";
// Codes of this test only; the build's own are never in the tree.
const char* const kCodes[4] = {"ALPHA-500", "BRAVO-BACKUP", "CHARLIE-200", "DELTA-EPIC"};

class Coupons : public ::testing::Test {
 protected:
  void Launch(Data record) {
    g = std::make_unique<game_test::GameHarness>(game_test::GameHarnessOptions{.saveFile = record});
    engine::ServiceSettings& s = engine::Services::Current().settings();
    const std::string salt = "5eed5a170102";
    s.game["coupon_salt"] = salt;
    s.game["coupon_iterations"] = "100";
    for (int i = 0; i < 4; ++i) s.game["coupon_" + std::to_string(i + 1)] = engine::SaltedHashHex(kCodes[i], salt, 100);
    ASSERT_TRUE(g->StepToLobby());
    g->step(2);
  }

  // Opens the panel when it is closed, empties the field, types the code and submits it. Returns the
  // notice's text, closing it.
  std::string Redeem(const std::string& code) {
    if (!g->Shows(kPanel)) {
      EXPECT_TRUE(g->Tap("MainUI/LobbyCanvas/CouponButton"));
    }
    g->step();
    EXPECT_TRUE(g->Shows(kPanel));
    EXPECT_TRUE(g->Tap(kField));
    engine::InputField* field = g->Find(kField)->GetComponent<engine::InputField>();
    EXPECT_TRUE(field->isFocused());
    while (!field->text().empty()) g->harness().PressKey(engine::KeyCode::Backspace);
    g->world().input().QueueText(code);
    g->step();
    EXPECT_EQ(field->text(), code);
    EXPECT_TRUE(g->Tap(std::string(kPanel) + "/Window/Submit"));
    g->step();
    if (!g->Shows(kPopup)) return "(no notice)";
    std::string text = AlarmManager::instance->popUpText->text;
    EXPECT_TRUE(g->Tap(std::string(kPopup) + "/Window/Close"));
    g->step();
    return text;
  }
  std::string FieldText() { return g->Find(kField)->GetComponent<engine::InputField>()->text(); }
  std::string T(int id) { return DataBaseManager::instance->TranslateFunc(id); }
  Data& record() { return SaveNLoad::instance->myData; }
  std::vector<int32_t> Marks() { return {record().EventRewardAccept.begin(), record().EventRewardAccept.begin() + 4}; }
  int64_t Dia() { return CoinManager::instance->TotalDia; }
  std::optional<Data> Saved() {
    auto bytes = engine::storage::DataFolder::ReadAll(engine::storage::DataFolder::Path(SaveNLoad::kSaveFile));
    if (!bytes) return std::nullopt;
    auto d = DecodeData(*bytes, Data{});
    if (!d) return std::nullopt;
    return d.value();
  }
  int BowCards() { return std::accumulate(record().bowCardCount.begin(), record().bowCardCount.end(), 0); }

  std::unique_ptr<game_test::GameHarness> g;
};

}  // namespace

TEST_F(Coupons, EachCodeOncePerRecordTheSharedMarkAndTheCodesThatReloadMain) {
  Data d = game_test::PlayedRecord(4);
  d.MyLastStage = 12;  // the event button shows
  for (size_t i = 0; i < 12 && i < d.StageLock.size(); ++i) d.StageLock[i] = 0;  // stages 1 to 12 open
  Launch(d);
  ASSERT_TRUE(g->Shows(kEventButton));
  struct Row {
    std::string input;
    int notice;  // text id
    int64_t dia;
    std::vector<int32_t> marks;
    int cards;  // bow cards gained
    bool cleared;
  };
  const Row rows[] = {
      {"", 10125, 0, {0, 0, 0, 0}, 0, true},
      {"alpha-500", 10125, 0, {0, 0, 0, 0}, 0, false},   // exact: case counts
      {"ALPHA-500 ", 10125, 0, {0, 0, 0, 0}, 0, false},  // and blanks
      {"ECHO", 10125, 0, {0, 0, 0, 0}, 0, false},
      {kCodes[0], 10123, 500, {0, 1, 0, 0}, 0, true},
      {kCodes[0], 10124, 0, {0, 1, 0, 0}, 0, true},
      {kCodes[1], 10124, 0, {0, 1, 0, 0}, 0, true},  // shares the first code's mark: no restore
      {kCodes[3], 10123, 0, {0, 1, 0, 1}, 3, true},
      {kCodes[3], 10124, 0, {0, 1, 0, 1}, 0, true},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE("code '" + r.input + "'");
    const int64_t dia = Dia();
    const int cards = BowCards();
    if (r.input == kCodes[3] && r.notice == 10123) {
      // The boxes open over the coupon panel, the notice over them.
      if (!g->Shows(kPanel)) {
        ASSERT_TRUE(g->Tap("MainUI/LobbyCanvas/CouponButton"));
      }
      ASSERT_TRUE(g->Tap(kField));
      engine::InputField* field = g->Find(kField)->GetComponent<engine::InputField>();
      while (!field->text().empty()) g->harness().PressKey(engine::KeyCode::Backspace);
      g->world().input().QueueText(r.input);
      g->step();
      ASSERT_TRUE(g->Tap(std::string(kPanel) + "/Window/Submit"));
      g->step();
      EXPECT_EQ(AlarmManager::instance->popUpText->text, T(r.notice));
      ASSERT_TRUE(g->Tap(std::string(kPopup) + "/Window/Close"));
      EXPECT_TRUE(g->Shows("MainUI/BoxCanvas/BoxUI/Cards/Card3"));
      EXPECT_FALSE(g->Shows("MainUI/BoxCanvas/BoxUI/Cards/Card4"));
      ASSERT_TRUE(g->Tap("MainUI/BoxCanvas/BoxUI/OpenAll"));
      g->step();
      ASSERT_TRUE(g->Tap("MainUI/BoxCanvas/BoxUI/Ok"));
      g->step();
      EXPECT_FALSE(g->Shows("MainUI/BoxCanvas/BoxUI"));
    } else {
      EXPECT_EQ(Redeem(r.input), T(r.notice));
    }
    EXPECT_EQ(Dia() - dia, r.dia);
    EXPECT_EQ(Marks(), r.marks);
    EXPECT_EQ(BowCards() - cards, r.cards);
    EXPECT_EQ(FieldText().empty(), r.cleared);
    EXPECT_EQ(g->TimesLoaded("Main"), 1);
  }
  g->step(2);
  EXPECT_FALSE(g->Shows(kEventButton)) << "the fourth code retires the event button";
  // The cards' save wrote the fourth code's mark with them.
  std::optional<Data> saved = Saved();
  ASSERT_TRUE(saved);
  EXPECT_EQ(saved->EventRewardAccept.at(3), 1);

  // The third code: 200 diamonds and "Main" loaded again through the loading scene.
  const int64_t dia = Dia();
  EXPECT_EQ(Redeem(kCodes[2]), T(10123));
  EXPECT_EQ(Dia() - dia, 200);
  ASSERT_TRUE(g->StepUntil([&] { return g->TimesLoaded("Main") == 2; }, 600));
  EXPECT_EQ(g->scenesLoaded().end()[-2], "LoadingScene");
  g->step(2);
  EXPECT_EQ(Marks(), (std::vector<int32_t>{0, 1, 1, 1}));
  EXPECT_EQ(Redeem(kCodes[2]), T(10124)) << "the mark outlives the reload";
  EXPECT_FALSE(g->Shows(kEventButton));
}

TEST_F(Coupons, TheRestoreCodeBringsBackTheFiveMinuteBackupOnceAndOnlyWhenThereIsOne) {
  Launch(game_test::PlayedRecord(4));
  // No backup yet: "no savefile", and the code stays unused.
  EXPECT_EQ(Redeem(kCodes[1]), std::string(SaveNLoad::kText_NoSaveFile));
  EXPECT_EQ(Marks(), (std::vector<int32_t>{0, 0, 0, 0}));
  EXPECT_EQ(g->TimesLoaded("Main"), 1);

  // A backup with other progress (what the backup clock writes every 300 s of play).
  record().TotalDia = 0;
  CoinManager::instance->ChargeDia(777);
  record().MyLastStage = 6;
  for (size_t i = 0; i < 6 && i < record().StageLock.size(); ++i) record().StageLock[i] = 0;  // stages 1 to 6 open
  ASSERT_TRUE(SaveNLoad::instance->CallSave_Backup_5m());
  ASSERT_TRUE(engine::storage::DataFolder::Exists(engine::storage::DataFolder::Path(SaveNLoad::kBackup5mFile)));
  // Then the player goes on: more diamonds, and the first coupon is still free.
  CoinManager::instance->ChargeDia(100);
  ASSERT_EQ(Dia(), 877);

  EXPECT_EQ(Redeem(kCodes[1]), std::string(SaveNLoad::kText_Loaded));
  ASSERT_TRUE(g->StepUntil([&] { return g->TimesLoaded("Main") == 2; }, 600));
  g->step(2);
  EXPECT_EQ(Dia(), 777) << "the wallet is the backup's";
  EXPECT_EQ(record().TotalDia, 777);
  EXPECT_EQ(DataBaseManager::instance->MyLastStage, 6);
  EXPECT_EQ(Marks(), (std::vector<int32_t>{0, 1, 0, 0})) << "marked on the restored record";
  EXPECT_EQ(Redeem(kCodes[1]), T(10124));
  EXPECT_EQ(Redeem(kCodes[0]), T(10124)) << "the shared mark";
  EXPECT_EQ(Dia(), 777);
  EXPECT_EQ(g->TimesLoaded("Main"), 2);
}

TEST_F(Coupons, WithoutHashesInTheSettingsNoCodeMatches) {
  Launch(game_test::PlayedRecord(4));
  engine::Services::Current().settings().game.erase("coupon_salt");
  EXPECT_EQ(Redeem(kCodes[0]), T(10125));
  EXPECT_EQ(Marks(), (std::vector<int32_t>{0, 0, 0, 0}));
  EXPECT_TRUE(g->log().Contains("game.coupon_salt is missing"));
}

// The hash runs on the frame, so a setting that would make a submit take seconds is refused (the
// shipped 20,000 iterations take milliseconds): no code matches under it, rather than another count
// being used in its place, and the log names the setting.
TEST_F(Coupons, AnIterationSettingAboveTheLimitIsRefusedAndMatchesNothing) {
  Launch(game_test::PlayedRecord(4));
  engine::ServiceSettings& s = engine::Services::Current().settings();
  const std::string salt = s.game["coupon_salt"];
  struct Case {
    const char* iterations;
    bool accepted;
  };
  for (const Case& c : {Case{"100001", false}, Case{"10000000", false}, Case{"0", false}, Case{"100000", true}}) {
    SCOPED_TRACE(c.iterations);
    const int n = std::stoi(c.iterations);
    s.game["coupon_iterations"] = c.iterations;
    // The code's true hash under that count (not worth computing for ten million).
    s.game["coupon_1"] = n > 0 && n <= 200000 ? engine::SaltedHashHex(kCodes[0], salt, n) : std::string(64, '0');
    g->log().Clear();
    EXPECT_EQ(CocoManager::MatchCode(kCodes[0]), c.accepted ? 1 : 0);
    EXPECT_EQ(g->log().Contains("game.coupon_iterations"), !c.accepted);
  }
  // Through the panel: a refused setting gives the unknown-code notice and grants nothing.
  s.game["coupon_iterations"] = "100001";
  s.game["coupon_1"] = engine::SaltedHashHex(kCodes[0], salt, 100001);
  const int64_t dia = Dia();
  EXPECT_EQ(Redeem(kCodes[0]), T(10125));
  EXPECT_EQ(Marks(), (std::vector<int32_t>{0, 0, 0, 0}));
  EXPECT_EQ(Dia(), dia);
}
