/*
 * Runs the archer through a battle: it resets the fighter when enabled, walks to the next stop
 * point, lets the camera follow, and handles shots, heals, the defence push and the element
 * warning. BattleManager's state steers it: Update walks only in Move, and arrival sets Battle,
 * which ends the walk and opens the defence button. Coroutines run the camera and the cooldown
 * beside Update, the camera ones joined through lerpingCam. Skills elsewhere protect the archer
 * through the Undead and DefenceEffect flags, which TakeShot tests before any damage.
 */
#include "game/battle/archer/player_manager.hpp"

#include <cmath>

#include "engine/core/world.hpp"
#include "engine/physics/layers.hpp"
#include "engine/physics/physics_2d.hpp"
#include "engine/render/camera.hpp"
#include "engine/render/sprite.hpp"
#include "game/battle/archer/bow_and_arrow.hpp"
#include "game/battle/enemies/battle_manager.hpp"
#include "game/battle/enemies/enemy_center_manager.hpp"
#include "game/battle/enemies/enemy_character.hpp"
#include "game/battle/enemies/fsm_enemy.hpp"
#include "game/battle/enemies/game_over_manager.hpp"
#include "game/battle/enemies/wave_enemies.hpp"
#include "game/foundation/data_base_manager.hpp"
#include "game/foundation/play_counter.hpp"
#include "game/foundation/singleton.hpp"

PlayerManager* PlayerManager::instance = nullptr;

namespace {
constexpr engine::Color kHealColor{0, 1, 0, 1};
constexpr engine::Color kHealOutline{1, 0.92f, 0.016f, 1};

// An empty reference gives a null sprite, which clears the costume part instead of leaving the
// previous picture on it.
const engine::Sprite* SpriteOf(const SpriteRef& ref) {
  return ref.empty() ? nullptr : engine::Sprites()->Load(ref.folder, ref.name);
}
}  // namespace

PlayerManager::~PlayerManager() {
  // Cleared only when it still points here, so that the end of an old archer does not wipe the
  // pointer of a newer one.
  if (instance == this) instance = nullptr;
}

void PlayerManager::OnDestroy() {
  if (instance == this) instance = nullptr;
}

BattleState PlayerManager::State() const {
  // Without a manager the state reads Ready, so neither the walk nor the defence button does
  // anything.
  return BattleManager::instance ? BattleManager::instance->state : BattleState::Ready;
}

void PlayerManager::Awake() {
  // HpBar and Stat are the scene's: the base creation step does not run.
  instance = Singleton<PlayerManager>::Instance();
  theDatabase = DataBaseManager::instance;
  theEnemyCeneterMng = engine::FindObjectOfType<EnemyCenterManager>(true);
  theBattleMng = engine::FindObjectOfType<BattleManager>(true);
  theGameover = engine::FindObjectOfType<GameOverManager>(true);
  theBowAndArrow = gameObject()->GetComponentInChildren<bowAndArrow>(true);
  if (!myCol) myCol = GetComponent<engine::Collider2D>();
  if (!Ani) Ani = gameObject()->GetComponentInChildren<engine::Animator>(true);
  if (!theCostume) theCostume = gameObject()->GetComponentInChildren<CostumeTransform_Player>(true);
  if (theDatabase) string_invincible = theDatabase->TranslateFunc(kText_Invincible);
  // Before the first battle's reset puts the backdrops there (it comes before the first frame).
  if (BG1) MapStartPos = BG1->transform()->localPosition();
  // Both backdrops go back to the same x and y at the start of a battle, but the second keeps its
  // own depth, which is remembered apart.
  if (BG2) bg2Depth_ = BG2->transform()->localPosition().z;
}

void PlayerManager::Start() { Character::Start(); }

