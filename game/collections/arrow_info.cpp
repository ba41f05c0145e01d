/*
 * Lets two arrows of one level merge, whether the player drops one on the other or an automatic
 * pair is drawn together at the manager's MergePos. A drop opens a short window, ColliderFlag, in
 * which a contact may merge; a pair relies on AutoMerge instead. Both ways meet in
 * OnTriggerEnter2D, and MergeWith keeps the arrow it runs on and pools the other. Cliked marks the
 * arrow that was brought to the contact. Each new drag and each switch-off stops the old timers,
 * since a pooled arrow is reused.
 */
#include "game/collections/arrow_info.hpp"

#include "engine/core/log.hpp"
#include "engine/core/world.hpp"
#include "engine/render/sprite.hpp"
#include "engine/ui/canvas.hpp"
#include "engine/ui/rect_transform.hpp"
#include "game/collections/arrow_board_hooks.hpp"
#include "game/collections/arrow_manager.hpp"
#include "game/foundation/content_records.hpp"
#include "game/foundation/data_base_manager.hpp"
#include "game/foundation/object_pooler.hpp"
#include "game/foundation/save_n_load.hpp"
#include "game/foundation/play_counter.hpp"

using engine::GameObject;
using engine::Vec2;
using engine::Vec3;

engine::Handle<engine::GameObject> ArrowInfo::ArrowDragged;

ArrowManager* ArrowInfo::Manager() {
  if (!theArrowManager) theArrowManager = ArrowManager::instance;
  return theArrowManager;
}

void ArrowInfo::Awake() { FindParts(); }

void ArrowInfo::FindParts() {
  if (!theDatabase) theDatabase = DataBaseManager::instance;
  if (!theArrowManager) theArrowManager = ArrowManager::instance;
  if (!ArrowImage) ArrowImage = GetComponent<engine::Image>();
  if (!rb) rb = GetComponent<engine::Rigidbody2D>();
  if (!col) col = GetComponent<engine::Collider2D>();
}

void ArrowInfo::OnEnable() {
  if (rb) rb->Sleep();
}

void ArrowInfo::OnDisable() {
  StopAutoMergeFunc();
  // A drop's window cannot outlive the arrow's time on the board (its routines stop with it).
  StopDropRoutines();
  ColliderFlag = false;
  // Only its own mark is cleared; another arrow may be in the hand while this one goes to the
  // pool.
  if (ArrowDragged == gameObject()) ArrowDragged.reset();
}

void ArrowInfo::ShowRecord(Arrow* record) {
  FindParts();  // a pooled copy may be set up before it ever woke
  _Arrow = record;
  if (ArrowImage && record && !record->ArrowIcon.empty())
    ArrowImage->sprite = engine::Sprites()->Load(record->ArrowIcon.folder, record->ArrowIcon.name);
}

// With hits off the pointer reaches what lies beneath the arrow, and OnBeginDrag refuses to pick
// it up.
void ArrowInfo::SetTakesHits(bool on) {
  if (ArrowImage) ArrowImage->raycastTarget = on;
}

// Stops the old routine first, so a slot holds one at most; on an inactive object the slot is left
// empty.
void ArrowInfo::Restart(engine::Routine& slot, engine::Routine r) {
  StopCoroutine(slot);
  slot = gameObject()->activeInHierarchy() ? StartCoroutine(std::move(r)) : engine::Routine();
}

// ------------------------------------------------------------------ dragging

void ArrowInfo::OnBeginDrag(engine::PointerEventData&) {
  if (!ArrowImage || !ArrowImage->raycastTarget) return;
  // The last drop's window and sleep, and the timers of a pair this arrow survived, belong to
  // what went before: they must not reach into this drag.
  StopDropRoutines();
  StopPairRoutines();
  Cliked = true;
  // Off during the drag, so sweeping over other arrows makes no contact; OnEndDrag turns it on
  // again and the overlap then counts as new.
  if (col) col->SetEnabled(false);
  ArrowDragged = gameObject();
  startPosition = transform()->position();
  startParent = transform()->parent();
  SetTakesHits(false);
}

