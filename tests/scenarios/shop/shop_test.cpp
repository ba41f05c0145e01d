// The shop and the adverts in a played lobby: every article through the purchase pipeline, the box
// page's adverts with their cooldowns, every rewarded-video reason, the interstitial pacing, the
// removed-adverts path, the offline notice and the advert a player closes early.
#include <gtest/gtest.h>

#include <cstdlib>
#include <numeric>
#include <string>

#include "../bows/bows_fixture.hpp"
#include "engine/render/window.hpp"
#include "engine/services/ad_overlay.hpp"
#include "engine/services/services.hpp"
#include "game/battle/enemies/game_over_manager.hpp"
#include "game/collections/bow_merge_animation.hpp"
#include "game/collections/skin_inventory.hpp"
#include "game/foundation/notices.hpp"
#include "game/foundation/play_time.hpp"
#include "game/foundation/useful_manager.hpp"
#include "game/lobby/ad_manager.hpp"
#include "game/lobby/c_version_check_mgr.hpp"
#include "game/lobby/gacha_box.hpp"
#include "game/lobby/selected_stage.hpp"
#include "game/lobby/shop_card.hpp"
#include "game/lobby/shop_manager.hpp"
#include "support/screen_check.hpp"

namespace {

using bows_test::SaveWrites;
using engine::AdFormat;
using engine::AdPolicy;
using engine::AdsProvider;
using engine::Services;

// Works the shop and its adverts mostly through their buttons, then checks the wallet, the record
// and the saved file. A typical test scripts the advert provider with a policy, loads a video,
// presses a button or sets a reason by hand, waits for the video to end and compares the counters
// with values read beforehand. The pending request lives in the advert manager's rwType, which
// goes back to Default once paid and otherwise stays set. A video has to be loaded before each
// request, and a pop-up or box page left open has to be closed before the next press.
constexpr const char* kShop = "MainUI/ShopCanvas/ShopPanel";
constexpr const char* kBuyAlarm = "MainUI/ShopCanvas/BuyAlarm";
constexpr const char* kBoxUI = "MainUI/BoxCanvas/BoxUI";

// Turns a path below the shop panel into a full one: In("Close") gives
// "MainUI/ShopCanvas/ShopPanel/Close".
std::string In(const std::string& rest) { return std::string(kShop) + "/" + rest; }

// The 64-bit zero makes accumulate add in 64 bits; a plain 0 would add in int. An empty list gives
// 0.
int64_t Sum(const std::vector<int32_t>& v) { return std::accumulate(v.begin(), v.end(), int64_t{0}); }

// Adds advert, purse and pop-up helpers to the Bows fixture. The helpers that use ASSERT must
// return void, and a failed ASSERT leaves only the helper, not the test that called it.
class Shop : public bows_test::Bows {
 protected:
  // The edit is handed to Boot, so a test can change the save it starts from. The policy is set
  // before the load because it also governs loading (FailToFill leaves nothing loaded), and the
  // two steps give the load time to finish.
  void BootShop(const std::function<void(Data&)>& edit = {}) {
    Boot(edit);
    ads().SetPolicy(AdPolicy::Reward(3));
    ads().rewardedVideo().Load("test");
    g->step(2);
  }
  AdsProvider& ads() { return Services::Current().ads(); }
  AdManager& manager() { return *AdManager::Instance(); }
  // Can be called with the shop already open: the tab is pressed only when the panel is hidden.
  void OpenShop() {
    if (!g->Shows(kShop)) {
      ASSERT_TRUE(g->Tap("MainUI/TabCanvas/ShopButton"));
    }
    ASSERT_TRUE(g->Shows(kShop));
  }
  // Returns a reference into the wallet, so the value follows later purchases. Everything but
  // useSoul maps to diamonds, so useGold must not be passed here.
  int64_t& Purse(purchasing_type pay) { return pay == purchasing_type::useSoul ? wallet().TotalSoul : wallet().TotalDia; }
  // Sets the wallet to exactly `amount` of a currency, as the wallet's own calls do.
  void SetPurse(purchasing_type pay, int64_t amount) {
    // Copied by value because the calls below change the purse. Only the difference is moved: with
    // 5 held and 100 wanted, 95 is charged; with 100 held and 9 wanted, 91 is spent; equal amounts
    // spend 0.
    const int64_t have = Purse(pay);
    if (pay == purchasing_type::useSoul) {
      if (amount > have) wallet().ChargeSoul(amount - have); else wallet().UseSoul(have - amount);
    } else {
      if (amount > have) wallet().ChargeDia(amount - have); else wallet().UseDia(have - amount);
    }
    ASSERT_EQ(Purse(pay), amount);
  }
  // Waits for the advert that plays to end.
  void WatchToTheEnd() {
    // Waiting for the start first matters: a video that has not begun is not showing either, so
    // the second wait alone would succeed at once.
    ASSERT_TRUE(g->StepUntil([&] { return ads().showing(); }, 5));
    ASSERT_TRUE(g->StepUntil([&] { return !ads().showing(); }, 60));
    g->harness().seconds(0.1);  // the box page's short delay
  }
  // Reads the text only and does not tell whether the pop-up is open, which is why the tests
  // usually close it right afterwards.
  std::string Popup() { return AlarmManager::instance->popUpText->text; }
  // The simple pop-up's OK button (the pop-up covers the screen until it is closed).
  void ClosePopup() { ASSERT_TRUE(g->Tap("AlarmManager/AlarmCanvas/PopupAlarm/Window/Close")); }
};

// ---------------------------------------------------------------- the purchase pipeline

TEST_F(Shop, EveryArticleIsPaidGrantedOnceAndWrittenInOneSaveOrRefusedWhenShort) {
  // The larger article of each pair costs ten times the smaller and adds bonus cards: 11 for the
  // price of ten, or 12 in the Card24 row. The number range is inclusive. Gacha_Count rises by 1
  // for an 11-card article too, so it counts purchases and not cards, and the 13 to 24 boxes leave
  // it alone.
  struct Case {
    const char* button;  // under the shop panel
    bool confirm;        // a card's confirm window
    purchasing_type pay;
    int64_t cost;
    size_t cards;
    int first, last;  // the drawn bows' numbers
    int32_t counted;  // Gacha_Count change
  } cases[] = {
      {"GachaBox/Soul1/Buy", false, purchasing_type::useSoul, 1, 1, 1, 12, 1},
      {"GachaBox/Soul11/Buy", false, purchasing_type::useSoul, 10, 11, 1, 12, 1},
      {"GachaBox/Dia1/Buy", false, purchasing_type::useDia, 10, 1, 1, 24, 1},
      {"GachaBox/Dia11/Buy", false, purchasing_type::useDia, 100, 11, 1, 24, 1},
      {"Cards/Card19", true, purchasing_type::useSoul, 100, 1, 1, 12, 1},
      {"Cards/Card20", true, purchasing_type::useSoul, 1000, 11, 1, 12, 1},
      {"Cards/Card21", true, purchasing_type::useDia, 200, 1, 1, 24, 1},
      {"Cards/Card22", true, purchasing_type::useDia, 2000, 11, 1, 24, 1},
      {"Cards/Card23", true, purchasing_type::useDia, 400, 1, 13, 24, 0},
      {"Cards/Card24", true, purchasing_type::useDia, 4000, 12, 13, 24, 0},
  };
  BootShop();
  SaveWrites writes;
  ASSERT_TRUE(writes.ok());
  OpenShop();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.button);
    // Card buttons go through the confirm window, while the gacha page's buttons buy at once. In
    // both cases the window must be gone afterwards, whether the purchase went through or was
    // refused.
    auto press = [&] {
      ASSERT_TRUE(g->Tap(In(c.button)));
      if (c.confirm) {
        ASSERT_TRUE(g->Shows(kBuyAlarm));
        ASSERT_TRUE(g->Tap(std::string(kBuyAlarm) + "/Box/Yes"));
      }
      EXPECT_FALSE(g->Shows(kBuyAlarm)) << "the confirm window closes";
    };
    // One short: the not-enough pop-up, nothing spent, nothing drawn, nothing written.
    SetPurse(c.pay, c.cost - 1);
    // Read once and used for both halves of the case; this holds because the refusal is checked to
    // have changed neither number.
    const int64_t cardsBefore = Sum(record().bowCardCount);
    const int32_t gachaBefore = record().Gacha_Count;
    // Called to discard the writes counted so far, SetPurse's among them, so that the next Take()
    // counts those of the press alone.
    writes.Take();
    press();
    EXPECT_EQ(Popup(), T(c.pay == purchasing_type::useSoul ? ShopManager::kText_NotEnoughSoul : ShopManager::kText_NotEnoughDia));
    ClosePopup();
    EXPECT_EQ(Purse(c.pay), c.cost - 1);
    EXPECT_EQ(Sum(record().bowCardCount), cardsBefore);
    EXPECT_FALSE(g->Shows(kBoxUI));
    EXPECT_EQ(writes.Take(), 0);

