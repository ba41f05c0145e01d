/*
 * Keeps the lobby board: which arrows lie on it, which sit in the equip slots and which levels are
 * discovered. Awake copies the saved record into plain level and position lists, dropping entries
 * that do not fit, and Start turns those into pooled objects held in `MainArrowList` and
 * `EquipArrowList`. From then on these two lists are what counts, and the Save methods copy them
 * into the record in memory; the file is written only through SaveNLoad. While the automatic
 * merger is on, a per-frame routine fills a bar and then sends the lowest mergeable pair towards
 * each other.
 */
#include "game/collections/arrow_manager.hpp"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/core/log.hpp"
#include "engine/core/world.hpp"
#include "engine/render/sprite.hpp"
#include "game/collections/arrow_board_hooks.hpp"
#include "game/collections/arrow_info.hpp"
#include "game/collections/arrow_slot.hpp"
#include "game/foundation/content_records.hpp"
#include "game/foundation/data.hpp"
#include "game/foundation/data_base_manager.hpp"
#include "game/foundation/notices.hpp"
#include "game/foundation/object_pooler.hpp"
#include "game/foundation/save_n_load.hpp"
#include "game/foundation/sound_manager.hpp"
#include "game/foundation/useful_manager.hpp"

using engine::GameObject;
using engine::Handle;

ArrowManager* ArrowManager::instance = nullptr;

namespace {

const engine::Sprite* IconOf(const Arrow* arrow) {
  if (!arrow || arrow->ArrowIcon.empty()) return nullptr;
  return engine::Sprites()->Load(arrow->ArrowIcon.folder, arrow->ArrowIcon.name);
}

std::string AttackLabel(const ArrowManager& mng) {
  if (UsefulManager::instance && !UsefulManager::instance->display_attack.empty())
    return UsefulManager::instance->display_attack;
  return mng.Translate(10037);  // the attack label
}

}  // namespace

// Clears the shared pointer only while it still names this object, so a late destruction cannot
// wipe out a newer manager's registration.
ArrowManager::~ArrowManager() {
  if (instance == this) instance = nullptr;
}

void ArrowManager::OnDestroy() {
  if (instance == this) instance = nullptr;
}

// ------------------------------------------------------------------ look-ups

ArrowInfo* ArrowManager::Info(const Handle<GameObject>& arrow) {
  GameObject* go = arrow.get();
  return go ? go->GetComponent<ArrowInfo>() : nullptr;
}

// Compares resolved objects, so a null `arrow` removes the entries whose handle no longer resolves
// to anything.
void ArrowManager::Remove(ArrowObjects& list, const GameObject* arrow) {
  list.erase(std::remove_if(list.begin(), list.end(), [&](const Handle<GameObject>& h) { return h.get() == arrow; }),
             list.end());
}

bool ArrowManager::Contains(const ArrowObjects& list, const GameObject* arrow) {
  return std::any_of(list.begin(), list.end(), [&](const Handle<GameObject>& h) { return h.get() == arrow; });
}

// Falls back on the singleton, because the pointer cached in Awake stays null if SaveNLoad was not
// there yet. Callers must expect null.
Data* ArrowManager::Record() const {
  SaveNLoad* save = theSaveNLoad ? theSaveNLoad : SaveNLoad::instance;
  return save ? &save->myData : nullptr;
}

// Searches by the level stored in the row, not by index, and ignores rows past kArrowLevels. A
// level without a row gives null, which callers must check.
Arrow* ArrowManager::RecordOfLevel(int32_t level) const {
  const size_t n = std::min<size_t>(inventoryArrowList.size(), kArrowLevels);
  for (size_t i = 0; i < n; ++i)
    if (inventoryArrowList[i] && inventoryArrowList[i]->ArrowNumber == level) return inventoryArrowList[i];
  return nullptr;
}

// The highest level in play is taken from the number of rows: with a table of 3 rows, a saved
// level 4 is rejected on load and two level 3 arrows are never paired.
int32_t ArrowManager::MaxLevel() const {
  return static_cast<int32_t>(std::min<size_t>(inventoryArrowList.size(), kArrowLevels));
}

