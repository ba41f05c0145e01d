#pragma once
// UI_DirectionKey: an on-screen key that moves the archer left or right while a finger, or the mouse
// with its button held, rests on it (kMoveStep a frame), never while the battle walks; a bare mouse
// hover does not move him. Right stops short of an enemy within kBlockRadius. The archer stays
// inside the view (viewport x in [kViewMin, kViewMax]).
//
// UI_DirectionKeyboard: "a" and "d" work the two keys, the right mouse button pushes enemies back
// (the defence button).
#include "engine/core/math.hpp"
#include "engine/core/object.hpp"
#include "engine/core/routine.hpp"
#include "engine/ui/event_system.hpp"
#include "engine/ui/image.hpp"
#include "game/foundation/enums.hpp"

class BattleManager;

class UI_DirectionKey : public engine::Behaviour,
                        public engine::IPointerEnterHandler,
                        public engine::IPointerExitHandler,
                        public engine::IPointerDownHandler {
 public:
  static constexpr float kMoveStep = 0.12f;
  static constexpr float kBlockRadius = 1.5f;
  static constexpr float kViewMin = 0.1f, kViewMax = 1;

  engine::Handle<engine::Image> ArrowImg;
  engine::Color OnColor = engine::Color::white();
  engine::Color OffColor{1, 1, 1, 0.5f};
  MoveDirection BtnDirection = MoveDirection::Right;
  engine::Handle<engine::GameObject> thePlayerTf;
  float moveSpdValue = kMoveStep;
  engine::Vec3 moveSpd{};
  engine::Routine tmpIE;
  BattleManager* theBattleMng = nullptr;

  void OnEnable() override;
  void OnPointerEnter(engine::PointerEventData& e) override;
  void OnPointerExit(engine::PointerEventData& e) override;
  // A press on the key: the mouse starts moving here (a finger started on entering).
  void OnPointerDown(engine::PointerEventData& e) override;
  // One frame of moving.
  void MoveFunc();
  // Stops moving: the key's routines end, the archer stands.
  void Stop();

 private:
  // Starts moving for the pointer of `e` (unless the camera is following the walk).
  void StartMove(const engine::PointerEventData& e);
  // The key shows it rests and the archer stands.
  void Rest();
  engine::Routine Move();
  bool byMouse_ = false;  // the move follows the mouse, which must keep its button held
};

class UI_DirectionKeyboard : public engine::Behaviour {
 public:
  engine::Handle<UI_DirectionKey> LEFT_KEY, RIGHTT_KEY;
  void Update() override;
};
