// The production side of ArrowManager: MakeArrow and the rewards of arrows, the automatic maker
// and the ghost spawner. The make button (ArrowMake), the ghosts (ArrowGhost), the wisps
// (Arrow_Main) and the lobby archer (Player_Menu) call in here.
#include <algorithm>
#include <string>

#include "engine/core/log.hpp"
#include "engine/core/random.hpp"
#include "engine/core/world.hpp"
#include "game/collections/arrow_ghost.hpp"
#include "game/collections/arrow_info.hpp"
#include "game/collections/arrow_manager.hpp"
#include "game/foundation/content_records.hpp"
#include "game/foundation/data_base_manager.hpp"
#include "game/foundation/object_pooler.hpp"
#include "game/foundation/useful_manager.hpp"

using engine::GameObject;

// ------------------------------------------------------------------ making arrows

ArrowInfo* ArrowManager::LayArrow(int32_t level, int maxX) {
  // Shared by the normal and the reward path. It neither checks the capacity nor saves: the
  // callers decide on the first and must refresh the counter and the record afterwards.
  Arrow* record = RecordOfLevel(level);
  if (!record) {
    engine::LogWarn("no arrow record of level {}: no arrow is made", level);
    return nullptr;
  }
  ArrowInfo* arrow = TakeArrow(record, false);
  if (!arrow) return nullptr;
  engine::Transform* t = arrow->transform();
  t->SetLocalRotation(kBoardRotation);
  // The parent is set without keeping the world pose, so the rotation above stays a board rotation
  // and the position below is read in board units.
  t->SetParent(tf, false);
  // Both upper bounds are exclusive whole numbers: with maxX 200, x runs from -223 to 199, and y
  // from -160 to 195.
  const int x = engine::Random::Range(kMakeMinX, maxX);
  const int y = engine::Random::Range(kMakeMinY, kMakeMaxY);
  t->SetLocalPosition({static_cast<float>(x), static_cast<float>(y), 0});
  t->SetLocalScale(UsefulManager::arrowSpawnScale);
  // TakeArrow hands the arrow over inactive; it is shown only once its pose is complete, and joins
  // the list last.
  arrow->gameObject()->SetActive(true);
  MainArrowList.push_back(arrow->gameObject());
  return arrow;
}

bool ArrowManager::MakeArrow(int32_t level) {
  // The capacity check comes first because it also raises the notice; a refused arrow never leaves
  // the pool.
  if (!Check_notMax()) return false;
  if (!LayArrow(level, kMakeMaxX)) return false;
  ArrowHavingCountSetting();
  SaveMainArrow();
  return true;
}

bool ArrowManager::MakeArrow_Reward(int32_t level) {
  // Unlike MakeArrow there is no capacity check, so a reward can push the count above the
  // capacity.
  if (!LayArrow(level, kMakeMaxX)) return false;
  ArrowHavingCountSetting();
  SaveMainArrow();
  return true;
}

void ArrowManager::RewardArrow(int32_t level, int32_t count) {
  // The arrows first: a level is credited as found only when an arrow of it was laid.
  int made = 0;
  // Counts what was really laid: a reward of 5 for which the pool yields only 3 arrows is reported
  // as 3.
  for (int32_t i = 0; i < count; ++i) made += MakeArrow_Reward(level) ? 1 : 0;
  if (made == 0) {
    engine::LogWarn("a reward of {} arrows of level {} laid none on the board", count, level);
    return;
  }
  Check_NewArrow_Reward(level, made);
}

void ArrowManager::Check_NewArrow_Reward(int32_t level, int32_t count) {
  Arrow* record = RecordOfLevel(level);
  if (!record) return;
  // A value of 1 means not yet found. It is cleared before FindNewArrow so that the records saved
  // there already carry the discovery. A first find shows the discovery pop-up instead of the
  // reward one, so the count is not shown then.
  if (record->newArrow == 1) {
    record->newArrow = 0;
    FindNewArrow(record);
  } else {
    RewardUI_UP(record, count);
  }
}

// ------------------------------------------------------------------ automatic maker

void ArrowManager::SetUpProduction() {
  AutomakeTime = 0.13f;
  AutomakeLimitFlag = true;
  Automake_max = 50;
  Automake_cur = 0;
  AutomakeBar.Initialize(0, Automake_max);
  AutomakeOnOff = false;
  SetAutomakeText();
}

void ArrowManager::StartProduction() {
  // Stopping the old routine first keeps a single spawner running however often the manager is
  // enabled.
  StopCoroutine(ghostCoroutine);
  ghostCoroutine = StartCoroutine(GhostSpawner());
  if (AutomakeOnOff) {
    StopCoroutine(automakeFillCoroutine);
    automakeFillCoroutine = StartCoroutine(AutomakeFill());
  }
}

void ArrowManager::SetAutomakeText() {
  if (engine::Text* t = AutomakeOnOff_Text.get()) t->text = AutomakeOnOff ? "ON" : "OFF";
}