std::string ArrowManager::Translate(int32_t id) const {
  return theDatabase ? theDatabase->TranslateFunc(id) : std::string();
}

void ArrowManager::PlayEffect(SoundNumber sound, float volume) {
  if (SoundManager::instance) SoundManager::instance->OneShotEffectSound(sound, volume, SoundStyle::EffectSound);
}

// ------------------------------------------------------------------ creation

void ArrowManager::Awake() {
  instance = this;
  theDatabase = DataBaseManager::instance ? DataBaseManager::instance : engine::FindObjectOfType<DataBaseManager>(true);
  theSaveNLoad = SaveNLoad::instance;
  if (!theDatabase) engine::LogError("ArrowManager: there is no DataBaseManager; the board stays empty");
  if (!theSaveNLoad) engine::LogError("ArrowManager: there is no SaveNLoad; the board is neither restored nor saved");

  ArrowHavingCountSetting();
  AutoMerge_max = 50;
  AutoMerge_cur = 0;
  AutoMergeBar.Initialize(0, AutoMerge_max);

  // The rows stay owned by the database. This list only borrows raw pointers, so it must not be
  // used after the database has released them.
  inventoryArrowList.clear();
  if (theDatabase)
    for (const auto& r : theDatabase->ArrowList) inventoryArrowList.push_back(r.get());
  // Needs the row list above, because the level limit comes from its size, and must run before the
  // best level is looked up below, because it copies the saved discoveries into the rows.
  ReadRecord();
  SetSwitchText();
  arrow_board_hooks::BindArrowBook(*this);

  if (theDatabase) {
    // The name look-up reads the level stored by this line, so the two assignments must keep their
    // order.
    theDatabase->BestArrowLevel_UserInfo = FindArrowBestLevel();
    theDatabase->BestArrowName = FindBestArrowName();
  }
  SetUpProduction();
}

// Lays out what ReadRecord accepted. The three board lists share one index, and an entry's
// position in the equipped list is its slot number.
void ArrowManager::Start() {
  for (size_t i = 0; i < mainArrowNumberList.size(); ++i)
    MakeArrow_Load(mainArrowNumberList[i], mainArrow_x[i], mainArrow_y[i]);
  for (size_t i = 0; i < equipArrowNumberList.size(); ++i) Equip_Load(equipArrowNumberList[i], static_cast<int>(i));
  ArrowHavingCountSetting();
  if (repairedOnLoad_) {
    // What was read is what the board now holds; the record says so too (the file follows at the
    // next save).
    SaveMainArrow();
    SaveArrow();
  }
}

// Disabling the object stops its routines, so they are started again here. The merge bar goes on
// from `AutoMerge_cur`, which nothing resets in between.
void ArrowManager::OnEnable() {
  StartProduction();
  if (AutoMergeOnOff) RestartMergeFill();
}

