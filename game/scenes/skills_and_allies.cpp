#include "game/scenes/skills_and_allies.hpp"

#include <string>

#include "engine/anim/animator.hpp"
#include "engine/physics/collider_2d.hpp"
#include "engine/physics/layers.hpp"
#include "engine/physics/physics_2d.hpp"
#include "engine/physics/rigidbody_2d.hpp"
#include "engine/render/sprite.hpp"
#include "engine/render/sprite_renderer.hpp"
#include "engine/render/trail_renderer.hpp"
#include "engine/ui/ui.hpp"
#include "game/battle/archer/ally_manager.hpp"
#include "game/battle/archer/element_skills.hpp"
#include "game/battle/archer/player_manager.hpp"
#include "game/battle/enemies/enemy_center.hpp"
#include "game/foundation/canvas_setting.hpp"
#include "game/foundation/data_base_manager.hpp"
#include "game/foundation/object_pooler_game.hpp"
#include "game/scenes/templates/canvas_bar.hpp"
#include "game/scenes/ui_kit.hpp"

using namespace engine;

namespace {

// ---- scene values, each with its reason

// Text ids of the three controls' labels.
constexpr int32_t kTextSkill = 16500, kTextSoul = 16501, kTextAllies = 16502;

// Pool amounts: one of each skill object is enough at the shortest cooldown (12 s) against the
// longest life (the heal zone's 7.5 s); seven allies live at once and a dead one lingers 1 s; the
// allies' shots start at one per ally and the pool grows when more are in flight.
constexpr int kPooledSkill = 1, kPooledAllies = 8, kPooledAllyShots = 8;

// The fire projectile: a 0.5-unit ball, three times that size once launched, without gravity.
// It flies from the archer's place (his feet) with its ball raised to the enemies' bodies.
constexpr float kFireRadius = 0.5f, kFireRise = 0.6f;
// The heal zone and the earth aura are drawn around the places they act on.
constexpr float kHealZoneDiameter = 2 * HealBuff::kRadius, kHealZoneFlat = 0.18f;
constexpr float kEarthAuraDiameter = 7;
// The ice wall: a 2 x 6 wall of ice standing on the ground.
constexpr Vec2 kIceWallSize{2, 6};
// The gust's box from its centre: 4 units behind to 4 ahead, from the ground to 7 units up (the
// enemies' bodies and the fliers' height).
constexpr Vec3 kWindCorner1{-4, -1.5f, 0}, kWindCorner2{4, 7, 0};
constexpr float kWindPictureSize = 8;
// An ally is made at half its size by the summon: its box and picture are twice what it shows.
// Its box crosses the enemies' search ray (3 units above the ground) like the archer's does.
constexpr Vec2 kAllyBoxOffset{0, 4}, kAllyBoxSize{2.4f, 8};
constexpr float kAllyArtScale = 5, kAllyArtRise = 3.2f;
constexpr Vec3 kAllyBarAnchor{0, 7.4f, 0};
constexpr float kAllyBarScale = 0.02f;
constexpr float kAllyShotRadius = 0.3f;
// The fire charge glows at the archer's bow hand.
constexpr Vec3 kFireChargeAt{0.8f, 2.7f, -0.4f};
constexpr float kFireChargeScale = 3;
// The wave base's shield stands just in front of it; its element picture left of its bar.
constexpr Vec3 kGuardAt{-3, 0, 0};
constexpr Vec2 kGuardBox{1, 5};
constexpr float kGuardScale = 2.6f;
constexpr Vec2 kElementImgAt{-72, 0}, kElementImgSize{26, 26};

constexpr Color kDim{1, 1, 1, 0.35f};
constexpr Color kSweep{1, 1, 1, 0.35f};
constexpr Color kSoulFill{0.70f, 0.55f, 1, 1};
constexpr Color kGaugeBack{0.08f, 0.08f, 0.14f, 0.85f};
constexpr Color kTwinkle{1, 0.9f, 0.4f, 0.35f};

GameObject* Child(const char* name, Transform* parent, Vec3 local = {}) {
  GameObject* go = GameObject::Create(name, parent);
  go->transform()->SetLocalPosition(local);
  return go;
}

SpriteRenderer* Picture(GameObject* go, const char* folder, const char* name, const char* layer, int order = 0) {
  auto* sr = go->AddComponent<SpriteRenderer>(Sprites()->Load(folder, name));
  sr->sortingLayerName = layer;
  sr->sortingOrder = order;
  return sr;
}

// A picture of `units` world units across, whatever the sprite's own size.
void Fit(GameObject* go, const char* folder, const char* name, float units, const char* layer, Color c = Color::white()) {
  SpriteRenderer* sr = Picture(go, folder, name, layer);
  sr->color = c;
  const Sprite* sp = sr->sprite;
  const float w = sp ? sp->sizeInUnits().x : 1;
  const float s = w > 0 ? units / w : 1;
  go->transform()->SetLocalScale({s, s, 1});
}

Rigidbody2D* FreeBody(GameObject* go) {
  auto* rb = go->AddComponent<Rigidbody2D>();
  rb->SetGravityScale(0);
  rb->SetFreezeRotation(true);
  rb->SetSleepMode(RigidbodySleepMode2D::NeverSleep);
  return rb;
}

std::string Translated(int32_t id) { return GameText(id); }

Image* StretchImage(GameObject* parent, const char* name, Color color) {
  GameObject* go = ui_kit::Stretch(parent, name);
  auto* img = go->AddComponent<Image>();
  img->color = color;
  img->raycastTarget = false;
  img->preserveAspect = true;
  return img;
}

engine::Text* SmallLabel(GameObject* parent, const std::string& text, float y) {
  engine::Text* t = ui_kit::Label(parent, "Label", text, 22, {126, 28}, {0, y});
  t->raycastTarget = false;
  auto* rim = t->gameObject()->AddComponent<Outline>();
  rim->effectColor = Color::black();
  return t;
}

void DefineSkillLayer() {
  Layers::Define(kLayerSkill, "Skill");
  for (const char* other : {"Arrow", "Player", "StopPoint", "Skill"})
    if (int l = LayerMask::NameToLayer(other); l >= 0) Physics2D::IgnoreLayerCollision(kLayerSkill, l);
}

void OnSkillLayer(GameObject* go) {
  if (int l = LayerMask::NameToLayer("Skill"); l >= 0) go->layer = l;
}

}  // namespace

