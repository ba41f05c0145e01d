// The currency counters of the lobby's top bar and the battle's top bar, the reward pop-up of a stage
// reward and the fly-ins of a mission reward.
#include <cmath>
#include <cstdint>
#include <string>

#include "bench/campaign_bot.hpp"
#include "engine/core/world.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/rect_transform.hpp"
#include "game/battle/enemies/game_over_manager.hpp"
#include "game/foundation/coin_ui.hpp"
#include "game/foundation/counting_update.hpp"
#include "game/foundation/object_pooler.hpp"
#include "game/foundation/reward_move.hpp"
#include "game/foundation/scene_mng.hpp"
#include "game/foundation/useful_manager.hpp"
#include "game/scenes/missions_panel.hpp"
#include "scenarios/missions/missions_fixture.hpp"

namespace missions_test {
namespace {

using engine::GameObject;

// The number a counter's text shows ("1,234" → 1234).
int64_t Shown(const std::string& text) {
  std::string digits;
  for (char c : text)
    if (c != ',') digits += c;
  return digits.empty() ? -1 : std::stoll(digits);
}

class Counters : public MissionsTest {
 protected:
  void SetUp() override {
    Data d = Record();
    d.TotalCoin = 1000;
    d.TotalDia = 20;
    d.TotalSoul = 7;
    d.TotalCombiStone = 3;
    d.ClearCount[0] = 1;  // stage 1 won: its 100 gold can be claimed
    d.EquipArrowNumber = {1, 1, 1, 1, 1};
    Launch(d);
    g->step(2);
  }