    // Exactly enough: paid, drawn once, shown, and the price with every card in one write.
    SetPurse(c.pay, c.cost);
    writes.Take();
    press();
    EXPECT_EQ(Purse(c.pay), 0);
    // Works for each row because RandomInt holds the latest draw and is not appended to. The size
    // is asserted before the loop, as an empty list would pass the range checks unnoticed.
    ASSERT_EQ(inv->RandomInt.size(), c.cards);
    for (int32_t n : inv->RandomInt) {
      EXPECT_GE(n, c.first);
      EXPECT_LE(n, c.last);
    }
    EXPECT_EQ(Sum(record().bowCardCount), cardsBefore + static_cast<int64_t>(c.cards));
    EXPECT_EQ(record().Gacha_Count, gachaBefore + c.counted);
    // One write means that no file can hold the price without the cards, or the cards without the
    // price; the checks on the saved record below confirm both are in it.
    EXPECT_EQ(writes.Take(), 1);
    std::optional<Data> saved = Saved();
    ASSERT_TRUE(saved);
    EXPECT_EQ(c.pay == purchasing_type::useSoul ? saved->TotalSoul : saved->TotalDia, 0) << "the price is in the file";
    EXPECT_EQ(Sum(saved->bowCardCount), cardsBefore + static_cast<int64_t>(c.cards)) << "with every card";
    EXPECT_EQ(saved->Gacha_Count, gachaBefore + c.counted);
    ASSERT_TRUE(g->Shows(kBoxUI));
    ASSERT_TRUE(g->Tap(std::string(kBoxUI) + "/Ok"));
    // Pressed again with nothing left: refused, granted only once.
    press();
    // The second press ends in the not-enough pop-up, which has to be closed before the next
    // article's button can be reached.
    ClosePopup();
    EXPECT_EQ(Sum(record().bowCardCount), cardsBefore + static_cast<int64_t>(c.cards));
  }
}