// ---------------------------------------------------------------- templates

GameObject* FireSkillTemplate() {
  GameObject* root = GameObject::Create("FireSkill");
  root->tag = "FireSkill";
  OnSkillLayer(root);
  FreeBody(root)->SetCollisionDetection(CollisionDetectionMode2D::Continuous);
  auto* col = root->AddComponent<CircleCollider2D>();
  col->SetIsTrigger(true);
  col->SetRadius(kFireRadius);
  col->SetOffset({0, kFireRise});
  root->AddComponent<FireSkill>();
  GameObject* trailObj = Child("Trail", root->transform(), {0, kFireRise, 0});
  auto* trail = trailObj->AddComponent<TrailRenderer>();
  trail->time = 0.3f;
  trail->startWidth = 0.8f;
  trail->startColor = {1, 0.55f, 0.1f, 0.8f};
  trail->endColor = {1, 0.2f, 0, 0};
  trail->sortingLayerName = "Effect";
  GameObject* ball = Child("Model", root->transform(), {0, kFireRise, 0});
  Fit(ball, "Projectile", "FireBall", 3 * kFireRadius, "Effect");
  return root;
}

GameObject* HealBuffTemplate() {
  GameObject* root = GameObject::Create("HealBuff");
  root->AddComponent<HealBuff>();
  // Seen from the side: a flat glow on the ground as wide as the zone's reach, under the fighters.
  GameObject* zone = Child("Zone", root->transform(), {0, 0, 0.5f});
  Fit(zone, "Effect", "HealZone", kHealZoneDiameter, "Default", {1, 1, 1, 0.6f});
  const Vec3 s = zone->transform()->localScale();
  zone->transform()->SetLocalScale({s.x, s.y * kHealZoneFlat, 1});
  zone->GetComponent<SpriteRenderer>()->sortingOrder = 7;
  return root;
}