void ArrowManager::AutomakeOnOff_Btn() {
  // Switching off keeps Automake_cur, so the bar goes on from the same point when it is switched
  // on again.
  if (AutomakeOnOff) {
    AutomakeOnOff = false;
    StopCoroutine(automakeFillCoroutine);
    PlayEffect(SoundNumber::SwitchOff, 0.5f);
  } else {
    // The flag is set before the routine starts, because AutomakeFill loops only while it is true.
    // With the manager inactive nothing starts here; StartProduction does it at the next enable.
    AutomakeOnOff = true;
    StopCoroutine(automakeFillCoroutine);
    if (gameObject()->activeInHierarchy()) automakeFillCoroutine = StartCoroutine(AutomakeFill());
    PlayEffect(SoundNumber::SwitchOn, 0.5f);
  }
  SetAutomakeText();
}

engine::Routine ArrowManager::AutomakeFill() {
  while (AutomakeOnOff) {
    if (AutomakeLimitFlag) {
      if (Automake_cur < Automake_max) {
        // The clamp makes the bar end exactly at the maximum, which the test above relies on. At
        // 0.13 points a frame, 50 points take 385 frames, and the 386th finds the bar full and
        // makes the arrow.
        Automake_cur = std::clamp(Automake_cur + AutomakeTime, 0.f, Automake_max);
        AutomakeBar.UpdateBar(Automake_cur, Automake_max);
      } else {
        AutomakeFlag = true;
      }
    }
    if (AutomakeFlag) {
      AutomakeFlag = false;
      Automake_cur = 0;
      AutomakeBar.UpdateBar(Automake_cur, Automake_max);
      // On a full board the bar still starts over, but without the notice that MakeArrow would
      // raise on each round.
      if (Check_notMax_noAlarm()) MakeArrow(1);
    }
    co_await engine::NextFrame();
  }
}

// ------------------------------------------------------------------ ghosts

int32_t ArrowManager::GhostCountGrade(float r, const DataBaseManager& db) {
  // The chances are stacked from the rarest level down, and what is left over goes to level 1.
  // With chances of 1, 4, 10 and 25 for levels 5 to 2 the borders are 1, 5, 15 and 40: a roll of 3
  // gives level 4, a roll of 60 level 1.
  const float p5 = db.AppearPercent_Ghost5;
  const float p4 = p5 + db.AppearPercent_Ghost4;
  const float p3 = p4 + db.AppearPercent_Ghost3;
  const float p2 = p3 + db.AppearPercent_Ghost2;
  if (r < p5) return 5;
  if (r < p4) return 4;
  if (r < p3) return 3;
  if (r < p2) return 2;
  return 1;
}

engine::Routine ArrowManager::GhostSpawner() {
  while (true) {
    // The interval is read again on each round, so a changed GhostMakeTime counts from the next
    // wait on.
    co_await engine::WaitForSeconds(theDatabase ? theDatabase->GhostMakeTime : 1.7f);
    MakeGhost();
    co_await engine::NextFrame();
  }
}

void ArrowManager::MakeGhost() {
  if (!theDatabase) return;
  GhostLevel = GhostCountGrade(engine::Random::Range(0.f, 100.f), *theDatabase);
  ObjectPooler* pool = ObjectPooler::current;
  GameObject* go = pool ? pool->GetPooledObject(kPoolKey_Ghost) : nullptr;
  if (!go) return;
  auto* ghost = go->GetComponent<ArrowGhost>();
  if (!ghost) {
    engine::LogError("the lobby pool's key {} object '{}' is no ghost", kPoolKey_Ghost, go->name);
    return;
  }
  const float x = engine::Random::Range(kGhostMinX, kGhostMaxX);
  const float y = engine::Random::Range(kGhostMinY, kGhostMaxY);
  ProducePos = {x, y, 0};
  go->transform()->SetParent(GhostPool, false);
  // The spawn area is the ghost area's own frame: GhostPool places and scales it in the lobby.
  // The ghost itself keeps its size whatever that scale.
  go->transform()->SetLocalPosition(ProducePos);
  // Cancels the area's scale: under a frame scaled by 0.5 the ghost gets a local scale of 2 and
  // appears at size 1. An axis scaled to zero falls back to 1 to avoid dividing by zero.
  const engine::Vec3 frame = GhostPool ? GhostPool->lossyScale() : engine::Vec3{1, 1, 1};
  go->transform()->SetLocalScale({frame.x != 0 ? 1 / frame.x : 1, frame.y != 0 ? 1 / frame.y : 1, 1});
  // The ghost gets its manager, level and speed while these can still be set ahead of its
  // activation.
  ghost->theArrowMng = this;
  ghost->GhostLevel = GhostLevel;
  ghost->speed = speed;
  go->SetActive(true);
  GhostList.push_back(go);
}