TEST_F(Shop, TheConfirmWindowShowsTheCardAndALaterCardReplacesThePendingArticle) {
  BootShop();
  OpenShop();
  SetPurse(purchasing_type::useDia, 5000);
  ASSERT_TRUE(g->Tap(In("Cards/Card21")));
  EXPECT_EQ(ShopManager::instance->buyString->text, "Fine box x1");
  EXPECT_EQ(ShopManager::instance->costString->text, "200");
  EXPECT_EQ(ShopManager::instance->explainString->text, "Bows (Rare to Legendary)\nWeapon box");
  ASSERT_TRUE(g->Tap(std::string(kBuyAlarm) + "/Box/No"));
  EXPECT_EQ(wallet().TotalDia, 5000) << "no is no";
  ASSERT_TRUE(g->Tap(In("Cards/Card22")));
  ASSERT_TRUE(g->Tap(std::string(kBuyAlarm) + "/Box/Yes"));
  // 5000 - 2000 = 3000. Had the declined Card21 stayed pending, the purse would show 4800 and a
  // single card would have been drawn.
  EXPECT_EQ(wallet().TotalDia, 3000);
  EXPECT_EQ(inv->RandomInt.size(), 11u) << "the second article was bought";
}

TEST_F(Shop, AnArticleThatGrantsNothingOrAnotherCurrencySpendsNothing) {
  BootShop();
  SetPurse(purchasing_type::useDia, 500);
  // Calls the pipeline directly with an advert's reward as the article. The 500 diamonds cover the
  // price of 100, so a short purse is not why nothing is spent.
  ShopManager::instance->Recieve_PurchasingInfo(ShopItem_Name::AD_Dia10, "x", purchasing_type::useDia, 100, nullptr, nullptr, false);
  EXPECT_EQ(wallet().TotalDia, 500);
  const int64_t gold = wallet().TotalCoin;
  // The added 1000 gold covers the price of 100, so the untouched total shows that this article is
  // not sold for gold.
  wallet().ChargeCoin(1000);
  ShopManager::instance->Recieve_PurchasingInfo(ShopItem_Name::WeaponBox_DIA_1, "x", purchasing_type::useGold, 100, nullptr, nullptr, false);
  EXPECT_EQ(wallet().TotalCoin, gold + 1000);
  // Whole numbers are printed without a decimal part.
  EXPECT_EQ(ShopManager::FloatText(0.5f), "0.5");
  EXPECT_EQ(ShopManager::FloatText(100), "100");
}

// ---------------------------------------------------------------- the box page's adverts

