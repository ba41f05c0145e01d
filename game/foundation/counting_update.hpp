#pragma once
// The currency counters of the head-up bars: a text that counts its number toward a changing value,
// one step per frame. `A_CountingUpdate` shows the wallet (CoinManager) in the lobby's top bar,
// `Counting_Game` the run's loot totals (GameOverManager) in the battle's top bar.
//
// Each step covers a growing share of the remaining distance: the share is the game time spent on
// the count so far over `incrementTime`, so a rise ends exactly when `incrementTime` seconds of game
// time have passed and a fall can end earlier. A change of the value during a count carries on with
// the time already spent; once a count has ended, the next one starts slowly again. While the game
// is paused the time spent does not grow.
//
// Only the four currencies count (gold, dia, soul, combinationstone); a counter of any other
// `coinType` keeps the number it was given.
//
// The count runs in double precision and lands on the value itself when its share reaches 1, so a
// wallet above 16,777,216 (the largest whole number a float holds exactly) is still reached.
#include <cstdint>

#include "engine/core/object.hpp"
#include "engine/core/routine.hpp"
#include "engine/ui/text.hpp"
#include "game/foundation/enums.hpp"

class CoinManager;
class GameOverManager;

class CountingBase : public engine::Behaviour {
 public:
  // Scene values.
  engine::Handle<engine::Text> numberOfCount;  // the displayed number
  CoinType coinType = CoinType::dollar;
  float incrementTime = 1;                     // seconds of game time a count takes

  int64_t countNumber = 0;  // the number shown now
  float time = 0;           // game time spent on the current count
  bool lerping_b = false;   // a count is under way

  // Whether `coinType` is one of the four currencies that count.
  bool Counts() const;
  // The value the counter counts toward (its source's field for `coinType`; 0 without a source).
  virtual int64_t SourceValue() const = 0;

  // The four counting routines, one per currency; they differ only in the source field they read.
  engine::Routine coinUpdate();
  engine::Routine diaUpdate();
  engine::Routine soulUpdate();
  engine::Routine stoneUpdate();

  // Routines that no code of the game starts: the first waits a frame for ever; the other two set
  // the number to `value` after a pause (0.8 s then 2 s, or 2 s), unless a count is under way.
  engine::Routine LerpValue();
  engine::Routine LerpLimitTime(int64_t value);
  engine::Routine AfterLerp_theValue(int64_t value);

  void OnEnable() override;

 protected:
  // Takes the source when the counter is enabled.
  virtual void TakeSource() {}

 private:
  engine::Routine Counting();
  void Step();
  void Show(bool grouped);
};

// The wallet in the lobby.
class A_CountingUpdate : public CountingBase {
 public:
  CoinManager* theCoinManager = nullptr;
  int64_t SourceValue() const override;

 protected:
  void TakeSource() override;
};

// The run's loot totals in the battle. The reference is taken each time the counter is enabled
// (falling back to the instance at each read), so a counter made before GameOverManager works.
class Counting_Game : public CountingBase {
 public:
  GameOverManager* theGameOverManager = nullptr;
  int64_t SourceValue() const override;

  void Awake() override;

 protected:
  void TakeSource() override;
};
