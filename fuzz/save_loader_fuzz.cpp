// libFuzzer target for the whole load of a save file (built and run by scripts/fuzz-save, with clang).
//
// Each input is the content of "savefolder/SaveData.dat". The game is booted once, headless, with its
// own tables (data/); then, per input, the persistent managers that read the record are made again
// in the order start-up makes them (SaveNLoad reads, decodes and fits the record to the tables, or
// falls back; the wallet and the clocks copy their values from it), and "Main" is loaded, so that
// every feature that copies its part of the record in (the arrow board and its equip slots, the
// stage list, bows, pets, skins, upgrades, missions, boss timers) runs on it. Then the record is
// saved as the game saves it.
//
// Findings: crashes, sanitizer reports (out-of-range reads, signed overflow), leaks, timeouts; and
// the checks below: "Main" must come up, whatever was loaded must encode, and a save file the game
// wrote must read back whole.
//
// Each input leaves the tables' records as the loads set them; every load copies its values into
// every row again (the saved lists are fitted to the tables first), so an input does not depend on
// the one before it.
//
// With QUIVER_FUZZ_SEEDS=<folder> in the environment the binary instead writes its seed corpus (save
// files of a new game, of each tutorial step and of a long-played game) into that folder, and a
// dictionary of the record's member names as <folder>.dict, and exits.
#include <algorithm>
#include <climits>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <functional>
#include <initializer_list>
#include <limits>
#include <random>
#include <type_traits>
#include <variant>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/log.hpp"
#include "engine/core/object.hpp"
#include "engine/core/world.hpp"
#include "engine/storage/data_folder.hpp"
#include "engine/storage/nrbf.hpp"
#include "engine/testing/harness.hpp"
#include "game/foundation/data.hpp"
#include "game/foundation/data_base_manager.hpp"
#include "game/foundation/game_boot.hpp"
#include "game/foundation/notices.hpp"
#include "game/foundation/save_n_load.hpp"
#include "game/foundation/useful_manager.hpp"
#include "game/scenes/game_scenes.hpp"

using engine::storage::DataFolder;

namespace {

[[noreturn]] void Finding(const char* what, const std::string& detail) {
  std::fprintf(stderr, "save loader fuzz finding: %s: %s\n", what, detail.c_str());
  std::abort();
}

// An empty scene to stand in while the managers are made again ("Main" unloaded).
constexpr const char* kIdleScene = "FuzzIdle";
constexpr int kIdleSceneIndex = 99;

// The managers that read the record when they are made, in start-up's order.

struct Game {
  engine::testkit::Harness h;
  Game() {
    RegisterGameScenes(h.world());
    h.world().RegisterScene(kIdleScene, kIdleSceneIndex, [] {});
    BootGame(h.world());
    if (!h.stepUntil([&] { return h.world().activeScene().name == kPreloadSceneName; }, 600))
      Finding("boot", "the game did not reach the preload scene");
    if (!DataBaseManager::instance || DataBaseManager::instance->StageList.empty())
      Finding("boot", "the game's tables were not loaded");
  }

  void Step(int frames) {
    h.step(frames);
    h.log().Clear();  // the capture would grow with every input
  }

  // Every file the previous input left (backups, records moved aside) goes.
  static void EmptyDataFolder() {
    std::error_code ec;
    for (const auto& entry : std::filesystem::directory_iterator(DataFolder::Root(), ec)) {
      std::error_code rm;
      std::filesystem::remove_all(entry.path(), rm);
    }
  }

  void Load(const uint8_t* data, size_t size) {
    if (!engine::SceneManager::LoadScene(kIdleScene)) Finding("scene", "the idle scene cannot be loaded");
    for (const char* name : GameBoot::kSaveReaders)
      if (engine::GameObject* go = engine::GameObject::Find(name)) engine::Destroy(go);
    Step(2);
    for (const char* name : GameBoot::kSaveReaders)
      if (engine::GameObject::Find(name)) Finding("reset", std::string(name) + " outlived its destruction");

    EmptyDataFolder();
    const auto file = DataFolder::Path(SaveNLoad::kSaveFile);
    std::filesystem::create_directories(file.parent_path());
    std::ofstream(file, std::ios::binary | std::ios::trunc)
        .write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));

