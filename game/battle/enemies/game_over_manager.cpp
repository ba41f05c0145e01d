/*
 * Ends a battle and pays for it. While the fight runs, other code adds to the totals, and in a
 * Time stage a countdown runs beside it. Victory and GameOver go ahead only while the battle is
 * running; each sets the battle state and starts a routine that fills the result texts, pays
 * through CoinManager and shows a panel after a delay. A won stage pays the totals, a won boss
 * battle a fresh draw. The flags credited_ and bonusGiven_ hold the pay and the ad bonus to once
 * per run, and OnEnable clears both.
 */
#include "game/battle/enemies/game_over_manager.hpp"

#include "game/lobby/boss_slot.hpp"
#include "game/battle/archer/ally_manager.hpp"

#include <cmath>
#include <string>

#include "engine/core/log.hpp"
#include "engine/core/random.hpp"
#include "game/battle/archer/player_manager.hpp"
#include "game/battle/enemies/battle_manager.hpp"
#include "game/battle/enemies/battle_results.hpp"
#include "game/lobby/ad_manager.hpp"
#include "game/lobby/selected_stage.hpp"
#include "game/lobby/stage_manager.hpp"
#include "game/lobby/google_play_manager.hpp"
#include "game/battle/enemies/enemy_center_manager.hpp"
#include "game/foundation/coin_manager.hpp"
#include "game/foundation/counting_update.hpp"
#include "game/foundation/useful_manager.hpp"
#include "game/foundation/data_base_manager.hpp"
#include "game/foundation/save_n_load.hpp"
#include "game/foundation/scene_mng.hpp"
#include "game/foundation/play_counter.hpp"
#include "game/foundation/singleton.hpp"

GameOverManager* GameOverManager::instance = nullptr;

namespace {

constexpr engine::Color kTimeWhite{1, 1, 1, 1};
constexpr engine::Color kTimeYellowColor{1, 0.92f, 0.016f, 1};
// A light red, so that it reads on the clock's dark plate.
constexpr engine::Color kTimeRedColor{1, 0.32f, 0.3f, 1};

void Show(const engine::Handle<engine::GameObject>& go, bool on) {
  if (go) go->SetActive(on);
}

void SetText(const engine::Handle<engine::Text>& t, const std::string& s) {
  if (t) t->text = s;
}

// A float in its default text form: "30", "29", "2.5".
std::string FloatText(float v) {
  if (v == std::floor(v)) return std::to_string(static_cast<long long>(v));
  // 2.5 comes out as "2.500000" and loses its trailing zeros below. Whole numbers have already
  // returned, so they never end in a bare point.
  std::string s = std::to_string(v);
  while (!s.empty() && s.back() == '0') s.pop_back();
  return s;
}

// Without a BattleManager the answer is Ready, so the countdown waits instead of running.
BattleState State() { return BattleManager::instance ? BattleManager::instance->state : BattleState::Ready; }
void SetState(BattleState s) {
  if (BattleManager::instance) BattleManager::instance->state = s;
}

}  // namespace

GameOverManager::~GameOverManager() {
  // Cleared only if it still points here, so the end of an old manager does not unlink a newer
  // one.
  if (instance == this) instance = nullptr;
}

void GameOverManager::Awake() {
  instance = Singleton<GameOverManager>::Instance();
  theDatabase = DataBaseManager::instance;
  thePlayer = engine::FindObjectOfType<PlayerManager>(true);
  theCenterMng = engine::FindObjectOfType<EnemyCenterManager>(true);
}

void GameOverManager::OnDestroy() {
  if (instance == this) instance = nullptr;
}

// False without a database as well, so a defeat is then shown on the stage panel.
bool GameOverManager::bossMode() const { return theDatabase && theDatabase->battleMode == BattleMode::Boss; }

