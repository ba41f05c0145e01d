#pragma once
// Shared by the save, clock and wallet tests: a small set of tables, the persistent managers created
// in their start-up order, and a wall clock the test moves by hand.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/clock.hpp"
#include "engine/storage/data_folder.hpp"
#include "engine/testing/harness.hpp"
#include "game/foundation/coin_manager.hpp"
#include "game/foundation/data.hpp"
#include "game/foundation/data_base_manager.hpp"
#include "game/foundation/notices.hpp"
#include "game/foundation/play_time.hpp"
#include "game/foundation/save_n_load.hpp"
#include "game/foundation/time_manager.hpp"

namespace save_fixture {

// The wall clock, moved by hand; restored to the system clock when it goes.
class ManualClock {
 public:
  // A plain weekday in the spring, far from any change of daylight saving time.
  ManualClock() : now_(*ParseSaveDate("2024/04/17 10:00:00")) {
    engine::WallClock::SetOverride([this] { return now_; });
  }
  ~ManualClock() { engine::WallClock::SetOverride({}); }
  ManualClock(const ManualClock&) = delete;
  ManualClock& operator=(const ManualClock&) = delete;
  void Advance(int seconds) { now_ += std::chrono::seconds(seconds); }
  engine::WallClock::time_point now() const { return now_; }
  // The date `seconds` from now, as the record stores it.
  std::string DateIn(int seconds) const { return FormatSaveDate(now_ + std::chrono::seconds(seconds)); }

