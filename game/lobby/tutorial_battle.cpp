/*
 * Runs the battle tutorial as a walk followed by three cores. TutorialEnemyCenterManager waits for
 * the archer to reach a goal, then NextWave moves one reused core onward and switches it on after
 * a delay. The core spawns its enemies when enabled, takes arrow hits, and on death switches
 * itself off, and that disable step asks the manager for the next wave or the end. Tutorial_Battle
 * shows control hints as flags are raised, and ShieldTutorial pauses the game around its panels.
 */
#include "game/lobby/tutorial_battle.hpp"

#include <algorithm>

#include "engine/core/log.hpp"
#include "engine/core/random.hpp"
#include "engine/core/world.hpp"
#include "engine/input/input.hpp"
#include "engine/ui/image.hpp"
#include "game/battle/archer/arrow_stat.hpp"
#include "game/battle/archer/bow_and_arrow.hpp"
#include "game/battle/archer/player_manager.hpp"
#include "game/battle/enemies/battle_manager.hpp"
#include "game/battle/enemies/set_character_color.hpp"
#include "game/battle/enemies/wave_enemies.hpp"
#include "game/foundation/data_base_manager.hpp"
#include "game/foundation/object_pooler_enemy.hpp"
#include "game/foundation/object_pooler_game.hpp"
#include "game/foundation/sound_manager.hpp"
#include "game/foundation/useful_canvas.hpp"

namespace {
void Show(const engine::Handle<engine::GameObject>& go, bool on) {
  if (go) go->SetActive(on);
}
}  // namespace

// ------------------------------------------------------------------ TutorialEnemyCenterManager

BattleState TutorialEnemyCenterManager::State() const {
  // Reports Ready when there is no battle manager, so callers need no null check.
  return BattleManager::instance ? BattleManager::instance->state : BattleState::Ready;
}

void TutorialEnemyCenterManager::Awake() {
  thePlayer = engine::FindObjectOfType<PlayerManager>(true);
  theBattleMng = engine::FindObjectOfType<BattleManager>(true);
}

// Starts the count at 1 and hides the core. NextWave raises the count before the core is enabled,
// so the cores see waves 2, 3 and 4.
void TutorialEnemyCenterManager::OnEnable() {
  death = false;
  WaveNumber = 1;
  if (EnemyCenter) {
    EnemyCenter->SetActive(false);
    EnemyCenter->transform()->SetLocalPosition(kCoreStart);
  }
}

void TutorialEnemyCenterManager::Start() {
  StartCoroutine(WalkWatingCoroutine());
  // The enemies look for the archer by a ray on his layer: without his collider they never find him.
  if (thePlayer && thePlayer->myCol) thePlayer->myCol->SetEnabled(false);
}

void TutorialEnemyCenterManager::OnDisable() {
  if (EnemyCenter) EnemyCenter->transform()->SetLocalPosition(kCoreRest);
  EnemyList.clear();
}

std::string TutorialEnemyCenterManager::Transl(int number) const {
  DataBaseManager* db = DataBaseManager::instance;
  return db ? db->TranslateFunc(number) : std::string();
}

// Switching the box off and on makes it go through its enable step again, even if it was already
// showing the previous line.
void TutorialEnemyCenterManager::ActivTutorialText() {
  if (!TutorialText) return;
  engine::Transform* box = TutorialText->transform()->parent();
  if (!box) return;
  box->gameObject()->SetActive(false);
  box->gameObject()->SetActive(true);
}

void TutorialEnemyCenterManager::Say(int number) {
  ActivTutorialText();
  if (TutorialText) TutorialText->text = Transl(number);
}

// State 0 goes with the walk, and states 1 to 3 go with the texts of the first, second and third
// core.
void TutorialEnemyCenterManager::Hand(int state) {
  if (!FingerAni) return;
  FingerAni->gameObject()->SetActive(true);
  FingerAni->SetInteger("state", state);
}

void TutorialEnemyCenterManager::HideHand() {
  if (FingerAni) FingerAni->gameObject()->SetActive(false);
}

