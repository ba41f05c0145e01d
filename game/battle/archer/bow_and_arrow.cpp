/*
 * Turns a press, drag and release into a bow shot and keeps the ammunition behind it.
 * WhenMouseDown stores the start point, WhenMouse updates the aim through prepareArrow, and
 * WhenMouseUp decides between a drawn shot, a quick tap and no shot. A shot goes through
 * shootArrow, which has Launch release the nocked arrow, pays for it from the gauge and nocks the
 * next one from the pool. Update refills the gauge and derives the arrow count from it. The arrow
 * handle stands for the nocked arrow alone, so it is emptied as soon as that arrow flies.
 */
#include "game/battle/archer/bow_and_arrow.hpp"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/core/random.hpp"
#include "engine/core/world.hpp"
#include "engine/physics/collider_2d.hpp"
#include "engine/physics/rigidbody_2d.hpp"
#include "engine/render/sprite.hpp"
#include "game/battle/archer/arrow_stat.hpp"
#include "game/battle/archer/camera_management.hpp"
#include "game/battle/archer/character.hpp"
#include "game/battle/enemies/battle_manager.hpp"
#include "game/foundation/data_base_manager.hpp"
#include "game/foundation/object_pooler_game.hpp"
#include "game/foundation/sound_manager.hpp"
#include "game/foundation/useful_manager.hpp"

bowAndArrow* bowAndArrow::instance = nullptr;

namespace {
const engine::Sprite* Icon(const SpriteRef& r) { return r.empty() ? nullptr : engine::Sprites()->Load(r.folder, r.name); }

void Show(const engine::Handle<engine::GameObject>& go, bool on) {
  if (go) go->SetActive(on);
}

void PlayBattleSound(SoundNumber n, float volume) {
  if (SoundManager::instance) SoundManager::instance->OneShotEffectSound(n, volume, SoundStyle::BattleSound);
}

// Positive degrees turn counterclockwise: {1, 0} turned by 90 becomes {0, 1}.
engine::Vec2 Rotate(engine::Vec2 v, float degrees) {
  const float r = degrees * engine::kDeg2Rad;
  const float c = std::cos(r), s = std::sin(r);
  return {v.x * c - v.y * s, v.x * s + v.y * c};
}
}  // namespace

// Without a UsefulManager the pull style applies, where the arrow flies opposite to the drag.
bool bowAndArrow::AimPull() { return UsefulManager::instance ? UsefulManager::instance->AimDirection_PULL : true; }

bowAndArrow::~bowAndArrow() {
  // Another bow may have taken the pointer in its own Awake, so it is cleared only by its current
  // owner.
  if (instance == this) instance = nullptr;
}

// ---------------------------------------------------------------- lifecycle

void bowAndArrow::Awake() {
  instance = this;
  theDatabase = DataBaseManager::instance;
  theBattleMng = BattleManager::instance;
  thePlayer = gameObject()->GetComponentInParent<Character>();
  DefitionTextCoroutine = DefitionOfArrowCoroutine();
  DefitionFilterCoroutine = DefitionOfArrowCoroutine_Filter();
}

void bowAndArrow::OnEnable() {
  if (!theDatabase) theDatabase = DataBaseManager::instance;
  DataBaseManager* db = theDatabase;
  ArrowNumber = 0;
  ReloadTime = tutorial() || !db ? kTutorialReload : db->PlayerReloadTime;
  // The tutorial writes the first bow into the shared database, and must do so before the skin
  // below is read from it.
  if (db && tutorial() && !db->BowList.empty()) db->BowData = db->BowList.front().get();
  if (BowSkinImg && db && db->BowData) BowSkinImg->sprite = Icon(db->BowData->bowIcon);
  ShowArrowImages();

  if (Joystick_R) {
    if (!targetingLine) targetingLine = Joystick_R->GetComponent<engine::LineRenderer>();
    Joystick_R->SetActive(false);
  }
  if (targetingLine) targetingLine->SetEnabled(false);

  // Resets the gauges, so it has to run before the bars below are initialised from them.
  MakingArrow();
  // A volley cut short by leaving the last battle must not keep the bow locked.
  skillOn = false;
  thunder_skillShoot = false;
  firstMouse_ing = false;
  arrowPrepared = false;

  // Nock raises this before handing it out, so the first arrow of a battle carries serial 1. The
  // pet's serials start at -1 and go down, which keeps the two apart.
  ArrowStat_number = 0;
  ArrowBar.Initialize(Arrow_cur, Arrow_max);
  ArrowShotCount.Initialize(ArrowShot_cur, ArrowShot_max);
  SetAnimatorState(kPoseIdle);

  SkillInit();
  StartCoroutine(ResetBodyAngle());

  KillshotCountFactor = 0;
  KillshotBarUpdate();
  // One arrow on the bow: one left nocked by the last battle becomes this battle's first arrow.
  engine::GameObject* left = arrow.get();
  if (left && left->transform()->parent() == transform() && !left->activeSelf()) {
    // createArrow would make these resets but then leave without calling Nock, because an arrow is
    // already held; so they are repeated here.
    stringReleaseSoundPlayed = false;
    arrowSwooshSoundPlayed = false;
    transform()->SetLocalRotation(0);
    Nock(left);
  } else {
    arrow.reset();
    createArrow();
  }
  FeverInitialize();
}