TEST_F(Shop, TheBoxPageAdvertsPayOnceAfterTheVideoAndWaitTheirCooldowns) {
  BootShop();
  OpenShop();
  GachaBox* page = engine::FindObjectOfType<GachaBox>();
  ASSERT_NE(page, nullptr);
  EXPECT_EQ(page->box.TimecountText->text, T(GachaBox::kText_BoxReady));
  EXPECT_EQ(page->stone.TimecountText->text, T(GachaBox::kText_StoneReady));

  // Ten bow boxes.
  const int64_t cards = Sum(record().bowCardCount);
  // Both starting values are read before the first advert; the card total is also the base for the
  // second one further down.
  const int32_t used = record().AD_Use_Count;
  ASSERT_TRUE(g->Tap(In("GachaBox/AdBox/Watch")));
  EXPECT_EQ(Sum(record().bowCardCount), cards) << "nothing before the end of the video";
  WatchToTheEnd();
  EXPECT_EQ(Sum(record().bowCardCount), cards + 10);
  EXPECT_EQ(inv->RandomInt.size(), 10u);
  EXPECT_EQ(record().AD_Use_Count, used + 1);
  EXPECT_EQ(manager().rwType, rewardType_AD::Default);
  EXPECT_EQ(PlayTime::instance->AdTime_BowBox, GachaBox::kBoxCooldown);
  // The cooldown of 1,200 s is shown as minutes and seconds: 1200 / 60 = 20, remainder 0.
  EXPECT_EQ(page->box.TimecountText->text, "20 : 00");
  ASSERT_TRUE(g->Tap(std::string(kBoxUI) + "/Ok"));
  // The button does nothing during the cooldown, and is ready after 1,200 s of game time.
  ads().rewardedVideo().Load("test");
  g->step(2);
  // A video was loaded just before, so the press is refused because of the cooldown and not for
  // want of an advert.
  ASSERT_TRUE(g->Tap(In("GachaBox/AdBox/Watch")));
  g->step(2);
  EXPECT_FALSE(ads().showing());
  // The last seconds of the 1,200 (the play clock counts them down once a second).
  PlayTime::instance->AdTime_BowBox = 2;
  // Just over a second allows exactly one tick, 2 to 1, hence "00 : 01". The next 1.5 s bring the
  // tick to 0 that makes the button ready again.
  g->harness().seconds(1.05);
  EXPECT_FALSE(page->box.AD_possible);
  EXPECT_EQ(page->box.TimecountText->text, "00 : 01");
  g->harness().seconds(1.5);
  EXPECT_TRUE(page->box.AD_possible);
  EXPECT_EQ(page->box.TimecountText->text, T(GachaBox::kText_BoxReady));

  // Ten diamond boxes.
  ads().rewardedVideo().Load("test");
  g->step(2);
  ASSERT_TRUE(g->Tap(In("GachaBox/AdRoyalBox/Watch")));
  WatchToTheEnd();
  // Counted from the total before the bow boxes, so this is 10 from each of the two adverts.
  EXPECT_EQ(Sum(record().bowCardCount), cards + 20);
  EXPECT_EQ(PlayTime::instance->AdTime_RoyalBowBox, GachaBox::kBoxCooldown);
  ASSERT_TRUE(g->Tap(std::string(kBoxUI) + "/Ok"));

  // Stones, while the crafting panel's advert (same cooldown) is shown too: the box page is paid.
  inv->gameObject()->transform()->Find("BowPanel")->gameObject()->SetActive(true);
  inv->SelectUI->SetActive(true);
  inv->PercentObjects->SetActive(true);
  g->step();
  // Makes sure that the crafting panel's advert really is visible, since the case needs two places
  // that could answer the same video.
  ASSERT_TRUE(g->Shows("MainUI/BowCanvas/BowPanel/SelectUI/Right/PercentObjects/StoneAdvert"));
  ads().rewardedVideo().Load("test");
  g->step(2);
  const int64_t stones = wallet().TotalCommbiStone;
  SaveWrites writes;
  // Sets the reason by hand and asks for the video, as no button of the box page is pressed here.
  manager().rwType = rewardType_AD::AD_Combistone;
  manager().ShowVideo();
  WatchToTheEnd();
  // Paid once: if both places had answered, the gain would be 60.
  EXPECT_EQ(wallet().TotalCommbiStone, stones + 30);
  EXPECT_EQ(PlayTime::instance->AdTime_PerentUp, GachaBox::kStoneCooldown);
  EXPECT_EQ(page->stone.TimecountText->text, "05 : 00") << "the box page's countdown restarted";
  EXPECT_EQ(writes.Take(), 1);
  std::optional<Data> saved = Saved();
  ASSERT_TRUE(saved);
  EXPECT_EQ(saved->TotalCombiStone, stones + 30);
}

TEST_F(Shop, TheShopsAdvertCardsGiveTenDiamondsAndTwoDiamondBoxes) {
  BootShop();
  OpenShop();
  EXPECT_EQ(g->Find(In("Cards/Card1000/Cost"))->GetComponent<engine::Text>()->text, "WATCH");
  EXPECT_EQ(g->Find(In("Cards/Card1000/Title"))->GetComponent<engine::Text>()->text, "Diamonds x10");
  const int64_t dia = wallet().TotalDia;
  ASSERT_TRUE(g->Tap(In("Cards/Card1000")));
  WatchToTheEnd();
  EXPECT_EQ(wallet().TotalDia, dia + ShopManager::kAdvertDia);
  EXPECT_EQ(Popup(), UsefulManager::instance->rw_Dia + " x 10");
  ClosePopup();
  ASSERT_TRUE(Saved());
  // The literal 10 also pins down the value of kAdvertDia, used in the check above.
  EXPECT_EQ(Saved()->TotalDia, dia + 10);

  const int64_t cards = Sum(record().bowCardCount);
  ads().rewardedVideo().Load("test");
  g->step(2);
  ASSERT_TRUE(g->Tap(In("Cards/Card1001")));
  WatchToTheEnd();
  EXPECT_EQ(Sum(record().bowCardCount), cards + 2);
  // The file must hold the raised count as well, so the save cannot come before the count goes up.
  EXPECT_EQ(Saved()->AD_Use_Count, record().AD_Use_Count);
}

// ---------------------------------------------------------------- every reason, once; nothing early

