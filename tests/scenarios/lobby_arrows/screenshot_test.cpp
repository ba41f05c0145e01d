// Pictures of the lobby for the eye (QUIVER_SCREENSHOT=<prefix>): the archer shooting at ghosts, the
// make button, the arrow book with its dialogs and the special-power panel with its dialogs.
#include <cstdlib>

#include "engine/render/window.hpp"
#include "game/collections/arrow_make.hpp"
#include "game/collections/arrow_manager.hpp"
#include "game/collections/player_menu.hpp"
#include "game/foundation/coin_manager.hpp"
#include "game/foundation/pooling_number.hpp"
#include "scenarios/lobby_arrows/lobby_fixture.hpp"

using namespace lobby_test;

TEST_F(LobbyTest, Screenshot) {
  const char* out = std::getenv("QUIVER_SCREENSHOT");
  if (!out) GTEST_SKIP() << "set QUIVER_SCREENSHOT to a path prefix";
  Data d = LobbyRecord(4, {1, 1, 2, 3, 4, 5, 6, 7});
  for (size_t i = 0; i < 10 && i < d.newArrow.size(); ++i) d.newArrow[i] = 0;
  d.MergeLocked[2] = 1;
  d.TotalDia = 500;
  d.ArrowBestLevel = 10;  // past the covers of the pet and special-power tabs
  if (const char* lang = std::getenv("QUIVER_SCREENSHOT_LANGUAGE")) d.language = std::atoi(lang);  // 1: Korean
  Launch(d);
  engine::OffscreenCanvas canvas(g->world());
  ASSERT_TRUE(canvas.ok());
  const std::string prefix = out;
  g->step(200);  // ghosts come out
  TapLobby("ShotButton");
  g->step(50);
  canvas.SavePng(prefix + "_lobby.png");
  TapLobby("ShotButton");
  g->step(4);
  canvas.SavePng(prefix + "_shot.png");
  // Shots until a ghost is hit ("+level" and the burst), then until a card shows a new arrow.
  auto shown = [](int key) {
    for (auto* n : engine::FindObjectsOfType<PoolingNumber>())
      if (n->number == key && n->gameObject()->activeInHierarchy()) return true;
    return false;
  };
  int frame = 0;
  auto shootUntil = [&](int key) {
    return g->StepUntil([&] {
      if (++frame % 30 == 0) TapLobby("ShotButton");
      return shown(key);
    }, 60 * 60);
  };
  if (shootUntil(ArrowManager::kPoolKey_FloatingText)) canvas.SavePng(prefix + "_hit.png");
  if (shootUntil(ArrowManager::kPoolKey_Card)) canvas.SavePng(prefix + "_card.png");

  // The shots raised the best arrow level into the review prompt's window: "Later".
  if (g->Shows("AlarmManager/AlarmCanvas/ReviewObj")) {
    ASSERT_TRUE(g->Tap("AlarmManager/AlarmCanvas/ReviewObj/Window/Later"));
  }
  TapLobby("ArrowBookButton");
  g->step(2);
  canvas.SavePng(prefix + "_book.png");
  ASSERT_TRUE(g->Tap("MainUI/ArrowBookCanvas/Panel/Entries/Entry3"));
  g->step(2);
  canvas.SavePng(prefix + "_book_detail.png");
  ASSERT_TRUE(g->Tap("MainUI/ArrowBookCanvas/Panel/SelectArrowUI/Box/Ok"));
  ASSERT_TRUE(g->Tap("MainUI/ArrowBookCanvas/Panel/Entries/Entry3/MergeLock"));
  g->step(2);
  canvas.SavePng(prefix + "_book_lock.png");
  ASSERT_TRUE(g->Tap("MainUI/ArrowBookCanvas/Panel/MergeLockObjectUI/Box/Cancel"));
  ASSERT_TRUE(g->Tap("MainUI/ArrowBookCanvas/Panel/Close"));

  TapLobby("SpecialPowerButton");
  g->step(2);
  canvas.SavePng(prefix + "_powers.png");
  ASSERT_TRUE(g->Tap("MainUI/SpecialPowerCanvas/Panel/RoyalBtn"));
  g->step(2);
  canvas.SavePng(prefix + "_powers_confirm.png");
  ASSERT_TRUE(g->Tap("MainUI/SpecialPowerCanvas/Panel/ConfirmUI/Box/Confirm"));
  g->step(2);
  canvas.SavePng(prefix + "_powers_royal.png");
  ASSERT_TRUE(g->Tap("MainUI/SpecialPowerCanvas/Panel/SpecialpowerSelectUI/Box/Take"));
  ASSERT_TRUE(g->Tap("MainUI/SpecialPowerCanvas/Panel/Close"));
  TapBoard("ArrowBoxBtn");
  g->step(30);
  canvas.SavePng(prefix + "_controls_hidden.png");
}
