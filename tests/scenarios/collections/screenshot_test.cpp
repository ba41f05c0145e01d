// Pictures of the collection panels and of a battle with a pet and a worn skin, for a look by eye:
// QUIVER_SCREENSHOT_DIR=/tmp/shots build/normal/test_scenarios_collections --gtest_filter='*Screenshot*'
#include <cstdlib>

#include "engine/render/window.hpp"
#include "scenarios/collections/collections_fixture.hpp"

using namespace collections_test;

namespace {
Data DressedRecord() {
  Data d = Record(12);
  // Ranger outfit and knight hood owned and worn; the third pet with three cards equipped.
  OwnSkin(d, 10002, 2, true);
  OwnSkin(d, 10003, 0, true);
  EquipPet(d, 2, 3);
  d.TotalDia = 5000;
  d.TotalCoin = 50000;
  d.TotalSoul = 500;
  return d;
}

class CollectionsShots : public LobbyGame {
 protected:
  CollectionsShots() : LobbyGame([] {
    Data d = DressedRecord();
    if (const char* lang = std::getenv("QUIVER_SCREENSHOT_LANGUAGE")) d.language = std::atoi(lang);  // 1: Korean
    return d;
  }()) {}
};
}  // namespace

TEST_F(CollectionsShots, Screenshot) {
  const char* dir = std::getenv("QUIVER_SCREENSHOT_DIR");
  if (!dir) GTEST_SKIP() << "set QUIVER_SCREENSHOT_DIR to a folder";
  engine::OffscreenCanvas canvas(g.world());
  ASSERT_TRUE(canvas.ok());
  const std::string d = dir;
  auto shot = [&](const std::string& name) {
    g.step(2);
    canvas.SavePng(d + "/" + name + ".png");
  };
  shot("lobby");
  ASSERT_TRUE(Tap(InLobby("PetButton")));
  shot("pets");
  ASSERT_TRUE(Tap(Panel("PetPanel/Cards/PetSlot2")));
  shot("pet_detail");
  ASSERT_TRUE(Tap(Panel("PetPanel/SelectUI/Box/Close")));
  ASSERT_TRUE(Tap(Panel("PetPanel/Close")));
  ASSERT_TRUE(Tap(InLobby("UpgradeButton")));
  shot("upgrades_archer");
  ASSERT_TRUE(Tap(Panel("UpgradePanel/AllyPageTab")));
  shot("upgrades_ally");
  ASSERT_TRUE(Tap(Panel("UpgradePanel/ItemPageTab")));
  shot("upgrades_item");
  ASSERT_TRUE(Tap(Panel("UpgradePanel/Close")));
  ASSERT_TRUE(Tap(InLobby("SkinButton")));
  shot("skins");
  ASSERT_TRUE(Tap(Panel("SkinPanel/Row2/Skin10004")));
  shot("skins_try_on");
  ASSERT_TRUE(Tap(Panel("SkinPanel/Row2/Skin10004/UnlockButton")));
  shot("skins_confirm");
  ASSERT_TRUE(Tap(Panel("SkinPanel/ConfirmUI/Box/No")));
  ASSERT_TRUE(Tap(Panel("SkinPanel/Close")));
  ASSERT_TRUE(EnterStage());
  g.step(60 * 2);
  shot("battle");
}