void GameOverManager::OnEnable() {
  instance = this;
  if (!theDatabase) theDatabase = DataBaseManager::instance;
  if (!thePlayer) thePlayer = engine::FindObjectOfType<PlayerManager>(true);
  if (!theCenterMng) theCenterMng = engine::FindObjectOfType<EnemyCenterManager>(true);
  // Each enabling begins a new run. Left set, these flags would withhold its pay and its ad bonus.
  credited_ = false;
  bonusGiven_ = false;
  const bool stage = theDatabase && theDatabase->battleMode == BattleMode::Stage;
  if (stage && theDatabase->stagemode == StageMode::Time) {
    Show(timeCountObj, true);
    // Fills the clock before the countdown starts, since the routine counts down whatever TimeCost
    // holds.
    TimeSetting_Init();
    // Two countdowns would both take seconds from the same TimeCost, and the clock would run at
    // double speed.
    StopCoroutine(TimeCoroutine);
    TimeCoroutine = StartCoroutine(TimeCountLimit());
  } else {
    Show(timeCountObj, false);
  }
  // The top bar's counters (Counting_Game) start from these totals when the HUD is enabled after
  // this manager.
  TotalCoin = TotalDia = TotalSoul = TotalCommbiStone = 0;
}

void GameOverManager::OnDisable() {
  for (auto* p : {&GameOverUI, &VictoryUI, &GameOverUI_Boss, &VictoryUI_Boss}) Show(*p, false);
  // The ad bonus hides the button it was given for, so both are switched back on for the next run.
  Show(AdBonusBtn_Lose, true);
  Show(AdBonusBtn_Victory, true);
}

void GameOverManager::ShowOnPlate(const engine::Handle<engine::Text>& counter, int64_t value) {
  if (!counter) return;
  if (auto* count = counter->GetComponent<Counting_Game>()) {
    // The counter component keeps a number of its own, which has to agree with the text written
    // below.
    count->countNumber = value;
    count->lerping_b = false;
  }
  counter->text = UsefulManager::GTCT(static_cast<double>(value));
}

void GameOverManager::SetArcherPose(int pose) {
  if (thePlayer && thePlayer->Ani) thePlayer->Ani->SetInteger("state", pose);
}

// ---- the countdown of a Time stage

void GameOverManager::TimeSetting_Init() {
  TimeCost = kTimeLimit;
  SetText(TimeCount, FloatText(TimeCost));
  // The clock may still be red from an earlier countdown, and TimeSetting never turns it back to
  // white.
  if (TimeCount) TimeCount->color = kTimeWhite;
}

void GameOverManager::TimeSetting() {
  SetText(TimeCount, FloatText(TimeCost));
  if (!TimeCount) return;
  // Red is tested first, so a time within both limits shows red. Above both, the colour stays as
  // it is.
  if (TimeCost <= kTimeRed) {
    TimeCount->color = kTimeRedColor;
  } else if (TimeCost <= kTimeYellow) {
    TimeCount->color = kTimeYellowColor;
  }
}

void GameOverManager::TimeLimitSetting() {
  StopCoroutine(TimeCoroutine);
  // After a defeat the time left is kept; in every other state the clock is filled up again.
  if (State() != BattleState::Lose) TimeSetting_Init();
  // The countdown is started only on an active object, since a switched-off one runs no routines.
  if (gameObject()->activeInHierarchy()) TimeCoroutine = StartCoroutine(TimeCountLimit());
}

void GameOverManager::TimeLimitStop() { StopCoroutine(TimeCoroutine); }

engine::Routine GameOverManager::TimeCountLimit() {
  // From 2 the clock shows 1, then 0, each after a second. At 0 the loop runs once more and
  // reaches -1, which is not shown, so 0 stays up for a full second before the time is over.
  while (TimeCost >= 0) {
    // Time passes only in the Battle state. The state is looked at once per round, before the
    // one-second wait and not during it.
    co_await engine::WaitUntil([] { return State() == BattleState::Battle; });
    co_await engine::WaitForSeconds(1);
    TimeCost -= 1;
    if (TimeCost >= 0) TimeSetting();
  }
  SetArcherPose(kPoseTimeOver);
  // Goes through the same checks as any other defeat, so a battle that is already decided stays
  // decided.
  GameOver();
  SetText(TimeCount, "OVER");
}

