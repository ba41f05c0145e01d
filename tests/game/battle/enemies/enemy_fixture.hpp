#pragma once
// A headless battle for the enemies' tests: the tables, the battle state in Battle, the end of the
// battle, the wave director, the battle pool (floating texts, the enemies' shots and effects), an
// enemy pool of the real enemy templates and an archer standing at kArcherAt.
//
// Judgements can be driven by the judges' own contact handlers with a still arrow (its collider
// off, so that only the test's calls reach the enemy), and the random rolls scripted with Rolls.
#include <gtest/gtest.h>

#include <deque>
#include <initializer_list>
#include <string>
#include <vector>

#include "engine/core/random.hpp"
#include "engine/core/world.hpp"
#include "engine/physics/collider_2d.hpp"
#include "engine/physics/layers.hpp"
#include "engine/physics/rigidbody_2d.hpp"
#include "engine/testing/harness.hpp"
#include "engine/ui/text.hpp"
#include "game/battle/archer/arrow_stat.hpp"
#include "game/battle/archer/bow_and_arrow.hpp"
#include "game/battle/archer/player_manager.hpp"
#include "game/battle/enemies/battle_manager.hpp"
#include "game/battle/enemies/enemy_body.hpp"
#include "game/battle/enemies/enemy_center_manager.hpp"
#include "game/battle/enemies/enemy_character.hpp"
#include "game/battle/enemies/enemy_headshot.hpp"
#include "game/battle/enemies/fsm_enemy.hpp"
#include "game/battle/enemies/game_over_manager.hpp"
#include "game/battle/enemies/hit_contract.hpp"
#include "game/foundation/data_base_manager.hpp"
#include "game/foundation/floating_text.hpp"
#include "game/foundation/object_pooler_enemy.hpp"
#include "game/foundation/object_pooler_game.hpp"
#include "game/scenes/battlefield.hpp"
#include "game/scenes/templates/enemy.hpp"
#include "game/scenes/templates/floating_text.hpp"

namespace enemy_test {

using engine::GameObject;
using engine::Vec2;
using engine::Vec3;

// Where the enemies walk: their origin a little below the ground line, as the waves place them.
inline constexpr float kEnemyY = -4.6f;
inline constexpr float kArcherAt = -13;
inline constexpr float kArcherY = -4;
// Kinds of the enemy table: a melee walker (reach 2.5, speed 1.8) and an archer (reach 25).
inline constexpr int kSlime = 1, kGoblinArcher = 5;

// Scripted percentage rolls (UsefulManager::Probability): true succeeds, false fails; once the
// script is used up every roll fails.
class Rolls {
 public:
  Rolls(std::initializer_list<bool> r = {}) : Rolls(std::vector<bool>(r)) {}
  explicit Rolls(const std::vector<bool>& r) : script_(r.begin(), r.end()) {
    engine::Random::SetIntSource([this](int lo, int hi) {
      bool ok = false;
      if (!script_.empty()) {
        ok = script_.front();
        script_.pop_front();
      } else {
        ++extra_;
      }
      return ok ? lo : hi - 1;
    });
  }
  ~Rolls() { engine::Random::SetIntSource({}); }
  Rolls(const Rolls&) = delete;
  Rolls& operator=(const Rolls&) = delete;
  // Rolls still scripted, and rolls asked for beyond the script.
  size_t left() const { return script_.size(); }
  int extra() const { return extra_; }

 private:
  std::deque<bool> script_;
  int extra_ = 0;
};

class Battle {
 public:
  Battle() {
    DefineBattleLayers();
    db = GameObject::Create("DataBaseManager")->AddComponent<DataBaseManager>();
    db->Tutorial_State = 4;
    db->StageNumber = 1;
    battle = GameObject::Create("BattleManager")->AddComponent<BattleManager>();
    over = GameObject::Create("GameOverManager")->AddComponent<GameOverManager>();
    director = GameObject::Create("EnemyCenterManager")->AddComponent<EnemyCenterManager>();

    GameObject* archerObj = GameObject::Create("Player");
    archerObj->tag = "Player";
    archerObj->layer = engine::LayerMask::NameToLayer("Player");
    archerObj->transform()->SetPosition({kArcherAt, kArcherY, 0});
    auto* box = archerObj->AddComponent<engine::BoxCollider2D>();
    box->SetIsTrigger(true);
    box->SetOffset({0, 2});
    box->SetSize({1.5f, 4});
    archer = archerObj->AddComponent<PlayerManager>();
    bow = GameObject::Create("Bow")->AddComponent<bowAndArrow>();

    GameObject* poolObj = GameObject::Create("BattlePool");
    pool = poolObj->AddComponent<ObjectPooler_Game>();
    pool->pooledTrnasform = poolObj;
    pool->itemsToPool.push_back(
        {Character::kFloatingTextKey, [] { return FloatingTextTemplate(Character::kFloatingTextKey); }, 16, true});
    AddEnemyBattlePoolItems(*pool);
    enemies = GameObject::Create("EnemyPool")->AddComponent<ObjectPooler_Enemy>();
    h.step(1);  // the battle pool fills at its start
    battle->state = BattleState::Battle;
  }

