/*
 * Runs a fighter's health display: the HP bar, a second bar that trails behind it after damage,
 * and floating texts. WireHpCanvas finds or builds the canvas and links its parts, Initialize sets
 * both bars from Stat, and GetDamage and Heal change Stat.Hp_cur and redraw. The trailing bar has
 * its own value, Effect_Cur, which HpDamageCoroutine moves toward the real HP frame by frame.
 * Texts come from the shared object pool and are placed above the bar.
 */
#include "game/battle/archer/character.hpp"

#include <algorithm>
#include <cmath>
#include <iterator>

#include "engine/core/world.hpp"
#include "engine/render/camera.hpp"
#include "engine/ui/rect_transform.hpp"
#include "engine/ui/effects.hpp"
#include "engine/ui/image.hpp"
#include "game/foundation/canvas_setting.hpp"
#include "game/foundation/floating_text.hpp"
#include "game/foundation/object_pooler_game.hpp"
#include "game/scenes/templates/canvas_bar.hpp"
#include "game/scenes/templates/floating_text.hpp"

void Character::WireHpCanvas(engine::Vec3 barLocal, engine::Color fill) {
  constexpr int kAnchorChild = 1;
  engine::Transform* t = transform();
  // An existing canvas among the children is reused, so calling this again links the same one
  // instead of adding a second bar.
  auto* setting = gameObject()->GetComponentInChildren<CanvasSetting>(true);
  if (!setting) {
    engine::GameObject* bar = world().Instantiate(Canvas_Bar);
    bar->transform()->SetParent(t, false);
    bar->transform()->SetLocalPosition(barLocal);
    setting = bar->GetComponent<CanvasSetting>();
  }
  if (!setting) return;
  TextTransform = setting->FloatingTf;
  if (TextTransform && t->childCount() > kAnchorChild)
    TextTransform->transform()->SetPosition(t->GetChild(kAnchorChild)->position());
  HpBar.fillImg = setting->HpbarFill;
  if (setting->HpbarFill) setting->HpbarFill->color = fill;
  HpBar.EffectBarImg = setting->EffecImgFill;
  HpBar.Bar_object = setting->HpBarObj;
  if (HpBar.Bar_object && TextTransform)
    HpBar.Bar_object->transform()->SetPosition(TextTransform->transform()->position());
}

void Character::Awake() {
  // Replaces the whole gauge and stats, so links from WireHpCanvas and values in Stat have to be
  // set after Awake or they are lost.
  HpBar = Gage{};
  Stat = CharacterStat{};
  HpEffectcoroutine = HpDamageCoroutine();
}

void Character::Start() { HpEffectcoroutine = HpDamageCoroutine(); }

bool Character::Gone() const {
  engine::GameObject* go = gameObject();
  return go == nullptr || go->destroyRequested();
}

void Character::Initialize() {
  // Both bars start from the current HP, so no trail shows until the first damage.
  Effect_Max = static_cast<float>(Stat.Hp_max);
  Effect_Cur = static_cast<float>(Stat.Hp_cur);
  HpBar.Initialize(static_cast<float>(Stat.Hp_cur), static_cast<float>(Stat.Hp_max));
  if (HpBar.EffectBarImg) HpBar.Initialize_Effect(Effect_Cur, Effect_Max);
}

void Character::HpBarUpdate() {
  Stat.hpLimit();
  HpBar.UpdateBar(static_cast<float>(Stat.Hp_cur), static_cast<float>(Stat.Hp_max));
}

void Character::EffectBarUpdate() { HpBar.UpdateBar_Effect(Effect_Cur, Effect_Max); }

void Character::GetDamage(int64_t dmg) {
  if (Gone()) return;
  Stat.Hp_cur -= dmg;
  HpBarUpdate();
  // A fighter that skipped both base steps has no trailing routine; an inactive one cannot run it.
  if (HpBar.EffectBarImg && HpEffectcoroutine.valid() && gameObject()->activeInHierarchy()) {
    // Stopped before it is started, so quick hits share one trailing routine. Effect_Cur is not
    // touched, and the trail goes on from where it stood.
    StopCoroutine(HpEffectcoroutine);
    StartCoroutine(HpEffectcoroutine);
  }
}

void Character::Heal(int64_t heal) {
  if (Gone()) return;
  Stat.Hp_cur += heal;
  HpBarUpdate();
  if (HpEffectcoroutine.valid()) {
    StopCoroutine(HpEffectcoroutine);
    // Read after HpBarUpdate has applied hpLimit. Levelling the trail here keeps it from lying
    // below the healed HP, which would end HpDamageCoroutine at its first check.
    Effect_Cur = static_cast<float>(Stat.Hp_cur);
    EffectBarUpdate();
  }
}

