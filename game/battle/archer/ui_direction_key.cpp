#include "game/battle/archer/ui_direction_key.hpp"

#include <algorithm>

#include "engine/input/input.hpp"
#include "engine/physics/layers.hpp"
#include "engine/physics/physics_2d.hpp"
#include "engine/core/world.hpp"
#include "engine/render/camera.hpp"
#include "game/battle/archer/bow_and_arrow.hpp"
#include "game/battle/archer/player_manager.hpp"
#include "game/battle/enemies/battle_manager.hpp"

namespace {
BattleState State() { return BattleManager::instance ? BattleManager::instance->state : BattleState::Ready; }

void SetMoving(bool on) {
  if (bowAndArrow* bow = bowAndArrow::instance; bow && bow->PlayerAni) bow->PlayerAni->SetBool("move", on);
}

bool IsMouse(const engine::PointerEventData& e) { return e.pointerId == engine::PointerEventData::kMouseId; }
bool MouseHeld() { return engine::Input::GetMouseButton(0); }
}  // namespace

void UI_DirectionKey::OnEnable() {
  if (PlayerManager::instance) thePlayerTf = PlayerManager::instance->gameObject();
  theBattleMng = BattleManager::instance;
  moveSpd = {BtnDirection == MoveDirection::Right ? moveSpdValue : -moveSpdValue, 0, 0};
  tmpIE = Move();
}

void UI_DirectionKey::OnPointerEnter(engine::PointerEventData& e) {
  // Entering is meant for a finger (its press enters too) or a held mouse dragged onto the key: a bare
  // hover walks no one, and a mouse pressed as it arrives starts at its press.
  if (IsMouse(e) && (!MouseHeld() || engine::Input::GetMouseButtonDown(0))) return;
  StartMove(e);
}

void UI_DirectionKey::OnPointerDown(engine::PointerEventData& e) {
  if (IsMouse(e)) StartMove(e);  // a finger's press has entered the key already
}

void UI_DirectionKey::StartMove(const engine::PointerEventData& e) {
  if (PlayerManager::instance && PlayerManager::instance->lerpingCam) return;
  StopCoroutine(tmpIE);
  byMouse_ = IsMouse(e);
  tmpIE = StartCoroutine(Move());
}

void UI_DirectionKey::OnPointerExit(engine::PointerEventData&) { Stop(); }

void UI_DirectionKey::Stop() {
  StopAllCoroutines();
  Rest();
}

void UI_DirectionKey::Rest() {
  SetMoving(false);
  if (ArrowImg) ArrowImg->color = OffColor;
}

engine::Routine UI_DirectionKey::Move() {
  while (State() != BattleState::Move) {
    // The mouse's button let go over the key: it hovers on, and the archer stops.
    if (byMouse_ && !MouseHeld()) {
      Rest();
      co_return;
    }
    MoveFunc();
    co_await engine::NextFrame();
  }
}

void UI_DirectionKey::MoveFunc() {
  if (world().timeScale() == 0) return;  // a paused battle: the archer stays where he is
  if (ArrowImg) ArrowImg->color = OnColor;
  SetMoving(true);
  engine::GameObject* archer = thePlayerTf.get();
  if (!archer && PlayerManager::instance) archer = (thePlayerTf = PlayerManager::instance->gameObject()).get();
  if (!archer) return;
  engine::Transform* t = archer->transform();
  const engine::Vec3 at = t->position();
  const bool blocked =
      engine::Physics2D::OverlapCircle({at.x, at.y}, kBlockRadius, engine::LayerMask::GetMask({"Enemy"})) != nullptr;
  if (blocked) {
    if (BtnDirection == MoveDirection::Left) t->SetPosition(at + moveSpd);
  } else if (State() != BattleState::Move) {
    t->SetPosition(at + moveSpd);
  }
  if (engine::Camera* cam = engine::Camera::main()) {
    engine::Vec3 vp = cam->WorldToViewportPoint(t->position());
    const float clamped = std::clamp(vp.x, kViewMin, kViewMax);
    if (clamped != vp.x) {
      vp.x = clamped;
      const engine::Vec3 w = cam->ViewportToWorldPoint(vp);
      t->SetPosition({w.x, t->position().y, t->position().z});
    }
  }
}

void UI_DirectionKeyboard::Update() {
  using engine::Input;
  using engine::KeyCode;
  if (world().timeScale() == 0) return;  // a paused battle takes no keys
  UI_DirectionKey* left = LEFT_KEY.get();
  UI_DirectionKey* right = RIGHTT_KEY.get();
  if (Input::GetKey(KeyCode::A) && left) {
    if (right) right->Stop();
    left->MoveFunc();
  } else if (Input::GetKeyUp(KeyCode::A) && left) {
    left->Stop();
  }
  if (Input::GetKey(KeyCode::D) && right) {
    if (left) left->Stop();
    right->MoveFunc();
  } else if (Input::GetKeyUp(KeyCode::D) && right) {
    right->Stop();
  }
  if (Input::GetMouseButtonDown(1) && Input::touchCount() <= 1 && PlayerManager::instance)
    PlayerManager::instance->DefenceSkill_Btn();
  // The element skill, asked every frame while the key is held (the cooldown makes it one cast).
  if (Input::GetKey(KeyCode::R) && PlayerManager::instance) PlayerManager::instance->SkillShot();
}
