#pragma once
// ArrowInfo: one arrow object of the lobby board (pooled, lobby pool key 1, tagged "Arrow"). The
// player drags it by its image; dropped on a resting arrow of the same level within a short window
// after the release, the two become one arrow of the next level: the arrow that lay still
// survives, the moving one goes back to the pool. The automatic merger moves a pair together the
// same way.
//
// Merges happen on trigger contact between the arrows' sensor bodies. Board arrows sleep while
// they rest; a drop wakes the dropped arrow, so its contact with a sleeping arrow is seen. Only the
// moving partner is `Cliked`, so of the two handlers of one contact only the still arrow's passes.
//
// A drop opens its merge window and its sleep timer; they belong to that drop alone. Picking the
// arrow up again stops them, so a quick second grab is never disarmed by the first drop's timers,
// and a survivor of an automatic pair is never reset by the pair's leftover timers.
#include <cstdint>

#include "engine/core/math.hpp"
#include "engine/core/object.hpp"
#include "engine/core/routine.hpp"
#include "engine/physics/collider_2d.hpp"
#include "engine/physics/rigidbody_2d.hpp"
#include "engine/ui/event_system.hpp"
#include "engine/ui/image.hpp"

class ArrowManager;
class DataBaseManager;
struct Arrow;

class ArrowInfo : public engine::Behaviour,
                  public engine::IBeginDragHandler,
                  public engine::IDragHandler,
                  public engine::IEndDragHandler {
 public:
  static constexpr const char* kTag = "Arrow";
  static constexpr double kDropWindowSeconds = 0.1;  // a drop merges only this soon after release
  static constexpr double kPairColliderOffSeconds = 0.5;  // an automatic pair moves this long untouchable
  static constexpr double kPairGiveUpSeconds = 1.0;       // ... and gives up after this
  static constexpr float kPairApproach = 4;  // share of the way to the meeting point per second
  // Where a dragged arrow may go, in viewport coordinates.
  static constexpr engine::Vec2 kDragViewportMin{0.55f, 0.1f};
  static constexpr engine::Vec2 kDragViewportMax{0.85f, 0.8f};

  int32_t ArrowNumber = 0;  // the level
  DataBaseManager* theDatabase = nullptr;
  ArrowManager* theArrowManager = nullptr;
  // The arrow object in the player's hand, or none.
  static engine::Handle<engine::GameObject> ArrowDragged;
  bool Cliked = false;        // the moving partner of a merge: in the hand, just dropped, or pair mover A
  bool ColliderFlag = false;  // the merge window after a drop is open
  engine::Vec3 startPosition{};              // world position where the drag began
  engine::Transform* startParent = nullptr;  // parent where the drag began
  Arrow* _Arrow = nullptr;                   // the level's record
  engine::Image* ArrowImage = nullptr;
  engine::Rigidbody2D* rb = nullptr;
  engine::Collider2D* col = nullptr;
  bool Equip = false;      // lies in an equip slot
  bool AutoMerge = false;  // part of a running automatic pair
  // The automatic pair's routines: motion, collider back on after 0.5 s, give up after 1 s.
  engine::Routine MergeCoroutine, AfterAutoMerge, tmpReset;
  // The last drop's routines: the merge window and the sleep that follows it.
  engine::Routine DropWindowCoroutine, DropSleepCoroutine;

  // Shows a record: `_Arrow` and the image's sprite (the level number is the caller's).
  void ShowRecord(Arrow* record);
  // (Re)starts the three pair routines.
  void AutoMergeFunc();
  // Stops them and leaves the arrow free: collider on, not in a pair, not moving, takes hits.
  void StopAutoMergeFunc();

  void OnBeginDrag(engine::PointerEventData& e) override;
  void OnDrag(engine::PointerEventData& e) override;
  void OnEndDrag(engine::PointerEventData& e) override;
  // The merge rule; `other` is the collider this arrow touches.
  void OnTriggerEnter2D(engine::Collider2D* other) override;

  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;

 private:
  engine::Routine PairMotion();
  engine::Routine PairColliderOn();
  engine::Routine PairGiveUp();
  engine::Routine DropWindow();
  engine::Routine DropSleep();
  void FindParts();
  void StopDropRoutines();
  void StopPairRoutines();
  void Restart(engine::Routine& slot, engine::Routine r);
  void SetTakesHits(bool on);
  // Steps 10 to 13 of a merge: `other` vanishes, this arrow goes one level up.
  void MergeWith(ArrowInfo& other);
  ArrowManager* Manager();
};