    // As GameBoot makes them: each wakes fully before the next exists.
    Notices::Reset();
    GameBoot::MakeSaveReaders();
    if (!SaveNLoad::instance) Finding("load", "no SaveNLoad after the load");
    // A file that gave way to a new game leaves nothing of itself to load further: "Main" on the
    // new-game values is the same for every such input.
    if (SaveNLoad::instance->origin() == SaveNLoad::Origin::NewGame) return;

    if (!engine::SceneManager::LoadScene(UsefulManager::sceneName_main)) Finding("scene", "Main cannot be loaded");
    Step(3);
    if (h.world().activeScene().name != UsefulManager::sceneName_main) Finding("scene", "Main did not come up");
  }
};

Game& TheGame() {
  static Game* game = new Game();  // lives until the process ends
  return *game;
}

void CheckSaved() {
  SaveNLoad* save = SaveNLoad::instance;
  if (!save) Finding("save", "SaveNLoad is gone after Main loaded");
  auto first = EncodeData(save->myData);
  if (!first) Finding("a loaded record does not encode", first.error());
  std::vector<std::string> missing;
  auto back = DecodeData(*first, Data{}, &missing);
  if (!back) Finding("an encoded record does not decode", back.error());
  if (!missing.empty()) Finding("an encoded record lacks members", missing.front());
  auto again = EncodeData(*back);
  if (!again || *again != *first) Finding("the record changed in a round trip", "");

  if (!save->CallSave()) return;  // the battle tutorial, or a table that cannot be used: nothing written
  auto bytes = DataFolder::ReadAll(DataFolder::Path(SaveNLoad::kSaveFile));
  if (!bytes) Finding("the saved file cannot be read", bytes.error());
  missing.clear();
  auto saved = DecodeData(*bytes, Data{}, &missing);
  if (!saved) Finding("the saved file does not decode", saved.error());
  if (!missing.empty()) Finding("the saved file lacks members", missing.front());
}

// ---- the seed corpus

Data Record(const DataBaseManager& tables, int32_t tutorialState) {
  Data d;
  BuildNewGame(d, &tables);
  d.Tutorial_State = tutorialState;
  return d;
}

void WriteSeeds(const std::filesystem::path& dir) {
  std::filesystem::create_directories(dir);
  DataBaseManager tables;  // a loose manager: the game's tables, no object
  tables.InitializeDB();
  std::vector<Data> seeds;
  for (int32_t state : {0, 1, 2, 3, 4}) seeds.push_back(Record(tables, state));
  // Long played: every stage open and cleared, a full board with equipped arrows, every bow owned.
  Data rich = Record(tables, 4);
  for (auto& v : rich.StageLock) v = 0;
  for (auto& v : rich.ClearCount) v = 3;
  for (auto& v : rich.StageRewardAccept) v = 1;
  for (auto& v : rich.bowLock) v = 0;
  for (auto& v : rich.bowCardCount) v = 5;
  for (auto& v : rich.newArrow) v = 0;
  rich.MyLastStage = static_cast<int32_t>(rich.StageLock.size());
  rich.ArrowBestLevel = 24;
  rich.MainArrowNumber.clear();
  rich.MainArrow_x.clear();
  rich.MainArrow_y.clear();
  for (int i = 0; i < 40; ++i) {
    rich.MainArrowNumber.push_back(1 + i % 24);
    rich.MainArrow_x.push_back(static_cast<float>(-200 + 10 * i));
    rich.MainArrow_y.push_back(static_cast<float>(-150 + 7 * i));
  }
  rich.EquipArrowNumber = {24, 23, 22, 21, 20};
  rich.TotalCoin = 123456789;
  rich.TotalDia = 5000;
  rich.TimeCount = 99999;
  rich.EndDate = "2024/05/01 21:07";
  for (size_t i = 0; i < rich.Dummy_1.size(); ++i) rich.Dummy_1[i] = static_cast<int32_t>(i * 100);
  seeds.push_back(rich);
  // Dates the clock cannot hold (it ends in April 2262): an end date and a first-launch date.
  Data lateEnd = rich;
  lateEnd.EndDate = "2262/04/12 00:00:00";
  seeds.push_back(lateEnd);
  Data lateFirst = rich;
  lateFirst.First = 0;
  lateFirst.FirstDate = "9999/12/31 23:59:59";
  lateFirst.EndDate = "9999/12/31 23:59:59";
  seeds.push_back(lateFirst);
  int i = 0;
  for (const Data& d : seeds) {
    auto bytes = EncodeData(d);
    if (!bytes) Finding("seed", bytes.error());
    std::ofstream(dir / ("seed-" + std::to_string(i++) + ".dat"), std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes->data()), static_cast<std::streamsize>(bytes->size()));
  }
  // The member names, as the stream writes them (a length byte, then the name).
  std::filesystem::path dictFile = dir;
  dictFile += ".dict";
  std::ofstream dict(dictFile);
  for (const auto& field : DataMemberTable()) {
    const std::string name(field.name());
    char len[8];
    std::snprintf(len, sizeof len, "\\x%02x", static_cast<unsigned>(name.size()));
    dict << "\"" << len << name << "\"\n";
  }
  // Dates at and beyond the end of the clock, as the stream writes a string (a length byte first).
  for (const char* v : {"\\x132262/04/12 00:00:00", "\\x132262/04/11 23:47:16", "\\x139999/12/31 23:59:59",
                        "\\x131969/12/31 23:59:59", "\\x131970/01/01 00:00:00"})
    dict << "\"" << v << "\"\n";
  for (const char* v : {"\\xff\\xff\\xff\\x7f", "\\x00\\x00\\x00\\x80", "\\xff\\xff\\xff\\xff", "\\x00\\x00\\xc0\\x7f",
                        "\\x00\\x00\\x80\\x7f", "\\x96\\x00\\x00\\x00", "\\x97\\x00\\x00\\x00"})
    dict << "\"" << v << "\"\n";
}