void bowAndArrow::Start() {
  dragPower_Sensitivity = 1;
  KillShotCountBar.Initialize(static_cast<float>(KillshotCountFactor), static_cast<float>(KillShotMax));
  FeverGageBar.Initialize(FeverCur, FeverMax);
}

void bowAndArrow::OnDisable() {
  // A blink cut short by leaving the battle would otherwise leave the warnings on screen.
  if (WarningText) WarningText->gameObject()->SetActive(false);
  if (WarningFilter) WarningFilter->gameObject()->SetActive(false);
  SetBodyAngle(0);
  if (CameraManagement::instance) CameraManagement::instance->StopShake();
}

engine::Routine bowAndArrow::ResetBodyAngle() {
  co_await engine::WaitForSeconds(0.01);
  angleZ = 0;
  SetBodyAngle(0);
}

// ---------------------------------------------------------------- helpers

BattleState bowAndArrow::battleState() const {
  BattleManager* bm = BattleManager::instance ? BattleManager::instance : theBattleMng;
  // With no manager, Ready makes the aim and release code behave as outside battle.
  return bm ? bm->state : BattleState::Ready;
}

bool bowAndArrow::tutorial() const { return theDatabase && theDatabase->Tutorial_State == 0; }

const Arrow* bowAndArrow::ArrowRecord(int slot) const {
  if (!theDatabase) return nullptr;
  // In the tutorial any slot gives the first arrow of the list. Otherwise the result may be null,
  // for an index out of range or a slot without an arrow, and callers must check.
  if (tutorial() && !theDatabase->ArrowList.empty()) return theDatabase->ArrowList.front().get();
  if (slot < 0 || slot >= kEquippedArrows) return nullptr;
  return theDatabase->ArrowData[static_cast<size_t>(slot)];
}

void bowAndArrow::SetAnimatorState(int s) {
  if (PlayerAni) PlayerAni->SetInteger("state", s);
}

void bowAndArrow::ReleasePoseEnd() {
  // The archer's poses share this animator: a death, time-over or victory pose set meanwhile stays.
  if (PlayerAni && PlayerAni->GetInteger("state") == kPoseRelease) SetAnimatorState(kPoseIdle);
}

void bowAndArrow::SetBodyAngle(float degrees) {
  if (BodyRotation) BodyRotation->transform()->SetRotation(degrees);
}

void bowAndArrow::ShowArrowImages() {
  const Arrow* rec = ArrowRecord(ArrowNumber);
  const engine::Sprite* s = rec ? Icon(rec->ArrowIcon) : nullptr;
  if (ShotArrowImg) ShotArrowImg->sprite = s;
  if (ArrowSkinImg) ArrowSkinImg->sprite = s;
}

void bowAndArrow::RestMarkers() {
  // Puts back the colours and positions that a press changed. It also switches both markers on, so
  // it must come after the code that hides them.
  if (spr_Joystick_R) spr_Joystick_R->color = joyR;
  if (spr_Joystick_R_end) spr_Joystick_R_end->color = joyR_end;
  for (const auto* m : {&Joystick_R, &Joystick_R_end}) {
    if (!*m) continue;
    (*m)->transform()->SetLocalPosition(Joystick_R_initPos);
    (*m)->SetActive(true);
  }
}