TEST_F(Shop, EveryRewardedReasonPaysItsFeatureOnceAndNothingWhenClosedEarly) {
  BootShop();
  // The features' windows shown, as their buttons leave them while the video plays.
  OpenShop();
  GachaBox* page = engine::FindObjectOfType<GachaBox>();
  ASSERT_NE(page, nullptr);
  // One row per reason. The measure is a function, because it is read again after each video to
  // see what changed.
  struct Case {
    rewardType_AD reason;
    std::function<int64_t()> measure;  // what the grant changes
    int64_t gain;
  };
  // The argument includes inactive objects, which is needed because the skin window is not open
  // here.
  SkinInventory* skins = engine::FindObjectOfType<SkinInventory>(true);
  ASSERT_NE(skins, nullptr);
  const Case cases[] = {
      {rewardType_AD::AD_Dia10, [&] { return wallet().TotalDia; }, 10},
      {rewardType_AD::AD_WeaponBox_Better_2, [&] { return Sum(record().bowCardCount); }, 2},
      {rewardType_AD::AD_fusion_probabillity_Up, [&] { return int64_t{inv->AD ? 1 : 0}; }, 1},
      {rewardType_AD::AD_10BOX, [&] { return Sum(record().bowCardCount); }, 10},
      {rewardType_AD::AD_10BOX_RoyalBox, [&] { return Sum(record().bowCardCount); }, 10},
      {rewardType_AD::AD_Combistone, [&] { return wallet().TotalCommbiStone; }, 30},
  };
  // Loads a fresh video each time, then places the request the way a feature does: reason first,
  // then ShowVideo, which acts on the reason it finds.
  auto ask = [&](rewardType_AD r) {
    ads().rewardedVideo().Load("test");
    g->step(2);
    manager().rwType = r;
    manager().ShowVideo();
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(EnumValue(c.reason));
    // A paid advert starts its cooldown, so all three are cleared to keep one row from affecting
    // the next.
    PlayTime::instance->AdTime_BowBox = PlayTime::instance->AdTime_RoyalBowBox = PlayTime::instance->AdTime_PerentUp = 0;
    // Closed early (the video stops before its end): nothing, and the request stays.
    ads().SetPolicy(AdPolicy::Skip(3));
    // Serves both halves of the row: the early close must leave it unchanged, and the full video
    // must add the gain exactly once.
    int64_t before = c.measure();
    ask(c.reason);
    WatchToTheEnd();
    EXPECT_EQ(c.measure(), before);
    EXPECT_EQ(manager().rwType, c.reason) << "a video without its reward leaves the request";
    // Watched: paid once.
    ads().SetPolicy(AdPolicy::Reward(3));
    ask(c.reason);
    WatchToTheEnd();
    EXPECT_EQ(c.measure(), before + c.gain);
    EXPECT_EQ(manager().rwType, rewardType_AD::Default);
    // A late rewarded event for no request pays nothing.
    manager().HandleRewardBasedVideoRewarded("Reward", 1);
    // Payment can follow the event after a short delay, so checking at once could miss a second
    // grant.
    g->harness().seconds(0.1);
    EXPECT_EQ(c.measure(), before + c.gain);
    // The box page opens for the card rewards but not for every reason, so it is closed only if
    // present.
    if (g->Shows(kBoxUI)) {
      ASSERT_TRUE(g->Tap(std::string(kBoxUI) + "/Ok"));
    }
    // Puts the fusion flag back to its unpaid state before the next row.
    inv->AD = false;
  }
  // None loaded: a load starts, nothing is shown or given.
  ads().SetPolicy(AdPolicy::FailToFill());
  // Drops any video already loaded. With the FailToFill policy set first, the load that ShowVideo
  // starts cannot supply a new one.
  ads().rewardedVideo().Destroy();
  const int64_t dia = wallet().TotalDia;
  manager().rwType = rewardType_AD::AD_Dia10;
  manager().ShowVideo();
  g->step(5);
  EXPECT_FALSE(ads().showing());
  EXPECT_EQ(wallet().TotalDia, dia);
  EXPECT_TRUE(ads().rewardedVideo().isLoaded() == false);
}