// ---- victory and defeat

void GameOverManager::CreditTotals() {
  if (credited_) return;
  // Set before the payment, so victory, defeat and leaving can pay the totals only once between
  // them.
  credited_ = true;
  CoinManager* coins = CoinManager::instance;
  if (!coins) return;
  coins->ChargeCoin(TotalCoin);
  coins->ChargeSoul(TotalSoul);
  coins->ChargeDia(TotalDia);
  coins->ChargeStone(TotalCommbiStone);
}

void GameOverManager::CreditLeave() {
  // Leaving pays only while the battle is still on. After its end, the victory or defeat routine
  // sees to the pay.
  if (BattleManager::instance && !BattleManager::instance->Running()) return;
  CreditTotals();
}

void GameOverManager::ShowVictoryTotals(int64_t factor) {
  // Changes the text alone. With 120 coins and a factor of 3 it shows 360, and the caller pays the
  // difference.
  SetText(CoinCountText_Victory, std::to_string(TotalCoin * factor));
  SetText(DiaCountText_Victory, std::to_string(TotalDia * factor));
  SetText(SoulCountText_Victory, std::to_string(TotalSoul * factor));
  SetText(CombiStoneCountText_Victory, std::to_string(TotalCommbiStone * factor));
}

void GameOverManager::ShowDefeatTotals(int64_t factor) {
  SetText(CoinCountText_Lose, std::to_string(TotalCoin * factor));
  SetText(DiaCountText_Lose, std::to_string(TotalDia * factor));
  SetText(SoulCountText_Lose, std::to_string(TotalSoul * factor));
  SetText(CombiStoneCountText_Lose, std::to_string(TotalCommbiStone * factor));
}

void GameOverManager::victory() {
  if (!BattleManager::instance || !BattleManager::instance->Running()) return;
  // The countdown does not look at the state after its one-second wait, so left running it could
  // still set the time-over pose and write "OVER" after the win.
  if (theDatabase && theDatabase->stagemode == StageMode::Time) StopCoroutine(TimeCoroutine);
  // Set at once and not after the panel delay, so the rest of the battle sees the win straight
  // away.
  SetState(BattleState::Victory);
  SetArcherPose(kPoseVictory);
  StartCoroutine(VictoryRoutine());
}

engine::Routine GameOverManager::VictoryRoutine() {
  if (!theDatabase) co_return;
  if (theDatabase->battleMode == BattleMode::Stage) {
    ShowVictoryTotals(1);
    // Paid before StageClear, which saves, and before the delay, so a player who quits while
    // waiting for the panel keeps the reward.
    CreditTotals();
    StageClear();
    // Drawn once and kept, so the factor on the button is the one the ad bonus later uses.
    reward_Multifly = engine::Random::Range(2, 4);
    SetText(AdBonusMultifly_Victory, "x" + std::to_string(reward_Multifly));
    co_await engine::WaitForSeconds(kPanelDelay);
    Show(VictoryUI, true);
  } else if (theDatabase->battleMode == BattleMode::Boss) {
    // The run's own totals are not paid: a boss pays its own draw, once.
    credited_ = true;
    co_await engine::WaitForSeconds(kPanelDelay);
    // Negative settings count as 0. The diamond draw still starts at 1: with dia 0 both of its
    // bounds are 1.
    const int32_t dia = std::max(0, theDatabase->DiaRewardCount_Boss);
    const int32_t stones = std::max(0, theDatabase->CombistoneRewardCount_Boss);
    TotalDia = engine::Random::Range(1, dia + 1);
    // Starts at the set count and runs up to about twice that: a count of 10 gives the bounds 10
    // and 21.
    TotalCommbiStone = engine::Random::Range(stones, 2 * stones + 1);
    SetText(DiaCountText_Victory_Boss, std::to_string(TotalDia));
    SetText(CombistoneCountText_Victory_Boss, std::to_string(TotalCommbiStone));
    // The battle's loot plate says the same at once: its counters would count up to it for a
    // second while the panel already shows the pay.
    ShowOnPlate(DiaCountText, TotalDia);
    ShowOnPlate(CombiStoneCountText, TotalCommbiStone);
    if (CoinManager::instance) {
      // The pay has to be in before BossClear, which saves the game.
      CoinManager::instance->ChargeDia(TotalDia);
      CoinManager::instance->ChargeStone(TotalCommbiStone);
    }
    BossClear();
    Show(VictoryUI_Boss, true);
  }
}

