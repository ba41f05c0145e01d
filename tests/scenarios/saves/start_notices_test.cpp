// The notices of a start that finds broken files, on the start screen: a save file restored from what
// could be read of the 5-minute backup, then, once the player closes that, the data files that could
// not be loaded (pictures on request: QUIVER_SCREENSHOT=path prefix).
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>

#include "engine/anim/animator_controller.hpp"
#include "engine/core/data_root.hpp"
#include "engine/render/window.hpp"
#include "engine/storage/data_folder.hpp"
#include "engine/testing/harness.hpp"
#include "game/foundation/notices.hpp"
#include "game/foundation/save_n_load.hpp"
#include "game/scenes/game_scenes.hpp"
#include "support/game_harness.hpp"

namespace {

namespace fs = std::filesystem;

// Runs once per language. Each pass breaks the save file, one table and one animation file before
// the boot, then closes the pop-ups one at a time and checks which one follows.
TEST(StartNotices, EachNoticeOfTheStartIsShownOnceTheOneBeforeIsClosed) {
  const char* out = std::getenv("QUIVER_SCREENSHOT");
  for (int language : {0, 1}) {
    SCOPED_TRACE(language ? "Korean" : "English");
    // The deletions below are made in a copy, so the data folder shared with the other tests keeps
    // its files.
    engine::testkit::TempDir data;
    fs::copy(engine::DataRoot(), data.path(), fs::copy_options::recursive);
    fs::remove(data.path() / "tables" / "Xls_Artifacts.csv");
    fs::remove(data.path() / "anim" / "Enemy.controller");
    // Holds the two global paths as they were before the switch and puts them back even when an
    // ASSERT returns early. Being declared after data and before g, it runs once g is gone and
    // while data still exists.
    struct Restore {
      fs::path root = engine::DataRoot(), anim = engine::AnimatorController::Directory();
      ~Restore() {
        engine::SetDataRoot(root);
        engine::AnimatorController::SetDirectory(anim);
      }
    } restore;

    game_test::GameHarness g({.saveFile = std::nullopt, .boot = false});
    Data backup = game_test::PlayedRecord(4);
    backup.language = language;
    engine::storage::NrbfObject o = DataToNrbfObject(backup);
    // With the member renamed, the backup still decodes as a whole but has no TotalCoin to find,
    // which makes it a restore in part.
    for (auto& mem : o.members)
      if (mem.name == "TotalCoin") mem.name = "TotalCoio";
    auto bytes = engine::storage::EncodeNrbf(o);
    ASSERT_TRUE(bytes);
    for (std::string_view file : {SaveNLoad::kBackup5mFile, SaveNLoad::kSaveFile}) {
      auto path = engine::storage::DataFolder::Path(file);
      fs::create_directories(path.parent_path());
      std::ofstream f(path, std::ios::binary);
      // Plain text is no record, so the start has to turn to the 5-minute backup.
      if (file == SaveNLoad::kSaveFile) f << "damaged";
      else f.write(reinterpret_cast<const char*>(bytes->data()), static_cast<std::streamsize>(bytes->size()));
    }
    // Both paths must change before BootGame, or the boot would load the complete data.
    engine::SetDataRoot(data.path());
    engine::AnimatorController::SetDirectory(data.path() / "anim");
    BootGame(g.world());
    std::optional<engine::OffscreenCanvas> canvas;
    if (out) canvas.emplace(g.world());
    const std::string suffix = language ? "_ko" : "_en";
    // Does nothing without a canvas. A prefix of "shots/a" gives "shots/a_broken_files_ko.png" in
    // the Korean pass.
    auto picture = [&](const char* name) {
      if (canvas && canvas->ok()) canvas->SavePng(std::string(out) + name + suffix + ".png");
    };
    constexpr const char* kPopup = "AlarmManager/AlarmCanvas/PopupAlarm";
    ASSERT_TRUE(g.StepUntilScene("PreloadScene"));  // the pop-ups wait on the start screen
    g.step(120);
    const std::string restored = SaveNLoad::instance->Text(SaveNLoad::kTextRestored5mInPart);
    ASSERT_TRUE(g.Shows(kPopup));
    EXPECT_EQ(Notices::LastPopup(), restored);
    picture("_restored_in_part");
    ASSERT_TRUE(g.Tap(std::string(kPopup) + "/Window/Close"));
    g.step(60);
    ASSERT_TRUE(g.Shows(kPopup));
    EXPECT_NE(Notices::LastPopup(), restored);
    // Both missing files share one notice, the table named before the controller.
    EXPECT_NE(Notices::LastPopup().find("Xls_Artifacts.csv, Enemy.controller"), std::string::npos)
        << Notices::LastPopup();
    picture("_broken_files");
    ASSERT_TRUE(g.Tap(std::string(kPopup) + "/Window/Close"));
    g.step(60);
    EXPECT_FALSE(g.Shows(kPopup)) << "two notices, no more";
  }
}

}  // namespace