// Checks the saved data before any object is made from it. Whatever is dropped or replaced here is
// logged and sets `repairedOnLoad_`, which makes Start rewrite the record from the real board.
void ArrowManager::ReadRecord() {
  mainArrowNumberList.clear();
  mainArrow_x.clear();
  mainArrow_y.clear();
  equipArrowNumberList.clear();
  const size_t rows = inventoryArrowList.size();
  const int32_t maxLevel = MaxLevel();
  if (rows < static_cast<size_t>(kArrowLevels))
    engine::LogWarn("the arrow table has {} rows instead of {}: the board keeps to levels 1 to {}", rows, kArrowLevels,
                    maxLevel);

  Data* d = Record();
  if (!d) return;

  if (d->newArrow.size() < rows || d->MergeLocked.size() < rows) {
    engine::LogWarn("the saved arrow lists hold {} discoveries and {} locks for {} arrow rows: the rows without "
                    "one keep the table's values",
                    d->newArrow.size(), d->MergeLocked.size(), rows);
    repairedOnLoad_ = true;
  }
  for (size_t i = 0; i < rows; ++i) {
    Arrow* rec = inventoryArrowList[i];
    if (!rec) continue;
    // The index is the only link between a saved flag and its row, which is why SaveArrow writes
    // one entry per row in table order.
    if (i < d->newArrow.size()) rec->newArrow = d->newArrow[i];
    if (i < d->MergeLocked.size()) rec->MergeLocked = d->MergeLocked[i];
  }
  AutoMergeOnOff = d->AutoMergeOn == 1;

  const size_t n = d->MainArrowNumber.size();
  if (d->MainArrow_x.size() != n || d->MainArrow_y.size() != n) {
    engine::LogWarn("the saved board has {} arrows but {} x and {} y positions: extra positions are dropped and an "
                    "arrow without one lies at the board's centre",
                    n, d->MainArrow_x.size(), d->MainArrow_y.size());
    repairedOnLoad_ = true;
  }
  // Gives 0 for a missing entry as well as for NaN or infinity, so that no such value reaches a
  // transform or is saved again.
  auto coordinate = [&](const std::vector<float>& list, size_t i) {
    float v = i < list.size() ? list[i] : 0.f;
    if (!std::isfinite(v)) {
      engine::LogWarn("saved board arrow {} has a position that is not a number: it lies at the board's centre", i);
      repairedOnLoad_ = true;
      v = 0;
    }
    return v;
  };
  for (size_t i = 0; i < n; ++i) {
    const int32_t level = d->MainArrowNumber[i];
    if (level < 1 || level > maxLevel) {
      engine::LogWarn("saved board arrow {} has level {}, outside 1 to {}: left out", i, level, maxLevel);
      repairedOnLoad_ = true;
      // Leaving before any push keeps the three lists equally long. Positions are read at the
      // saved index `i`, so the arrows after a dropped one keep their own places.
      continue;
    }
    mainArrowNumberList.push_back(level);
    mainArrow_x.push_back(coordinate(d->MainArrow_x, i));
    mainArrow_y.push_back(coordinate(d->MainArrow_y, i));
  }

  for (size_t i = 0; i < d->EquipArrowNumber.size(); ++i) {
    const int32_t level = d->EquipArrowNumber[i];
    if (level < 1 || level > maxLevel) {
      engine::LogWarn("saved equipped arrow {} has level {}, outside 1 to {}: left out", i, level, maxLevel);
      repairedOnLoad_ = true;
      continue;
    }
    // An equipped arrow beyond the slots is kept as a board arrow. It joins the list before the
    // capacity check below and so counts there.
    if (equipArrowNumberList.size() >= static_cast<size_t>(kSlotCount)) {
      engine::LogWarn("more than {} equipped arrows saved: the level {} arrow lies on the board", kSlotCount, level);
      repairedOnLoad_ = true;
      mainArrowNumberList.push_back(level);
      mainArrow_x.push_back(0);
      mainArrow_y.push_back(0);
      continue;
    }
    equipArrowNumberList.push_back(level);
  }

  // More arrows than the game can ever give the board come from a crafted file: the rest is left out.
  const size_t cap = theDatabase ? BoardLoadCapacity(*theDatabase) : mainArrowNumberList.size() + kSlotCount;
  // Without a database the limit is the board count plus kSlotCount. The sum below cannot exceed
  // that, since at most kSlotCount arrows were accepted as equipped, so nothing is cut.
  const size_t equipped = equipArrowNumberList.size();
  if (mainArrowNumberList.size() + equipped > cap) {
    // Equipped arrows take their share first: with a limit of 60 and 5 equipped, 58 board arrows
    // are cut to 55. The comparison guards the unsigned subtraction, which would wrap to a huge
    // number if more were equipped than the limit allows.
    const size_t keep = cap > equipped ? cap - equipped : 0;
    engine::LogWarn("the saved board holds {} arrows and {} equipped, more than the {} the board can hold: only the "
                    "first {} board arrows are laid out",
                    mainArrowNumberList.size(), equipped, cap, keep);
    repairedOnLoad_ = true;
    mainArrowNumberList.resize(keep);
    mainArrow_x.resize(keep);
    mainArrow_y.resize(keep);
  }
}

