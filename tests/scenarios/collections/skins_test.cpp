// Skins through the lobby and in battle: a skin tried on and the window closed, a skin bought with
// diamonds (the balance tested again at the confirm), worn in battle with its power in the bow's
// damage, an advert skin's count, and every panel still working after a reload of "Main".
#include "engine/render/sprite.hpp"
#include "engine/services/services.hpp"
#include "game/battle/archer/arrow_stat.hpp"
#include "game/battle/archer/player_manager.hpp"
#include "game/collections/pet_inventory.hpp"
#include "game/collections/skin_inventory.hpp"
#include "game/collections/upgrade_slot.hpp"
#include "game/foundation/notices.hpp"
#include "scenarios/collections/collections_fixture.hpp"

using namespace collections_test;
using engine::GameObject;

namespace {

const engine::Sprite* Piece(int skin, int piece) {
  return engine::Sprites()->Load("SkinImage", "costume_" + std::to_string(skin) + "_" + std::to_string(piece));
}

using collections_test::OwnSkin;

Data WithDiamonds(int64_t dia) {
  Data d = Record();
  d.TotalDia = dia;
  return d;
}

class Skins : public LobbyGame {
 protected:
  Skins() : LobbyGame(WithDiamonds(2000)) {}
  explicit Skins(Data d) : LobbyGame(std::move(d)) {}

  // Through the inventory: the window's objects may be switched off.
  SkinAvatar* Avatar() { return SkinInventory::instance->thePlayerCostume.get(); }
  const engine::Sprite* AvatarBody(size_t i) { return Avatar()->Body.at(i)->sprite; }
  SkinSlot* Card(int part, int skin) {
    for (SkinSlot* s : SkinInventory::instance->SkinSlots)
      if (s->number() == skin && s->part() == part) return s;
    return nullptr;
  }
  std::string Text(const std::string& path) { return g.Find(path)->GetComponent<engine::Text>()->text; }
  int32_t SavedHave(int skin, int part) {
    for (size_t i = 0; i < record().SkinNumber.size(); ++i)
      if (record().SkinNumber[i] == skin && record().SkinPart[i] == part) return record().SkinHave[i];
    return -1;
  }
};

}  // namespace

TEST_F(Skins, TriedOnBoughtAndWornInBattleWithItsPowerInTheDamage) {
  ASSERT_TRUE(Tap(InLobby("SkinButton")));
  EXPECT_EQ(AvatarBody(0), Piece(10001, 2)) << "the default look";
  SkinContent* wornBody = db->BodySkin;

  // Tried on: the avatar changes, nothing else.
  ASSERT_TRUE(Tap(Panel("SkinPanel/Row2/Skin10008")));
  EXPECT_EQ(AvatarBody(0), Piece(10008, 2));
  EXPECT_EQ(AvatarBody(8), Piece(10008, 10));
  EXPECT_EQ(db->BodySkin, wornBody);
  EXPECT_EQ(SavedHave(10008, 2), 0);
  EXPECT_EQ(db->Skin_TotalWraithPower, 0);

  // Bought: 1400 diamonds, owned, worn, its power counted and saved.
  ASSERT_TRUE(Tap(Panel("SkinPanel/Row2/Skin10008/UnlockButton")));
  ASSERT_TRUE(g.Shows(Panel("SkinPanel/ConfirmUI")));
  EXPECT_EQ(Text(Panel("SkinPanel/ConfirmUI/Box/Question")), db->TranslateFunc(13224) + "\n" + db->TranslateFunc(10115));
  ASSERT_TRUE(Tap(Panel("SkinPanel/ConfirmUI/Box/Yes")));
  EXPECT_FALSE(g.Shows(Panel("SkinPanel/ConfirmUI")));
  EXPECT_EQ(wallet().TotalDia, 600);
  EXPECT_TRUE(Card(2, 10008)->SkinHave);
  EXPECT_TRUE(g.Shows(Panel("SkinPanel/Row2/Skin10008/EquipPanel")));
  EXPECT_FALSE(g.Shows(Panel("SkinPanel/Row2/Skin10008/UnlockButton")));
  EXPECT_EQ(db->BodySkin->SkinNumber, 10008);
  EXPECT_EQ(db->Skin_TotalWraithPower, 14);
  EXPECT_EQ(SavedHave(10008, 2), 1);
  EXPECT_EQ(record().SkinNumber.size(), db->SkinInfoList.size()) << "one saved element per skin row";
  EXPECT_NE(Text(Panel("SkinPanel/TotalPower")).find("(14 %)"), std::string::npos);
  ASSERT_TRUE(Tap(Panel("SkinPanel/Close")));

  // Worn in battle.
  ASSERT_TRUE(EnterStage());
  auto* costume = engine::FindObjectOfType<CostumeTransform_Player>(true);
  ASSERT_NE(costume, nullptr);
  ASSERT_EQ(costume->Body.size(), 9u);
  EXPECT_EQ(costume->Body[0]->sprite, Piece(10008, 2));
  EXPECT_EQ(costume->Hair->sprite, Piece(10001, 0)) << "no hair worn: the default";

  // Its power in the bow's damage: one shot drawn and released on the battlefield.
  g.harness().PointerDown({700, 420});
  g.step();
  for (int i = 1; i <= 8; ++i) {
    g.harness().PointerMove({700.f - 150.f * i / 8, 420.f - 130.f * i / 8});
    g.step();
  }
  g.harness().PointerUp({550, 290});
  g.step(2);
  ArrowStat* shot = nullptr;
  for (ArrowStat* a : engine::FindObjectsOfType<ArrowStat>())
    if (a->ArrowNumber == 1) shot = a;
  ASSERT_NE(shot, nullptr) << "the first arrow flies";
  const int64_t sum = shot->theArrow->ArrowAtk + db->Atk + db->BowDmg;
  EXPECT_GE(shot->ArrowDamage, ArrowStat::ShotDamage(sum, 14, 0.95f));
  EXPECT_LE(shot->ArrowDamage, ArrowStat::ShotDamage(sum, 14, 1.05f));
  EXPECT_GT(shot->ArrowDamage, ArrowStat::ShotDamage(sum, 0, 1.05f)) << "more than any roll without the skin";
}

