/*
 * Walks an enemy up to the archer and lets it strike on a timer, while arrow contacts from its
 * head and body colliders go to Judge, which calls Death at 0 HP. The shared switch is deadCheck:
 * Death sets it, which stops walking, striking and judging until OnEnable clears it for the next
 * use. The numbers in Stat steer all of this, and OnEnable does not refill them, so HP has to be
 * set anew for each life.
 */
#include "game/scenes/templates/stand_in_enemy.hpp"

#include <algorithm>
#include <string>

#include "engine/physics/layers.hpp"
#include "engine/render/sprite.hpp"
#include "engine/render/sprite_renderer.hpp"
#include "game/battle/archer/arrow_stat.hpp"
#include "game/battle/archer/bow_and_arrow.hpp"
#include "game/battle/archer/player_manager.hpp"
#include "game/battle/enemies/battle_manager.hpp"
#include "game/battle/enemies/enemy_center.hpp"
#include "game/battle/enemies/enemy_center_manager.hpp"
#include "game/battle/enemies/game_over_manager.hpp"
#include "game/battle/enemies/wave_enemies.hpp"
#include "game/foundation/canvas_setting.hpp"
#include "game/foundation/data_base_manager.hpp"
#include "game/foundation/useful_manager.hpp"
#include "game/scenes/templates/canvas_bar.hpp"

namespace {
// A 3-unit enemy on the ground: its head a circle on top, its body the box below.
constexpr float kModelScale = 2.4f;
// The head circle spans 1.85 to 2.95 and the body box 0.05 to 1.95, so they overlap by 0.1. An
// arrow arriving there touches both, which the serial check in Judge must sort out.
constexpr float kHeadY = 2.4f, kHeadRadius = 0.55f;
constexpr float kBodyY = 1.0f, kBodyWidth = 1.4f, kBodyHeight = 1.9f;
constexpr float kBarY = 3.4f, kBarScale = 0.03f;
// Placeholder serials: no arrow number may equal them, or its first contact would pass for a
// repeat.
constexpr int kNoHead = -1000000, kNoBody = -1000001;
constexpr engine::Color kCritColor{1, 0.92f, 0.016f, 1};

void EnemyLayer(engine::GameObject* go) {
  if (int layer = engine::LayerMask::NameToLayer("Enemy"); layer >= 0) go->layer = layer;
}

// Without a BattleManager the state reads as Ready, so enemies still walk and strike.
BattleState State() { return BattleManager::instance ? BattleManager::instance->state : BattleState::Ready; }
}  // namespace

void StandInEnemy::Awake() {
  Character::Awake();
  if (auto* setting = gameObject()->GetComponentInChildren<CanvasSetting>(true)) {
    HpBar.Bar_object = setting->HpBarObj;
    HpBar.fillImg = setting->HpbarFill;
    HpBar.EffectBarImg = setting->EffecImgFill;
    if (setting->HpbarFill) setting->HpbarFill->color = UsefulManager::hexToColor(UsefulManager::color_enemy);
    TextTransform = setting->FloatingTf;
  }
  if (engine::Transform* m = transform()->Find("Model")) AniObj = m->gameObject();
}

// Undoes what Death left behind, so the same object can be used again: the dead flag, the old
// serials, the attack timer and the disabled colliders.
void StandInEnemy::OnEnable() {
  deadCheck = false;
  HeadArrowNumber = kNoHead;
  BodyArrowNumber = kNoBody;
  attackClock_ = 0;
  for (const char* part : {"HeadCol", "BodyCol"})
    if (engine::Transform* t = transform()->Find(part))
      if (auto* c = t->gameObject()->GetComponent<engine::Collider2D>()) c->SetEnabled(true);
}

// Judge makes arrows children of the colliders; without this call they would be switched off along
// with the enemy.
void StandInEnemy::OnDisable() { wave_enemies::ReleaseStuckArrows(gameObject()); }

