/*
 * Drives the currency counters. Enabling a counter takes its source, sets the number to the
 * source's value and starts one endless coroutine, which waits until the source and the number
 * differ and then moves the number by one step. The coroutine and its step share `countNumber`,
 * `time` and `lerping_b`, so older coroutines are stopped before a new one starts. The two
 * subclasses at the end only say where the value comes from.
 */
#include "game/foundation/counting_update.hpp"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/core/world.hpp"
#include "game/battle/enemies/game_over_manager.hpp"
#include "game/foundation/coin_manager.hpp"
#include "game/foundation/useful_manager.hpp"

namespace {

// Seconds of the two unused routines' pauses.
constexpr double kLimitFirstWait = 0.8, kLimitSecondWait = 2, kAfterLerpWait = 2;

// Serves both CoinManager and GameOverManager, so the four field names, spelling included, have to
// stay the same in both classes.
template <typename Source>
int64_t Field(const Source& s, CoinType type) {
  switch (type) {
    case CoinType::gold: return s.TotalCoin;
    case CoinType::dia: return s.TotalDia;
    case CoinType::soul: return s.TotalSoul;
    case CoinType::combinationstone: return s.TotalCommbiStone;
    default: return 0;
  }
}

}  // namespace

bool CountingBase::Counts() const {
  switch (coinType) {
    case CoinType::gold:
    case CoinType::dia:
    case CoinType::soul:
    case CoinType::combinationstone: return true;
    default: return false;
  }
}

void CountingBase::Show(bool grouped) {
  engine::Text* t = numberOfCount.get();
  if (!t) return;
  t->text = grouped ? UsefulManager::GTCT(static_cast<double>(countNumber)) : std::to_string(countNumber);
}

// The source is taken first because `SourceValue` reads through it. The plain digits shown here
// last for a currency only until its routine shows the grouped form; for another `coinType` they
// stay.
void CountingBase::OnEnable() {
  TakeSource();
  if (Counts()) countNumber = SourceValue();
  StopAllCoroutines();
  Show(false);
  switch (coinType) {
    case CoinType::gold: StartCoroutine(coinUpdate()); break;
    case CoinType::dia: StartCoroutine(diaUpdate()); break;
    case CoinType::soul: StartCoroutine(soulUpdate()); break;
    case CoinType::combinationstone: StartCoroutine(stoneUpdate()); break;
    default: break;
  }
}

engine::Routine CountingBase::coinUpdate() { return Counting(); }
engine::Routine CountingBase::diaUpdate() { return Counting(); }
engine::Routine CountingBase::soulUpdate() { return Counting(); }
engine::Routine CountingBase::stoneUpdate() { return Counting(); }

// The share applies to what is left, not to the whole distance. With `incrementTime` 1, a rise
// from 0 to 100 in frames of 0.25 s shows 25, 62, 90 and 100.
void CountingBase::Step() {
  const int64_t target = SourceValue();
  time += static_cast<float>(engine::Time::deltaTime());
  // A zero or negative `incrementTime` gives a share of 1, so the number jumps to the target
  // without a division by zero.
  const double factor = incrementTime > 0 ? std::clamp(static_cast<double>(time) / incrementTime, 0.0, 1.0) : 1.0;
  if (factor >= 1) {
    countNumber = target;
  } else {
    const double from = static_cast<double>(countNumber);
    const double to = static_cast<double>(target);
    // Truncation makes rises and falls differ: at share 0.5, going from 10 to 9 gives 9.5 and
    // lands on 9 at once, while going from 9 to 10 stays at 9 until the share reaches 1.
    countNumber = static_cast<int64_t>(std::trunc(from + (to - from) * factor));
  }
  Show(true);
  lerping_b = countNumber != target;
}

engine::Routine CountingBase::Counting() {
  countNumber = SourceValue();
  Show(true);
  while (true) {
    // `Step` leaves `lerping_b` true until the number has landed, so the time spent is cleared
    // only between counts.
    if (!lerping_b) time = 0;
    co_await engine::WaitUntil([this] { return countNumber != SourceValue(); });
    Step();
  }
}

engine::Routine CountingBase::LerpValue() {
  while (true) co_await engine::NextFrame();
}

engine::Routine CountingBase::LerpLimitTime(int64_t value) {
  if (lerping_b) co_return;
  co_await engine::WaitForSeconds(kLimitFirstWait);
  // The number changes here, but this routine updates the text only after the second pause.
  countNumber = value;
  co_await engine::WaitForSeconds(kLimitSecondWait);
  Show(true);
  lerping_b = false;
}

engine::Routine CountingBase::AfterLerp_theValue(int64_t value) {
  if (lerping_b) co_return;
  co_await engine::WaitForSeconds(kAfterLerpWait);
  countNumber = value;
  Show(true);
  lerping_b = false;
}

// ---- the wallet

void A_CountingUpdate::TakeSource() { theCoinManager = CoinManager::instance; }

int64_t A_CountingUpdate::SourceValue() const {
  const CoinManager* c = theCoinManager ? theCoinManager : CoinManager::instance;
  return c ? Field(*c, coinType) : 0;
}

// ---- the run's totals

void Counting_Game::Awake() { theGameOverManager = GameOverManager::instance; }

// Without an instance the reference taken in `Awake` is kept instead of being replaced by null.
void Counting_Game::TakeSource() {
  if (GameOverManager::instance) theGameOverManager = GameOverManager::instance;
}

int64_t Counting_Game::SourceValue() const {
  const GameOverManager* g = theGameOverManager ? theGameOverManager : GameOverManager::instance;
  return g ? Field(*g, coinType) : 0;
}