engine::Routine TutorialEnemyCenterManager::WalkWatingCoroutine() {
  Show(BowPan, false);
  HideHand();
  Show(movingPoint, false);
  co_await engine::WaitForSeconds(0.5);
  Say(kText_Walk1);
  co_await engine::WaitForSeconds(3);
  Say(kText_Walk2);
  co_await engine::WaitForSeconds(2);
  Show(movingPoint, true);
  Hand(0);
  // The walk ends on position alone, and without a player this condition stays false.
  co_await engine::WaitUntil([this] { return thePlayer && thePlayer->transform()->position().x >= walkGoalX; });
  HideHand();
  Show(movingPoint, false);
  NextWave();
}

void TutorialEnemyCenterManager::TextLoad(int waveNum) {
  // Stops the previous core's text routine, so that a line still waiting there cannot overwrite
  // the new core's text.
  StopCoroutine(x);
  x = StartCoroutine(delayTexts(waveNum));
}

// Works with the old WaveNumber until it is raised: the first call loads text 1, hides
// StopPoint[0] and then sets the number to 2. The core reads the raised number in its OnEnable, so
// the increase must come before the core is switched on.
void TutorialEnemyCenterManager::NextWave() {
  TextLoad(WaveNumber);
  const size_t stop = static_cast<size_t>(std::max(0, WaveNumber - 1));
  if (stop < StopPoint.size()) Show(StopPoint[stop], false);
  WaveNumber += 1;
  // The core is moved while it is still inactive, because its OnEnable places the enemies relative
  // to its position.
  if (EnemyCenter) {
    const engine::Vec3 p = EnemyCenter->transform()->position();
    EnemyCenter->transform()->SetPosition({p.x + kCoreSpacing, p.y, p.z});
  }
  if (BattleManager::instance) BattleManager::instance->state = BattleState::Move;
  // The delay runs on the manager, since the core is inactive here and could not carry the wait
  // itself. It also keeps the core from being switched on again inside its own OnDisable.
  StartCoroutine(DelaySetActive_EnemyCenter());
}

engine::Routine TutorialEnemyCenterManager::DelaySetActive_EnemyCenter() {
  HideHand();
  co_await engine::WaitForSeconds(delayTime);
  Show(EnemyCenter, true);
}

// The argument is the number from before NextWave raised it, so case 1 belongs to the core that
// sees wave 2.
engine::Routine TutorialEnemyCenterManager::delayTexts(int waveNum) {
  co_await engine::WaitForSeconds(2.5);
  switch (waveNum) {
    case 1:
      Say(kText_Core1);
      co_await engine::WaitForSeconds(2);
      Show(BowPan, true);
      Hand(1);
      co_await engine::WaitForSeconds(3);
      Say(kText_Core1b);
      break;
    case 2:
      Say(kText_Core2);
      Show(BowPan, false);
      co_await engine::WaitForSeconds(3);
      Say(kText_Core2b);
      Show(BowPan, true);
      Hand(2);
      break;
    case 3:
      Say(kText_Core3);
      // The bow panel stays hidden while the first line is read and returns with the second.
      Show(BowPan, false);
      co_await engine::WaitForSeconds(3);
      Say(kText_Core3b);
      Show(BowPan, true);
      co_await engine::WaitForSeconds(1.2);
      Hand(3);
      // The skill button first appears here, 6.7 seconds after the wave began (2.5 + 3 + 1.2),
      // together with the hand.
      if (thePlayer && thePlayer->skillBtn) thePlayer->skillBtn->gameObject()->SetActive(true);
      co_await engine::WaitForSeconds(4);
      HideHand();
      Say(kText_Skill);
      break;
    default:
      break;
  }
}

// Stops the text routine first, so that no late hint replaces the closing line during the wait
// before the main scene.
void TutorialEnemyCenterManager::TutorialEnd() {
  StopCoroutine(x);
  HideHand();
  Say(kText_End);
  StartCoroutine(EndTutorial());
}

engine::Routine TutorialEnemyCenterManager::EndTutorial() {
  co_await engine::WaitForSeconds(2);
  if (!UsefulCanvas::instance) {
    engine::LogError("The battle tutorial has no UsefulCanvas to move on to \"Main\"");
    co_return;
  }
  UsefulCanvas::instance->MoveToMain();
}

// ------------------------------------------------------------------ TutorialEnemyCenter

void TutorialEnemyCenter::Awake() {
  // The bar and the stat block are the scene's: the base's start step runs instead of its creation.
  CenterMng = gameObject()->GetComponentInParent<TutorialEnemyCenterManager>();
  theBattleMng = engine::FindObjectOfType<BattleManager>(true);
}