  // Steps one frame at a time until the counter shows `target`; the frames it took (or -1), and
  // whether every value on the way moved one way and stayed between the start and the target.
  struct Count {
    int frames = -1;
    bool monotonic = true;
  };
  Count CountTo(const char* counter, int64_t from, int64_t target, int maxFrames = 120) {
    Count c;
    int64_t last = from;
    for (int f = 1; f <= maxFrames; ++f) {
      g->step();
      const int64_t v = Shown(Counter(counter));
      const bool between = from <= target ? (v >= last && v <= target) : (v <= last && v >= target);
      if (!between) c.monotonic = false;
      last = v;
      if (v == target) {
        c.frames = f;
        return c;
      }
    }
    return c;
  }
};

TEST_F(Counters, TheTopBarShowsTheWalletGroupedAndCountsTowardEachChange) {
  EXPECT_EQ(Counter("GoldCounter"), "1,000");
  EXPECT_EQ(Counter("DiaCounter"), "20");
  EXPECT_EQ(Counter("SoulCounter"), "7");
  EXPECT_EQ(Counter("StoneCounter"), "3");

  // A rise takes the whole second (60 frames at 1/60 s), rising all the way and never past the value.
  wallet().ChargeCoin(1000);
  Count rise = CountTo("GoldCounter", 1000, 2000);
  EXPECT_TRUE(rise.monotonic);
  EXPECT_GE(rise.frames, 59);
  EXPECT_LE(rise.frames, 61);
  EXPECT_EQ(Counter("GoldCounter"), "2,000");

  // A fall can end sooner.
  ASSERT_TRUE(wallet().coinUse(500));
  Count fall = CountTo("GoldCounter", 2000, 1500);
  EXPECT_TRUE(fall.monotonic);
  EXPECT_GT(fall.frames, 0);
  EXPECT_LE(fall.frames, 61);

  // Each new count starts slowly again: a small rise after the last one has ended takes a second too.
  g->step(5);
  wallet().ChargeSoul(30);
  Count again = CountTo("SoulCounter", 7, 37);
  EXPECT_GE(again.frames, 59);
  EXPECT_LE(again.frames, 61);

  // A change during a count carries on with the time already spent: it ends a second after the first.
  wallet().ChargeDia(100);
  g->step(30);
  wallet().ChargeDia(100);
  Count carried = CountTo("DiaCounter", Shown(Counter("DiaCounter")), 220);
  EXPECT_GE(carried.frames, 28);
  EXPECT_LE(carried.frames, 32);
}

TEST_F(Counters, AWalletAboveTheFloatRangeIsReachedExactly) {
  wallet().ChargeCoin(20'000'001 - 1000);
  Count c = CountTo("GoldCounter", 1000, 20'000'001);
  EXPECT_LE(c.frames, 61);
  EXPECT_EQ(Counter("GoldCounter"), "20,000,001");
  g->step(10);
  EXPECT_FALSE(g->Find(std::string(kTopBar) + "/GoldCounter")->GetComponent<A_CountingUpdate>()->lerping_b);
}

TEST_F(Counters, ACountThatBeginsWhilePausedWaitsForTheGameToGoOn) {
  engine::Time::SetTimeScale(0);
  wallet().ChargeStone(50);
  g->step(90);
  EXPECT_EQ(Counter("StoneCounter"), "3");
  engine::Time::SetTimeScale(1);
  Count c = CountTo("StoneCounter", 3, 53);
  EXPECT_GE(c.frames, 59);
  EXPECT_LE(c.frames, 61);
}

// A counter of the top bar that is not one of the four currencies.
A_CountingUpdate* OtherCounter(GameObject* bar) {
  GameObject* go = GameObject::Create("DollarCounter", bar->transform());
  engine::RectTransform::Of(go)->SetSizeDelta({100, 40});
  auto* counter = go->AddComponent<A_CountingUpdate>();
  counter->numberOfCount = go->AddComponent<engine::Text>();
  counter->coinType = CoinType::dollar;
  counter->OnEnable();
  return counter;
}

TEST_F(Counters, OnlyTheFourCurrenciesCount) {
  A_CountingUpdate* counter = OtherCounter(g->Find(kTopBar));
  wallet().ChargeCoin(5000);
  g->step(70);
  EXPECT_EQ(counter->countNumber, 0);
  EXPECT_EQ(counter->numberOfCount->text, "0");
}

TEST_F(Counters, TheTwoWaitingRoutinesSetTheNumberAfterTheirPauses) {
  A_CountingUpdate* counter = OtherCounter(g->Find(kTopBar));
  counter->StartCoroutine(counter->LerpLimitTime(7777));
  g->harness().seconds(0.7);
  EXPECT_EQ(counter->countNumber, 0);
  g->harness().seconds(0.2);
  EXPECT_EQ(counter->countNumber, 7777);  // after 0.8 s; the text 2 s later
  EXPECT_EQ(counter->numberOfCount->text, "0");
  g->harness().seconds(2.1);
  EXPECT_EQ(counter->numberOfCount->text, "7,777");
  EXPECT_FALSE(counter->lerping_b);

  counter->StartCoroutine(counter->AfterLerp_theValue(12345));
  g->harness().seconds(1.9);
  EXPECT_EQ(counter->countNumber, 7777);
  g->harness().seconds(0.2);
  EXPECT_EQ(counter->countNumber, 12345);
  EXPECT_EQ(counter->numberOfCount->text, "12,345");

  // Neither does anything while a count is under way.
  counter->lerping_b = true;
  counter->StartCoroutine(counter->LerpLimitTime(1));
  counter->StartCoroutine(counter->AfterLerp_theValue(2));
  g->harness().seconds(3.2);
  EXPECT_EQ(counter->countNumber, 12345);
}

TEST_F(Counters, AStageRewardShowsThePopUpAndCreditsTheWalletOnce) {
  ASSERT_TRUE(g->Tap("MainUI/LobbyCanvas/StageButton"));
  g->step(2);  // the stage map opens behind the loading cover
  const std::string claim = "MainUI/StageMapCanvas/MapObj/StageList/Content/Stage1/RewardAcceptBtn";
  ASSERT_TRUE(g->Tap(claim));
  g->step();
  EXPECT_TRUE(g->Shows("MainUI/RewardPopupCanvas/RewardUI"));
  EXPECT_EQ(TextOf("MainUI/RewardPopupCanvas/RewardUI/Window/RewardCount"), "Gold x 100") << "in the player's language";
  auto* img = g->Find("MainUI/RewardPopupCanvas/RewardUI/Window/RewardImg")->GetComponent<engine::Image>();
  EXPECT_EQ(img->sprite, UsefulManager::instance->RewardImgSprite(RewardType::Coin));
  EXPECT_EQ(wallet().TotalCoin, 1100);
  EXPECT_EQ(record().TotalCoin, 1100);
  EXPECT_EQ(record().StageRewardAccept[0], 1);

  ASSERT_TRUE(g->Tap("MainUI/RewardPopupCanvas/RewardUI/Window/Close"));
  g->step();
  EXPECT_FALSE(g->Shows("MainUI/RewardPopupCanvas/RewardUI"));
  // Claimed once: a second press opens nothing and pays nothing.
  ASSERT_TRUE(g->Tap(claim));
  g->step();
  EXPECT_FALSE(g->Shows("MainUI/RewardPopupCanvas/RewardUI"));
  EXPECT_EQ(wallet().TotalCoin, 1100);
  // Behind the map the top bar has counted to it.
  g->step(60);
  EXPECT_EQ(Counter("GoldCounter"), "1,100");
}

TEST_F(Counters, RewardUpByRewardType) {
  CoinUI* ui = engine::FindObjectOfType<CoinUI>(true);
  ASSERT_NE(ui, nullptr);
  struct Case {
    RewardType type;
    int64_t count;
    GameLanguage language;
    std::string text;
    int64_t CoinManager::*field;
  };
  // The names are text ids: an English player reads English, a Korean player the pop-up's own words.
  const Case cases[] = {
      {RewardType::Coin, 40, GameLanguage::English, "Gold x 40", &CoinManager::TotalCoin},
      {RewardType::Soul, 25, GameLanguage::English, "Soul stones x 25", &CoinManager::TotalSoul},
      {RewardType::Dia, 12, GameLanguage::English, "Diamonds x 12", &CoinManager::TotalDia},
      {RewardType::CombiStone, 3, GameLanguage::English, "Combination stones x 3", &CoinManager::TotalCommbiStone},
      {RewardType::Coin, 40, GameLanguage::Korean, "골드 x 40", &CoinManager::TotalCoin},
      {RewardType::Soul, 25, GameLanguage::Korean, "소울스톤 x 25", &CoinManager::TotalSoul},
      {RewardType::Dia, 12, GameLanguage::Korean, "다이아 x 12", &CoinManager::TotalDia},
      {RewardType::CombiStone, 3, GameLanguage::Korean, "융합석 x 3", &CoinManager::TotalCommbiStone},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    DataBaseManager::instance->MyLangauage = c.language;
    const int64_t before = wallet().*c.field;
    ui->RewardUp(c.type, c.count);
    EXPECT_TRUE(ui->RewardUI->activeSelf());
    EXPECT_EQ(ui->RewardCount->text, c.text);
    EXPECT_EQ(ui->RewardImg->sprite, UsefulManager::instance->RewardImgSprite(c.type));
    EXPECT_EQ(wallet().*c.field, before + c.count);
    ui->Close();
  }
  // Not a currency: the pop-up opens with what it showed before, and nothing is credited.
  const int64_t coins = wallet().TotalCoin, dias = wallet().TotalDia, souls = wallet().TotalSoul,
                stones = wallet().TotalCommbiStone;
  const engine::Sprite* icon = ui->RewardImg->sprite;
  ui->RewardUp(RewardType::NormalBox, 3);
  EXPECT_TRUE(ui->RewardUI->activeSelf());
  EXPECT_EQ(ui->RewardCount->text, "융합석 x 3");
  EXPECT_EQ(ui->RewardImg->sprite, icon);
  EXPECT_EQ(wallet().TotalCoin, coins);
  EXPECT_EQ(wallet().TotalDia, dias);
  EXPECT_EQ(wallet().TotalSoul, souls);
  EXPECT_EQ(wallet().TotalCommbiStone, stones);
}

TEST_F(Counters, AFlyInClosesOnItsCounterAndGoesBackToThePoolAfterItsTime) {
  GameObject* fx = ObjectPooler::current->GetPooledObject(AchievementSlot::kPoolKey_Dia);
  ASSERT_NE(fx, nullptr);
  auto* move = fx->GetComponent<DiaRewardMove>();
  ASSERT_NE(move, nullptr);
  // It flies on the fly-in layer, to the diamond counter's icon.
  EXPECT_EQ(fx->transform()->parent()->gameObject()->name, "FlyIns");
  const engine::Vec2 dest = lobby_top_bar::CounterIconOnScreen(1);
  EXPECT_EQ(move->denstination.x, dest.x);
  EXPECT_EQ(move->denstination.y, dest.y);
  auto distance = [&] {
    const engine::Vec3 p = fx->transform()->position();
    return std::hypot(p.x - dest.x, p.y - dest.y);
  };
  fx->SetActive(true);
  fx->transform()->SetPosition({300, 200, 0});
  float last = distance();
  for (int f = 0; f < 20; ++f) {
    g->step();
    EXPECT_LT(distance(), last);
    last = distance();
  }
  g->step(50);
  EXPECT_TRUE(fx->activeSelf());
  g->step(3);
  EXPECT_FALSE(fx->activeSelf());  // 1.2 s: 72 frames

  // Switched off early and on again: only the new hide counts.
  fx->SetActive(true);
  g->step(60);
  fx->SetActive(false);
  fx->SetActive(true);
  g->step(30);
  EXPECT_TRUE(fx->activeSelf());
  g->step(45);
  EXPECT_FALSE(fx->activeSelf());
}

TEST_F(Counters, TheBattleTopBarCountsTheRunsLootAndStartsEachBattleFromZero) {
  ASSERT_TRUE(campaign::StartStage(1));
  ASSERT_TRUE(g->StepUntil([] { return campaign::State() == BattleState::Battle; }, 240));
  const std::string hud = "GameWindow/Battlefield/BattleUI/LootPlate/";
  EXPECT_EQ(TextOf(hud + "HudGold"), "0");
  GameOverManager* over = GameOverManager::instance;
  ASSERT_NE(over, nullptr);
  over->TotalCoin += 1500;  // what the kills add
  over->TotalDia += 2;
  g->step(30);
  const int64_t mid = Shown(TextOf(hud + "HudGold"));
  EXPECT_GT(mid, 0);
  EXPECT_LT(mid, 1500);
  g->step(31);
  EXPECT_EQ(TextOf(hud + "HudGold"), "1,500");
  EXPECT_EQ(TextOf(hud + "HudDia"), "2");

  // A retry restarts the battle: the totals are zeroed before the counters take them.
  SceneMng::instance->Start_Stage();
  g->step();
  EXPECT_EQ(TextOf(hud + "HudGold"), "0");
  g->step(10);
  EXPECT_EQ(TextOf(hud + "HudGold"), "0");
}

}  // namespace
}  // namespace missions_test