void ArrowInfo::OnDrag(engine::PointerEventData& e) {
  // While a pair is under way PairMotion sets the position, and the pointer must not pull against
  // it.
  if (AutoMerge) return;
  using engine::Canvas;
  using engine::mathf::Clamp;
  const Vec2 screen{Clamp(e.position.x, kDragViewportMin.x * Canvas::kWidth, kDragViewportMax.x * Canvas::kWidth),
                    Clamp(e.position.y, kDragViewportMin.y * Canvas::kHeight, kDragViewportMax.y * Canvas::kHeight)};
  engine::Transform* parent = transform()->parent();
  auto* plane = parent ? parent->gameObject()->GetComponent<engine::RectTransform>() : nullptr;
  Vec3 world;
  if (!plane || !engine::RectTransformUtility::ScreenPointToWorldPointInRectangle(plane, screen, &world)) return;
  transform()->SetPosition({world.x, world.y, transform()->position().z});
}

void ArrowInfo::OnEndDrag(engine::PointerEventData&) {
  if (AutoMerge) return;
  if (col) col->SetEnabled(true);
  // Has to be true before DropSleep starts: that routine waits for it to fall and would otherwise
  // put the body to sleep before any contact.
  ColliderFlag = true;
  if (rb) rb->WakeUp();
  Restart(DropWindowCoroutine, DropWindow());
  Restart(DropSleepCoroutine, DropSleep());
  ArrowDragged.reset();
  SetTakesHits(true);
}

// Closes the window if no merge has done so. An unchanged parent means that no slot took the
// arrow.
engine::Routine ArrowInfo::DropWindow() {
  co_await engine::WaitForSeconds(kDropWindowSeconds);
  // An equipped arrow released outside every slot goes back where it came from.
  if (transform()->parent() == startParent && Equip) transform()->SetPosition(startPosition);
  ColliderFlag = false;
}

engine::Routine ArrowInfo::DropSleep() {
  co_await engine::WaitUntil([this] { return !ColliderFlag; });
  Cliked = false;
  if (rb) rb->Sleep();
}

void ArrowInfo::StopDropRoutines() {
  StopCoroutine(DropWindowCoroutine);
  StopCoroutine(DropSleepCoroutine);
  DropWindowCoroutine = {};
  DropSleepCoroutine = {};
}

// ------------------------------------------------------------------ automatic pair

void ArrowInfo::AutoMergeFunc() {
  // The three run side by side. AutoMerge must already be true, since PairMotion ends as soon as
  // it finds it false.
  Restart(MergeCoroutine, PairMotion());
  Restart(AfterAutoMerge, PairColliderOn());
  Restart(tmpReset, PairGiveUp());
}

void ArrowInfo::StopPairRoutines() {
  StopCoroutine(MergeCoroutine);
  StopCoroutine(AfterAutoMerge);
  StopCoroutine(tmpReset);
  MergeCoroutine = AfterAutoMerge = tmpReset = {};
}

void ArrowInfo::StopAutoMergeFunc() {
  StopPairRoutines();
  if (col) col->SetEnabled(true);
  AutoMerge = false;
  Cliked = false;
  SetTakesHits(true);
}

engine::Routine ArrowInfo::PairMotion() {
  while (AutoMerge && !Equip) {
    ArrowManager* mng = Manager();
    if (!mng) break;
    const Vec3 p = transform()->position();
    // A share of the remaining way per frame, so the arrow slows as it nears: with t at 0.1, a
    // distance of 100 shrinks to 90, then 81.
    const float t = world().deltaTime() * kPairApproach;
    const Vec3 target = mng->MergePos;
    transform()->SetPosition({engine::mathf::Lerp(p.x, target.x, t), engine::mathf::Lerp(p.y, target.y, t),
                              engine::mathf::Lerp(p.z, target.z, t)});
    co_await engine::NextFrame();
  }
}

engine::Routine ArrowInfo::PairColliderOn() {
  co_await engine::WaitForSeconds(kPairColliderOffSeconds);
  if (col) col->SetEnabled(true);
  co_await engine::WaitUntil([this] { return !AutoMerge; });
  Cliked = false;
  SetTakesHits(true);
}

// The way out for a pair that does not meet in time: clearing AutoMerge also ends PairMotion, and
// the arrow can be dragged again.
engine::Routine ArrowInfo::PairGiveUp() {
  co_await engine::WaitForSeconds(kPairGiveUpSeconds);
  if (col) col->SetEnabled(true);
  AutoMerge = false;
  Cliked = false;
  SetTakesHits(true);
}

