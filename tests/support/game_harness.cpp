/*
 * Starts the whole game inside a test and gives scenario tests handles on it. The constructor sets
 * the state up in order: notices cleared, save file written, scene listener added, scenes
 * registered, game booted. Tests then step frames, tap controls by path and ask which scenes were
 * loaded. The free functions build a record to start from, read the saved one back and turn
 * control names into paths.
 */
#include "support/game_harness.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>

#include "engine/storage/data_folder.hpp"
#include "engine/ui/event_system.hpp"
#include "engine/ui/rect_transform.hpp"
#include "game/foundation/data_base_manager.hpp"
#include "game/foundation/notices.hpp"
#include "game/foundation/save_n_load.hpp"
#include "game/scenes/game_scenes.hpp"

namespace game_test {

namespace {
void WriteSave(const Data& d) {
  auto bytes = EncodeData(d);
  ASSERT_TRUE(bytes) << bytes.error();
  auto path = engine::storage::DataFolder::Path(SaveNLoad::kSaveFile);
  std::filesystem::create_directories(path.parent_path());
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(bytes->data()), static_cast<std::streamsize>(bytes->size()));
}
}  // namespace

GameHarness::GameHarness(GameHarnessOptions options) {
  Notices::Reset();
  if (options.saveFile) WriteSave(*options.saveFile);
  // The listener holds its own share of the list. Members are destroyed in reverse order, so
  // scenes_ goes before h_, and the copy keeps the list valid while the world is torn down.
  auto scenes = scenes_;
  world().sceneLoaded.push_back([scenes](const engine::SceneInfo& s) { scenes->push_back(s.name); });
  RegisterGameScenes(world());
  if (options.boot) BootGame(world());
}

GameHarness::~GameHarness() { Notices::Reset(); }

bool GameHarness::StepUntilScene(const std::string& name, int maxFrames) {
  if (activeScene() == name) return true;
  return StepUntil([&] { return activeScene() == name; }, maxFrames);
}

int GameHarness::TimesLoaded(const std::string& name) const {
  return static_cast<int>(std::count(scenes_->begin(), scenes_->end(), name));
}

bool GameHarness::Shows(const std::string& path) {
  engine::GameObject* go = Find(path);
  return go && go->activeInHierarchy();
}

// True means that the object was found and a tap sent to its centre, not that the object received
// it. Layout runs first so that the rectangle is current.
bool GameHarness::Tap(const std::string& path) {
  engine::GameObject* go = Find(path);
  if (!go) return false;
  engine::EventSystem::Of(world()).LayoutAll();
  engine::Rect r = engine::RectTransform::Of(go)->worldRect();
  h_.Tap({r.x + r.width * 0.5f, r.y + r.height * 0.5f});
  return true;
}

bool GameHarness::StepToLobby() {
  if (!StepUntilScene("PreloadScene")) return false;
  step();
  if (!Tap("PreloadScene/PreloaderCanvas/StartButton")) return false;
  return StepUntilScene("Main");
}

bool GameHarness::SaveFileExists() const {
  return std::filesystem::exists(engine::storage::DataFolder::Path(SaveNLoad::kSaveFile));
}

Data PlayedRecord(int32_t tutorialState) {
  DataBaseManager tables;  // a loose manager: the game's tables, no object
  tables.InitializeDB();
  Data d;
  BuildNewGame(d, &tables);
  // Set after BuildNewGame, so the caller's state replaces whatever the new game put there.
  d.Tutorial_State = tutorialState;
  return d;
}

std::optional<Data> SavedRecord() {
  std::ifstream in(engine::storage::DataFolder::Path(SaveNLoad::kSaveFile), std::ios::binary);
  if (!in) return std::nullopt;
  std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  auto d = DecodeData(bytes, Data{});
  if (!d) return std::nullopt;
  return d.value();
}

std::string LobbyPath(const std::string& name) {
  static const char* const kTabs[] = {"BowButton",   "PetButton",  "SpecialPowerButton", "UpgradeButton",
                                      "SkinButton",  "ShopButton", "ArrowBookButton",    "TabBar",
                                      "PetButtonCover", "SpecialPowerButtonCover"};
  // Only the first path part picks the canvas: "PetButton/Icon" gives "PetButton" and goes under
  // TabCanvas. Without a slash, find returns npos and the whole name is the head.
  const std::string head = name.substr(0, name.find('/'));
  for (const char* t : kTabs)
    if (head == t) return "MainUI/TabCanvas/" + name;
  return "MainUI/LobbyCanvas/" + name;
}

}  // namespace game_test
