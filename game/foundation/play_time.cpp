#include "game/foundation/play_time.hpp"

#include <algorithm>
#include <limits>

#include "engine/core/clock.hpp"
#include "engine/core/log.hpp"
#include "game/foundation/data_base_manager.hpp"
#include "game/foundation/save_n_load.hpp"
#include "game/foundation/time_manager.hpp"

PlayTime* PlayTime::instance = nullptr;

PlayTime::~PlayTime() {
  if (instance == this) instance = nullptr;
}

void PlayTime::Awake() {
  if (instance != nullptr && instance != this) {
    // A later copy sets nothing up (no clock of its own, no offline time taken off twice): SaveNLoad's
    // copy reads no file (re-reading the file would let a stale file's tutorial state overwrite the
    // live one), so there is no record of its own to copy from.
    engine::Destroy(gameObject());
    return;
  }
  instance = this;
  engine::DontDestroyOnLoad(gameObject());
  theSaveNLoad = SaveNLoad::instance;
  LoadTime();
  theDatabase = engine::FindObjectOfType<DataBaseManager>(true);
}

void PlayTime::Start() {
  if (instance != this) return;  // a duplicate on its way out
  if (theSaveNLoad && theSaveNLoad->myData.EndDate != kNewGameEndDate) ApplyOfflineTime();
  StartCoroutine(PlayTimeCount());
  if (theDatabase) theDatabase->AD_AtkUp = false;  // an attack buff never survives a restart
}

void PlayTime::OnApplicationPause(bool paused) {
  if (instance != this) return;
  if (paused) {
    bPaused = true;
    return;
  }
  if (!bPaused) return;  // a resume without a pause counts nothing
  bPaused = false;
  ApplyOfflineTime();
}

void PlayTime::OnDestroy() {
  if (instance == this) instance = nullptr;
}

int32_t PlayTime::Tutorial_State() const { return theDatabase ? theDatabase->Tutorial_State : 0; }

void PlayTime::ApplyOfflineTime() {
  if (Tutorial_State() == 0) return;
  // One reading for all twenty waits.
  int32_t away = 0;
  if (TimeManager::instance) {
    away = TimeManager::instance->CheckTimeSeconds();
  } else if (theSaveNLoad) {
    engine::LogWarn("PlayTime found no TimeManager; reading the end date itself");
    away = OfflineSecondsSince(theSaveNLoad->myData.EndDate, engine::WallClock::Now());
  }
  if (away <= 0) return;
  for (int32_t& wait : BossWaitTime) wait = wait < away ? 0 : wait - away;
  SaveTime();
}

void PlayTime::LoadTime() {
  if (!theSaveNLoad) {
    engine::LogError("PlayTime has no SaveNLoad to read the clocks from");
    return;
  }
  const Data& d = theSaveNLoad->myData;
  TimeCount = d.TimeCount;
  BossWaitTime.fill(0);
  std::copy_n(d.Dummy_1.begin(), std::min(d.Dummy_1.size(), BossWaitTime.size()), BossWaitTime.begin());
  AdTime_BowBox = d.AdTime_BowBox;
  AdTime_RoyalBowBox = d.LastStage_8;
  AdTime_PerentUp = d.AdTime_PerentUp;
}

void PlayTime::SaveTime() {
  if (!theSaveNLoad) return;
  Data& d = theSaveNLoad->myData;
  d.TimeCount = TimeCount;
  d.Dummy_1.assign(BossWaitTime.begin(), BossWaitTime.end());
  d.AdTime_BowBox = AdTime_BowBox;
  d.LastStage_8 = AdTime_RoyalBowBox;
  d.AdTime_PerentUp = AdTime_PerentUp;
}

engine::Routine PlayTime::PlayTimeCount() {
  for (;;) {
    co_await engine::WaitForSeconds(1);
    // Saturates: a record at the largest count stays there rather than turning negative.
    if (TimeCount < std::numeric_limits<int32_t>::max()) ++TimeCount;
    for (int32_t* t : {&AdTime_BowBox, &AdTime_RoyalBowBox, &AdTime_PerentUp})
      if (*t > 0) --*t;
    for (int32_t& wait : BossWaitTime)
      if (wait > 0) --wait;
    SaveTime();
  }
}

void PlayTime::AdTime_AtkUp_Counting() {
  if (atkUpRoutine_.valid()) StopCoroutine(atkUpRoutine_);
  atkUpRoutine_ = StartCoroutine(AdTime_AtkUp_Coroutine());
}

engine::Routine PlayTime::AdTime_AtkUp_Coroutine() {
  for (;;) {
    if (AdTime_AtkUp <= 0) {
      if (theDatabase) theDatabase->AD_AtkUp = false;
      co_return;
    }
    --AdTime_AtkUp;
    co_await engine::WaitForSeconds(1);
  }
}