 private:
  engine::WallClock::time_point now_;
};

template <typename T>
using Rows = std::vector<std::unique_ptr<T>>;

template <typename T, typename... A>
void Row(Rows<T>& list, A&&... args) {
  list.push_back(std::make_unique<T>(std::forward<A>(args)...));
}

// The save notices of the small tables: "text 16000" (Korean "글 16000"); the broken-table notice
// also shows its file and reason, the notice of another game's backup kept aside where it went.
inline std::string TextOf(int32_t id, bool korean = false) {
  std::string t = (korean ? "글 " : "text ") + std::to_string(id);
  if (id == SaveNLoad::kTextTablesBroken) t += " {file} / {why}";
  if (id == SaveNLoad::kTextOtherGameKept) t += " {folder}/{file}";
  return t;
}

// Replaces the manager's tables by a small fixture: 3 bows, 2 pets, 4 arrows, 2 skins, 3 stages,
// 2 of each upgrade catalogue, 3 missions, small side tables, a few texts and wave rows.
inline void FillSmallTables(DataBaseManager& db) {
  db.BowList.clear();
  Row(db.BowList, 1, 10, "Bow 1", 1001, 1, 1, 0, BowGrade::Normal, ElementType::Fire, 70, 5);
  Row(db.BowList, 2, 20, "Bow 2", 1002, 0, 0, 1, BowGrade::Normal, ElementType::Ice, 60, 5);
  Row(db.BowList, 3, 30, "Bow 3", 1003, 0, 0, 1, BowGrade::Rare, ElementType::Wind, 50, 6);
  db.PetList.clear();
  Row(db.PetList, 1, 1, 5, "Pet 1", 2001, 0, 0, 1, PetGrade::Normal, ElementType::Fire, 0);
  Row(db.PetList, 2, 3, 8, "Pet 2", 2002, 2, 0, 1, PetGrade::Rare, ElementType::Earth, 0);
  db.ArrowList.clear();
  Row(db.ArrowList, 1, "A1", "", 3001, 3101, 10, SpecialPower::Default, 0.0f, 0.0f, 0, 0);
  Row(db.ArrowList, 2, "A2", "", 3002, 3102, 20, SpecialPower::Explosion, 1.5f, 12.5f, 1, 0);
  Row(db.ArrowList, 3, "A3", "", 3003, 3103, 30, SpecialPower::Ice, 2.5f, 20.0f, 1, 1);
  Row(db.ArrowList, 4, "A4", "", 3004, 3104, 40, SpecialPower::Penetrate, 3.5f, 30.0f, 1, 0);
  db.FightStatList.clear();
  Row(db.FightStatList, 1, 1, 15001, purchasing_type::useGold);
  Row(db.FightStatList, 2, 0, 15002, purchasing_type::useDia);
  db.ItemList.clear();
  Row(db.ItemList, 1, 0, 15011, purchasing_type::useGold);
  Row(db.ItemList, 2, 1, 15012, purchasing_type::useSoul);
  db.AllyList.clear();
  Row(db.AllyList, 1, 1, 15031, purchasing_type::useGold);
  Row(db.AllyList, 2, 1, 15032, purchasing_type::useGold);
  db.SkinInfoList.clear();
  Row(db.SkinInfoList, 10001, 0, "Hair", 4001, "", 5, purchasing_type::useDia, 100.0f, 1, 1);
  Row(db.SkinInfoList, 10002, 2, "Body", 4002, "", 7, purchasing_type::useAds, 3.0f, 0, 0);
  db.AchievementList.clear();
  Row(db.AchievementList, 1, 1, 0, 0, RewardType::Dia);
  Row(db.AchievementList, 2, 1, 0, 1, RewardType::Dia);
  Row(db.AchievementList, 3, 2, 7, 0, RewardType::Soul);
  db.StageList.clear();
  Row(db.StageList, 1, RewardType::Coin, 100, 0, 0, 0, 1, ElementType::Fire, StageMode::Normal);
  Row(db.StageList, 2, RewardType::Dia, 5, 0, 1, 0, 1, ElementType::Ice, StageMode::Time);
  Row(db.StageList, 3, RewardType::Soul, 3, 0, 1, 0, 2, ElementType::Wind, StageMode::Target);
  db.ArtifactsList.clear();
  Row(db.ArtifactsList, 1, 0);
  Row(db.ArtifactsList, 2, 4);
  db.ArrowHyperUpgradeList.clear();
  Row(db.ArrowHyperUpgradeList, 1, 1);
  Row(db.ArrowHyperUpgradeList, 2, 2);
  db.SkillUpgradeList.clear();
  Row(db.SkillUpgradeList, 1, 3);
  db.EventRewardList.clear();
  for (int i = 0; i < 5; ++i) Row(db.EventRewardList, i, 0);
  db.GameLanguageList.clear();
  Row(db.GameLanguageList, 10116, "다이아가 부족합니다", "Not enough diamonds");
  Row(db.GameLanguageList, 10120, "소울이 부족합니다", "Not enough soul stones");
  Row(db.GameLanguageList, 10121, "골드가 부족합니다", "Not enough gold");
  for (int32_t id = 16000; id <= 16011; ++id) Row(db.GameLanguageList, id, TextOf(id, true), TextOf(id));
  db.EnemyInfoList.clear();
}

// The persistent managers, created in their start-up order in the harness's world.
struct Managers {
  DataBaseManager* db = nullptr;
  SaveNLoad* save = nullptr;
  CoinManager* coin = nullptr;
  TimeManager* time = nullptr;
  PlayTime* play = nullptr;
};

template <typename T, typename... A>
T* Create(const char* name, A&&... args) {
  return engine::GameObject::Create(name)->AddComponent<T>(std::forward<A>(args)...);
}

inline DataBaseManager* CreateDatabase() {
  auto* db = Create<DataBaseManager>("DataBaseManager");
  FillSmallTables(*db);
  return db;
}

// DataBaseManager (with the small tables), then SaveNLoad, then the wallet and the clocks.
// `beforeSave` may change the tables or the files before SaveNLoad reads them.
inline Managers CreateManagers(const std::function<void(DataBaseManager&)>& beforeSave = {}) {
  Managers m;
  m.db = CreateDatabase();
  if (beforeSave) beforeSave(*m.db);
  m.save = Create<SaveNLoad>("SaveNLoad");
  m.coin = Create<CoinManager>("CoinManager");
  m.time = Create<TimeManager>("TimeManager");
  m.play = Create<PlayTime>("PlayTime");
  return m;
}

inline std::filesystem::path SavePath(std::string_view file) { return engine::storage::DataFolder::Path(file); }

inline std::vector<uint8_t> ReadBytes(const std::filesystem::path& p) {
  std::ifstream in(p, std::ios::binary);
  return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), {});
}

inline void WriteBytes(const std::filesystem::path& p, const std::vector<uint8_t>& bytes) {
  std::filesystem::create_directories(p.parent_path());
  std::ofstream out(p, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

// Writes a record as a save file (or backup) at `file`.
inline void WriteRecord(std::string_view file, const Data& d) {
  auto bytes = EncodeData(d);
  ASSERT_TRUE(bytes) << bytes.error();
  WriteBytes(SavePath(file), *bytes);
}

inline Data ReadRecord(std::string_view file) {
  auto bytes = ReadBytes(SavePath(file));
  auto d = DecodeData(bytes, Data{});
  EXPECT_TRUE(d) << d.error();
  return d ? *d : Data{};
}

// A record past the tutorial, shaped like the small tables, with values a test can recognise.
inline Data PlayedRecord(int32_t mark) {
  Data d;
  DataBaseManager tables;  // a loose manager: no object, no set-up, only the small tables
  FillSmallTables(tables);
  BuildNewGame(d, &tables);
  d.Tutorial_State = 4;
  d.TotalCoin = 1000 + mark;
  d.TotalDia = 50 + mark;
  d.TimeCount = 7000 + mark;
  d.MergeCount = mark;
  d.First = 0;
  d.FirstDate = "2023/01/02 03:04:05";
  d.EndDate = "2024/04/17 09:00:00";
  d.bowCardCount = {5 + mark, 6, 7};
  return d;
}

}  // namespace save_fixture