void bowAndArrow::PlayReleaseSounds(bool swoosh) {
  // The flags hold each sound to one play until createArrow clears them for the next arrow.
  if (!stringReleaseSoundPlayed) {
    stringReleaseSoundPlayed = true;
    PlayBattleSound(SoundNumber::ReleaseArrow, kReleaseVolume);
  }
  if (swoosh && !arrowSwooshSoundPlayed) {
    arrowSwooshSoundPlayed = true;
    PlayBattleSound(SoundNumber::SwooshSound, kReleaseVolume);
  }
}

void bowAndArrow::StopAndGoIE(engine::Routine r) {
  // There is one slot, so a new routine replaces the running one; WhenMouseUp stops whatever it
  // holds.
  StopCoroutine(slot_);
  slot_ = std::move(r);
  StartCoroutine(slot_);
}

// ---------------------------------------------------------------- nocking

void bowAndArrow::createArrow() {
  stringReleaseSoundPlayed = false;
  arrowSwooshSoundPlayed = false;
  transform()->SetLocalRotation(0);
  if (arrow) return;  // one arrow on the bow at a time
  ObjectPooler_Game* pool = ObjectPooler_Game::current;
  engine::GameObject* go = pool ? pool->GetPooledObject(kArrowPoolKey) : nullptr;
  if (!go) return;  // the per-frame step tries again
  Nock(go);
}

void bowAndArrow::Nock(engine::GameObject* go) {
  // The arrow is not activated here; Launch does that. Until then ArrowSkinImg carries its picture
  // on the bow.
  engine::Transform* t = go->transform();
  t->SetParent(transform(), false);
  t->SetLocalScale({kNockScale, kNockScale, kNockScale});
  t->SetLocalPosition({0, 0, kNockZ});
  t->SetLocalRotation(kNockRotation);
  arrow = go;
  ArrowStat_number += 1;
  const Arrow* rec = ArrowRecord(ArrowNumber);
  const engine::Sprite* s = rec ? Icon(rec->ArrowIcon) : nullptr;
  // The argument true includes inactive children, since the arrow may still be switched off at
  // this point.
  if (auto* sr = go->GetComponentInChildren<engine::SpriteRenderer>(true)) sr->sprite = s;
  if (auto* stat = go->GetComponent<ArrowStat>(); stat && rec) stat->setArrow(*rec, ArrowStat_number);
  if (ArrowSkinImg) ArrowSkinImg->sprite = s;
  arrowPrepared = false;
  // The collider stays off until Launch, so an arrow on the bow cannot hit anything.
  if (auto* col = go->GetComponent<engine::Collider2D>()) col->SetEnabled(false);
}

// ---------------------------------------------------------------- aim

void bowAndArrow::WhenMouseDown(engine::Vec2 point) {
  if (thunder_skillShoot) return;
  Show(Joystick_R_end, true);
  arrowPrepared = false;
  if (arrow)
    if (auto* col = arrow->GetComponent<engine::Collider2D>()) col->SetEnabled(false);
  mousePos_init = point;
  if (spr_Joystick_R_end) {
    engine::Color c = joyR_end;
    c.a += 100.0f / 255.0f;
    spr_Joystick_R_end->color = c;
  }
  if (Joystick_R) {
    Joystick_R->transform()->SetLocalPosition({mousePos_init.x, mousePos_init.y, Joystick_R->transform()->localPosition().z});
    Joystick_R->SetActive(true);
  }
  if (targetingLine) targetingLine->SetEnabled(false);
  // The point equals mousePos_init here, so the aim vector becomes zero. The first WhenMouse
  // therefore works out a power of 0 and not one left over from the last drag.
  prepareArrow(point);
  StopAndGoIE(DragTimer());
  if (battleState() == BattleState::Battle) firstMouse_ing = true;
}

engine::Routine bowAndArrow::DragTimer() {
  dragTime = 0;
  while (true) {
    co_await engine::NextFrame();
    // The sum of frame times lets WhenMouseUp tell a quick tap from a held press.
    dragTime += world().deltaTime();
  }
}