void PlayerManager::OnEnable() {
  instance = this;
  if (!theDatabase) theDatabase = DataBaseManager::instance;
  // The archer object is used again for later battles, so what the last one left behind (death,
  // walk, protection) is cleared here.
  dead_ = false;
  MoveFlag = false;
  if (myCol) myCol->SetEnabled(true);
  Undead = DefenceEffect = false;
  if (AllyTransform) AllyTransform->SetActive(true);

  if (theCostume && theDatabase) {
    CostumeTransform_Player* c = theCostume.get();
    if (theDatabase->HairSkin && !theDatabase->HairSkin->SkinIcon.empty() && c->Hair)
      c->Hair->sprite = SpriteOf(theDatabase->HairSkin->SkinIcon[0]);
    if (theDatabase->FaceSkin && !theDatabase->FaceSkin->SkinIcon.empty() && c->Face)
      c->Face->sprite = SpriteOf(theDatabase->FaceSkin->SkinIcon[0]);
    if (theDatabase->BodySkin)
      for (size_t i = 0; i < theDatabase->BodySkin->SkinIcon.size() && i < c->Body.size(); ++i)
        if (c->Body[i]) c->Body[i]->sprite = SpriteOf(theDatabase->BodySkin->SkinIcon[i]);
  }

  if (Ani) Ani->SetInteger("state", kPoseReady);
  const engine::Vec3 world = transform()->position();
  transform()->SetLocalPosition({kStartX, world.y, world.z});

  StartCoroutine(CameraMove());

  Stat.Hp_max = theDatabase ? theDatabase->PlayerHp : Stat.Hp_max;
  // The HP has to be filled before Initialize, which draws both bars from it. Without a database
  // the maximum already in Stat is kept.
  Stat.Hp_cur = Stat.Hp_max;
  Initialize();

  // The skill button's pictures, the allies' picture, the soul gauge and the skill's cooldown.
  SkillImgSetting();
  WraithImgSetting();
  SoulInitialize();
  AllyCooltimecause = true;
  SkillCoolTimeSetting();

  Defence_skillCooltime = kDefenceCooltime;
  if (BG1) BG1->transform()->SetLocalPosition(MapStartPos);
  if (BG2) BG2->transform()->SetLocalPosition({MapStartPos.x, MapStartPos.y, bg2Depth_});
  SkillInit();
  ResetDefenceButton();
  IE_Defence_SkillCoolTime = DefenceCoolTime();

  // The grade test relies on the order of BowGrade: grades placed after Mythic do not get this
  // share. GetHeal reads HealPercent on each heal.
  if (theDatabase && theDatabase->BowData && theDatabase->BowData->elementType == ElementType::Wood &&
      static_cast<int>(theDatabase->BowData->bowGrade) <= static_cast<int>(BowGrade::Mythic))
    HealPercent = kWoodHealPercent;

  if (WraithImg) WraithImg->transform()->SetLocalScale({1, 1, 1});
  Ally_Front = true;

  if (theDatabase && theDatabase->battleMode == BattleMode::Stage) StartCoroutine(ElementCheckAtStart());
}

engine::Routine PlayerManager::ElementCheckAtStart() {
  // The archer wakes before the wave director switches the first wave base on, and the base hands
  // its element to the director in its own enable: read before that, the element would be the
  // last battle's. By the next frame this battle's first wave stands.
  co_await engine::NextFrame();
  ElementTypeCheck_Bow();
}

void PlayerManager::OnDisable() {
  if (Skill_ImpoosibleText) Skill_ImpoosibleText->gameObject()->SetActive(false);
  if (FireAniObj) FireAniObj->SetActive(false);
  if (DefenceObj) DefenceObj->SetActive(false);
  if (InferiorWarningObject) InferiorWarningObject->SetActive(false);
  AllyList.clear();
  MoveFlag = false;
}

void PlayerManager::ResetDefenceButton() {
  if (Defence_skillBtn) Defence_skillBtn->interactable = true;
  if (Defence_coolTimeText) Defence_coolTimeText->text.clear();
  if (Defence_fillImage) Defence_fillImage->SetFillAmount(0);
}

// ---- the walk and the camera

void PlayerManager::Update() {
  // The walk moves a fixed step per call and does not scale with time, so a pause would not stop
  // it without the time-scale test.
  if (world().timeScale() == 0 || State() != BattleState::Move) return;
  Walk();
}

void PlayerManager::Walk() {
  const engine::Vec3 at = transform()->position();
  const int mask = engine::LayerMask::GetMask({"StopPoint"});
  // Looks to the right from the archer's x at the fixed height kRayY, for colliders on the
  // StopPoint layer only. With no stop point ahead nothing moves and the state stays Move.
  engine::RaycastHit2D hit = engine::Physics2D::Raycast({at.x, kRayY}, {1, 0}, engine::Physics2D::kInfinity, mask);
  if (!hit) return;
  AttackTarget = hit.collider->gameObject();
  targetPos = hit.collider->transform()->position();
  distance = targetPos.x - at.x;
  if (distance > kStopDistance) {
    MoveFlag = true;
    if (Ani) Ani->SetInteger("state", kPoseWalk);
    transform()->SetPosition(at + moveVelocity * kWalkStep);
    // Each backdrop moves by its own step, apart from the archer's, which gives the layers
    // different scroll speeds.
    if (BG1) BG1->transform()->SetPosition(BG1->transform()->position() + moveVelocity * kBG1Step);
    if (BG2) BG2->transform()->SetPosition(BG2->transform()->position() + moveVelocity * kBG2Step);
  } else {
    MoveFlag = false;
    BringAlly();
    if (Ani) Ani->SetInteger("state", kPoseReady);
    // Leaving Move keeps Update from calling Walk again, so the allies are brought up and the bow
    // is checked once per arrival.
    if (BattleManager::instance) BattleManager::instance->state = BattleState::Battle;
    ElementTypeCheck_Bow();
  }
  if (Ani) Ani->SetBool("move", MoveFlag);
}

