// Pictures of the lobby in both languages (under the build tree's screenshots folder): the archer shooting at ghosts, the
// make button, the arrow book with its dialogs and the special-power panel with its dialogs.
#include <cstdlib>

#include "engine/render/window.hpp"
#include "game/collections/arrow_make.hpp"
#include "game/collections/arrow_manager.hpp"
#include "game/collections/player_menu.hpp"
#include "game/foundation/coin_manager.hpp"
#include "game/foundation/pooling_number.hpp"
#include "scenarios/lobby_arrows/lobby_fixture.hpp"
#include "support/screen_check.hpp"

using namespace lobby_test;

class LobbyShots : public LobbyTest, public ::testing::WithParamInterface<int32_t> {};

TEST_P(LobbyShots, Screenshot) {
  Data d = LobbyRecord(4, {1, 1, 2, 3, 4, 5, 6, 7});
  for (size_t i = 0; i < 10 && i < d.newArrow.size(); ++i) d.newArrow[i] = 0;
  d.MergeLocked[2] = 1;
  d.TotalDia = 500;
  d.ArrowBestLevel = 10;  // past the covers of the pet and special-power tabs
  d.language = GetParam();
  Launch(d);
  game_test::Shots shots(g->world(), game_test::ShotName("lobby", GetParam()));
  ASSERT_TRUE(shots.ok());
  g->step(200);  // ghosts come out
  TapLobby("ShotButton");
  g->step(50);
  shots.Take("lobby", {"MainUI/LobbyCanvas/ShotButton", "MainUI/TabCanvas"});
  TapLobby("ShotButton");
  g->step(4);
  shots.Take("shot");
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
  if (shootUntil(ArrowManager::kPoolKey_FloatingText)) shots.Take("hit");
  if (shootUntil(ArrowManager::kPoolKey_Card)) shots.Take("card");

  // The shots raised the best arrow level into the review prompt's window: "Later".
  if (g->Shows("AlarmManager/AlarmCanvas/ReviewObj")) {
    ASSERT_TRUE(g->Tap("AlarmManager/AlarmCanvas/ReviewObj/Window/Later"));
  }
  TapLobby("ArrowBookButton");
  g->step(2);
  shots.Take("book", {"MainUI/ArrowBookCanvas/Panel", "MainUI/ArrowBookCanvas/Panel/Close", "MainUI/ArrowBookCanvas/Panel/Entries/Entry1"});
  ASSERT_TRUE(g->Tap("MainUI/ArrowBookCanvas/Panel/Entries/Entry3"));
  g->step(2);
  shots.Take("book_detail", {"MainUI/ArrowBookCanvas/Panel/SelectArrowUI/Box", "MainUI/ArrowBookCanvas/Panel/SelectArrowUI/Box/Ok"});
  ASSERT_TRUE(g->Tap("MainUI/ArrowBookCanvas/Panel/SelectArrowUI/Box/Ok"));
  ASSERT_TRUE(g->Tap("MainUI/ArrowBookCanvas/Panel/Entries/Entry3/MergeLock"));
  g->step(2);
  shots.Take("book_lock", {"MainUI/ArrowBookCanvas/Panel/MergeLockObjectUI/Box", "MainUI/ArrowBookCanvas/Panel/MergeLockObjectUI/Box/Cancel"});
  ASSERT_TRUE(g->Tap("MainUI/ArrowBookCanvas/Panel/MergeLockObjectUI/Box/Cancel"));
  ASSERT_TRUE(g->Tap("MainUI/ArrowBookCanvas/Panel/Close"));

  TapLobby("SpecialPowerButton");
  g->step(2);
  shots.Take("powers", {"MainUI/SpecialPowerCanvas/Panel", "MainUI/SpecialPowerCanvas/Panel/DegreeNotice",
                       "MainUI/SpecialPowerCanvas/Panel/GradeNotice", "MainUI/SpecialPowerCanvas/Panel/PowerBtn4"});
  ASSERT_TRUE(g->Tap("MainUI/SpecialPowerCanvas/Panel/RoyalBtn"));
  g->step(2);
  shots.Take("powers_confirm", {"MainUI/SpecialPowerCanvas/Panel/ConfirmUI/Box", "MainUI/SpecialPowerCanvas/Panel/ConfirmUI/Box/Confirm"});
  ASSERT_TRUE(g->Tap("MainUI/SpecialPowerCanvas/Panel/ConfirmUI/Box/Confirm"));
  g->step(2);
  shots.Take("powers_royal", {"MainUI/SpecialPowerCanvas/Panel/SpecialpowerSelectUI/Box", "MainUI/SpecialPowerCanvas/Panel/SpecialpowerSelectUI/Box/Take"});
  ASSERT_TRUE(g->Tap("MainUI/SpecialPowerCanvas/Panel/SpecialpowerSelectUI/Box/Take"));
  ASSERT_TRUE(g->Tap("MainUI/SpecialPowerCanvas/Panel/Close"));
  TapBoard("ArrowBoxBtn");
  g->step(30);
  shots.Take("controls_hidden");
}

INSTANTIATE_TEST_SUITE_P(Languages, LobbyShots, game_test::kLanguages, game_test::LanguageName);