// ------------------------------------------------------------------ restoring

ArrowInfo* ArrowManager::TakeArrow(Arrow* record, bool equip) {
  // Sets up everything except place and activation, which differ between board and slot and are
  // left to the callers. `record` must not be null; MakeArrow_Load and Equip_Load check it first.
  ObjectPooler* pool = ObjectPooler::current;
  GameObject* go = pool ? pool->GetPooledObject(kPoolKey_Arrow) : nullptr;
  if (!go) return nullptr;
  auto* arrow = go->GetComponent<ArrowInfo>();
  if (!arrow) {
    engine::LogError("the lobby pool's key {} object '{}' is no board arrow", kPoolKey_Arrow, go->name);
    return nullptr;
  }
  arrow->theArrowManager = this;
  arrow->theDatabase = theDatabase;
  arrow->ArrowNumber = record->ArrowNumber;
  arrow->ShowRecord(record);
  // A pooled arrow may still carry the state of its previous use, so the merge flags and the
  // collider go back to those of a resting arrow.
  arrow->Cliked = false;
  arrow->ColliderFlag = false;
  if (arrow->col) arrow->col->SetEnabled(true);
  arrow->Equip = equip;
  return arrow;
}

// `x` and `y` are relative to the board's transform, matching the local positions SaveMainArrow
// stores. The object is activated last, when it already has its level and place.
void ArrowManager::MakeArrow_Load(int32_t level, float x, float y) {
  Arrow* record = RecordOfLevel(level);
  if (!record) {
    engine::LogWarn("no arrow record of level {}: the arrow is not laid on the board", level);
    return;
  }
  ArrowInfo* arrow = TakeArrow(record, false);
  if (!arrow) return;
  engine::Transform* t = arrow->transform();
  t->SetParent(tf, false);
  t->SetLocalRotation(kBoardRotation);
  t->SetLocalPosition({x, y, 0});
  t->SetLocalScale(UsefulManager::arrowSpawnScale);
  arrow->gameObject()->SetActive(true);
  MainArrowList.push_back(arrow->gameObject());
}

void ArrowManager::Equip_Load(int32_t level, int slotNumber) {
  Arrow* record = RecordOfLevel(level);
  GameObject* slotObject = slotNumber >= 0 && slotNumber < kSlotCount ? slot[slotNumber].get() : nullptr;
  ArrowSlot* equipSlot = slotObject ? slotObject->GetComponent<ArrowSlot>() : nullptr;
  if (!record || !equipSlot) {
    engine::LogWarn("equipped arrow of level {} has no record or no slot {}: not restored", level, slotNumber);
    return;
  }
  ArrowInfo* arrow = TakeArrow(record, true);
  if (!arrow) return;
  engine::Transform* t = arrow->transform();
  t->SetParent(tf, false);
  // The scale is set while the arrow hangs under the board. Rotation and position wait until after
  // the move to the slot, because they are relative to the new parent.
  t->SetLocalScale(UsefulManager::arrowSpawnScale);
  EquipArrowList.push_back(arrow->gameObject());
  t->SetParent(slotObject->transform(), true);
  equipSlot->theArrow = record;
  t->SetLocalRotation(kEquipRotation);
  t->SetLocalPosition({0, 0, 0});
  arrow->gameObject()->SetActive(true);
}

// ------------------------------------------------------------------ capacity

bool ArrowManager::Check_notMax_noAlarm() const {
  // Without a database the capacity is 0, so the board counts as full.
  const int32_t capacity = theDatabase ? theDatabase->ArrowHavingMaxCount : 0;
  return ArrowCount() < capacity;
}