void bowAndArrow::prepareArrow(engine::Vec2 point) {
  worldMousePos = {point.x, point.y, 0};
  const float s = AimPull() ? 1.0f : -1.0f;
  // In pull style a press at {0, 0} dragged to {-3, 0} gives {3, 0}, an aim to the right; the
  // other style flips the sign.
  mousePos = (mousePos_init - point) * s;
  // The limits apply after kBodyOffset is taken off, and SetBodyAngle below gets it added back.
  // Within the limits, an aim of 30 degrees thus turns the body to 30.
  angleZ = std::clamp(std::atan2(mousePos.y, mousePos.x) * engine::kRad2Deg - kBodyOffset, kAimMin, kAimMax);
  // Comes after the clamp and overrides it: a very short drag has no steady direction and gets a
  // fixed angle.
  if (mousePos.magnitude() < kShortAimLength) angleZ = kShortAimAngle;
  SetBodyAngle(angleZ + kBodyOffset);
  arrowPrepared = true;
}

void bowAndArrow::WhenMouse(engine::Vec2 point) {
  const BattleState st = battleState();
  if (st != BattleState::Battle && st != BattleState::Move) return;
  if (firstMouse_ing && st == BattleState::Move) {
    // The press began in battle and the wave ended meanwhile: the aim is dropped.
    arrowPrepared = false;
    // With arrowPrepared cleared, a release in this state shoots nothing.
    if (targetingLine) targetingLine->SetEnabled(false);
    Show(Joystick_R, false);
    Show(GuideArrow, false);
    return;
  }
  SetAnimatorState(kPoseDrawing);
  DragPower();  // from the aim vector of the previous event
  GuideArrowOnOff(true);
  prepareArrow(point);
  if (targetingLine && Joystick_R) {
    engine::Vec3 from = Joystick_R->transform()->localPosition();
    engine::Vec3 to{worldMousePos.x, worldMousePos.y, from.z};
    // Both points are in the frame of the marker's parent. A world-space line needs them
    // transformed; a local one starts at the marker itself, so a marker at {2, 1} and a pointer at
    // {5, 5} give {0, 0} and {3, 4}.
    if (targetingLine->useWorldSpace) {
      if (engine::Transform* frame = Joystick_R->transform()->parent()) {
        from = frame->TransformPoint(from);
        to = frame->TransformPoint(to);
      }
      targetingLine->SetPositions({from, to});
    } else {
      targetingLine->SetPositions({{0, 0, 0}, to - from});
    }
    targetingLine->SetEnabled(true);
  }
}

void bowAndArrow::DragPower() {
  // Start sets the sensitivity to 1, so the drag length is then multiplied by twice the scaler
  // before the clamp.
  dragPower = std::clamp(mousePos.magnitude() * dragPower_Scaler * (dragPower_Sensitivity + 1), 0.0f, dragPowerMax);
}

void bowAndArrow::GuideArrowOnOff(bool on) {
  if (!GuideArrow) return;
  GuideArrow->SetActive(on);
  if (!on) return;
  engine::Transform* t = GuideArrow->transform();
  t->SetRotation(angleZ - kBodyOffset);
  // With a sensitivity of 1 the second factor is 0.6, so the guide grows to a length of 6 at most.
  const float length = std::clamp(dragPower * GuideArrowScaler, 0.0f, 10.0f) * (dragPower_Sensitivity * 0.1f + 0.5f);
  t->SetLocalScale({0.3f, length, 1});
}

void bowAndArrow::WhenMouseUp() {
  if (thunder_skillShoot) return;
  firstMouse_ing = false;
  Show(Joystick_R_end, false);
  const BattleState st = battleState();
  if ((st == BattleState::Battle || st == BattleState::Move) && !skillOn) {
    if (arrowPrepared) {
      // Recomputed because WhenMouse took the power before it updated the aim, leaving it one
      // event behind.
      DragPower();
      bool fly = true;
      // A weak pull is either a tap or a change of mind. A short press shoots at a preset angle
      // with random power; a longer one returns to the idle pose and keeps the arrow.
      if (dragPower <= kTapMaxPower) {
        if (dragTime <= kTapMaxSeconds) {
          if (FeverTime) {
            dragPower = static_cast<float>(engine::Random::Range(kFeverTapPowerMin, kFeverTapPowerEnd));
            angleZ = kFeverTapAngle;
          } else {
            dragPower = static_cast<float>(engine::Random::Range(kTapPowerMin, kTapPowerEnd));
            angleZ = kTapAngle;
          }
          // Launch takes its direction from the body's rotation, so the tap angle has to be
          // applied to the body before the shot.
          SetBodyAngle(angleZ + kBodyOffset);
        } else {
          SetAnimatorState(kPoseIdle);
          fly = false;
        }
      }
      if (fly) {
        // Must precede shootArrow, which nocks the next arrow and clears the sound flags; played
        // afterwards, the sounds would use up that arrow's flags.
        PlayReleaseSounds(true);
        shootArrow();
        SetAnimatorState(kPoseRelease);
        Invoke("ReleasePoseEnd", static_cast<float>(kReleasePoseSeconds), [this] { ReleasePoseEnd(); });
      }
    }
    if (targetingLine) targetingLine->SetEnabled(false);
    Show(Joystick_R, false);
    Show(GuideArrow, false);
  } else if (!skillOn) {
    // Outside battle the release does nothing, but the aim's line and markers still go away.
    arrowPrepared = false;
    if (targetingLine) targetingLine->SetEnabled(false);
    Show(GuideArrow, false);
  }
  StopCoroutine(slot_);
  // Runs last because the branches above may have hidden the markers that should now rest in view.
  RestMarkers();
}