TEST_F(Skins, ClosingTheWindowPutsTheWornLookBack) {
  ASSERT_TRUE(Tap(InLobby("SkinButton")));
  ASSERT_TRUE(Tap(Panel("SkinPanel/Row2/Skin10004")));
  ASSERT_TRUE(Tap(Panel("SkinPanel/Row0/Skin10005")));
  EXPECT_EQ(AvatarBody(0), Piece(10004, 2));
  EXPECT_EQ(Avatar()->Hair->sprite, Piece(10005, 0));
  ASSERT_TRUE(Tap(Panel("SkinPanel/Close")));
  EXPECT_EQ(AvatarBody(0), Piece(10001, 2)) << "nothing worn: the default body";
  EXPECT_EQ(Avatar()->Hair->sprite, Piece(10001, 0));
  EXPECT_FALSE(Card(2, 10004)->myToggle->isOn()) << "the toggles follow the worn skins";
  EXPECT_FALSE(Card(0, 10005)->myToggle->isOn());
  EXPECT_EQ(SavedHave(10004, 2), 0);
}

namespace {
class ShortAtConfirm : public Skins {
 protected:
  ShortAtConfirm() : Skins(WithDiamonds(700)) {}
};
}  // namespace

TEST_F(ShortAtConfirm, TheBalanceIsTestedAgainWhenThePlayerSaysYes) {
  ASSERT_TRUE(Tap(InLobby("SkinButton")));
  ASSERT_TRUE(Tap(Panel("SkinPanel/Row2/Skin10004/UnlockButton")));  // 600: enough when asked
  ASSERT_TRUE(g.Shows(Panel("SkinPanel/ConfirmUI")));
  ASSERT_TRUE(wallet().UseDia(200));  // spent elsewhere meanwhile
  Notices::Reset();
  ASSERT_TRUE(Tap(Panel("SkinPanel/ConfirmUI/Box/Yes")));
  EXPECT_EQ(wallet().TotalDia, 500) << "never below the price";
  EXPECT_FALSE(Card(2, 10004)->SkinHave);
  EXPECT_EQ(db->Skin_TotalWraithPower, 0);
  EXPECT_FALSE(Notices::LastToast().empty()) << "the wallet's not-enough notice";

  // Not enough from the start: the not-enough pop-up and no confirm window.
  Notices::Reset();
  ASSERT_TRUE(Tap(Panel("SkinPanel/Row2/Skin10006/UnlockButton")));  // 1000
  EXPECT_FALSE(g.Shows(Panel("SkinPanel/ConfirmUI")));
  EXPECT_EQ(Notices::LastPopup(), db->TranslateFunc(10116));
}