// A full board shows a notice as a side effect, so ask once per attempt and use
// Check_notMax_noAlarm for silent queries. The count blinks only while the capacity is not yet
// kCapacityAtMax.
bool ArrowManager::Check_notMax() {
  if (Check_notMax_noAlarm()) return true;
  const int32_t capacity = theDatabase ? theDatabase->ArrowHavingMaxCount : 0;
  if (capacity == kCapacityAtMax) {
    Notices::Popup(Translate(kText_BoardFullAtMax));
  } else {
    Notices::Popup(Translate(kText_BoardFull));
    ExcessOfArrowUp();
  }
  return false;
}

void ArrowManager::ArrowHavingCountSetting() {
  engine::Text* text = ArrowHaveCountText.get();
  if (!text) return;
  const int32_t capacity = theDatabase ? theDatabase->ArrowHavingMaxCount : 0;
  text->text = std::to_string(ArrowCount()) + " / " + std::to_string(capacity);
}

void ArrowManager::ExcessOfArrowUp() {
  // Stopped first, so that repeated refusals restart the blinking instead of running two routines
  // on the same text.
  StopCoroutine(excessOfArrowCoroutine);
  if (!gameObject()->activeInHierarchy()) return;
  excessOfArrowCoroutine = StartCoroutine(ExcessOfArrow());
}

engine::Routine ArrowManager::ExcessOfArrow() {
  for (int i = 0; i < kExcessBlinks; ++i) {
    // The handle is resolved anew after each wait, since the text may be gone by then. A full run
    // ends in white.
    if (engine::Text* t = ArrowHaveCountText.get()) t->color = engine::Color::red();
    co_await engine::WaitForSeconds(kExcessBlinkSeconds);
    if (engine::Text* t = ArrowHaveCountText.get()) t->color = engine::Color::white();
    co_await engine::WaitForSeconds(kExcessBlinkSeconds);
  }
}

// ------------------------------------------------------------------ the record

void ArrowManager::SaveMainArrow() {
  Data* d = Record();
  if (!d) return;
  d->MainArrowNumber.clear();
  d->MainArrow_x.clear();
  d->MainArrow_y.clear();
  for (const auto& h : MainArrowList) {
    ArrowInfo* arrow = Info(h);
    // An entry that no longer resolves is left out of all three lists at once, so level, x and y
    // stay on one index.
    if (!arrow) continue;
    const engine::Vec3 p = arrow->transform()->localPosition();
    d->MainArrowNumber.push_back(arrow->ArrowNumber);
    d->MainArrow_x.push_back(p.x);
    d->MainArrow_y.push_back(p.y);
  }
  // Only the order is stored, not a slot number: on the next load the first entry goes to slot 0,
  // the second to slot 1 and so on.
  d->EquipArrowNumber.clear();
  for (const auto& h : EquipArrowList)
    if (ArrowInfo* arrow = Info(h)) d->EquipArrowNumber.push_back(arrow->ArrowNumber);
}

// Rebuilds both lists with one entry per row, which also completes saved lists that were too
// short. This changes the record in memory, not the file.
void ArrowManager::SaveArrow() {
  Data* d = Record();
  if (!d) return;
  d->newArrow.clear();
  d->MergeLocked.clear();
  for (const Arrow* rec : inventoryArrowList) {
    d->newArrow.push_back(rec->newArrow);
    d->MergeLocked.push_back(rec->MergeLocked);
  }
}

void ArrowManager::SaveAutoMerge() {
  if (Data* d = Record()) d->AutoMergeOn = AutoMergeOnOff ? 1 : 0;
}

// ------------------------------------------------------------------ sorting and equipping

namespace {

// Passes over the list, swapping neighbours that are out of order: equal levels never move.
template <typename Later>
void BubbleSort(ArrowManager::ArrowObjects& list, Later outOfOrder) {
  const size_t n = list.size();
  // The inner condition is i + 1 < n because n - 1 would wrap for an empty list. Each pass carries
  // the last-ranking level to the end: 3, 1, 2 sorted upwards becomes 1, 3, 2 and then 1, 2, 3.
  for (size_t pass = 0; pass < n; ++pass)
    for (size_t i = 0; i + 1 < n; ++i) {
      ArrowInfo* a = ArrowManager::Info(list[i]);
      ArrowInfo* b = ArrowManager::Info(list[i + 1]);
      if (a && b && outOfOrder(a->ArrowNumber, b->ArrowNumber)) std::swap(list[i], list[i + 1]);
    }
}

}  // namespace