// ---------------------------------------------------------------- shot

engine::GameObject* bowAndArrow::Launch() {
  engine::GameObject* go = arrow.get();
  if (!go) return nullptr;  // nothing nocked: nothing flies (never an arrow already shot)
  // Emptied before the flight so that createArrow can nock a new arrow and this one cannot be
  // launched twice.
  arrow.reset();
  auto* rb = go->GetComponent<engine::Rigidbody2D>();
  if (!rb) rb = go->AddComponent<engine::Rigidbody2D>();
  rb->SetMass(arrowMass);
  rb->SetGravityScale(1);
  if (auto* col = go->GetComponent<engine::Collider2D>()) col->SetEnabled(true);
  // Moved out of the bow with its world pose kept, so that turning the bow no longer moves the
  // arrow.
  go->transform()->SetParent(gameManager ? gameManager->transform() : transform()->root(), true);
  go->SetActive(true);
  // A pooled arrow may come back with the speed of its last flight.
  rb->SetVelocity({0, 0});
  rb->SetAngularVelocity(0);
  const float angle = BodyRotation ? BodyRotation->transform()->rotation() : angleZ + kBodyOffset;
  // The force points along the body's angle and grows with dragPower; it adds to the present
  // velocity, which is why that was zeroed first.
  rb->AddForce(Rotate({dragPower * kShotForceScale, 0}, angle), engine::ForceMode2D::Force);
  return go;
}

void bowAndArrow::shootArrow() {
  // With no ammunition both warnings start and the nocked arrow stays on the bow for a later
  // release.
  if (arrowCount <= 0) {
    DefitionOfArrowUp();
    DefitionOfArrowUp_Filter();
    return;
  }
  engine::GameObject* flying = Launch();
  if (!flying) return;
  arrowPrepared = false;
  arrowCount -= 1;
  // The gauge has to pay as well as the count, because Update recalculates arrowCount from the
  // gauge during the refill.
  Arrow_cur -= kShotCostShare * Arrow_max;
  ArrowBarUpdate();
  // Advanced before createArrow, so the next arrow is nocked with the next slot's record; after
  // the last slot it returns to 0.
  ArrowNumber = ArrowNumber >= kEquippedArrows - 1 ? 0 : ArrowNumber + 1;
  ShowArrowImages();
  if (auto* stat = flying->GetComponent<ArrowStat>()) stat->ElectronicShot = false;
  createArrow();
}

// ---------------------------------------------------------------- ammo

void bowAndArrow::MakingArrow() {
  Arrow_cur = kStartGauge;
  ArrowShot_cur = kStartGauge;
  // A battle starts with one arrow ready and room for three.
  arrowCount = 1;
  arrowMax = 3;
}

void bowAndArrow::Arrow_Limit() {
  // The inner max keeps the upper bound from dropping below 0, since std::clamp is undefined when
  // its bounds are reversed.
  Arrow_cur = std::clamp(Arrow_cur, 0.0f, std::max(0.0f, Arrow_max));
  ArrowShot_cur = std::clamp(ArrowShot_cur, 0.0f, std::max(0.0f, ArrowShot_max));
}

void bowAndArrow::ArrowBarUpdate() {
  Arrow_Limit();
  ArrowBar.UpdateBar(Arrow_cur, Arrow_max);
  ArrowShotCount.UpdateBar(ArrowShot_cur, ArrowShot_max);
}