TEST_F(Skins, AnAdvertSkinCountsItsAdvertsWithinOneStayInTheLobby) {
  engine::AdsProvider& ads = engine::Services::Current().ads();
  ads.SetPolicy(engine::AdFormat::RewardedVideo, engine::AdPolicy::Reward(3));
  auto watch = [&] {
    ASSERT_TRUE(Tap(Panel("SkinPanel/Row0/Skin10003/UnlockButton")));
    ASSERT_TRUE(g.Shows(Panel("SkinPanel/ConfirmUI_AD")));
    ASSERT_TRUE(Tap(Panel("SkinPanel/ConfirmUI_AD/Box/Yes")));
    if (!ads.showing()) {
      // No video after the last one yet: the press loaded one, and the player presses again.
      ASSERT_TRUE(g.StepUntil([&] { return ads.rewardedVideo().isLoaded(); }, 30));
      ASSERT_TRUE(Tap(Panel("SkinPanel/ConfirmUI_AD/Box/Yes")));
    }
    ASSERT_TRUE(g.StepUntil([&] { return !g.Shows(Panel("SkinPanel/ConfirmUI_AD")); }, 120)) << "the reward closes it";
  };
  ASSERT_TRUE(Tap(InLobby("SkinButton")));
  EXPECT_EQ(Text(Panel("SkinPanel/Row0/Skin10003/UnlockButton/Price")), "3 LEFT");
  watch();
  watch();
  EXPECT_EQ(Text(Panel("SkinPanel/Row0/Skin10003/UnlockButton/Price")), "1 LEFT");
  EXPECT_FALSE(Card(0, 10003)->SkinHave);

  // The count is not saved: a reload of "Main" starts it again.
  ASSERT_TRUE(g.world().LoadScene("Main"));
  g.step(3);
  ASSERT_TRUE(Tap(InLobby("SkinButton")));
  EXPECT_EQ(Text(Panel("SkinPanel/Row0/Skin10003/UnlockButton/Price")), "3 LEFT");
  watch();
  watch();
  watch();
  EXPECT_TRUE(Card(0, 10003)->SkinHave);
  EXPECT_EQ(db->HairSkin->SkinNumber, 10003) << "owned and worn";
  EXPECT_EQ(db->Skin_TotalWraithPower, 2);
}

// The skin asks the advert manager like every other advert button: with no video loaded the press
// only starts a load, nothing plays and nothing is counted; the next press plays it.
TEST_F(Skins, AnAdvertPressedBeforeAVideoIsLoadedOnlyLoadsOne) {
  engine::AdsProvider& ads = engine::Services::Current().ads();
  ads.SetPolicy(engine::AdFormat::RewardedVideo, engine::AdPolicy::Delay(30, 3));
  ads.rewardedVideo().Destroy();
  const std::string price = Panel("SkinPanel/Row0/Skin10003/UnlockButton/Price");
  ASSERT_TRUE(Tap(InLobby("SkinButton")));
  ASSERT_TRUE(Tap(Panel("SkinPanel/Row0/Skin10003/UnlockButton")));
  ASSERT_TRUE(Tap(Panel("SkinPanel/ConfirmUI_AD/Box/Yes")));
  EXPECT_TRUE(ads.rewardedVideo().isLoading()) << "the advert manager loads one";
  g.step(60 * 2);
  ASSERT_TRUE(ads.rewardedVideo().isLoaded());
  EXPECT_FALSE(ads.showing()) << "the load plays nothing by itself";
  EXPECT_EQ(Text(price), "3 LEFT");
  EXPECT_TRUE(g.Shows(Panel("SkinPanel/ConfirmUI_AD")));
  ASSERT_TRUE(Tap(Panel("SkinPanel/ConfirmUI_AD/Box/Yes")));
  EXPECT_TRUE(ads.showing());
  ASSERT_TRUE(g.StepUntil([&] { return !g.Shows(Panel("SkinPanel/ConfirmUI_AD")); }, 120));
  EXPECT_EQ(Text(price), "2 LEFT");
}