TEST_F(Shop, TheStagePanelsAndTheSkinsAdvertsPayTheirOpenWindowOnceAndNothingEarly) {
  BootShop();
  EquipArrows();
  // Takes the button presses as a function because they must come after the policy and the load.
  // The flag picks a video watched to its end or one closed early.
  auto watch = [&](const std::function<void()>& press, bool whole) {
    ads().SetPolicy(whole ? AdPolicy::Reward(3) : AdPolicy::Skip(3));
    ads().rewardedVideo().Load("test");
    g->step(2);
    press();
    WatchToTheEnd();
  };
  // A skin's advert (reason 10): one advert less to watch, only for a whole one.
  const std::string skins = "MainUI/CollectionCanvas/SkinPanel";
  ASSERT_TRUE(g->Tap("MainUI/TabCanvas/SkinButton"));
  ASSERT_TRUE(g->Tap(skins + "/Row0/Skin10003/UnlockButton"));
  // The confirm window may still be open after a video, so the unlock button is pressed only when
  // it is hidden.
  auto skinAdvert = [&] {
    if (!g->Shows(skins + "/ConfirmUI_AD")) {
      ASSERT_TRUE(g->Tap(skins + "/Row0/Skin10003/UnlockButton"));
    }
    ASSERT_TRUE(g->Tap(skins + "/ConfirmUI_AD/Box/Yes"));
  };
  const std::string left = skins + "/Row0/Skin10003/UnlockButton/Price";
  watch(skinAdvert, false);
  // Still 3 after the early close and 2 after the full video, so only the full one counts.
  EXPECT_EQ(g->Find(left)->GetComponent<engine::Text>()->text, "3 LEFT");
  EXPECT_EQ(manager().rwType, rewardType_AD::AD_Costume);
  watch(skinAdvert, true);
  EXPECT_EQ(g->Find(left)->GetComponent<engine::Text>()->text, "2 LEFT");
  EXPECT_EQ(manager().rwType, rewardType_AD::Default);
  if (g->Shows(skins + "/ConfirmUI_AD")) {
    ASSERT_TRUE(g->Tap(skins + "/ConfirmUI_AD/Box/No"));
  }
  ASSERT_TRUE(g->Tap(skins + "/Close"));

  // The attack buff of the stage panel (reason 6).
  ASSERT_TRUE(g->Tap("MainUI/LobbyCanvas/StageButton"));
  g->step();
  const std::string stage = "MainUI/StageMapCanvas/MapObj/StagePanel";
  auto buff = [&] {
    ASSERT_TRUE(g->Tap(stage + "/AtkBuffButton"));
    ASSERT_TRUE(g->Tap(stage + "/AD_UI/WatchButton"));
  };
  watch(buff, false);
  EXPECT_FALSE(db->AD_AtkUp);
  EXPECT_EQ(manager().rwType, rewardType_AD::AD_devilsfruit);
  // Read after the early close, so the check below measures the full video alone.
  const int32_t count = db->AD_Atk_CurrentCount;
  // Unlike the first round, the advert window may already be open here, and then only its watch
  // button is pressed.
  watch([&] {
    if (!g->Shows(stage + "/AD_UI")) {
      ASSERT_TRUE(g->Tap(stage + "/AtkBuffButton"));
    }
    ASSERT_TRUE(g->Tap(stage + "/AD_UI/WatchButton"));
  }, true);
  EXPECT_TRUE(db->AD_AtkUp);
  EXPECT_EQ(db->AD_Atk_CurrentCount, count + 1);
  EXPECT_EQ(manager().rwType, rewardType_AD::Default);
}

TEST_F(Shop, APlayerClosesTheAdvertEarlyWithTheOverlaysButtonAndGetsNothing) {
  BootShop();
  engine::AdOverlay::Create();
  // A long video, so that it is still running when the close button is pressed; the other tests
  // use 2 or 3.
  ads().SetPolicy(AdPolicy::Reward(300));
  ads().rewardedVideo().Load("test");
  g->step(2);
  OpenShop();
  const int64_t dia = wallet().TotalDia;
  ASSERT_TRUE(g->Tap(In("Cards/Card1000")));
  g->step(3);
  ASSERT_TRUE(ads().showing());
  ASSERT_TRUE(g->Shows("AdOverlay/AdControls/Close"));
  // Nothing under the advert can be pressed.
  ASSERT_TRUE(g->Tap(In("Close")));
  EXPECT_TRUE(g->Shows(kShop));
  ASSERT_TRUE(g->Tap("AdOverlay/AdControls/Close"));
  g->step(2);
  EXPECT_FALSE(ads().showing());
  EXPECT_FALSE(g->Shows("AdOverlay/AdControls"));
  // Longer than the 300 given to the policy, so a reward that was still on its way would have
  // arrived by now.
  g->step(400);
  EXPECT_EQ(wallet().TotalDia, dia);
  EXPECT_EQ(manager().rwType, rewardType_AD::AD_Dia10) << "pending until the next request";
}

// ---------------------------------------------------------------- removed adverts, offline, banner

TEST_F(Shop, RemovedAdvertsPayAtOnceWithTheirNoticeAndNeverShowAnInterstitial) {
  // 5,000 s of play is past the 1,200 s from which every request may show an interstitial, so the
  // play-time pacing is not what holds them back.
  BootShop([](Data& d) {
    d.adsDelted = true;
    d.TimeCount = 5000;
  });
  OpenShop();
  const int64_t cards = Sum(record().bowCardCount);
  ASSERT_TRUE(g->Tap(In("GachaBox/AdBox/Watch")));
  EXPECT_EQ(Popup(), T(AdManager::kText_AdsRemoved));
  EXPECT_FALSE(ads().showing());
  // Even without a video the grant arrives after the box page's short delay, not within the press.
  g->harness().seconds(0.1);
  EXPECT_EQ(Sum(record().bowCardCount), cards + 10);
  for (int i = 0; i < 3; ++i) manager().Show_Interstitial_CountAds();
  g->step(2);
  EXPECT_EQ(manager().InterstitialsShown(), 0);
  // Clears the first condition so that the second round rests on the package count alone, which
  // also turns interstitials off.
  record().adsDelted = false;
  record().PurchasingCount_Package_4 = 1;
  for (int i = 0; i < 3; ++i) manager().Show_Interstitial_CountAds();
  EXPECT_EQ(manager().InterstitialsShown(), 0);
}