void StandInEnemy::Update() {
  if (deadCheck || Stat.Hp_cur <= 0) return;
  const BattleState s = State();
  if (s == BattleState::Lose || s == BattleState::Victory) return;
  PlayerManager* archer = PlayerManager::instance;
  if (!archer) return;
  // The gap is signed: the enemy comes from the right, and one level with or past the archer
  // counts as within reach. With an AttackDistance of 2 it walks while the gap is above 2.5.
  const float gap = transform()->position().x - archer->transform()->position().x;
  const float dt = world().deltaTime();
  if (gap > Stat.AttackDistance + kReachMargin) {
    transform()->Translate({-Stat.walkSpeed * dt, 0, 0});
    // Walking holds the timer at zero, so the first strike comes a full 1.5 s after arrival.
    attackClock_ = 0;
    return;
  }
  attackClock_ += dt;
  if (attackClock_ < kAttackEvery) return;
  // Time beyond the interval is dropped, not carried over, so a long frame brings one strike at
  // most.
  attackClock_ = 0;
  archer->TakeShot(Stat.AttackDmg);
}

// Takes one arrow contact through its steps in a fixed order: repeat check, attachment, element,
// head or critical bonus, HP, budget, death. The element factor comes first, so the bonuses
// multiply it: 100 damage of a strong element on the head is 100 * 2 * 3 = 600.
void StandInEnemy::Judge(ArrowStat* arrow, bool head, engine::Collider2D* own) {
  if (deadCheck) return;
  if (head) {
    HeadArrowNumber = arrow->ArrowNumber;
  } else {
    BodyArrowNumber = arrow->ArrowNumber;
  }
  // Both numbers are equal once the same arrow has touched head and body, and the second contact
  // ends here. A count below zero means the arrow's budget is used up.
  if (HeadArrowNumber == BodyArrowNumber || arrow->count < 0) return;
  // Only a TriggerShot arrow with budget left flies on; others stay attached and move with the
  // enemy.
  if (!(arrow->count > 0 && arrow->TriggerShot)) arrow->transform()->SetParent(own->transform(), true);
  int64_t d = arrow->ArrowDamage;
  if (EnemyCenter::Strong(arrow->myElementType, Stat.elementType)) {
    d *= 2;
  } else if (EnemyCenter::Weak(arrow->myElementType, Stat.elementType) && DataBaseManager::instance) {
    // Without a DataBaseManager there is no factor to ask for, and a weak element deals full
    // damage.
    d = static_cast<int64_t>(static_cast<float>(d) * DataBaseManager::instance->Inferior_Value());
  }
  if (head) {
    d *= 3;
    bowAndArrow* bow = bowAndArrow::instance;
    const bool first = arrow->colliders.empty() || arrow->colliders.front().get() == own;
    // The bow is credited when this head was the arrow's first contact, an empty list included,
    // and the arrow is not an ElectronicShot.
    if (!arrow->ElectronicShot && first && bow) bow->Killshot_Success();
    FloatText_String("KILLSHOT +" + std::to_string(bow ? bow->KillshotCountFactor : 0) + "\n" + std::to_string(d),
                     engine::Color::black(), engine::Color::red());
    if (DataBaseManager::instance) DataBaseManager::instance->KillShotCount += 1;
  } else if (UsefulManager::Probability(arrow->CriticalPercent)) {
    // 80 damage with a CriticalDmg of 25 gives 80 * 1.25 = 100; the cast cuts off any fraction.
    d = static_cast<int64_t>(static_cast<float>(d) * (1 + arrow->CriticalDmg * 0.01f));
    FloatText_String("CRITICAL\n" + std::to_string(d), kCritColor, engine::Color::red());
  } else {
    FloatText(d, engine::Color::white());
  }
  GetDamage(d);
  arrow->count -= 1;
  if (Stat.Hp_cur <= 0) Death();
}

