// The archer's element skill: the button with its cooldown, and the skill makers by element.
#include <string>

#include "engine/core/world.hpp"
#include "engine/physics/rigidbody_2d.hpp"
#include "engine/render/sprite.hpp"
#include "game/battle/archer/bow_and_arrow.hpp"
#include "game/battle/archer/element_skills.hpp"
#include "game/battle/archer/player_manager.hpp"
#include "game/battle/archer/skill_tables.hpp"
#include "game/battle/enemies/battle_manager.hpp"
#include "game/foundation/data_base_manager.hpp"
#include "game/foundation/object_pooler_game.hpp"

namespace {

// Gives null both when no pool exists and when the pool has nothing for the key, so callers need
// one test only.
engine::GameObject* FromBattlePool(int key) {
  ObjectPooler_Game* pool = ObjectPooler_Game::current;
  return pool ? pool->GetPooledObject(key) : nullptr;
}

void Show(const engine::Handle<engine::GameObject>& go, bool on) {
  if (go) go->SetActive(on);
}

// Switches the whole object that carries the component, not just the component.
template <typename T>
void ShowOf(const engine::Handle<T>& c, bool on) {
  if (c) c->gameObject()->SetActive(on);
}

}  // namespace

// ---- the button

void PlayerManager::SkillImgSetting() {
  if (!theDatabase || !theDatabase->BowData) return;
  const int e = EnumValue(theDatabase->BowData->elementType);
  // The full-charge picture sits six numbers after the plain one: element value 2 gives
  // qqqSkillBtns_2 and qqqSkillBtns_8. Fill and base share the plain picture, so the fill sweeps
  // over an identical background.
  const engine::Sprite* plain = engine::Sprites()->Load("BowImage", "qqqSkillBtns_" + std::to_string(e));
  const engine::Sprite* full = engine::Sprites()->Load("BowImage", "qqqSkillBtns_" + std::to_string(e + 6));
  if (fillImage) fillImage->sprite = plain;
  if (baseImage) baseImage->sprite = plain;
  if (SkillFullImg) SkillFullImg->sprite = full;
}

void PlayerManager::SkillCoolTimeSetting() {
  if (!theDatabase || !theDatabase->BowData) return;
  // An element without a cooldown entry leaves skillCooltime at its former value. SkillShot
  // refuses such an element outside the tutorial, so the stale value is not used for it there.
  if (auto t = skill_tables::Cooltime(theDatabase->BowData->elementType)) skillCooltime = *t;
}

// Ends a cooldown early or tidies up after one that ran out. The stored routine is stopped before
// the button is reset, otherwise its next tick would write the fill and the countdown again.
void PlayerManager::SkillInit() {
  StopCoroutine(IE_SkillCoolTime);
  IE_SkillCoolTime = {};
  if (skillBtn) skillBtn->interactable = true;
  ShowOf(SkillFullImg, true);
  if (coolTimeText) coolTimeText->text.clear();
  if (fillImage) fillImage->SetFillAmount(0);
  Show(SkillTwinkleObj, true);
}

// Repeats the conditions SkillShot tests before casting, without side effects. A change to one set
// of conditions has to be made in the other, or bots and the button will disagree about when a
// cast is possible.
bool PlayerManager::SkillReady() const {
  if (skillBtn && !skillBtn->interactable) return false;
  if (IE_SkillCoolTime.valid() && !IE_SkillCoolTime.finished()) return false;
  // Tutorial state 0 skips the battle, HP and bow tests, as it does in SkillShot.
  if (theDatabase && theDatabase->Tutorial_State == 0) return true;
  if (State() != BattleState::Battle || Stat.Hp_cur < 1) return false;
  return theDatabase && theDatabase->BowData && skill_tables::Cooltime(theDatabase->BowData->elementType).has_value();
}

void PlayerManager::SkillShot() {
  // A cooldown runs (the button may be absent in a test scene: the running routine tells the same).
  if (skillBtn && !skillBtn->interactable) return;
  if (IE_SkillCoolTime.valid() && !IE_SkillCoolTime.finished()) return;
  // In this tutorial state a press casts the fixed-damage fire shot, whatever bow is worn.
  if (theDatabase && theDatabase->Tutorial_State == 0) {
    IE_SkillCoolTime = StartCoroutine(SkillCoolTimeStart());
    StartCoroutine(FireCoroutine_Tutorial());
    return;
  }
  if (State() != BattleState::Battle || Stat.Hp_cur < 1) return;
  if (!theDatabase || !theDatabase->BowData) return;
  const ElementType e = theDatabase->BowData->elementType;
  // Tested before the cooldown starts, so a bow without a skill does not lock the button.
  if (!skill_tables::Cooltime(e)) return;
  // The cooldown starts ahead of the skill and does not depend on whether the maker got an object
  // from the pool.
  IE_SkillCoolTime = StartCoroutine(SkillCoolTimeStart());
  switch (e) {
    // Fire charges over time and so runs as a routine; the other elements are triggered directly
    // within this call.
    case ElementType::Fire: StartCoroutine(FireCoroutine()); break;
    case ElementType::Wood: MakeHealBuff(); break;
    case ElementType::Earth: MakeUndead(); break;
    case ElementType::Thunder:
      if (theBowAndArrow) theBowAndArrow->Skill_ContinueArrow();
      break;
    case ElementType::Ice: MakeIce(); break;
    case ElementType::Wind: MakeWind(); break;
    default: break;
  }
}