void bowAndArrow::Update() {
  if (world().timeScale() == 0) return;
  // Retries the nocking on each unpaused frame when the pool had no arrow to give earlier.
  if (arrowCount != 0 && !arrow) createArrow();
  ArrowLimitFlag = arrowCount != arrowMax;
  if (arrowCount == arrowMax) return;
  if (Arrow_cur > Arrow_max) return;
  // ReloadTime is the amount added per Update call, not a duration, so a larger value refills
  // faster.
  Arrow_cur += ReloadTime;
  ArrowBarUpdate();
  auto fill = [this](float f) {
    if (ArrowShotCount.fillImg) ArrowShotCount.fillImg->SetFillAmount(f);
  };
  if (Arrow_cur >= Arrow_max) {
    // This must match arrowMax: reaching it makes the check above return and ends the refill.
    arrowCount = 3;
    fill(1);
  } else if (Arrow_cur >= 0.66f * Arrow_max) {
    // The count follows the gauge in steps: with Arrow_max at 100, a gauge of 70 means two arrows,
    // and the third comes at 100.
    arrowCount = 2;
    fill(0.66f);
  } else if (Arrow_cur >= kShotCostShare * Arrow_max) {
    arrowCount = 1;
    fill(0.33f);
  } else {
    arrowCount = 0;
    ArrowShot_cur = 0;
  }
}

float bowAndArrow::ArrowBestDmg() const {
  if (!theDatabase) return 0;
  // With no arrows equipped the best is 0, while ArrowWorstDmg gives infinity, which its callers
  // must expect.
  int64_t best = 0;
  for (const Arrow* a : theDatabase->ArrowData)
    if (a) best = std::max(best, a->ArrowAtk);
  return static_cast<float>(best);
}

float bowAndArrow::ArrowWorstDmg() const {
  float worst = std::numeric_limits<float>::infinity();
  if (!theDatabase) return worst;
  for (const Arrow* a : theDatabase->ArrowData)
    if (a) worst = std::min(worst, static_cast<float>(a->ArrowAtk));
  return worst;
}

int bowAndArrow::EnoughBodyPower() const {
  // A smaller result means a stronger draw: 16 gives 0, 15 gives 1 and 5 gives 2.
  if (dragPower > 15) return 0;
  if (dragPower > 5) return 1;
  return 2;
}

// ---------------------------------------------------------------- empty-gauge warning

void bowAndArrow::DefitionOfArrowUp() {
  // Stopping the old routine and making a new one restarts the blink from red when the warning is
  // raised again midway.
  StopCoroutine(DefitionTextCoroutine);
  DefitionTextCoroutine = DefitionOfArrowCoroutine();
  StartCoroutine(DefitionTextCoroutine);
}

void bowAndArrow::DefitionOfArrowUp_Filter() {
  StopCoroutine(DefitionFilterCoroutine);
  DefitionFilterCoroutine = DefitionOfArrowCoroutine_Filter();
  StartCoroutine(DefitionFilterCoroutine);
}

engine::Routine bowAndArrow::DefitionOfArrowCoroutine() {
  engine::Handle<engine::Text> t = WarningText;
  if (!t) co_return;
  t->gameObject()->SetActive(true);
  // Two rounds of red and white make four waits of kWarningBlink. The handle is tested again after
  // each wait, because the text may be destroyed meanwhile.
  for (int i = 0; i < 2 && t; ++i) {
    t->color = engine::Color::red();
    co_await engine::WaitForSeconds(kWarningBlink);
    if (!t) co_return;
    t->color = engine::Color::white();
    co_await engine::WaitForSeconds(kWarningBlink);
  }
  if (t) t->gameObject()->SetActive(false);
}

engine::Routine bowAndArrow::DefitionOfArrowCoroutine_Filter() {
  // This runs as its own routine, so a missing filter does not stop the text from blinking, nor
  // the reverse.
  engine::Handle<engine::Image> f = WarningFilter;
  if (!f) co_return;
  f->gameObject()->SetActive(true);
  // The filter covers the whole field: it keeps its see-through alpha, or opaque red and white would hide the battle.
  for (int i = 0; i < 2 && f; ++i) {
    f->color = {1, 0, 0, f->color.a};
    co_await engine::WaitForSeconds(kWarningBlink);
    if (!f) co_return;
    f->color = {1, 1, 1, f->color.a};
    co_await engine::WaitForSeconds(kWarningBlink);
  }
  if (f) f->gameObject()->SetActive(false);
}