TEST_F(Skins, EveryPanelWorksAfterAReloadOfMainWhileItWasOpen) {
  const char* buttons[] = {"PetButton", "UpgradeButton", "SkinButton"};
  const char* panels[] = {"PetPanel", "UpgradePanel", "SkinPanel"};
  for (int i = 0; i < 3; ++i) {
    SCOPED_TRACE(panels[i]);
    ASSERT_TRUE(Tap(InLobby(buttons[i])));
    ASSERT_TRUE(g.Shows(Panel(panels[i])));
    ASSERT_TRUE(g.world().LoadScene("Main"));
    g.step(3);
    ASSERT_FALSE(g.Shows(Panel(panels[i]))) << "a new lobby";
    ASSERT_TRUE(Tap(InLobby(buttons[i])));
    ASSERT_TRUE(g.Shows(Panel(panels[i])));
    ASSERT_TRUE(Tap(Panel(std::string(panels[i]) + "/Close")));
  }
  // The pet panel of this scene equips.
  record().PetCardCount[1] = 2;
  ASSERT_TRUE(g.world().LoadScene("Main"));
  g.step(3);
  ASSERT_TRUE(Tap(InLobby("PetButton")));
  ASSERT_TRUE(Tap(Panel("PetPanel/Cards/PetSlot1")));
  ASSERT_TRUE(Tap(Panel("PetPanel/SelectUI/Box/EquipButton")));
  EXPECT_EQ(db->PetData->Index, 2);
  EXPECT_EQ(db->PetDmg, 24);
  EXPECT_TRUE(g.Shows(Panel("PetPanel/Cards/PetSlot1/Strip/EquipPanel")));
  ASSERT_TRUE(Tap(Panel("PetPanel/Close")));
  // The upgrade panel pays and raises.
  const int64_t gold = wallet().TotalCoin = 1000;
  ASSERT_TRUE(Tap(InLobby("UpgradeButton")));
  ASSERT_TRUE(Tap(Panel("UpgradePanel/ArcherPage/Slots/Slot1/UpgradeButton")));
  EXPECT_LT(wallet().TotalCoin, gold);
  EXPECT_EQ(record().SlotLevel_Fight[0], 2);
  ASSERT_TRUE(Tap(Panel("UpgradePanel/Close")));
  // The skin panel dresses its own avatar.
  ASSERT_TRUE(Tap(InLobby("SkinButton")));
  ASSERT_TRUE(Tap(Panel("SkinPanel/Row2/Skin10005")));
  EXPECT_EQ(AvatarBody(0), Piece(10005, 2));
}

namespace {
class OwnedNotWorn : public Skins {
 protected:
  OwnedNotWorn() : Skins([] {
    Data d = WithDiamonds(0);
    OwnSkin(d, 10006, 2, false);  // +10
    OwnSkin(d, 10005, 1, false);  // +4
    // A skin the table does not have, in the place of the last skin's element (which then keeps
    // its table values).
    d.SkinNumber.back() = 99999;
    d.SkinPart.back() = 1;
    d.SkinEquip.back() = 1;
    d.SkinHave.back() = 1;
    return d;
  }()) {}
};
}  // namespace

TEST_F(OwnedNotWorn, EveryOwnedSkinAddsItsPowerAndUnknownOnesAreIgnored) {
  EXPECT_EQ(db->Skin_TotalWraithPower, 14) << "owning is enough";
  EXPECT_TRUE(db->FaceSkin->SkinIcon.empty()) << "nothing worn on the face";
  EXPECT_TRUE(g.log().Contains("A saved skin (99999, part 1) is not in the skin table"));
  EXPECT_EQ(db->SkinInfoList.back()->Have, 0) << "a skin without a saved element keeps the table's values";
  ASSERT_TRUE(Tap(InLobby("UpgradeButton")));
  EXPECT_NE(Text(Panel("UpgradePanel/ArcherPage/TotalPower")).find("(14 %)"), std::string::npos);
  ASSERT_TRUE(Tap(Panel("UpgradePanel/Close")));

  // A reward that arrives with no card chosen gives nothing and breaks nothing.
  SkinInventory::instance->Costume_VIDEO_WATCHED();
  EXPECT_TRUE(g.log().Contains("with no skin chosen"));
  // Wearing an owned skin from its card.
  ASSERT_TRUE(Tap(InLobby("SkinButton")));
  ASSERT_TRUE(Tap(Panel("SkinPanel/Row1/Skin10005")));
  EXPECT_EQ(db->FaceSkin->SkinNumber, 10005);
  EXPECT_EQ(Avatar()->Face->sprite, Piece(10005, 1));
  EXPECT_EQ(db->Skin_TotalWraithPower, 14);
}