TEST_F(Shop, OfflineTheAdvertButtonTellsSoAndGivesNothing) {
  BootShop();
  OpenShop();
  // Set after the shop is open, so that only the advert request meets the lost connection.
  Services::Current().setReachability(engine::NetworkReachability::NotReachable);
  const int64_t dia = wallet().TotalDia;
  ASSERT_TRUE(g->Tap(In("Cards/Card1000")));
  g->step(5);
  EXPECT_FALSE(ads().showing());
  EXPECT_EQ(wallet().TotalDia, dia);
  // The lobby's version manager shows its offline notice (a toast only where there is none).
  CVersionCheckMgr* version = CVersionCheckMgr::GetInstance();
  ASSERT_NE(version, nullptr);
  EXPECT_TRUE(version->_WhenInternetUnConnect->activeSelf());
  // The request stays pending, as it does after a video closed early.
  EXPECT_EQ(manager().rwType, rewardType_AD::AD_Dia10);
  Services::Current().setReachability(engine::NetworkReachability::ReachableViaLocalAreaNetwork);
}

TEST_F(Shop, TheBannerIsLoadedAtTheTopRightAndKeptHidden) {
  BootShop();
  g->harness().seconds(0.5);
  // Loaded and visible are separate states: the banner is ready in its corner while nothing is
  // drawn.
  EXPECT_TRUE(ads().banner().isLoaded());
  EXPECT_EQ(ads().banner().bannerPosition(), engine::AdPosition::TopRight);
  EXPECT_FALSE(ads().banner().bannerVisible());
  OpenShop();  // the shop hides it again (AdBannerOnOff)
  ASSERT_TRUE(g->Tap(In("Close")));
  g->harness().seconds(0.5);
  EXPECT_FALSE(ads().banner().bannerVisible());
}

// ---------------------------------------------------------------- interstitial pacing

TEST_F(Shop, InterstitialsArePacedByPlayTimeAndCountOnlyLoadedOnes) {
  BootShop();
  ads().SetPolicy(AdPolicy::Reward(2));
  AdManager& m = manager();
  // Asserts that an interstitial is ready, because a request that finds none is not counted and
  // would upset the numbers below.
  auto loaded = [&] {
    ads().interstitial().Load("test");
    g->step(2);
    ASSERT_TRUE(ads().interstitial().isLoaded());
  };
  auto request = [&] {
    m.Show_Interstitial_CountAds();
    g->step(4);  // a shown one plays out
  };
  // Up to 600 s: none.
  record().TimeCount = 600;
  loaded();
  // Four requests are more than the period of three used later, so it is the play time that stops
  // them and not the count.
  for (int i = 0; i < 4; ++i) request();
  EXPECT_EQ(m.InterstitialsShown(), 0);
  // 900 s: one in three, on the third.
  record().TimeCount = 900;
  // Starts from a known count, so that the third request is the one that shows.
  m.CountBattleScene = 0;
  loaded();
  request();
  request();
  EXPECT_EQ(m.InterstitialsShown(), 0);
  request();
  // The requests bring the count to 1, 2 and 3. The third reaches the period, shows the
  // interstitial and sets the count back to 0.
  EXPECT_EQ(m.InterstitialsShown(), 1);
  // Nothing loaded: the request loads one and is not counted.
  ads().SetPolicy(AdPolicy::FailToFill());
  ads().interstitial().Destroy();
  request();
  EXPECT_EQ(m.CountBattleScene, 0);
  ads().SetPolicy(AdPolicy::Reward(2));
  loaded();
  // One load serves both requests, because counts 1 and 2 stay below the period and neither uses
  // it up.
  request();
  EXPECT_EQ(m.CountBattleScene, 1);
  request();
  EXPECT_EQ(m.CountBattleScene, 2);
  // Past 1,200 s the period drops to one: a count of 2 still shows, and then every request.
  record().TimeCount = 1300;
  loaded();
  request();
  // The count goes from 2 to 3 while the period is now 1, so the test must be "at least the
  // period"; a check for equality would never show here.
  EXPECT_EQ(m.InterstitialsShown(), 2);
  // The interstitial just shown is used up, so another must be loaded before the next request.
  loaded();
  request();
  EXPECT_EQ(m.InterstitialsShown(), 3);
  // The play clock the pacing reads is the record's, which the play clock keeps current.
  record().TimeCount = 100;
  loaded();
  request();
  EXPECT_EQ(m.InterstitialsShown(), 3);
}

// ---------------------------------------------------------------- small behaviours