void TutorialEnemyCenter::Start() { Character::Start(); }

// Rebuilds the core on each activation, since the same object serves all three waves. Without a
// manager it stops before spawning or resetting anything.
void TutorialEnemyCenter::OnEnable() {
  if (!CenterMng) return;
  WaveNumber = CenterMng->WaveNumber;
  constexpr int kFire = static_cast<int>(ElementType::Fire);
  // Offsets are negative, so the enemies stand to the left of the core, on the side the archer
  // comes from. For wave 2 and a core at x = 40 they stand at 25, 30 and 35.
  static constexpr float kWave2[] = {-15, -10, -5}, kWave3[] = {-22, -18, -15}, kWave4[] = {-15, -13, -11, -9, -7};
  const float* offsets = nullptr;
  size_t n = 0;
  if (WaveNumber == 2) offsets = kWave2, n = 3;
  if (WaveNumber == 3) offsets = kWave3, n = 3;
  if (WaveNumber == 4) offsets = kWave4, n = 5;
  for (size_t i = 0; i < n; ++i) MakeEnemy_Init(kEnemyKind, kFire, offsets[i]);

  // This must be false before DeathCoroutine starts below, or its wait would pass at once and the
  // new core would fall immediately.
  death = false;
  pendingNext_ = false;
  if (AniObj) AniObj->SetActive(true);
  if (CenterCol) CenterCol->SetEnabled(true);
  Stat.Hp_max = kHp;
  Stat.Hp_cur = kHp;
  Initialize();
  StartCoroutine(DeathCoroutine());
  CenterElementType = ElementType::Thunder;
}

// Sets position and tint before the enemy is switched on, then lists it so that DeathCoroutine can
// clear it with the core. Parenting keeps the world position.
void TutorialEnemyCenter::Place(engine::GameObject* enemy, int kind, int element, float x, float y) {
  const engine::Vec3 at = transform()->position();
  enemy->transform()->SetPosition({x, y, at.z});
  if (enemy->transform()->childCount() > 0) enemy->transform()->GetChild(0)->gameObject()->SetActive(true);
  if (auto* tint = enemy->GetComponentInChildren<SetCharacterColor>(true)) tint->elementType = static_cast<ElementType>(element);
  enemy->SetActive(true);
  CenterMng->EnemyList.emplace_back(enemy);
  if (SpawnTransform) enemy->transform()->SetParent(SpawnTransform->transform(), true);
  // The enemy's stats (stage 1, the core's wave) and its state machine's.
  if (!wave_enemies::Arm(enemy, kind, 1, WaveNumber, static_cast<ElementType>(element))) return;
  Character* unit = wave_enemies::Unit(enemy);
  // A scale of zero or less is ignored, because zero would make the figure vanish.
  if (unit && unit->AniObj && unit->Stat.Scale_Character > 0) {
    const float s = unit->Stat.Scale_Character;
    unit->AniObj->transform()->SetLocalScale({s, s, s});
  }
}

// Places an enemy at a fixed height and a signed distance from the core. If the pool has nothing
// to give, that enemy is left out and the wave goes on with fewer.
void TutorialEnemyCenter::MakeEnemy_Init(int EnemyNumber, int element, float distance) {
  ObjectPooler_Enemy* pool = ObjectPooler_Enemy::current;
  engine::GameObject* enemy = pool ? pool->GetPooledObject(EnemyNumber) : nullptr;
  if (!enemy || !CenterMng) return;
  Place(enemy, EnemyNumber, element, transform()->position().x + distance, kEnemyY);
}

// Unlike MakeEnemy_Init, spawns at the core's own x with a random height.
void TutorialEnemyCenter::MakeEnemy(int EnemyNumber, int element) {
  ObjectPooler_Enemy* pool = ObjectPooler_Enemy::current;
  engine::GameObject* enemy = pool ? pool->GetPooledObject(EnemyNumber) : nullptr;
  if (!enemy || !CenterMng) return;
  Place(enemy, EnemyNumber, element, transform()->position().x, engine::Random::Range(kRandomYMin, kRandomYMax));
}

void TutorialEnemyCenter::DestroyEffect() {
  ObjectPooler_Game* pool = ObjectPooler_Game::current;
  engine::GameObject* fx = pool ? pool->GetPooledObject(kBreakEffectKey) : nullptr;
  if (!fx) return;
  fx->transform()->SetPosition(transform()->position());
  fx->SetActive(true);
}