// Lowest level first. AutoMerge relies on this to meet the lowest pair first, and AutoEquip to
// take the highest levels from the back.
void ArrowManager::ArrowNumberArray_UP() {
  BubbleSort(MainArrowList, [](int32_t first, int32_t second) { return second < first; });
}

void ArrowManager::ArrowNumberArray_Down() {
  BubbleSort(MainArrowList, [](int32_t first, int32_t second) { return second > first; });
}

// Empties the slots onto the board, sorts everything and deals the highest levels back out, so
// earlier equipment competes on equal terms with the board arrows.
void ArrowManager::AutoEquip() {
  if (ArrowCount() < kSlotCount) {
    Notices::Popup(Translate(kText_NeedFiveArrows));
    return;
  }
  // A running pair is broken off first, because either partner may be about to be equipped and
  // would otherwise keep moving in its slot.
  for (const Handle<GameObject>* pair : {&A, &B})
    if (ArrowInfo* arrow = Info(*pair)) arrow->StopAutoMergeFunc();

  for (const auto& h : slot) {
    ArrowSlot* equipSlot = h ? h->GetComponent<ArrowSlot>() : nullptr;
    GameObject* held = equipSlot ? equipSlot->item() : nullptr;
    ArrowInfo* arrow = held ? held->GetComponent<ArrowInfo>() : nullptr;
    if (!arrow) continue;
    MainArrowList.push_back(held);
    arrow->Equip = false;
    engine::Transform* t = held->transform();
    t->SetParent(tf, true);
    if (equipSlot->tf) t->SetPosition(equipSlot->tf->position());
    t->SetLocalRotation(kBoardRotation);
  }
  // The slotted arrows are in `MainArrowList` by now; left here as well, they would be saved
  // twice.
  EquipArrowList.clear();

  ArrowNumberArray_UP();
  for (int i = 0; i < kSlotCount && !MainArrowList.empty(); ++i) {
    ArrowSlot* equipSlot = slot[i] ? slot[i]->GetComponent<ArrowSlot>() : nullptr;
    if (!equipSlot) continue;
    // Taking from the back gives the first slot the highest level: 1, 2, 3, 5, 5, 7 puts 7 in slot
    // 0 and the two 5s in slots 1 and 2.
    Handle<GameObject> last = MainArrowList.back();
    ArrowInfo* arrow = Info(last);
    // Popped before the check, so an entry without an arrow leaves the list instead of being met
    // again by the next slot.
    MainArrowList.pop_back();
    if (!arrow) continue;
    equipSlot->Hold(last.get());
    equipSlot->theArrow = arrow->_Arrow;
    EquipArrowList.push_back(last);
    arrow->Equip = true;
  }
  SaveMainArrow();
  PlayEffect(SoundNumber::SwitchOn, 0.5f);
}

// ------------------------------------------------------------------ discovery and best level

int32_t ArrowManager::FindArrowBestLevel() const {
  // A `newArrow` of 0 means discovered and 1 not yet. With levels 1 to 3 at 0 and the rest at 1
  // the result is 3; with nothing discovered it is 0.
  int32_t best = 0;
  const size_t n = std::min<size_t>(inventoryArrowList.size(), kArrowLevels);
  for (size_t i = 0; i < n; ++i)
    if (inventoryArrowList[i]->newArrow == 0) best = std::max(best, inventoryArrowList[i]->ArrowNumber);
  return best;
}

// Looks up the level in `BestArrowLevel_UserInfo`, which must therefore be up to date. Without a
// matching row it returns the name found last, still held in `tmpName`.
std::string ArrowManager::FindBestArrowName() {
  const int32_t best = theDatabase ? theDatabase->BestArrowLevel_UserInfo : 0;
  const size_t n = std::min<size_t>(inventoryArrowList.size(), kArrowLevels);
  for (size_t i = 0; i < n; ++i)
    if (inventoryArrowList[i]->ArrowNumber == best) tmpName = Translate(inventoryArrowList[i]->translateName);
  return tmpName;
}