// ------------------------------------------------------------------ the merge rule

void ArrowInfo::OnTriggerEnter2D(engine::Collider2D* otherCollider) {
  // When an arrow is dropped on a resting one, the merge runs on the resting one; the dropped
  // arrow's own call stops at 3, because its partner has Cliked false.
  GameObject* otherObject = otherCollider ? otherCollider->gameObject() : nullptr;
  if (!otherObject || !otherObject->CompareTag(kTag)) return;                        // 1
  ArrowInfo* other = otherObject->GetComponent<ArrowInfo>();
  if (!other || !_Arrow || other->ArrowNumber != _Arrow->ArrowNumber) return;        // 2
  if (!other->Cliked) return;                                                        // 3
  if (other->Equip) return;                                                          // 4
  if (Equip) return;                                                                 // 5
  // Both arrows have the same level by now, so this record's lock speaks for the pair.
  if (_Arrow->MergeLocked == 1) return;                                              // 6
  ArrowManager* mng = Manager();
  // With a top level of 50, two 49s still merge into a 50, while two 50s stay as they are.
  if (!mng || other->ArrowNumber >= mng->MaxLevel()) return;                         // 7

  if (AutoMerge) {                                                                   // 8
    // A pair arrow merges only with another automatic one; an arrow dropped on it by hand stays
    // separate.
    if (!other->AutoMerge) {
      mng->SaveMainArrow();
      return;
    }
    SetTakesHits(true);
    other->SetTakesHits(true);
    mng->AutoMergeFlag = false;
    other->ColliderFlag = false;
    AutoMerge = false;
    // The pair is over: its timers must not reset this arrow later (it may be in the hand by then).
    StopPairRoutines();
    Cliked = false;
  } else {                                                                           // 9
    if (!other->ColliderFlag) {
      mng->SaveMainArrow();
      return;
    }
    // One drop merges once: a second arrow of that level under it finds the window closed.
    other->ColliderFlag = false;
  }
  MergeWith(*other);
}

// With two level 4 arrows, both numbers become 5, this arrow shows the record of level 5 and the
// other is pooled. If 4 was the best level so far, GetArrow_Mission is called as well.
void ArrowInfo::MergeWith(ArrowInfo& other) {
  ArrowManager* mng = Manager();
  DataBaseManager* db = theDatabase ? theDatabase : DataBaseManager::instance;

  // 10: the arrow that lay still takes the next level.
  other.ArrowNumber += 1;
  ArrowManager::PlayEffect(SoundNumber::ArrowMerge, 0.5f);
  ArrowNumber = other.ArrowNumber;

  // 11: discovery and best level. The file of a first discovery is written once the board and its
  // counters are up to date (below), so it never holds a half-done merge.
  Arrow* record = mng->RecordOfLevel(ArrowNumber);
  bool discovered = false;
  if (record) {
    if (record->newArrow == 1) {
      record->newArrow = 0;
      discovered = true;
      mng->FindNewArrow(record, /*writeFile=*/false);
    }
    if (db && ArrowNumber == db->ArrowBestLevel + 1) mng->GetArrow_Mission(record);
    _Arrow = record;
  }

  // 12: the merge counters.
  if (db) CountUp(db->MergeCount);
  arrow_board_hooks::RaiseMissionRow(arrow_board_hooks::kMissionRow_Merges);

  // 13: the survivor shows its new level, the partner goes back to the pool.
  ShowRecord(_Arrow);
  if (ObjectPooler* pool = ObjectPooler::current) {
    if (GameObject* fx = pool->GetPooledObject(ArrowManager::kPoolKey_MergeEffect)) {
      fx->transform()->SetPosition(transform()->position());
      fx->transform()->SetRotation(0);
      fx->SetActive(true);
    }
  }
  // Switching the partner off runs its OnDisable, which stops its timers. It leaves the list
  // before the count and the save, so neither finds it there.
  other.gameObject()->SetActive(false);
  ArrowManager::Remove(mng->MainArrowList, other.gameObject());
  mng->ArrowHavingCountSetting();
  mng->SaveMainArrow();

  if (discovered && mng->theSaveNLoad) mng->theSaveNLoad->CallSave();
}
