#pragma once
// ArrowBookSlot: one entry of the arrow book, one per level. A discovered level shows its number,
// name and icon, an undiscovered one its cover; the two lock icons show whether the level may be
// merged. The entry's button opens the detail panel, its lock icon the merge-lock dialog.
#include "engine/core/object.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/text.hpp"

class ArrowManager;
class DataBaseManager;
struct Arrow;

class ArrowBookSlot : public engine::Behaviour {
 public:
  DataBaseManager* theDatabase = nullptr;
  ArrowManager* theArrowMng = nullptr;
  Arrow* theArrow = nullptr;
  engine::Handle<engine::Text> ArrowName;
  engine::Handle<engine::Image> ArrowImg;
  engine::Handle<engine::GameObject> UnlockImg, LockImg;            // discovered / undiscovered covers
  engine::Handle<engine::GameObject> MergeUnlockImg, MergeLockImg;  // the merge-lock icons

  void AddArrow(Arrow* arrow) { theArrow = arrow; }
  // Shows the record: cover or name and icon, then the lock icons.
  void Refresh();
  void SelectArrow();
  void SelecMergeLockImg();
  void MergeLockOrUnLock();
  void MergeLock_Setting();
  void MergeLock_Slot();
  void MergeUnlock_Slot();

  void Awake() override;
  void OnEnable() override;
};