// Locks the button and counts skillTime up in ticks of 0.1 s. The label drops the fraction: with a
// cooldown of 10 it shows 9 after the first tick (9.9 left). A cooldown of 0 skips the loop and
// goes straight to SkillInit.
engine::Routine PlayerManager::SkillCoolTimeStart() {
  if (skillBtn) skillBtn->interactable = false;
  skillTime = 0;
  ShowOf(SkillFullImg, false);
  Show(SkillTwinkleObj, false);
  while (skillTime < skillCooltime) {
    skillTime += static_cast<float>(kSkillTick);
    if (fillImage) fillImage->SetFillAmount(skillCooltime > 0 ? skillTime / skillCooltime : 1);
    if (coolTimeText) coolTimeText->text = std::to_string(static_cast<int>(skillCooltime - skillTime));
    co_await engine::WaitForSeconds(kSkillTick);
  }
  // SkillInit stops the routine it finds stored, which is this one: it is let go first.
  IE_SkillCoolTime = {};
  SkillInit();
}

// ---- damage

namespace {
// Gathers the values the Fire, Earth and Wind damage share. Without a database the defaults of
// DamageInputs stand; without a bow object the arrow attack counts as 0.
skill_tables::DamageInputs Inputs(const DataBaseManager* db, const bowAndArrow* bow) {
  skill_tables::DamageInputs in;
  if (!db) return in;
  in.Atk = db->Atk;
  in.BowDmg = db->BowDmg;
  in.bestArrowAtk = bow ? bow->ArrowDmgInfo() : 0;
  in.skinWraithPower = db->Skin_TotalWraithPower;
  in.advertBuff = db->AD_inGameAtk;
  in.advertPercent = db->AD_AtkUP_Percent;
  return in;
}
// Falls back to the Normal grade when no database or bow is loaded, so the table lookups get a
// valid grade.
BowGrade Grade(const DataBaseManager* db) { return db && db->BowData ? db->BowData->bowGrade : BowGrade::Normal; }
}  // namespace

int64_t PlayerManager::FireDmgSetting() const {
  // The factor multiplies the finished result of Damage, not one of its inputs: a Damage of 250
  // makes a shot of 1000.
  return kFireFactorTimes * skill_tables::Damage(skill_tables::FireFactor(Grade(theDatabase)), Inputs(theDatabase, theBowAndArrow));
}
float PlayerManager::EarthSkillSetting_time() const {
  return static_cast<float>(skill_tables::EarthSeconds(Grade(theDatabase)));
}
int64_t PlayerManager::EarthSkillSetting_dmg() const {
  return skill_tables::Damage(skill_tables::EarthFactor(Grade(theDatabase)), Inputs(theDatabase, theBowAndArrow));
}
int PlayerManager::IceTimeSetting() const { return skill_tables::IceTicks(Grade(theDatabase)); }
int64_t PlayerManager::WindDmgSetting() const {
  return skill_tables::Damage(skill_tables::WindFactor(Grade(theDatabase)), Inputs(theDatabase, theBowAndArrow));
}

// ---- Fire

engine::Routine PlayerManager::FireCoroutine() {
  // The effect stays on for charge and aftermath, 1.1 + 1 = 2.1 seconds, even when the shot in
  // between is dropped.
  Show(FireAniObj, true);
  co_await engine::WaitForSeconds(kFireCharge);
  // The charge may outlast the battle: no projectile once it is won or lost.
  if (State() == BattleState::Battle && Stat.Hp_cur >= 1) FireShot();
  co_await engine::WaitForSeconds(kFireAfter);
  Show(FireAniObj, false);
}

engine::Routine PlayerManager::FireCoroutine_Tutorial() {
  Show(FireAniObj, true);
  co_await engine::WaitForSeconds(kFireCharge);
  // Unlike FireCoroutine, this fires without looking at the battle state or HP, as the tutorial
  // cast does not require a running battle.
  Fireshot_Tutorial();
  co_await engine::WaitForSeconds(kFireAfter);
  Show(FireAniObj, false);
}