int32_t ArrowManager::ArrowBestLevel() const { return theDatabase ? theDatabase->ArrowBestLevel : 0; }

// The caller must already have set the row's `newArrow` to 0, as Check_NewArrow does; otherwise
// the best level worked out here would not include this arrow.
void ArrowManager::FindNewArrow(Arrow* arrow, bool writeFile) {
  if (!arrow) return;
  if (GameObject* ui = NewArrowUI.get()) ui->SetActive(true);
  if (engine::Text* t = NewArrowName.get())
    t->text = "Lv." + std::to_string(arrow->ArrowNumber) + " " + Translate(arrow->translateName);
  if (theDatabase) {
    theDatabase->BestArrowLevel_UserInfo = FindArrowBestLevel();
    theDatabase->BestArrowName = FindBestArrowName();
  }
  if (engine::Text* t = NewArrowDes.get()) t->text = Translate(arrow->translateDes);
  if (engine::Text* t = NewArrowDmg.get()) t->text = AttackLabel(*this) + " : " + std::to_string(arrow->ArrowAtk);
  if (engine::Image* img = NewArrowImg.get()) img->sprite = IconOf(arrow);
  arrow_board_hooks::OpenSpecialPowerSlot(arrow->ArrowNumber);
  // The record must hold the new flag before CallSave, or the file would miss this discovery. With
  // `writeFile` false, writing the file is left to a later save.
  SaveArrow();
  if (writeFile && theSaveNLoad) theSaveNLoad->CallSave();
  PlayEffect(SoundNumber::getNewArrow, 0.5f);
}

void ArrowManager::Check_NewArrow(int32_t level) {
  Arrow* record = RecordOfLevel(level);
  if (!record) return;
  if (record->newArrow == 1) {
    // Clearing the flag means the panel opens once per level, however many arrows of it follow.
    record->newArrow = 0;
    FindNewArrow(record);
  }
  // Independent of the discovery above: the counter moves only when exactly the next level
  // appears. At 6, a level 7 arrow raises it to 7, while a level 8 arrow leaves it at 6.
  if (theDatabase && level == theDatabase->ArrowBestLevel + 1) GetArrow_Mission(record);
}

void ArrowManager::GetArrow_Mission(Arrow*) {
  if (theDatabase) ++theDatabase->ArrowBestLevel;
  arrow_board_hooks::RaiseMissionRow(arrow_board_hooks::kMissionRow_BestArrowLevel);
}

// Only fills and shows the panel; the arrows it announces are not made here.
void ArrowManager::RewardUI_UP(Arrow* arrow, int32_t count) {
  if (!arrow) return;
  if (GameObject* ui = RewardrrowUI.get()) ui->SetActive(true);
  if (engine::Text* t = RewardArrowName.get())
    t->text = "Lv. " + std::to_string(arrow->ArrowNumber) + " " + Translate(arrow->translateName);
  if (engine::Text* t = RewardArrowCount.get()) t->text = "x " + std::to_string(count);
  if (engine::Image* img = RewardArrowImg.get()) img->sprite = IconOf(arrow);
}

// ------------------------------------------------------------------ automatic merger

void ArrowManager::SetSwitchText() {
  if (engine::Text* t = AutoOnOff_Text.get()) t->text = AutoMergeOnOff ? "ON" : "OFF";
}

void ArrowManager::DrawMergeBar() {
  // The last step may overshoot: 49.8 plus 0.4 is cut from 50.2 to 50.
  AutoMerge_cur = std::clamp(AutoMerge_cur, 0.f, AutoMerge_max);
  AutoMergeBar.UpdateBar(AutoMerge_cur, AutoMerge_max);
}

void ArrowManager::RestartMergeFill() {
  // Only one fill routine may run, otherwise the bar would gain twice per frame.
  StopCoroutine(mergeFillCoroutine);
  if (!gameObject()->activeInHierarchy()) return;
  mergeFillCoroutine = StartCoroutine(MergeFill());
}