GameObject* EarthSkillTemplate() {
  GameObject* root = GameObject::Create("EarthSkill");
  root->AddComponent<EarthSkill>();
  GameObject* aura = Child("Aura", root->transform(), {0, 2, -0.2f});
  Fit(aura, "Effect", "EarthBurst", kEarthAuraDiameter, "Effect", {1, 1, 1, 0.8f});
  // Made switched off: its enabling strikes the enemies around it, which only the archer's skill
  // may do (a copy made for the pool would otherwise push and mark whoever stands near the pool).
  root->SetActive(false);
  return root;
}

GameObject* IceWallTemplate() {
  GameObject* root = GameObject::Create("IceWall");
  root->tag = "IceWall";
  OnSkillLayer(root);
  auto* col = root->AddComponent<BoxCollider2D>();
  col->SetIsTrigger(true);
  col->SetOffset({0, kIceWallSize.y / 2});
  col->SetSize(kIceWallSize);
  GameObject* model = Child("Model", root->transform(), {0, kIceWallSize.y / 2, 0});
  Fit(model, "Battle", "IceWall", kIceWallSize.y, "Character");
  model->AddComponent<Animator>("IceWall");
  root->AddComponent<IceWall>();
  // Made switched off, as the earth burst is: its enabling resets the pace of every enemy on the
  // field, so a copy made while the pool grows during a wave would undo a standing wall's slow.
  root->SetActive(false);
  return root;
}

GameObject* WindTemplate() {
  GameObject* root = GameObject::Create("Wind");
  FreeBody(root);
  auto* gust = root->AddComponent<WindSkill>();
  gust->Tf_1 = Child("Tf_1", root->transform(), kWindCorner1);
  gust->Tf_2 = Child("Tf_2", root->transform(), kWindCorner2);
  GameObject* swirl = Child("Model", root->transform(), {0, (kWindCorner1.y + kWindCorner2.y) / 2, 0});
  Fit(swirl, "Effect", "WindGust", kWindPictureSize, "Effect", {1, 1, 1, 0.8f});
  // Made switched off, as the earth burst is: its enabling holds, drags and strikes whoever stands
  // in its box, which a copy made for the pool must not do.
  root->SetActive(false);
  return root;
}

GameObject* AllyTemplate() {
  GameObject* root = GameObject::Create("Ally");
  root->tag = "Ally";
  if (int l = LayerMask::NameToLayer("Player"); l >= 0) root->layer = l;
  FreeBody(root);
  auto* box = root->AddComponent<BoxCollider2D>();
  box->SetIsTrigger(true);
  box->SetOffset(kAllyBoxOffset);
  box->SetSize(kAllyBoxSize);
  // First child: the animated body; second: the anchor of the HP bar.
  GameObject* model = Child("Model", root->transform());
  model->AddComponent<Animator>("Ally");
  model->AddComponent<CharacterAttack_Ani>();
  GameObject* art = Child("Art", model->transform(), {0, kAllyArtRise, 0});
  art->transform()->SetLocalScale({kAllyArtScale, kAllyArtScale, 1});
  Picture(art, "Character", "Ally", "Character", 1);
  Child("HpAnchor", root->transform(), kAllyBarAnchor);
  GameObject* bar = Canvas_Bar();
  bar->transform()->SetParent(root->transform(), false);
  bar->transform()->SetLocalScale({kAllyBarScale, kAllyBarScale, 1});
  root->AddComponent<AllyManager>();
  root->AddComponent<FSM_Character>();
  return root;
}

