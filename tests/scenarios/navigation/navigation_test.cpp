// The lobby's navigator: each tab opens its panel with the avatar shown or hidden at its scale, and
// closing the panel (its button or the back key) switches the tab off and brings the small
// shooting archer back.
#include <cmath>

#include "engine/ui/toggle.hpp"
#include "game/collections/arrow_manager.hpp"
#include "game/foundation/scene_mng.hpp"
#include "scenarios/navigation/nav_fixture.hpp"

using namespace nav_test;

namespace {

struct TabCase {
  const char* tab;    // the control under LobbyCanvas
  const char* panel;  // what it opens
  bool avatarShown;
  float avatarScale;  // when shown
};

const TabCase kTabs[] = {
    {"BowButton", "MainUI/BowCanvas/BowPanel", false, 0},
    {"PetButton", "MainUI/CollectionCanvas/PetPanel", true, 0.5f},
    {"SpecialPowerButton", "MainUI/SpecialPowerCanvas", false, 0},
    {"UpgradeButton", "MainUI/CollectionCanvas/UpgradePanel", true, 1},
    {"SkinButton", "MainUI/CollectionCanvas/SkinPanel", true, 1},
    {"ArrowBookButton", "MainUI/ArrowBookCanvas", false, 0},
    {"ShopButton", "MainUI/ShopCanvas/ShopPanel", false, 0},
    {"MissionButton", "MainUI/MissionCanvas/MissionPanel", true, 1},
    {"CouponButton", "MainUI/ServicesCanvas/CouponPanel", true, 0.5f},
};

// The tab bar lies over the panels: one tab leads straight to another, the first switching off.
TEST_F(NavTest, ATabOpenedOverAnotherTabsPanelClosesIt) {
  Launch();
  MainUIsManager* nav = MainUIsManager::instance;
  TapLobby("BowButton");
  g->step(5);
  ASSERT_TRUE(g->Shows("MainUI/BowCanvas/BowPanel"));
  TapLobby("ShopButton");
  g->step(5);
  EXPECT_TRUE(g->Shows("MainUI/ShopCanvas/ShopPanel"));
  EXPECT_FALSE(g->Shows("MainUI/BowCanvas/BowPanel"));
  EXPECT_TRUE(nav->Toggle_Shop->isOn());
  EXPECT_FALSE(nav->Toggle_Bow->isOn());
  TapLobby("UpgradeButton");
  g->step(60);
  EXPECT_TRUE(g->Shows("MainUI/CollectionCanvas/UpgradePanel"));
  EXPECT_FALSE(g->Shows("MainUI/ShopCanvas/ShopPanel"));
  EXPECT_FLOAT_EQ(avatarScale(), 1) << "the large archer beside the upgrades";
  ASSERT_TRUE(g->Tap("MainUI/CollectionCanvas/UpgradePanel/Close"));
  g->step(60);
  EXPECT_FALSE(nav->Toggle_Enforce->isOn());
  EXPECT_TRUE(avatar()->activeSelf());
  EXPECT_FLOAT_EQ(avatarScale(), 0.5f);
}

// The arrow book is a button on the bar, not a tab: it closes the tab that is open, and a tab closes
// the book (and the missions), so the panel just opened is the one on top.
TEST_F(NavTest, TheArrowBookAndTheTabsCloseEachOther) {
  Launch();
  MainUIsManager* nav = MainUIsManager::instance;
  TapLobby("ArrowBookButton");
  g->step(5);
  ASSERT_TRUE(g->Shows("MainUI/ArrowBookCanvas"));
  TapLobby("SkinButton");
  g->step(60);
  EXPECT_TRUE(g->Shows("MainUI/CollectionCanvas/SkinPanel"));
  EXPECT_TRUE(nav->Toggle_Costume->isOn());
  EXPECT_FALSE(g->Shows("MainUI/ArrowBookCanvas")) << "the book gives way to the tab";
  EXPECT_FLOAT_EQ(avatarScale(), 1) << "the large archer beside the skins";

  TapLobby("ShopButton");
  g->step(5);
  ASSERT_TRUE(g->Shows("MainUI/ShopCanvas/ShopPanel"));
  TapLobby("ArrowBookButton");
  g->step(5);
  EXPECT_TRUE(g->Shows("MainUI/ArrowBookCanvas"));
  EXPECT_FALSE(g->Shows("MainUI/ShopCanvas/ShopPanel")) << "the shop gives way to the book";
  EXPECT_FALSE(nav->Toggle_Shop->isOn());
  EXPECT_FALSE(avatar()->activeSelf());

  ASSERT_TRUE(g->Tap("MainUI/ArrowBookCanvas/Panel/Close"));
  g->step(5);
  ASSERT_TRUE(g->Tap("MainUI/LobbyCanvas/MissionButton"));
  g->step(5);
  ASSERT_TRUE(g->Shows("MainUI/MissionCanvas/MissionPanel"));
  TapLobby("BowButton");
  g->step(5);
  EXPECT_TRUE(g->Shows("MainUI/BowCanvas/BowPanel"));
  EXPECT_FALSE(g->Shows("MainUI/MissionCanvas/MissionPanel")) << "the missions give way to the tab";
}

TEST_F(NavTest, EachTabOpensItsPanelWithTheAvatarAsItsPanelWantsAndTheBackKeyClosesIt) {
  // A player who has found level 10: neither the guidance nor the lobby tutorial's covers hold the
  // pet and special-power tabs back.
  Data d = game_test::PlayedRecord(4);
  d.ArrowBestLevel = 10;
  for (size_t i = 0; i < d.newArrow.size() && i < 10; ++i) d.newArrow[i] = 0;
  Launch(d);
  ASSERT_TRUE(avatar()->activeSelf());
  EXPECT_FLOAT_EQ(avatarScale(), 0.5f);
  for (const TabCase& c : kTabs) {
    SCOPED_TRACE(c.tab);
    TapLobby(c.tab);
    g->step(60);  // the scaling settles in about 30 steps of 0.01 s
    EXPECT_TRUE(g->Shows(c.panel));
    EXPECT_EQ(avatar()->activeSelf(), c.avatarShown);
    if (c.avatarShown) {
      EXPECT_FLOAT_EQ(avatarScale(), c.avatarScale);
    }
    engine::Toggle* toggle = g->Find(game_test::LobbyPath(c.tab))->GetComponent<engine::Toggle>();
    if (toggle) {
      EXPECT_TRUE(toggle->isOn());
    }

    Back();
    g->step(60);
    EXPECT_FALSE(g->Shows(c.panel));
    if (toggle) {
      EXPECT_FALSE(toggle->isOn()) << "a tab does not stay on behind a closed window";
    }
    EXPECT_TRUE(avatar()->activeSelf());
    EXPECT_FLOAT_EQ(avatarScale(), 0.5f);
    EXPECT_TRUE(exitShown()) << "the same press toggles the exit dialog";
    Back();  // and the next one closes it again
    g->step(10);
    EXPECT_FALSE(exitShown());
  }
}

TEST_F(NavTest, StageAndBossOpenBehindTheLoadingCoverOnlyWithFiveArrowsEquipped) {
  Launch();
  ASSERT_FALSE(SceneMng::instance->ArrowAllEquiped()) << "a new game's board has no five equipped arrows";
  TapLobby("StageButton");
  EXPECT_TRUE(AlarmManager::instance->LoadingObj->activeSelf()) << "the cover shows first";
  g->step(2);
  EXPECT_FALSE(AlarmManager::instance->LoadingObj->activeSelf());
  EXPECT_FALSE(g->Shows("MainUI/StageMapCanvas/MapObj"));
  EXPECT_EQ(AlarmManager::instance->AlarmUI_Text->text, DataBaseManager::instance->TranslateFunc(12064));

  for (int i = 0; i < 5; ++i) ArrowManager::instance->Equip_Load(6, i);
  g->step();
  TapLobby("StageButton");
  g->step(2);
  EXPECT_TRUE(g->Shows("MainUI/StageMapCanvas/MapObj"));
  Back();  // the map is a closable layer
  g->step(10);
  EXPECT_FALSE(g->Shows("MainUI/StageMapCanvas/MapObj"));
  Back();  // the exit dialog the same press opened
  g->step(10);

  TapLobby("BossButton");
  g->step(2);
  EXPECT_TRUE(g->Shows("MainUI/BossListCanvas/BossList/BossObj"));
}

TEST_F(NavTest, GuidanceRefusesTheArrowTabBelowBestLevelTenAndOtherNumbersOnlyClose) {
  Data d = game_test::PlayedRecord(4);
  d.ArrowBestLevel = 9;
  Launch(d);
  TapLobby("PetButton");
  g->step();
  nav().UI_Guidance(1);  // a button hook of the lobby's scene data
  g->step();
  EXPECT_FALSE(g->Shows("MainUI/SpecialPowerCanvas"));
  EXPECT_FALSE(g->Shows("MainUI/CollectionCanvas/PetPanel"));
  EXPECT_TRUE(AlarmManager::instance->popupAlarmObj->activeSelf());
  EXPECT_EQ(AlarmManager::instance->popUpText->text, DataBaseManager::instance->TranslateFunc(12072));
  AlarmManager::instance->popupAlarmObj->SetActive(false);

  SaveNLoad::instance->myData.ArrowBestLevel = 10;
  nav().UI_Guidance(1);
  g->step();
  EXPECT_TRUE(g->Shows("MainUI/SpecialPowerCanvas"));
  EXPECT_TRUE(nav().Toggle_Arrow->isOn());

  nav().UI_Guidance(5);
  g->step();
  EXPECT_FALSE(g->Shows("MainUI/SpecialPowerCanvas"));
  EXPECT_FALSE(nav().Toggle_Arrow->isOn());
}

}  // namespace