  // An enemy of `kind` from the pool at x, armed for stage 1 wave 1 like a wave spawns it.
  FSM_Enemy* Spawn(int kind, float x, ElementType element = ElementType::Fire) {
    bool listed = false;
    for (const auto& item : enemies->itemsToPool) listed = listed || item.key == kind;
    if (!listed) enemies->AddItem({kind, [kind] { return EnemyTemplate(kind); }, 1, true});
    GameObject* go = enemies->GetPooledObject(kind);
    if (!go) return nullptr;
    go->transform()->SetPosition({x, kEnemyY, 0});
    go->SetActive(true);
    director->EnemyList.emplace_back(go);
    auto* unit = go->GetComponent<EnemyCharacter>();
    if (!unit->EnemyStatSetting(kind, db->StageNumber, 1, element)) return nullptr;
    auto* fsm = go->GetComponent<FSM_Enemy>();
    fsm->StatSetting_FSM();
    return fsm;
  }

  // A still arrow at `at` with the given shot values (critical 50 % for +50 % unless set).
  ArrowStat* Arrow(Vec2 at, int serial, int64_t damage, ElementType element = ElementType::None) {
    GameObject* go = GameObject::Create("Arrow");
    go->tag = "Arrow";
    go->layer = engine::LayerMask::NameToLayer("Arrow");
    go->transform()->SetPosition({at.x, at.y, 0});
    auto* col = go->AddComponent<engine::CircleCollider2D>();
    col->SetIsTrigger(true);
    col->SetRadius(0.2f);
    auto* a = go->AddComponent<ArrowStat>();
    col->SetEnabled(false);
    a->ArrowNumber = serial;
    a->ArrowDamage = damage;
    a->myElementType = element;
    a->CriticalPercent = 50;
    a->CriticalDmg = 50;
    return a;
  }

  static EnemyCharacter* Unit(FSM_Enemy* e) { return e->GetComponent<EnemyCharacter>(); }
  static EnemyBody* Body(FSM_Enemy* e) { return e->gameObject()->GetComponentInChildren<EnemyBody>(); }
  static EnemyHeadshot* Head(FSM_Enemy* e) { return e->gameObject()->GetComponentInChildren<EnemyHeadshot>(); }
  static engine::Collider2D* Col(ArrowStat* a) { return a->GetComponent<engine::Collider2D>(); }
  static Vec2 BodyPoint(FSM_Enemy* e) { return Vec2(e->MyBodyCol->transform()->position()); }
  static Vec2 HeadPoint(FSM_Enemy* e) { return Vec2(e->MyHeadCol->transform()->position()); }

  // The floating texts showing over an enemy, oldest first.
  static std::vector<std::string> Texts(EnemyCharacter* unit) {
    std::vector<std::string> out;
    if (!unit->TextTransform) return out;
    for (engine::Transform* t : unit->TextTransform->transform()->children())
      if (auto* ft = t->gameObject()->GetComponent<FloatingText>();
          ft && t->gameObject()->activeInHierarchy() && ft->text)
        out.push_back(ft->text->text);
    return out;
  }
  static void ClearTexts(EnemyCharacter* unit) {
    if (!unit->TextTransform) return;
    for (engine::Transform* t : std::vector<engine::Transform*>(unit->TextTransform->transform()->children()))
      if (t->gameObject()->GetComponent<FloatingText>()) t->gameObject()->SetActive(false);
  }

  engine::testkit::Harness h;
  DataBaseManager* db = nullptr;
  BattleManager* battle = nullptr;
  GameOverManager* over = nullptr;
  EnemyCenterManager* director = nullptr;
  PlayerManager* archer = nullptr;
  bowAndArrow* bow = nullptr;
  ObjectPooler_Game* pool = nullptr;
  ObjectPooler_Enemy* enemies = nullptr;
};

}  // namespace enemy_test

namespace enemy_test {

// Stand-ins of the archer side's other projectiles, carrying their hit contracts.
class PetArrow : public engine::Behaviour, public PetArrowHit {};
class AllyShotStub : public engine::Behaviour, public AllyShotHit {
 public:
  int bursts = 0;
  void ExplosionFuc() override { ++bursts; }  // stays in flight, as with no burst effect free
};
class FireStub : public engine::Behaviour, public FireSkillHit {};

// Counts the trigger contacts its object gets, and the frames they came in.
class ContactCounter : public engine::Behaviour {
 public:
  int enters = 0;
  std::vector<long long> frames;
  void OnTriggerEnter2D(engine::Collider2D*) override {
    ++enters;
    frames.push_back(world().frameCount());
  }
};

// A projectile object of `tag` at `at` with a trigger collider (off unless `live`) and T on it.
template <typename T>
T* Projectile(const char* tag, Vec2 at, bool live = false) {
  GameObject* go = GameObject::Create(tag);
  go->tag = tag;
  go->transform()->SetPosition({at.x, at.y, 0});
  auto* col = go->AddComponent<engine::CircleCollider2D>();
  col->SetIsTrigger(true);
  col->SetRadius(0.2f);
  T* t = go->AddComponent<T>();
  col->SetEnabled(live);
  return t;
}

inline engine::Collider2D* ColOf(engine::Behaviour* b) { return b->GetComponent<engine::Collider2D>(); }

}  // namespace enemy_test