// ---- the mutator: most inputs stay records of class Data, with hostile values

template <typename T>
T Pick(std::minstd_rand& rng, std::initializer_list<T> values) {
  return *(values.begin() + rng() % values.size());
}

int32_t Int32(std::minstd_rand& rng, int32_t old) {
  switch (rng() % 4) {
    case 0: return static_cast<int32_t>(rng());
    case 1: return static_cast<int32_t>(static_cast<uint32_t>(old) + static_cast<uint32_t>(rng() % 5) - 2u);  // wraps
    default:
      return Pick<int32_t>(rng, {0, 1, -1, 2, 3, 4, 5, 6, 7, 24, 25, 100, 149, 150, 151, 1000, INT32_MAX, INT32_MAX - 1,
                                 INT32_MIN, INT32_MIN + 1});
  }
}

int64_t Int64(std::minstd_rand& rng, int64_t old) {
  if (rng() % 3 == 0) return static_cast<int64_t>(static_cast<uint64_t>(old) + rng() % 5 - 2u);  // wraps
  return Pick<int64_t>(rng, {0, 1, -1, 300, INT32_MAX, int64_t{INT32_MAX} + 1, INT64_MAX, INT64_MAX - 1, INT64_MIN,
                             static_cast<int64_t>(rng())});
}

float Single(std::minstd_rand& rng) {
  return Pick<float>(rng, {0.f, -0.f, 1.f, -1.f, 0.5f, 100.f, -223.f, 258.f, 1e30f, -1e30f, 3e38f,
                           std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity(),
                           -std::numeric_limits<float>::infinity(), std::numeric_limits<float>::denorm_min(),
                           static_cast<float>(static_cast<int32_t>(rng())) / 1000.f});
}

std::string Text(std::minstd_rand& rng) {
  return Pick<std::string>(rng, {"", "2019/02/015 08:00", "2019/02/04 08:00", "2024/05/01 21:07", "9999/99/99 99:99",
                                 "0000/00/00 00:00", "2262/04/12 00:00:00", "2262/04/11 23:47:16",
                                 "9999/12/31 23:59:59", "1970/01/01 00:00:00", "-1/-1/-1 -1:-1", "2024/13/40 25:61", "x", "궁수",
                                 std::string(300, '9'), "2147483647/2147483647/2147483647 2147483647:2147483647"});
}