// An arrow's count is the number of further hits it has left, and a negative count means it is
// spent. A TriggerShot arrow with count 2 can hurt at 2, 1 and 0, and sticks to the core on the
// third hit; other arrows stick on the first.
void TutorialEnemyCenter::ArrowHit(ArrowStat* arrow) {
  if (death || !arrow || arrow->count < 0) return;
  // Reads the count before it is lowered at the end, so 0 here means that this is the arrow's last
  // hit.
  if (!arrow->TriggerShot || arrow->count == 0) arrow->transform()->SetParent(transform(), true);
  bowAndArrow* bow = bowAndArrow::instance;
  // The hit counts as a killshot only when the core is the first collider in the arrow's list or
  // the list is empty, so an arrow that struck something else first earns none.
  const bool first = arrow->colliders.empty() || arrow->colliders.front().get() == CenterCol.get();
  if (!arrow->ElectronicShot && first && bow) bow->Killshot_Success();
  FloatText_String("KILLSHOT +" + std::to_string(bow ? bow->KillshotCountFactor : 0) + "\n" +
                       std::to_string(arrow->ArrowDamage),
                   engine::Color::black(), engine::Color::red());
  GetDamage(arrow->ArrowDamage);
  // Health below 1 counts as dead. Only the flag is set here; DeathCoroutine is waiting on it and
  // does the rest.
  if (Stat.Hp_cur < 1) death = true;
  arrow->count -= 1;
}

void TutorialEnemyCenter::OnTriggerEnter2D(engine::Collider2D* other) {
  if (!other || death || !other->gameObject()->CompareTag("Arrow")) return;
  if (auto* arrow = other->gameObject()->GetComponent<ArrowStat>()) ArrowHit(arrow);
}

engine::Routine TutorialEnemyCenter::DeathCoroutine() {
  co_await engine::WaitUntil([this] { return death; });
  if (CenterMng) {
    std::vector<engine::Handle<engine::GameObject>> list;
    // Swapping empties the manager's list before the loop, so the loop walks its own copy and the
    // next wave starts with an empty list.
    list.swap(CenterMng->EnemyList);
    for (auto& e : list)
      if (e && e->activeInHierarchy()) wave_enemies::Crystallise(e.get());
  }
  // With the collider off, arrows pass through the core while it falls.
  if (CenterCol) CenterCol->SetEnabled(false);
  DestroyEffect();
  co_await engine::WaitForSeconds(kFallSeconds);
  if (AniObj) AniObj->SetActive(false);
  // A core that falls while the archer still walks (an arrow in flight) waits for the battle state
  // before the next wave, rather than leaving the tutorial without a next core.
  if (CenterMng && WaveNumber < 4 && BattleManager::instance && BattleManager::instance->state != BattleState::Battle) {
    co_await engine::WaitUntil([] { return BattleManager::instance && BattleManager::instance->state == BattleState::Battle; });
  }
  // Switching the object off runs OnDisable, which moves the tutorial on, so this has to stay the
  // last step.
  gameObject()->SetActive(false);
}

void TutorialEnemyCenter::OnDisable() {
  // The death flag tells a fallen core from one that is disabled for another reason, such as the
  // scene closing. The manager must be active because both paths start routines on it.
  if (death && CenterMng && CenterMng->gameObject()->activeInHierarchy()) {
    if (WaveNumber >= 4) {
      CenterMng->death = true;
      CenterMng->TutorialEnd();
    } else if (BattleManager::instance && BattleManager::instance->state == BattleState::Battle) {
      CenterMng->NextWave();
    }
  }
  // Stops the core's own routines; those started on the manager just above keep running.
  StopAllCoroutines();
  // Arrows that ArrowHit parented to the core are let go here, or they would stay attached to it
  // when it is moved and used again.
  wave_enemies::ReleaseStuckArrows(gameObject());
}

// ------------------------------------------------------------------ Tutorial_Battle

void Tutorial_Battle::OnEnable() {
  V_BlackScene = {-1000, 0, 0};
  if (tutorialDone) return;
  ActiveFalse_Deactives();
  DisplayText("");
  StartCoroutine(TutorialTimings());
}

void Tutorial_Battle::ActiveFalse_Deactives() {
  for (auto* go : {&leftJoystickAni, &rightJoystickAni_shoot, &rightJoystickAni_tapShoot, &skillBtn_ani, &bowPan, &skillBtn})
    Show(*go, false);
}