void GameOverManager::GameOver() {
  if (!BattleManager::instance || !BattleManager::instance->Running()) return;
  // The fall of the last objective fixes the victory: nothing turns it into a defeat.
  if (theCenterMng && theCenterMng->GameClear) return;
  SetState(BattleState::Lose);
  // Counted behind both checks above, so a call that comes after the battle is decided adds no
  // defeat.
  if (theDatabase) CountUp(theDatabase->DefeatCount);
  StartCoroutine(DefeatRoutine());
}

engine::Routine GameOverManager::DefeatRoutine() {
  ShowDefeatTotals(1);
  // A lost boss battle also pays its run totals here, unlike a won one, which pays only its draw.
  CreditTotals();
  if (thePlayer) {
    // Takes this collider out of the physics, so the fallen archer is no longer struck through it.
    if (thePlayer->myCol) thePlayer->myCol->SetEnabled(false);
    // Every ally falls with the archer.
    for (auto& ally : thePlayer->AllyList)
      if (ally)
        if (auto* fsm = ally->GetComponent<FSM_Character>()) fsm->Death_Player();
    // Emptied only after the loop, which walks this same list.
    thePlayer->AllyList.clear();
  }
  const bool stage = !bossMode();
  if (stage) {
    // Only the stage panel offers a multiplied reward, so a lost boss battle draws no factor.
    reward_Multifly = engine::Random::Range(2, 4);
    SetText(AdBonusMultifly_Lose, "x" + std::to_string(reward_Multifly));
  }
  if (theDatabase) battle_results::FeedMissions(*theDatabase, false);
  co_await engine::WaitForSeconds(kPanelDelay);
  Show(stage ? GameOverUI : GameOverUI_Boss, true);
}

// ---- bookkeeping

void GameOverManager::StageClear() {
  if (!theDatabase) return;
  StageManager* stages = StageManager::instance;
  if (!stages) {
    engine::LogError("A stage was won with no stage map in the scene; its clear is not recorded");
    return;
  }
  const bool first = stages->StageClear(theDatabase->StageNumber);
  // The scores are reported only when the stage map answers true for this clear.
  if (first && GooglePlayManager::instance) GooglePlayManager::instance->ReportAllScores();
  stages->SaveStage();
  // The counters go into the record before it is written.
  battle_results::FeedMissions(*theDatabase, true);
  // Saved last, so that the pay from VictoryRoutine, the stage record and the mission counters are
  // all in place.
  if (SaveNLoad::instance) SaveNLoad::instance->CallSave();
}

void GameOverManager::BossClear() {
  // The boss list starts the beaten boss's cooldown and opens the next one; the win, its pay and
  // the counters are saved at once, as a stage's are.
  if (BossSlotManager::instance) BossSlotManager::instance->BossClear();
  if (theDatabase) battle_results::FeedMissions(*theDatabase, false);
  // Has to follow the boss list and the missions above, or their changes would miss this save.
  if (SaveNLoad::instance) SaveNLoad::instance->CallSave();
}