TEST_F(Shop, TheHurryBarEmptiesInItsTimeAndHidesItsObjects) {
  BootShop();
  engine::GameObject* go = engine::GameObject::Create("Hurry");
  // Kept inactive while the components are added and their fields filled, so that their enabling
  // steps find the image and objects already set.
  go->SetActive(false);
  auto* bar = go->AddComponent<AdHurryFillBar>();
  engine::GameObject* img = engine::GameObject::Create("Fill");
  bar->fillImg = img->AddComponent<engine::Image>();
  engine::GameObject* off = engine::GameObject::Create("Off");
  bar->offObject.push_back(off);
  auto* ctrl = go->AddComponent<AdBannerController>();
  engine::GameObject* shown = engine::GameObject::Create("Controller");
  shown->SetActive(false);
  ctrl->AdControllerobj = shown;
  go->SetActive(true);
  EXPECT_TRUE(shown->activeSelf());
  // Still partly filled at 3.5 s and finished by 3.8 s, which puts the bar's time between the two.
  g->harness().seconds(3.5);
  EXPECT_TRUE(off->activeSelf());
  EXPECT_GT(bar->fillImg->fillAmount(), 0);
  g->harness().seconds(0.3);
  EXPECT_FALSE(off->activeSelf());
  // Switching the object off must hide the controller again, the reverse of the check made when it
  // was switched on.
  go->SetActive(false);
  EXPECT_FALSE(shown->activeSelf());
}

TEST_F(Shop, TheOldSkinCardOpensThePlainConfirmWindowUpToItsLimitAndOtherwiseTheDeficit) {
  BootShop();
  // The fields are set before the step because the card's start step reads them to fill in its
  // title and cost.
  auto card = [&](ShopItem_Name item) {
    engine::GameObject* go = engine::GameObject::Create("SkinCard");
    auto* c = go->AddComponent<ShopCard_Skin>();
    c->item_Name = item;
    c->purchasing_type_ = purchasing_type::useDia;
    c->myButton = go->AddComponent<engine::Button>();
    g->step();  // its start step draws it and binds the button
    return c;
  };
  ShopCard_Skin* cheap = card(ShopItem_Name::WeaponBox_SOUL_11);
  EXPECT_EQ(cheap->item_title_s, "Soul box 10+1");
  EXPECT_EQ(cheap->cost_i, 1000);
  // Invokes the click directly, since this card is a bare object without a place in the shop's
  // layout.
  cheap->myButton->onClick.Invoke();
  EXPECT_TRUE(g->Shows("MainUI/ShopCanvas/BuyAlarm_without_img"));
  EXPECT_EQ(ShopManager::instance->titleString->text, "Soul box 10+1" + T(ShopManager::kText_BuyQuestion));
  ASSERT_TRUE(g->Tap("MainUI/ShopCanvas/BuyAlarm_without_img/Box/No"));
  // The same steps with the dearer article: 2000 diamonds lead to the not-enough pop-up where 1000
  // opened the window.
  ShopCard_Skin* dear = card(ShopItem_Name::WeaponBox_DIA_11);
  EXPECT_EQ(dear->cost_i, 2000);
  dear->myButton->onClick.Invoke();
  EXPECT_FALSE(g->Shows("MainUI/ShopCanvas/BuyAlarm_without_img"));
  EXPECT_EQ(Popup(), T(ShopManager::kText_NotEnoughDia));
}

// ---------------------------------------------------------------- pictures for the eye

TEST_F(Shop, Screenshot) {
  // Fixed amounts keep the purse shown in the pictures the same on every run.
  BootShop([](Data& d) {
    d.TotalDia = 300;
    d.TotalSoul = 12;
  });
  engine::AdOverlay::Create();
  game_test::Shots shots(g->world(), "shop");
  ASSERT_TRUE(shots.ok());
  g->harness().seconds(1.2);  // the lobby's fade-in
  shots.Take("lobby", {"MainUI/TabCanvas/ShopButton"});
  OpenShop();
  g->step(2);
  shots.Take("shop", {"MainUI/ShopCanvas/ShopPanel", "MainUI/ShopCanvas/ShopPanel/Close", "MainUI/ShopCanvas/ShopPanel/GachaBox/Dia11/Buy"});
  ASSERT_TRUE(g->Tap(In("Cards/Card21")));
  g->step();
  shots.Take("confirm");
  ASSERT_TRUE(g->Tap(std::string(kBuyAlarm) + "/Box/No"));
  // Long enough that the video is still playing when its picture is taken five steps after the
  // press; the 300 steps after that outlast it, so the next picture shows the reward.
  ads().SetPolicy(AdPolicy::Reward(200));
  ads().rewardedVideo().Load("test");
  g->step(2);
  ASSERT_TRUE(g->Tap(In("GachaBox/AdBox/Watch")));
  g->step(5);
  shots.Take("advert");
  g->step(300);
  shots.Take("reward");
  ASSERT_TRUE(g->Tap(std::string(kBoxUI) + "/Ok"));
  g->step();
  // Taken with the box page closed, so that the restarted countdown on the shop's advert button
  // can be seen.
  shots.Take("cooldown");
}

}  // namespace