GameObject* AllyShotTemplate() {
  GameObject* root = GameObject::Create("AllyShot");
  root->tag = "AllyShot";
  if (int l = LayerMask::NameToLayer("Arrow"); l >= 0) root->layer = l;
  FreeBody(root)->SetCollisionDetection(CollisionDetectionMode2D::Continuous);
  auto* col = root->AddComponent<CircleCollider2D>();
  col->SetIsTrigger(true);
  col->SetRadius(kAllyShotRadius);
  auto* shot = root->AddComponent<AllyShot>();
  shot->Explosiontf = Child("Explosiontf", root->transform());
  GameObject* trailObj = Child("Trail", root->transform());
  auto* trail = trailObj->AddComponent<TrailRenderer>();
  trail->time = 0.15f;
  trail->startWidth = 0.25f;
  trail->startColor = {0.75f, 1, 0.4f, 0.7f};
  trail->endColor = {0.75f, 1, 0.4f, 0};
  trail->sortingLayerName = "Effect";
  GameObject* model = Child("Model", root->transform());
  Fit(model, "Projectile", "AllyShot", 1, "Effect");
  return root;
}

void AddSkillAndAllyPoolItems(ObjectPooler_Game& pool) {
  DefineSkillLayer();
  pool.AddItem({PlayerManager::kFireSkillKey, FireSkillTemplate, kPooledSkill, true});
  pool.AddItem({PlayerManager::kHealBuffKey, HealBuffTemplate, kPooledSkill, true});
  pool.AddItem({PlayerManager::kEarthSkillKey, EarthSkillTemplate, kPooledSkill, true});
  pool.AddItem({PlayerManager::kIceWallKey, IceWallTemplate, kPooledSkill, true});
  pool.AddItem({PlayerManager::kWindKey, WindTemplate, kPooledSkill, true});
  pool.AddItem({PlayerManager::kAllyKey, AllyTemplate, kPooledAllies, true});
  pool.AddItem({FSM_Character::kShotKey, AllyShotTemplate, kPooledAllyShots, true});
}

// ---------------------------------------------------------------- the battlefield's parts

