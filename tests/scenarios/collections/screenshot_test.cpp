// Pictures of the collection panels and of a battle with a pet and a worn skin, in both languages
// (under the build tree's screenshots folder).
#include "scenarios/collections/collections_fixture.hpp"
#include "support/screen_check.hpp"

using namespace collections_test;

namespace {
// Twelve arrows fill a row of seven at y 150 and a second row of five at y 90, since Record starts
// a new row after each seventh arrow.
Data DressedRecord() {
  Data d = Record(12);
  // Ranger outfit and knight hood owned and worn; the third pet with three cards equipped.
  OwnSkin(d, 10002, 2, true);
  OwnSkin(d, 10003, 0, true);
  // The row counts from zero, so 2 is the third pet, shown as PetSlot2; EquipPet also clears the
  // mark of the other rows.
  EquipPet(d, 2, 3);
  d.TotalDia = 5000;
  d.TotalCoin = 50000;
  d.TotalSoul = 500;
  return d;
}

class CollectionsShots : public LobbyGame, public ::testing::WithParamInterface<int32_t> {
 protected:
  // The language has to be in the record before the base constructor hands it to the harness.
  // GetParam is static, so the lambda can call it while no base is built yet.
  CollectionsShots() : LobbyGame([] {
    Data d = DressedRecord();
    d.language = GetParam();
    return d;
  }()) {}
};
}  // namespace

TEST_P(CollectionsShots, Screenshot) {
  game_test::Shots shots(g.world(), game_test::ShotName("collections", GetParam()));
  ASSERT_TRUE(shots.ok());
  // Two frames run before each picture, on top of the one Tap steps, so a picture shows the state
  // after the last tap has been processed.
  auto shot = [&](const std::string& name, const std::vector<std::string>& shown = {}) {
    g.step(2);
    shots.Take(name, shown);
  };
  g.harness().seconds(1.2);  // the lobby's fade-in
  shot("lobby", {"MainUI/TabCanvas/PetButton", "MainUI/TabCanvas/SkinButton"});
  ASSERT_TRUE(Tap(InLobby("PetButton")));
  shot("pets", {"MainUI/CollectionCanvas/PetPanel", "MainUI/CollectionCanvas/PetPanel/Close"});
  ASSERT_TRUE(Tap(Panel("PetPanel/Cards/PetSlot2")));
  shot("pet_detail", {"MainUI/CollectionCanvas/PetPanel/SelectUI/Box", "MainUI/CollectionCanvas/PetPanel/SelectUI/Box/Close"});
  ASSERT_TRUE(Tap(Panel("PetPanel/SelectUI/Box/Close")));
  ASSERT_TRUE(Tap(Panel("PetPanel/Close")));
  ASSERT_TRUE(Tap(InLobby("UpgradeButton")));
  shot("upgrades_archer", {"MainUI/CollectionCanvas/UpgradePanel", "MainUI/CollectionCanvas/UpgradePanel/Close"});
  ASSERT_TRUE(Tap(Panel("UpgradePanel/AllyPageTab")));
  shot("upgrades_ally", {"MainUI/CollectionCanvas/UpgradePanel"});
  ASSERT_TRUE(Tap(Panel("UpgradePanel/ItemPageTab")));
  shot("upgrades_item", {"MainUI/CollectionCanvas/UpgradePanel"});
  ASSERT_TRUE(Tap(Panel("UpgradePanel/Close")));
  ASSERT_TRUE(Tap(InLobby("SkinButton")));
  shot("skins", {"MainUI/CollectionCanvas/SkinPanel", "MainUI/CollectionCanvas/SkinPanel/Close"});
  // The try-on, the unlock question and its No come in this order because each tap needs what the
  // one before it opened.
  ASSERT_TRUE(Tap(Panel("SkinPanel/Row2/Skin10004")));
  shot("skins_try_on");
  ASSERT_TRUE(Tap(Panel("SkinPanel/Row2/Skin10004/UnlockButton")));
  shot("skins_confirm", {"MainUI/CollectionCanvas/SkinPanel/ConfirmUI/Box", "MainUI/CollectionCanvas/SkinPanel/ConfirmUI/Box/Yes"});
  ASSERT_TRUE(Tap(Panel("SkinPanel/ConfirmUI/Box/No")));
  ASSERT_TRUE(Tap(Panel("SkinPanel/Close")));
  ASSERT_TRUE(EnterStage());
  // 120 frames, two seconds at 60 a second, let the fight develop after EnterStage has seen the
  // Battle state.
  g.step(60 * 2);
  shot("battle");
}

INSTANTIATE_TEST_SUITE_P(Languages, CollectionsShots, game_test::kLanguages, game_test::LanguageName);