// An empty string also disables the image on the text's parent, so no bare background is left on
// screen.
void Tutorial_Battle::DisplayText(const std::string& s) {
  if (!Tut_Text) return;
  Tut_Text->text = s;
  if (engine::Transform* parent = Tut_Text->transform()->parent())
    if (auto* img = parent->gameObject()->GetComponent<engine::Image>()) img->SetEnabled(!s.empty());
}

// Waits for the flags in a fixed order: move, shoot, tap shot, skill. The waits test a flag's
// value, so one raised early is not missed and its step passes as soon as it is reached.
engine::Routine Tutorial_Battle::TutorialTimings() {
  tut_end_check = false;
  b_check = false;
  co_await engine::WaitForSeconds(0.05);
  co_await engine::WaitUntil([this] { return tut_moveStart; });
  Show(leftJoystickAni, true);
  co_await engine::WaitUntil([this] { return tut_moveEnd; });
  co_await engine::WaitUntil([this] { return tut_shootStart; });
  Show(rightJoystickAni_shoot, true);
  Show(bowPan, true);
  co_await engine::WaitUntil([this] { return tut_shootEnd; });
  co_await engine::WaitUntil([this] { return tut_tapShootStart; });
  Show(rightJoystickAni_tapShoot, true);
  co_await engine::WaitUntil([this] { return tut_tapShootEnd; });
  Show(skillBtn, true);
  Show(skillBtn_ani, true);
  co_await engine::WaitUntil([this] { return tut_skillStart; });
  co_await engine::WaitUntil([this] { return tut_skillEnd; });
}

// Fits the marker to obj's size times scale: a 200 by 100 target with scale 1.5 gives 300 by 150.
// Without obj the marker keeps its last size and only moves.
void Tutorial_Battle::tutTargetingPos(bool shown, engine::Vec3 position, engine::GameObject* obj, float scale) {
  if (!TutTargeting) return;
  TutTargeting->SetActive(shown);
  if (obj) {
    engine::RectTransform* src = engine::RectTransform::Of(obj);
    engine::RectTransform* dst = engine::RectTransform::Of(TutTargeting.get());
    if (src && dst) dst->SetSizeDelta(src->sizeDelta() * scale);
  }
  TutTargeting->transform()->SetPosition(position);
}

void Tutorial_Battle::zzActiveTrue_tf(engine::GameObject* obj) {
  if (obj) obj->SetActive(true);
}

void Tutorial_Battle::ConditionChecker() { (void)engine::Input::GetKeyDown(engine::KeyCode::K); }

// ------------------------------------------------------------------ ShieldTutorial

void ShieldTutorial::OnEnable() { StartCoroutine(Delay()); }

// Pauses the game under the shield panel while Tutorial_State is below 3. At 3 or more, or without
// a database, it hides the panel and sets normal speed.
engine::Routine ShieldTutorial::Delay() {
  co_await engine::WaitForSeconds(kDelay);
  DataBaseManager* db = DataBaseManager::instance;
  if (db && db->Tutorial_State < 3) {
    Show(ShieldTut, true);
    world().SetTimeScale(0);
  } else {
    Show(ShieldTut, false);
    world().SetTimeScale(1);
  }
  Show(KillshotTut, false);
}

void ShieldTutorial::ShieldTut_ActiveFalse(engine::GameObject* /*obj*/) {
  Show(ShieldTut, false);
  if (SoundManager::instance) SoundManager::instance->OneShotEffectSound(SoundNumber::SwitchOff, 0.5f, SoundStyle::EffectSound);
  // Time stays stopped after the shield panel closes; KillshotTut_ActiveFalse is what releases it.
  world().SetTimeScale(0);
  // Without a second panel the game would stay paused for ever: it runs again at once.
  if (!KillshotTut) world().SetTimeScale(1);
}

// Hides the object it is given, then sets the time scale back to 1 even when that object is null.
void ShieldTutorial::KillshotTut_ActiveFalse(engine::GameObject* obj) {
  if (obj) obj->SetActive(false);
  if (SoundManager::instance) SoundManager::instance->OneShotEffectSound(SoundNumber::SwitchOff, 0.5f, SoundStyle::EffectSound);
  world().SetTimeScale(1);
}