namespace {

void BuildSkillButton(GameObject* hud, PlayerManager* pm, SkillsAndAllies& out) {
  engine::Button* btn = ui_kit::Button(hud, "SkillButton", "", kStripControlSize, kSkillButtonAt,
                                       [pm] { pm->SkillShot(); }, ui_kit::kButtonQuiet, ui_kit::kLabel);
  GameObject* b = btn->gameObject();
  Image* twinkle = StretchImage(b, "SkillTwinkle", kTwinkle);
  twinkle->preserveAspect = false;
  pm->SkillTwinkleObj = twinkle->gameObject();
  pm->baseImage = StretchImage(b, "BaseImage", kDim);
  Image* fill = StretchImage(b, "FillImage", Color::white());
  fill->type = Image::Type::Filled;
  fill->fillMethod = Image::FillMethod::Vertical;
  fill->fillOrigin = Image::Bottom;
  fill->SetFillAmount(0);
  pm->fillImage = fill;
  pm->SkillFullImg = StretchImage(b, "SkillFullImg", Color::white());
  engine::Text* cool = ui_kit::Label(b, "CoolTime", "", 44, kStripControlSize, {0, 6});
  cool->raycastTarget = false;
  cool->gameObject()->AddComponent<Outline>()->effectColor = Color::black();
  pm->coolTimeText = cool;
  SmallLabel(b, Translated(kTextSkill), -50);
  pm->skillBtn = btn;
  out.skillButton = b;
}

void BuildSoulGauge(GameObject* hud, PlayerManager* pm, SkillsAndAllies& out) {
  GameObject* gauge = ui_kit::Rect(hud, "SoulGauge", kStripControlSize, kSoulGaugeAt);
  ui_kit::Fill(gauge, kGaugeBack);
  Image* fill = StretchImage(gauge, "SoulFill", kSoulFill);
  fill->preserveAspect = false;
  fill->type = Image::Type::Filled;
  fill->fillMethod = Image::FillMethod::Vertical;
  fill->fillOrigin = Image::Bottom;
  fill->SetFillAmount(0);
  pm->SoulBar.Bar_object = gauge;
  pm->SoulBar.fillImg = fill;
  Image* soul = StretchImage(gauge, "SoulIcon", {1, 1, 1, 0.9f});
  soul->sprite = Sprites()->Load("Effect", "Soul");
  RectTransform* srt = RectTransform::Of(soul->gameObject());
  srt->SetOffsetMin({25, 30});
  srt->SetOffsetMax({-25, -20});
  Image* sweep = StretchImage(gauge, "AllyCooltimeFilter", kSweep);
  sweep->preserveAspect = false;
  sweep->type = Image::Type::Filled;
  sweep->fillMethod = Image::FillMethod::Radial360;
  sweep->SetFillAmount(0);
  pm->Allycooltime_filter = sweep;
  SmallLabel(gauge, Translated(kTextSoul), -50);
  out.soulGauge = gauge;
}

void BuildAllyCommand(GameObject* hud, PlayerManager* pm, SkillsAndAllies& out) {
  engine::Button* btn = ui_kit::Button(hud, "AllyCommand", "", kStripControlSize, kAllyCommandAt,
                                       [pm] { pm->AllyControll_Btn(); }, ui_kit::kButtonQuiet, ui_kit::kLabel);
  GameObject* b = btn->gameObject();
  GameObject* pic = ui_kit::Rect(b, "WraithImg", {86, 86}, {0, 12});
  auto* img = pic->AddComponent<Image>();
  img->raycastTarget = false;
  img->preserveAspect = true;
  pm->WraithImg = img;
  SmallLabel(b, Translated(kTextAllies), -50);
  out.allyCommand = b;
}

void BuildArcherParts(PlayerManager* pm) {
  GameObject* charge = Child("FireAniObj", pm->transform(), kFireChargeAt);
  Fit(charge, "Effect", "FireCharge", kFireChargeScale, "Effect");
  charge->SetActive(false);
  pm->FireAniObj = charge;
  // The heal's first share: a Wood bow of grade GOD keeps the value it finds (the others set 0.2).
  pm->HealPercent = PlayerManager::kWoodHealPercent;
  if (GameObject* shield = pm->DefenceObj.get())
    if (!shield->GetComponent<DefenceSkill>()) shield->AddComponent<DefenceSkill>();
}

void BuildBaseParts(EnemyCenter* base) {
  if (!base) return;
  // The shield: in front of the base, on the default layer so the allies' search passes it by.
  GameObject* guardObj = Child("Guard", base->transform(), kGuardAt);
  guardObj->tag = "Enemy";
  auto* box = guardObj->AddComponent<BoxCollider2D>();
  box->SetIsTrigger(true);
  box->SetOffset({0, kGuardBox.y / 2});
  box->SetSize(kGuardBox);
  GameObject* pic = Child("Model", guardObj->transform(), {0, kGuardBox.y / 2, 0});
  Fit(pic, "Battle", "Wall", kGuardScale, "Character");
  auto* guard = guardObj->AddComponent<EnemyCenterGuard>();
  guard->mycol = box;
  base->GuardParent = guardObj;
  base->GuardObj.emplace_back(guardObj);
  // The element picture beside the base's bar.
  GameObject* bar = base->HpBar.Bar_object.get();
  Transform* canvas = bar ? bar->transform()->parent() : nullptr;
  if (!canvas) return;
  GameObject* icon = GameObject::Create("ElementImg", canvas);
  RectTransform* rt = RectTransform::Of(icon);
  rt->SetAnchoredPosition(kElementImgAt);
  rt->SetSizeDelta(kElementImgSize);
  auto* img = icon->AddComponent<Image>();
  img->raycastTarget = false;
  img->preserveAspect = true;
  base->ElementImg = img;
}

}  // namespace

SkillsAndAllies BuildSkillsAndAllies(GameObject* /*field*/, ObjectPooler_Game* pool, PlayerManager* archer,
                                     GameObject* battleCanvas, EnemyCenter* base) {
  SkillsAndAllies out;
  if (!archer) return out;
  if (pool) AddSkillAndAllyPoolItems(*pool);
  BuildArcherParts(archer);
  BuildBaseParts(base);
  if (battleCanvas) {
    BuildSkillButton(battleCanvas, archer, out);
    BuildSoulGauge(battleCanvas, archer, out);
    BuildAllyCommand(battleCanvas, archer, out);
  }
  return out;
}