// Switching off keeps the bar's progress and does not break off a pair that is already moving.
void ArrowManager::AutoMergeOnOff_Btn() {
  if (AutoMergeOnOff) {
    AutoMergeOnOff = false;
    StopCoroutine(mergeFillCoroutine);
    PlayEffect(SoundNumber::SwitchOff, 0.5f);
  } else {
    // Set before the routine starts, because its loop ends at once while the switch is off.
    AutoMergeOnOff = true;
    RestartMergeFill();
    PlayEffect(SoundNumber::SwitchOn, 0.5f);
  }
  SetSwitchText();
  SaveAutoMerge();
}

engine::Routine ArrowManager::MergeFill() {
  while (AutoMergeOnOff) {
    // The gain is per frame, not per second: from 0, with an AutoMergeTime of 0.25, the bar is
    // full after 200 frames and the merge is tried on the 201st. Without a database the bar stands
    // still.
    if (AutoMerge_cur < AutoMerge_max) {
      AutoMerge_cur += theDatabase ? theDatabase->AutoMergeTime : 0.f;
      DrawMergeBar();
    } else {
      AutoMergeFlag = true;
    }
    if (AutoMergeFlag) AutoMerge();
    co_await engine::NextFrame();
  }
}

// Starts at most one pair. The bar empties even when no pair is found, so the next attempt waits
// for another full bar instead of searching every frame.
void ArrowManager::AutoMerge() {
  AutoMergeFlag = false;
  AutoMerge_cur = 0;
  DrawMergeBar();
  ArrowNumberArray_UP();

  ArrowInfo* first = nullptr;
  ArrowInfo* second = nullptr;
  const size_t n = MainArrowList.size();
  // Thanks to the sorting, the first hit is the lowest level that may merge: 1, 3, 3, 5, 5 gives
  // the two 3s, or the two 5s if level 3 is locked.
  for (size_t i = 0; i < n && !first; ++i) {
    ArrowInfo* a = Info(MainArrowList[i]);
    if (!a) continue;
    for (size_t j = 0; j < n; ++j) {
      ArrowInfo* b = Info(MainArrowList[j]);
      if (i == j || !b || !b->_Arrow) continue;
      // Checking the lock on one partner is enough, since arrows of one level share a record. The
      // top level is left out because there is no next level to make.
      if (a->ArrowNumber == b->ArrowNumber && b->_Arrow->MergeLocked == 0 && b->ArrowNumber < MaxLevel()) {
        first = a;
        second = b;
        break;
      }
    }
  }
  if (!first) return;

  A = first->gameObject();
  B = second->gameObject();
  const engine::Vec3 pa = first->transform()->position();
  const engine::Vec3 pb = second->transform()->position();
  // The meeting point is the middle of the two in x and y, with the first arrow's depth: (2, 4)
  // and (6, 0) give (4, 2).
  MergePos = {(pa.x + pb.x) / 2, (pa.y + pb.y) / 2, pa.z};
  // The hand is emptied whichever arrow it holds, since that arrow may be one of the pair.
  if (ArrowInfo::ArrowDragged) {
    engine::LogDebug("hk");
    ArrowInfo::ArrowDragged.reset();
  }
  // With the colliders off, the two touch neither each other nor a third arrow as they set out,
  // and with the images ignoring the pointer the player cannot grab them on the way.
  for (ArrowInfo* arrow : {first, second}) {
    arrow->Cliked = false;
    if (arrow->col) arrow->col->SetEnabled(false);
    if (arrow->ArrowImage) arrow->ArrowImage->raycastTarget = false;
    arrow->AutoMerge = true;
  }
  // Exactly one partner may be `Cliked`, and it counts as the moving one: `first` goes back to the
  // pool and `second` survives one level higher. This must be set before the routines start.
  first->Cliked = true;
  first->AutoMergeFunc();
  second->AutoMergeFunc();
}
