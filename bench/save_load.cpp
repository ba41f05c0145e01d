// Saving and loading a full save record: SaveNLoad.CallSave (encode, then the atomic write: temporary
// file, flush to disk, rename, folder flush) and SaveNLoad.CallLoad (read, decode, fit to the tables),
// on the game's own tables with a full board, in a temporary data folder (or the folder given).
// Prints microseconds per call (the median of 7 batches), the codec alone, and the file's size.
// Target: save and load each within 1 ms including the atomic write.
// Usage: bench_save_load [ITERATIONS] [FOLDER]
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <vector>

#include "engine/core/log.hpp"
#include "engine/storage/data_folder.hpp"
#include "engine/testing/harness.hpp"
#include "game/foundation/data_base_manager.hpp"
#include "game/foundation/save_n_load.hpp"
#include "game/foundation/time_manager.hpp"

namespace {

using Clock = std::chrono::steady_clock;

template <typename F>
double MicrosPerCall(int n, F&& f) {
  for (int i = 0; i < n / 10 + 5; ++i) f();
  std::vector<double> batches;
  for (int b = 0; b < 7; ++b) {
    auto t0 = Clock::now();
    for (int i = 0; i < n; ++i) f();
    batches.push_back(std::chrono::duration<double, std::micro>(Clock::now() - t0).count() / n);
  }
  std::sort(batches.begin(), batches.end());
  return batches[3];
}

// A record as full as play makes it: every table list, a full board, five equipped arrows.
void Fill(Data& d) {
  d.Tutorial_State = 4;
  d.EquipArrowNumber = {12, 11, 11, 10, 9};
  d.MainArrowNumber.clear();
  d.MainArrow_x.clear();
  d.MainArrow_y.clear();
  for (int i = 0; i < 15; ++i) {
    d.MainArrowNumber.push_back(1 + i % 12);
    d.MainArrow_x.push_back(-200.0f + 25.5f * static_cast<float>(i));
    d.MainArrow_y.push_back(-150.0f + 20.25f * static_cast<float>(i));
  }
  for (auto& v : d.ClearCount) v = 3;
  d.TotalCoin = 123456789012;
  d.EndDate = "2024/04/17 10:00:00";
  d.FirstDate = "2024/01/01 09:30:00";
}

}  // namespace

int main(int argc, char** argv) {
  const int n = argc > 1 ? std::max(1, std::atoi(argv[1])) : 200;
  engine::SetConsoleLogLevel(engine::LogLevel::Warn);
  engine::testkit::Harness h;
  if (argc > 2) engine::storage::DataFolder::SetRoot(argv[2]);

  auto* db = engine::GameObject::Create("DataBaseManager")->AddComponent<DataBaseManager>();
  auto* save = engine::GameObject::Create("SaveNLoad")->AddComponent<SaveNLoad>();
  Fill(save->myData);
  if (!save->CallSave()) {
    std::fprintf(stderr, "cannot save: %s\n", save->lastWriteError().c_str());
    return 1;
  }
  const auto file = engine::storage::DataFolder::Path(SaveNLoad::kSaveFile);
  const auto bytes = std::filesystem::file_size(file);
  const Data full = save->myData;

  double saveUs = MicrosPerCall(n, [&] { save->CallSave(); });
  double loadUs = MicrosPerCall(n, [&] { save->CallLoad(); });
  // Every save stamps the moment it was written into EndDate: the record comes back as saved but for
  // that stamp, which must be a date of the last save.
  Data expected = full;
  expected.EndDate = save->myData.EndDate;
  if (save->origin() != SaveNLoad::Origin::SaveFile || !(save->myData == expected) ||
      !ParseSaveDate(save->myData.EndDate)) {
    std::fprintf(stderr, "the record did not come back as saved\n");
    return 1;
  }
  auto encoded = EncodeData(full);
  double encodeUs = MicrosPerCall(n * 5, [&] { (void)EncodeData(full); });
  double decodeUs = MicrosPerCall(n * 5, [&] {
    auto d = DecodeData(*encoded, Data{});
    FitToTables(*d, *db);
  });

  std::printf("save record: %zu bytes (%zu bows, %zu stages, %zu arrows, %zu board arrows)\n",
              static_cast<size_t>(bytes), db->BowList.size(), db->StageList.size(), db->ArrowList.size(),
              full.MainArrowNumber.size());
  std::printf("folder: %s\n", engine::storage::DataFolder::Root().string().c_str());
  std::printf("CallSave (encode + atomic write with fsync)  %9.1f us   target 1000 us  %s\n", saveUs,
              saveUs <= 1000 ? "ok" : "OVER");
  std::printf("CallLoad (read + decode + fit)                %9.1f us   target 1000 us  %s\n", loadUs,
              loadUs <= 1000 ? "ok" : "OVER");
  std::printf("encode only                                   %9.1f us\n", encodeUs);
  std::printf("decode and fit only                           %9.1f us\n", decodeUs);
  return 0;
}