void Character::FloatText(int64_t dmg, engine::Color color) {
  ShowFloatingText(std::to_string(dmg), color, engine::Color::black());
}

void Character::FloatText_String(const std::string& str, engine::Color color, engine::Color outline) {
  ShowFloatingText(str, color, outline);
}

void Character::ShowFloatingText(const std::string& str, engine::Color color, engine::Color outline) {
  ObjectPooler_Game* pool = ObjectPooler_Game::current;
  engine::GameObject* go = pool ? pool->GetPooledObject(kFloatingTextKey) : nullptr;
  if (!go) return;
  go->SetActive(true);
  auto* ft = go->GetComponent<FloatingText>();
  engine::Transform* anchor = TextTransform ? TextTransform->transform() : transform();
  // A pooled text still carries the parent, rotation and scale of its last use, so each is set
  // anew.
  go->transform()->SetParent(anchor, false);
  go->transform()->SetLocalRotation(0);
  // Not (0, 0) at scale 1: it would grow and shrink with the fighter, and a volley's numbers would overlap.
  const engine::Vec3 s = anchor->lossyScale();
  // Dividing by the anchor's world scale cancels it: under an anchor of scale 2 the local scale is
  // halved and the text keeps its world size. A scale near 0 counts as 1 to avoid dividing by
  // zero.
  const float sx = std::abs(s.x) > 1e-6f ? std::abs(s.x) : 1, sy = std::abs(s.y) > 1e-6f ? std::abs(s.y) : 1;
  go->transform()->SetLocalScale({kFloatingTextWorldScale / sx, kFloatingTextWorldScale / sy, 1});
  go->transform()->SetLocalPosition({0, 0, 0});
  if (!ft) return;
  if (engine::Text* t = ft->text.get()) {
    t->text = str;
    t->color = color;
    t->fontSize = kFloatingTextSize;
  }
  if (engine::Outline* o = ft->outline.get()) o->effectColor = outline;
  // Over the HP bar (or the anchor), clear of the texts still shown, on the screen.
  FloatingText::Ground ground;
  ground.unit = kFloatingTextWorldScale;
  const engine::Vec3 at = anchor->position();
  ground.centreX = at.x;
  ground.floor = at.y;
  if (engine::GameObject* bar = HpBar.Bar_object.get()) {
    engine::Vec3 corners[4];
    engine::RectTransform::Of(bar)->GetWorldCorners(corners);
    // The highest corner becomes the floor, so the text clears the bar's top edge; without a bar
    // the anchor's height stands.
    for (const engine::Vec3& c : corners) ground.floor = std::max(ground.floor, c.y);
  }
  ground.floor += kFloatingTextLift * kFloatingTextWorldScale;
  if (engine::Camera* cam = engine::Camera::main()) {
    const engine::CameraView view = cam->view();
    ground.left = view.position.x - view.halfWidth();
    ground.right = view.position.x + view.halfWidth();
    // It rises as it fades: its top stays on the screen to the end.
    ground.top = view.position.y + view.halfHeight() - FloatingTextRise::kRise * kFloatingTextWorldScale;
  }
  ft->Settle(ground, pool->pooledObjects);
}

engine::Routine Character::HpDamageCoroutine() {
  while (true) {
    if (Effect_Cur < static_cast<float>(Stat.Hp_cur)) co_return;
    // Closes a fixed share of the remaining gap each frame, fast at first and then slower: with a
    // share of 0.1, a trail at 100 over 50 HP goes to 95, then 90.5. Equal values do not end the
    // loop; only a trail below the HP does.
    Effect_Cur = Effect_Cur + (static_cast<float>(Stat.Hp_cur) - Effect_Cur) * Gage::kTrailFraction;
    EffectBarUpdate();
    co_await engine::NextFrame();
  }
}

// Fades the bar's image to about half alpha and back three times. The handle is tested again after
// every wait, because the bar may be destroyed in the meantime.
engine::Routine Character::DamageEffectCoroutine() {
  for (int i = 0; i < 3; ++i) {
    engine::GameObject* bar = HpBar.Bar_object.get();
    engine::Handle<engine::Image> img = bar ? bar->GetComponent<engine::Image>() : nullptr;
    if (!img) co_return;
    while (img && img->color.a > 0.5f) {
      img->color.a -= kBlinkStep;
      co_await engine::WaitForSeconds(waitTime);
    }
    while (img && img->color.a < 1) {
      img->color.a += kBlinkStep;
      co_await engine::WaitForSeconds(waitTime);
    }
    if (!img) co_return;
    // The steps may overshoot 1, so each blink ends on exactly full alpha.
    img->color.a = 1;
  }
}