engine::Routine PlayerManager::CameraMove() {
  while (true) {
    // One turn of this loop is one walk: wait for Move, start LerpCam, then poll until
    // LerpingFalse clears lerpingCam. Only then is the next walk awaited, so two followers do not
    // run together.
    lerpingCam = false;
    co_await engine::WaitUntil([this] { return State() == BattleState::Move; });
    lerpingCam = true;
    StartCoroutine(LerpCam());
    while (lerpingCam) co_await engine::WaitForSeconds(kCameraTick);
  }
}

engine::Camera* PlayerManager::MainCamera() {
  // The camera is looked up once and kept in a handle; an empty handle leads to a new lookup.
  // Callers still test for null.
  if (!camera_) camera_ = engine::Camera::main();
  return camera_.get();
}

engine::Routine PlayerManager::LerpCam() {
  while (lerpingCam) {
    if (engine::Camera* cam = MainCamera()) {
      engine::Transform* t = cam->gameObject()->transform();
      const engine::Vec3 c = t->position();
      const float goal = transform()->position().x + kCameraLead;
      if (c.x != goal) {
        destinationPos = {goal, c.y, kCameraZ};
        // Moves by the share kCameraLerp of the remaining gap, so the camera slows as it nears the
        // goal. With a share of 0.1 and a gap of 5, this tick moves 0.5 and the next 0.45.
        t->SetPosition(c + (destinationPos - c) * kCameraLerp);
      }
    }
    if (State() != BattleState::Move) StartCoroutine(LerpingFalse());
    co_await engine::WaitForSeconds(kCameraTick);
  }
}

engine::Routine PlayerManager::LerpingFalse() {
  // LerpCam goes on following during this wait, which lets the camera glide in after the archer
  // has stopped.
  co_await engine::WaitForSeconds(kCameraSettle);
  lerpingCam = false;
  if (engine::Camera* cam = MainCamera()) {
    const engine::Vec3 c = cam->gameObject()->transform()->position();
    destinationPos = {transform()->position().x + kCameraLead, c.y, kCameraZ};
    // Places the camera exactly on the goal, closing whatever gap the partial steps have left.
    cam->gameObject()->transform()->SetPosition(destinationPos);
  }
}

// ---- shots, heals, death

void PlayerManager::OnTriggerEnter2D(engine::Collider2D* other) {
  if (!other || !other->gameObject()->CompareTag("EnemyShot")) return;
  TakeShot(wave_enemies::ShotDamage(other->gameObject()));
}

void PlayerManager::TakeShot(int64_t dmg) {
  // Tested before everything else, so a blocked shot costs no HP and shows the invincible text in
  // place of a number.
  if (Undead || DefenceEffect) {
    FloatText_String(string_invincible, engine::Color::black(), engine::Color::white());
    return;
  }
  // A won battle stays won, and a fallen archer falls once: only the blow that ends a battle still
  // being fought counts the death (an enemy's blow may have ended it already).
  const bool won = State() == BattleState::Victory || (theEnemyCeneterMng && theEnemyCeneterMng->GameClear);
  if (won) return;
  GetDamage(dmg);
  // Shows the whole shot even when less HP was left: a shot of 50 at 30 HP shows 50 while the HP
  // stops at 0.
  FloatText(dmg, engine::Color::white());
  const bool running = BattleManager::instance && BattleManager::instance->Running();
  // GetDamage does not test for death, so it is done here. dead_ is set at once, so further shots
  // at 0 HP neither raise DeadCount nor call GameOver again.
  if (Stat.Hp_cur <= 0 && !dead_ && running) {
    dead_ = true;
    if (Ani) Ani->SetInteger("state", kPoseDead);
    if (theDatabase) CountUp(theDatabase->DeadCount);
    if (GameOverManager::instance) GameOverManager::instance->GameOver();
  }
}

