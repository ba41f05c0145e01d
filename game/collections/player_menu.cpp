/*
 * Refills a reload bar frame by frame, turns its level into a number of shots and fires pooled
 * wisps. Update derives arrowCount from thirds of the bar, and ShotBtn_Rotation takes one shot and
 * a third of the bar together, so the two must stay in step. Fire stops the animator and starts a
 * coroutine that lets it run again.
 */
#include "game/collections/player_menu.hpp"

#include <algorithm>
#include <cmath>

#include "engine/core/log.hpp"
#include "engine/core/world.hpp"
#include "game/collections/arrow_main.hpp"
#include "game/collections/arrow_manager.hpp"
#include "game/foundation/data_base_manager.hpp"
#include "game/foundation/object_pooler.hpp"
#include "game/foundation/sound_manager.hpp"

using engine::GameObject;

void Player_Menu::Awake() { ArrowLimitFlag = true; }

void Player_Menu::Start() {
  if (!theDatabase) theDatabase = DataBaseManager::instance;
  if (!theArrowManager) theArrowManager = ArrowManager::instance;
  // Until the item upgrades set it, the blackboard's reload of the first upgrade level.
  if (theDatabase) ReloadTime = theDatabase->GhostShot_ReloadTime;
  Arrow_max = 60;
  ArrowShot_max = 60;
  arrowCount = 1;
  arrowMax = 3;
  if (engine::Animator* a = ani.get()) a->SetInteger("state", kStateIdle);
}

void Player_Menu::OnDisable() {
  // A freeze cut short by leaving the lobby must not leave the spin frozen for good.
  StopCoroutine(unfreeze_);
  unfreeze_ = {};
  if (engine::Animator* a = ani.get()) a->speed = 1;
}

void Player_Menu::SetIndicator(float fill) {
  if (engine::Image* img = ArrowShotCount.fillImg.get()) img->SetFillAmount(fill);
}

void Player_Menu::DrawBars() {
  // Clamping lets a last step past the end stop at exactly Arrow_max, which still meets the test
  // for three shots.
  Arrow_cur = std::clamp(Arrow_cur, 0.f, Arrow_max);
  ArrowShot_cur = std::clamp(ArrowShot_cur, 0.f, ArrowShot_max);
  ArrowBar.UpdateBar(Arrow_cur, Arrow_max);
  ArrowShotCount.UpdateBar(ArrowShot_cur, ArrowShot_max);
}

void Player_Menu::Update() {
  ArrowLimitFlag = arrowCount != 3;
  if (arrowCount == 3) return;
  // Added per frame without regard to frame time: at 0.2 a bar of 60 takes about 300 frames.
  // Refilling pauses at three shots and resumes once one is fired.
  Arrow_cur += ReloadTime;
  DrawBars();
  // Tested from the top down, since a full bar passes the lower limits too. For a maximum of 60
  // the steps lie at 19.8, 39.6 and 60. SetIndicator follows DrawBars, which updates the same
  // indicator from ArrowShot_cur.
  if (Arrow_cur >= Arrow_max) {
    arrowCount = 3;
    SetIndicator(1);
  } else if (Arrow_cur >= Arrow_max * 0.66f) {
    arrowCount = 2;
    SetIndicator(0.66f);
  } else if (Arrow_cur >= Arrow_max * 0.33f) {
    arrowCount = 1;
    SetIndicator(0.33f);
  } else {
    arrowCount = 0;
    ArrowShot_cur = 0;
  }
}

void Player_Menu::ShotBtn_Rotation() {
  ArrowManager* mng = theArrowManager ? theArrowManager : ArrowManager::instance;
  if (!mng || !mng->Check_notMax()) return;
  engine::Animator* a = ani.get();
  if (a && theDatabase) a->SetFloat("RotationSpeed", theDatabase->rotationSpeed);
  if (arrowCount <= 0) return;
  // The tap that starts the pose returns before any shot is spent. Without an animator there is no
  // pose to start, so the tap fires at once.
  if (a && a->GetInteger("state") != kStateShooting) {
    a->SetInteger("state", kStateShooting);
    return;
  }
  if (SoundManager::instance)
    SoundManager::instance->OneShotEffectSound(SoundNumber::ReleaseArrow, 0.3f, SoundStyle::BattleSound);
  Fire();
  --arrowCount;
  // From a full bar 60 - 19.8 leaves 40.2, still above 39.6, so the next Update also arrives at
  // two shots.
  Arrow_cur -= Arrow_max * 0.33f;
  DrawBars();
}

void Player_Menu::Fire() {
  engine::Animator* a = ani.get();
  if (a) a->speed = 0;
  ObjectPooler* pool = ObjectPooler::current;
  GameObject* go = pool ? pool->GetPooledObject(ArrowManager::kPoolKey_Wisp) : nullptr;
  if (go && Shotposition && ShotDir) {
    go->SetActive(true);
    const engine::Vec3 from = Shotposition->position();
    const engine::Vec3 to = ShotDir->position();
    engine::Vec2 d{to.x - from.x, to.y - from.y};
    const float len = std::sqrt(d.x * d.x + d.y * d.y);
    // Coinciding points have no direction; the check avoids a division by zero and leaves the wisp
    // without speed.
    d = len > 0 ? engine::Vec2{d.x / len, d.y / len} : engine::Vec2{0, 0};
    // The factor turns radians into degrees; a shot straight up is 90 degrees and gives a rotation
    // of 45.
    go->transform()->SetRotation(std::atan2(d.y, d.x) * 57.29578f - 45);
    go->transform()->SetParent(ArrowPlace, true);
    go->transform()->SetPosition(from);
    const float s = theDatabase ? theDatabase->WispArrowScale : 0.5f;
    go->transform()->SetLocalScale({s, s, s});
    if (auto* wisp = go->GetComponent<Arrow_Main>(); wisp && wisp->rb) wisp->rb->SetVelocity({d.x * kWispSpeed, d.y * kWispSpeed});
  }
  // A wait left over from an earlier shot would end this freeze too soon, so it is replaced by a
  // new one.
  StopCoroutine(unfreeze_);
  unfreeze_ = StartCoroutine(Unfreeze());
}

engine::Routine Player_Menu::Unfreeze() {
  co_await engine::WaitForSeconds(kFreezeSeconds);
  // The animator is looked up again because it may have gone during the wait.
  if (engine::Animator* a = ani.get()) a->speed = 1;
}

void Player_Menu::AniShooting() {
  if (engine::Animator* a = ani.get()) {
    a->SetInteger("state", kStateShooting);
    if (theDatabase) a->SetFloat("RotationSpeed", theDatabase->rotationSpeed);
  }
}

void Player_Menu::AniIdle() {
  if (engine::Animator* a = ani.get()) a->SetInteger("state", kStateIdle);
}