template <typename T>
void MutateList(std::vector<T>& v, std::minstd_rand& rng, const std::function<T(T)>& value) {
  switch (rng() % 6) {
    case 0: {  // a new length
      const size_t n = Pick<size_t>(rng, {0, 1, 2, 4, 5, 6, 19, 20, 21, 23, 24, 25, 149, 150, 151, v.size() + 1,
                                          v.empty() ? 0 : v.size() - 1, 1000, 5000});
      v.resize(n, v.empty() ? T{} : value(v.back()));
      break;
    }
    case 1:  // every element the same
      if (!v.empty()) std::fill(v.begin(), v.end(), value(v.front()));
      break;
    default:  // a few elements
      for (int i = 0; i < 1 + static_cast<int>(rng() % 3) && !v.empty(); ++i) {
        T& e = v[rng() % v.size()];
        e = value(e);
      }
  }
}

void MutateMember(Data& d, std::minstd_rand& rng) {
  const auto table = DataMemberTable();
  const auto& field = table[rng() % table.size()];
  std::visit(
      [&](auto member) {
        using M = std::remove_reference_t<decltype(d.*member)>;
        M& m = d.*member;
        if constexpr (std::is_same_v<M, bool>) m = !m;
        else if constexpr (std::is_same_v<M, int32_t>) m = Int32(rng, m);
        else if constexpr (std::is_same_v<M, int64_t>) m = Int64(rng, m);
        else if constexpr (std::is_same_v<M, float> || std::is_same_v<M, double>) m = static_cast<M>(Single(rng));
        else if constexpr (std::is_same_v<M, std::string>) m = Text(rng);
        else if constexpr (std::is_same_v<M, std::vector<int32_t>>)
          MutateList<int32_t>(m, rng, [&](int32_t old) { return Int32(rng, old); });
        else if constexpr (std::is_same_v<M, std::vector<float>>)
          MutateList<float>(m, rng, [&](float) { return Single(rng); });
        else if constexpr (std::is_same_v<M, std::vector<int64_t>>)
          MutateList<int64_t>(m, rng, [&](int64_t old) { return Int64(rng, old); });
      },
      field.pointer());
}

}  // namespace

extern "C" size_t LLVMFuzzerMutate(uint8_t* data, size_t size, size_t maxSize);

// Three in four mutations keep the input a record of class Data and change a few of its members (a
// hostile value, a list of another length, now and then a member left out), so that most inputs get
// past the reader to the steps after it; the rest are libFuzzer's byte mutations, which reach the
// reader's refusals and the fallbacks.
extern "C" size_t LLVMFuzzerCustomMutator(uint8_t* data, size_t size, size_t maxSize, unsigned int seed) {
  std::minstd_rand rng(seed);
  if (rng() % 4 == 0) return LLVMFuzzerMutate(data, size, maxSize);
  auto decoded = DecodeData({data, size}, Data{});
  if (!decoded) return LLVMFuzzerMutate(data, size, maxSize);
  Data d = std::move(*decoded);
  for (int i = 0, n = 1 + static_cast<int>(rng() % 3); i < n; ++i) MutateMember(d, rng);
  engine::storage::NrbfObject object = DataToNrbfObject(d);
  if (rng() % 8 == 0 && !object.members.empty()) object.members.erase(object.members.begin() + rng() % object.members.size());
  auto bytes = engine::storage::EncodeNrbf(object);
  if (!bytes || bytes->size() > maxSize) return LLVMFuzzerMutate(data, size, maxSize);
  std::memcpy(data, bytes->data(), bytes->size());
  return bytes->size();
}

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  if (const char* dir = std::getenv("QUIVER_FUZZ_SEEDS")) {
    WriteSeeds(dir);
    std::exit(0);
  }
  // The game as the tests run it: its services are the stand-ins, nothing leaves the machine.
  ::setenv("QUIVER_TEST", "1", 0);
  ::setenv("QUIVER_OFFLINE", "1", 0);
  engine::SetConsoleLogLevel(engine::LogLevel::Error);
  TheGame();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  Game& game = TheGame();
  game.Load(data, size);
  CheckSaved();
  return 0;
}