void PlayerManager::GetHeal() {
  // A fallen archer is not brought back by a heal zone that is still running.
  if (Stat.Hp_cur < 1) return;
  // The cast drops the fraction: a maximum of 250 at a share of 0.05 gives 12.5 and heals 12. The
  // text shows this amount even if Heal stops at the maximum.
  const auto heal = static_cast<int64_t>(static_cast<float>(Stat.Hp_max) * HealPercent);
  Heal(heal);
  FloatText_String("+" + std::to_string(heal), kHealColor, kHealOutline);
}

// ---- the defence push

void PlayerManager::DefenceSkill_Btn() {
  // The button's interactable flag doubles as the cooldown lock: DefenceCoolTime clears it and
  // ResetDefenceButton sets it again.
  if (Defence_skillBtn && !Defence_skillBtn->interactable) return;
  if (State() != BattleState::Battle || Stat.Hp_cur <= 0) return;
  // Only one cooldown may count, since both would advance the same Defence_skillTime.
  StopCoroutine(IE_Defence_SkillCoolTime);
  IE_Defence_SkillCoolTime = StartCoroutine(DefenceCoolTime());
  if (DefenceObj) DefenceObj->SetActive(true);
  EnemyList.clear();
  const engine::Vec3 at = transform()->position();
  for (engine::Collider2D* c : engine::Physics2D::OverlapCircleAll({at.x, at.y}, kDefenceRadius)) {
    // Only body colliders count, so other colliders of an enemy inside the circle do not trigger
    // the push.
    if (!c || c->gameObject()->name != "BodyCol") continue;
    if (auto* unit = c->gameObject()->GetComponentInParent<EnemyCharacter>()) EnemyList.emplace_back(unit->gameObject());
  }
  for (auto& e : EnemyList)
    if (e)
      if (auto* fsm = e->GetComponentInParent<FSM_Enemy>()) fsm->KnockbackFunc(kDefencePush);
}

engine::Routine PlayerManager::DefenceCoolTime() {
  if (Defence_skillBtn) Defence_skillBtn->interactable = false;
  Defence_skillTime = 0;
  // A cooldown of 0 skips the loop, so the division below never sees 0 and the button is free
  // again at once.
  while (Defence_skillTime < Defence_skillCooltime) {
    Defence_skillTime += static_cast<float>(kDefenceTick);
    // The picture empties as time passes and the text drops the fraction: with a cooldown of 10
    // and 2.5 s gone, the fill is 0.75 and the text reads 7.
    if (Defence_fillImage) Defence_fillImage->SetFillAmount(1 - Defence_skillTime / Defence_skillCooltime);
    if (Defence_coolTimeText)
      Defence_coolTimeText->text = std::to_string(static_cast<int>(Defence_skillCooltime - Defence_skillTime));
    co_await engine::WaitForSeconds(kDefenceTick);
  }
  ResetDefenceButton();
}

// ---- the element warning

int PlayerManager::ElemeyTypeCheck(ElementType a, ElementType e) {
  // Rates the bow's element `a` against the enemy's element `e`: 1 for an advantage, -1 for a
  // disadvantage, 0 for neither.
  const int ai = static_cast<int>(a), ei = static_cast<int>(e);
  // None is settled before the comparison of neighbouring values below. A bow without an element
  // is at a disadvantage against Wind alone, and an enemy without one is always neutral.
  if (a == ElementType::None) return e == ElementType::Wind ? -1 : 0;
  if (e == ElementType::None) return 0;
  // Apart from Wind, an element beats the one right after it in the enum, so reordering
  // ElementType changes the outcome. For values 2 against 3 the result is 1. Wind closes the ring
  // by beating Fire.
  const bool strong = a == ElementType::Wind ? e == ElementType::Fire : ei == ai + 1;
  if (strong) return 1;
  bool weak = false;
  if (a == ElementType::Wind) {
    weak = e == ElementType::Ice;
  } else if (a == ElementType::Fire) {
    // The other side of Wind beating Fire; the enum neighbour test does not serve for this pair.
    weak = e == ElementType::Wind;
  } else {
    // For the remaining elements the one just before is the stronger: 3 against 2 gives -1.
    weak = ei == ai - 1;
  }
  return weak ? -1 : 0;
}

void PlayerManager::ElementTypeCheck_Bow() {
  if (!theDatabase || theDatabase->Tutorial_State <= 0 || !theDatabase->BowData) return;
  // Without a director the enemy counts as None, which never brings up the warning.
  const ElementType e = theEnemyCeneterMng ? theEnemyCeneterMng->EnemyElementType : ElementType::None;
  // This method only switches the warning on; OnDisable switches it off when the archer goes.
  if (ElemeyTypeCheck(theDatabase->BowData->elementType, e) < 0 && InferiorWarningObject)
    InferiorWarningObject->SetActive(true);
}
