#pragma once
// The whole game, headless: a harness with the game's scenes registered and the game booted from
// the ready scene, plus look-ups for scenario tests.
//
//   game_test::GameHarness g;                                     // a first launch
//   ASSERT_TRUE(g.StepUntilScene("PreloadScene"));
//   ASSERT_TRUE(g.Tap("PreloadScene/SelectLanguage/KoreanButton"));
//
//   game_test::GameHarness later({.saveFile = game_test::PlayedRecord(1)});  // a later launch
//   ASSERT_TRUE(later.StepToLobby());
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/object.hpp"
#include "engine/core/world.hpp"
#include "engine/testing/harness.hpp"
#include "game/foundation/data.hpp"

namespace game_test {

struct GameHarnessOptions {
  // Written as the save file before the game starts (none: a first launch).
  std::optional<Data> saveFile;
  // False: the scenes are registered but nothing is loaded yet.
  bool boot = true;
};

class GameHarness {
 public:
  static constexpr int kDefaultMaxFrames = 60 * 30;

  explicit GameHarness(GameHarnessOptions options = {});
  ~GameHarness();
  GameHarness(const GameHarness&) = delete;
  GameHarness& operator=(const GameHarness&) = delete;

  engine::testkit::Harness& harness() { return h_; }
  engine::World& world() { return h_.world(); }
  engine::LogCapture& log() { return h_.log(); }

  void step(int frames = 1) { h_.step(frames); }
  bool StepUntil(const std::function<bool()>& cond, int maxFrames = kDefaultMaxFrames) {
    return h_.stepUntil(cond, maxFrames);
  }

  std::string activeScene() { return world().activeScene().name; }
  bool StepUntilScene(const std::string& name, int maxFrames = kDefaultMaxFrames);
  // Every scene that has been loaded since the harness began, in order.
  const std::vector<std::string>& scenesLoaded() const { return *scenes_; }
  int TimesLoaded(const std::string& name) const;

  // An active object by name or path from its root ("PreloadScene/PreloaderCanvas/StartButton").
  engine::GameObject* Find(const std::string& path) { return engine::GameObject::Find(path); }
  // Whether an object of that path exists and is active in the hierarchy.
  bool Shows(const std::string& path);
  // Taps the centre of an active UI object; false when there is none.
  bool Tap(const std::string& path);

  // A later launch from the ready scene to "Main": the start button, the loading bar, the lobby.
  bool StepToLobby();

  bool SaveFileExists() const;

 private:
  engine::testkit::Harness h_;
  std::shared_ptr<std::vector<std::string>> scenes_ = std::make_shared<std::vector<std::string>>();
};

// The record as the save file in the data folder holds it (nullopt without a file or when it does
// not decode).
std::optional<Data> SavedRecord();

// The path of a lobby control by its name: the tabs lie on the tab bar's canvas, the rest on the
// lobby's ("BowButton" -> "MainUI/TabCanvas/BowButton", "StageButton/Text" -> "MainUI/LobbyCanvas/...").
std::string LobbyPath(const std::string& name);

// A record past the battle tutorial for the game's own tables, at the given tutorial state.
Data PlayedRecord(int32_t tutorialState);

}  // namespace game_test