// The flag lets a second call return at once, so kill and coins count once per life.
void StandInEnemy::Death() {
  if (deadCheck) return;
  deadCheck = true;
  DataBaseManager* db = DataBaseManager::instance;
  if (db) db->MonsterKillCount += 1;
  // The kill counts in any case; coins and removal from EnemyList depend on Tutorial_State being
  // above 0.
  if (db && db->Tutorial_State > 0) {
    if (GameOverManager::instance) GameOverManager::instance->TotalCoin += Stat.RewardCount;
    if (auto* mng = engine::FindObjectOfType<EnemyCenterManager>()) {
      auto& list = mng->EnemyList;
      list.erase(std::remove_if(list.begin(), list.end(), [this](const auto& h) { return h.get() == gameObject(); }),
                 list.end());
    }
  }
  // With the colliders off, arrows pass through the body while it waits to disappear.
  for (const char* part : {"HeadCol", "BodyCol"})
    if (engine::Transform* t = transform()->Find(part))
      if (auto* c = t->gameObject()->GetComponent<engine::Collider2D>()) c->SetEnabled(false);
  // Despite its label this only deactivates the object after 0.5 s, which keeps it for reuse and
  // leads to OnDisable.
  Invoke("Destroy", static_cast<float>(kFadeSeconds), [this] { gameObject()->SetActive(false); });
}

void StandInEnemyPart::OnTriggerEnter2D(engine::Collider2D* other) {
  if (!other || !other->gameObject()->CompareTag("Arrow")) return;
  auto* arrow = other->GetComponent<ArrowStat>();
  auto* enemy = gameObject()->GetComponentInParent<StandInEnemy>();
  if (arrow && enemy) enemy->Judge(arrow, head, GetComponent<engine::Collider2D>());
}

// The kind picks both the object's name and its sprite, so "Enemy_<kind>" must exist among the
// "Enemy" sprites for a picture to show.
engine::GameObject* StandInEnemyTemplate(int kind) {
  using namespace engine;
  GameObject* root = GameObject::Create("Enemy_" + std::to_string(kind));
  root->tag = "Enemy";
  root->transform()->SetLocalScale({-1, 1, 1});

  GameObject* model = GameObject::Create("Model", root->transform());
  model->transform()->SetLocalPosition({0, kBodyY + 0.3f, 0});
  // The enlargement sits on this child, so Model itself keeps a scale of 1.
  GameObject* pic = GameObject::Create("Picture", model->transform());
  pic->transform()->SetLocalScale({kModelScale, kModelScale, 1});
  auto* sr = pic->AddComponent<SpriteRenderer>(Sprites()->Load("Enemy", "Enemy_" + std::to_string(kind)));
  sr->sortingLayerName = "Character";
  sr->sortingOrder = 1;

  GameObject* headObj = GameObject::Create("HeadCol", root->transform());
  headObj->tag = "Enemy";
  EnemyLayer(headObj);
  headObj->transform()->SetLocalPosition({0, kHeadY, 0});
  auto* headShape = headObj->AddComponent<CircleCollider2D>();
  headShape->SetIsTrigger(true);
  headShape->SetRadius(kHeadRadius);
  headObj->AddComponent<StandInEnemyPart>(true);

  GameObject* bodyObj = GameObject::Create("BodyCol", root->transform());
  bodyObj->tag = "Enemy";
  EnemyLayer(bodyObj);
  bodyObj->transform()->SetLocalPosition({0, kBodyY, 0});
  auto* bodyShape = bodyObj->AddComponent<BoxCollider2D>();
  bodyShape->SetIsTrigger(true);
  bodyShape->SetSize({kBodyWidth, kBodyHeight});
  bodyObj->AddComponent<StandInEnemyPart>(false);

  GameObject* bar = Canvas_Bar();
  bar->transform()->SetParent(root->transform(), false);
  bar->transform()->SetLocalPosition({0, kBarY, 0});
  // Undo the root's mirror, so the bar and its texts read the right way.
  bar->transform()->SetLocalScale({-kBarScale, kBarScale, 1});

  root->AddComponent<StandInEnemy>();
  // Returned inactive: the enemy does nothing until it is activated, and OnEnable then prepares
  // it.
  root->SetActive(false);
  return root;
}