namespace {
engine::GameObject* LaunchFire(engine::Transform* archer, int64_t dmg) {
  engine::GameObject* go = FromBattlePool(PlayerManager::kFireSkillKey);
  if (!go) return nullptr;
  go->SetActive(true);
  // The parent is set first because the scale and position after it are local: zero then places
  // the shot exactly on the archer.
  go->transform()->SetParent(archer, false);
  const float s = PlayerManager::kFireScale;
  go->transform()->SetLocalScale({s, s, s});
  go->transform()->SetLocalPosition({0, 0, 0});
  if (auto* rb = go->GetComponent<engine::Rigidbody2D>()) rb->SetVelocity({PlayerManager::kFireSpeed, 0});
  if (auto* f = go->GetComponent<::FireSkill>()) f->Dmg = dmg;
  return go;
}
}  // namespace

// Damage is worked out at launch, after the charge, so a change of stats during the charge still
// counts.
void PlayerManager::FireShot() { LaunchFire(transform(), FireDmgSetting()); }
void PlayerManager::Fireshot_Tutorial() { LaunchFire(transform(), kTutorialFireDmg); }
void PlayerManager::TutorialFireSkill() { StartCoroutine(FireCoroutine_Tutorial()); }
// Starts the charge directly, without the cooldown or the checks of SkillShot. FireCoroutine still
// tests battle and HP before it launches.
void PlayerManager::FireSkill() { StartCoroutine(FireCoroutine()); }

// ---- Wood, Earth, Ice, Wind

void PlayerManager::MakeHealBuff() {
  engine::GameObject* go = FromBattlePool(kHealBuffKey);
  if (!go) return;
  go->SetActive(true);
  go->transform()->SetLocalScale({1, 1, 1});
  const engine::Vec3 at = transform()->position();
  // Placed in world coordinates and not parented here, unlike the Earth effect, which is attached
  // to the archer.
  go->transform()->SetPosition({at.x + kHealOffsetX, at.y, at.z});
}

void PlayerManager::MakeUndead() {
  engine::GameObject* go = FromBattlePool(kEarthSkillKey);
  if (!go) return;
  go->transform()->SetPosition(transform()->position());
  go->transform()->SetParent(transform(), true);
  go->transform()->SetLocalScale({1, 1, 1});
  // Duration and damage are written before activation. A pooled object may still hold the values
  // of its previous use, and code that runs on activation would otherwise see those.
  if (auto* earth = go->GetComponent<EarthSkill>()) {
    earth->BuffTime = EarthSkillSetting_time();
    earth->Dmg = EarthSkillSetting_dmg();
  }
  go->SetActive(true);
}

void PlayerManager::MakeIce() {
  engine::GameObject* go = FromBattlePool(kIceWallKey);
  // Stored even when null, so the member does not go on pointing at the wall of an earlier cast.
  IceWall = go;
  if (!go) return;
  const engine::Vec3 at = transform()->position();
  go->transform()->SetPosition({at.x + kIceOffsetX, at.y, at.z});
  // The leading :: is needed because the member IceWall hides the class of the same name inside
  // this method.
  if (auto* wall = go->GetComponent<::IceWall>()) wall->IceTime = IceTimeSetting();
  go->SetActive(true);
}

void PlayerManager::MakeWind() {
  engine::GameObject* go = FromBattlePool(kWindKey);
  Wind = go;
  if (!go) return;
  go->transform()->SetLocalScale({1, 1, 1});
  const engine::Vec3 at = transform()->position();
  // Takes x and y from the archer but a fixed z of 90, whatever the archer's depth.
  go->transform()->SetPosition({at.x + kWindOffsetX, at.y, kWindZ});
  if (auto* gust = go->GetComponent<WindSkill>()) gust->Dmg = WindDmgSetting();
  go->SetActive(true);
}

// ---- the warning blink (nothing starts it)

void PlayerManager::StopAndGoIE_Skill_ImpossbleCoroutine(engine::Routine r) {
  // Only one blink may own the text. Otherwise an older one could hide it while a newer one is
  // still flashing.
  StopCoroutine(Skill_ImpossbleCoroutine);
  Skill_ImpossbleCoroutine = StartCoroutine(std::move(r));
}

void PlayerManager::Skill_Impossible() {
  struct Blink {
    // The handle is passed by value, so the suspended routine keeps its own copy and can notice
    // that the text is gone after a wait. Two rounds of red and white at 0.1 s each last 0.4
    // seconds. A restart midway needs no cleanup, since each run begins by showing the text and
    // turning it red.
    static engine::Routine Run(engine::Handle<engine::Text> text) {
      if (text) text->gameObject()->SetActive(true);
      for (int i = 0; i < 2; ++i) {
        if (text) text->color = {1, 0, 0, 1};
        co_await engine::WaitForSeconds(kImpossibleBlink);
        if (text) text->color = engine::Color::white();
        co_await engine::WaitForSeconds(kImpossibleBlink);
      }
      if (text) text->gameObject()->SetActive(false);
    }
  };
  StopAndGoIE_Skill_ImpossbleCoroutine(Blink::Run(Skill_ImpoosibleText));
}