// ---- result buttons

void GameOverManager::ToMain() {
  // After the last stage the selection stays where it is. Otherwise it moves on before the stage
  // map is saved and the menu is opened.
  const bool last = theDatabase && theDatabase->StageNumber >= StageManager::kLastStage;
  if (!last && SelectedStage::instance) SelectedStage::instance->NextStage();
  if (StageManager::instance) StageManager::instance->SaveStage();
  if (SceneMng::instance) SceneMng::instance->MainMenu();
}

void GameOverManager::Retry() {
  // The selection is not touched, so the same stage is fought again.
  if (SceneMng::instance) SceneMng::instance->Start_Stage();
  if (StageManager::instance) StageManager::instance->SaveStage();
  if (AdManager* ads = AdManager::Instance()) ads->Show_Interstitial_CountAds();
}

void GameOverManager::NextStage() {
  // After the last stage there is no next one: the button asks only for the paced interstitial.
  if (theDatabase && theDatabase->StageNumber < StageManager::kLastStage) {
    if (SelectedStage::instance) {
      // Must come before Start_Stage below, which fights whichever stage is selected.
      SelectedStage::instance->NextStageStart();
    } else {
      engine::LogError("Next stage with no stage panel in the scene; the same stage is fought again");
    }
    if (StageManager::instance) StageManager::instance->SaveStage();
    if (SceneMng::instance) SceneMng::instance->Start_Stage();
  }
  if (AdManager* ads = AdManager::Instance()) ads->Show_Interstitial_CountAds();
}

void GameOverManager::ToMain_Boss() {
  if (SceneMng::instance) SceneMng::instance->MainMenu();
  if (AdManager* ads = AdManager::Instance()) ads->Show_Interstitial_CountAds();
}

void GameOverManager::DoubleReward_lose() {
  if (AdManager* ads = AdManager::Instance()) {
    // Set before the video starts, so the reward is already known to belong to the defeat panel.
    // Nothing is paid here.
    ads->rwType = rewardType_AD::RewardMultifly_Defeat;
    ads->ShowVideo();
  }
}

void GameOverManager::DoubleReward_victory() {
  if (AdManager* ads = AdManager::Instance()) {
    ads->rwType = rewardType_AD::RewardMultifly_Victory;
    ads->ShowVideo();
  }
}

void GameOverManager::AD_reward_done_LOSE() {
  // The flag is shared with the victory bonus, so a run gives one bonus in all, even if this is
  // called again.
  if (bonusGiven_) return;
  bonusGiven_ = true;
  ShowDefeatTotals(reward_Multifly);
  if (CoinManager* c = CoinManager::instance) {
    // The totals have been credited once already, so only the rest is added: with 120 coins and a
    // factor of 3 the panel shows 360 and 240 more are paid.
    const int64_t extra = reward_Multifly - 1;
    c->ChargeCoin(TotalCoin * extra);
    c->ChargeSoul(TotalSoul * extra);
    c->ChargeDia(TotalDia * extra);
    c->ChargeStone(TotalCommbiStone * extra);
  }
  Show(AdBonusBtn_Lose, false);
}

void GameOverManager::AD_reward_done_VICTORY() {
  if (bonusGiven_) return;
  bonusGiven_ = true;
  // The totals themselves stay unmultiplied, because the extra pay below is worked out from them.
  ShowVictoryTotals(reward_Multifly);
  if (CoinManager* c = CoinManager::instance) {
    // One share was paid by VictoryRoutine, so a factor of 2 adds the totals once more.
    const int64_t extra = reward_Multifly - 1;
    c->ChargeCoin(TotalCoin * extra);
    c->ChargeSoul(TotalSoul * extra);
    c->ChargeDia(TotalDia * extra);
    c->ChargeStone(TotalCommbiStone * extra);
  }
  Show(AdBonusBtn_Victory, false);
}
