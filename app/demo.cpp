/*
 * Builds one scene out of a gallery of sprites, a battlefield 100 world units to its right and a
 * UI panel, and runs it in a window or headless. BuildDemoScene makes the camera and sound source
 * first, then both areas, and the panel last, because its button moves the camera and its toggle
 * switches the guide of the battlefield's archer. From then on small behaviours drive everything
 * from the world's clock. The archer looses arrows, and each one that lands leaves a burst and a
 * floating number, which remove themselves after a moment.
 */
#include "app/demo.hpp"

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "engine/anim/animator.hpp"
#include "engine/anim/animator_controller.hpp"
#include "engine/audio/audio_clips.hpp"
#include "engine/audio/audio_source.hpp"
#include "engine/audio/audio_system.hpp"
#include "engine/core/log.hpp"
#include "engine/input/input.hpp"
#include "engine/render/camera.hpp"
#include "engine/render/line_renderer.hpp"
#include "engine/render/particle_system.hpp"
#include "engine/render/renderer.hpp"
#include "engine/render/sorting_layers.hpp"
#include "engine/render/sprite_renderer.hpp"
#include "engine/render/text_mesh.hpp"
#include "engine/render/window.hpp"
#include "engine/ui/ui.hpp"

namespace demo {
namespace {

using namespace engine;

constexpr float kGalleryX = 0;       // the lobby's place in the game
constexpr float kBattlefieldX = 100;  // the battlefield's
constexpr float kGravity = 9.8f;      // world units per second², for the arrows of the show

// A missing sprite gives a warning and null, which the callers pass on, so the rest of the scene
// is still built.
const Sprite* Find(const char* folder, const std::string& name) {
  const Sprite* s = Sprites()->Load(folder, name);
  if (!s) LogWarn("demo: no sprite {}/{}", folder, name);
  return s;
}

// The scale is the same on both axes; callers that want a mirrored sprite set the local scale
// again afterwards, with a negative x.
SpriteRenderer* Place(const char* folder, const std::string& name, Vec2 at, float scale, const char* layer = "Character",
                      int order = 0) {
  GameObject* go = GameObject::Create(name);
  go->transform()->SetPosition({at.x, at.y, 0});
  go->transform()->SetLocalScale({scale, scale, 1});
  auto* sr = go->AddComponent<SpriteRenderer>(Find(folder, name));
  sr->sortingLayerName = layer;
  sr->sortingOrder = order;
  return sr;
}

// A row of sprites from the left edge of the gallery, `step` world units apart.
float Row(float y, float x, float step, float scale, const char* folder, const std::vector<std::string>& names) {
  // Returns the x after the last sprite, so another family can go on in the same line: five names
  // from -8.3 at step 0.8 return -4.3.
  for (const auto& n : names) {
    Place(folder, n, {kGalleryX + x, y}, scale);
    x += step;
  }
  return x;
}

// Both ends are included when the step lands on them: 0 to 33 by 3 gives twelve names, 0, 3 and so
// on up to 33.
std::vector<std::string> Numbered(const std::string& prefix, int from, int to, int step = 1) {
  std::vector<std::string> out;
  for (int i = from; i <= to; i += step) out.push_back(prefix + std::to_string(i));
  return out;
}

// Wraps after six tints, so 6 takes the colour of 0. The index must not be negative.
Color ElementTint(int element) {
  static const Color kTints[] = {{1, 0.14f, 0, 1},        {0.26f, 0.7f, 0.37f, 1}, {0.42f, 0.31f, 0.24f, 1},
                                 {1, 0.83f, 0, 1},        {0, 0.27f, 1, 1},        {0.07f, 0.85f, 0.7f, 1}};
  return kTints[element % 6];
}

// ------------------------------------------------------------------ moving parts of the show

// Bobs up and down, and turns slowly when asked.
class Bob : public Behaviour {
 public:
  float amplitude = 0.08f, speed = 2.5f, spin = 0;
  // The resting place is read once, so the object has to be in position before Start. The phase
  // comes from x, which keeps neighbours from moving in step.
  void Start() override { base_ = transform()->position(); phase_ = base_.x * 1.7f; }
  void Update() override {
    const float t = static_cast<float>(world().time());
    // Worked out from the resting place and the clock rather than added up, so the height does not
    // drift. The spin is added up, in degrees per second.
    transform()->SetPosition({base_.x, base_.y + amplitude * std::sin(t * speed + phase_), base_.z});
    if (spin != 0) transform()->SetRotation(transform()->rotation() + spin * world().deltaTime());
  }

 private:
  Vec3 base_;
  float phase_ = 0;
};

// A damage number that rises and fades, then goes.
class FloatUp : public Behaviour {
 public:
  void Update() override {
    age_ += world().deltaTime();
    transform()->Translate({0, 0.9f * world().deltaTime(), 0});
    if (auto* t = GetComponent<TextMesh>()) {
      // Fully opaque for the first 0.4 s, then fading evenly: at 0.9 s the alpha is 0.5, and at
      // 1.4 s it is 0, just when the object goes. The outline has its own colour and must fade
      // along.
      t->color.a = std::clamp(1.4f - age_, 0.f, 1.f);
      t->outlineColor.a = t->color.a;
    }
    if (age_ > 1.4f) Destroy(gameObject());
  }

 private:
  float age_ = 0;
};

// The alpha of `color` does not last: FloatUp overwrites it from its first update on.
void FloatingNumber(Vec2 at, const std::string& text, Color color) {
  GameObject* go = GameObject::Create("FloatingText");
  go->transform()->SetPosition({at.x, at.y, 0});
  auto* t = go->AddComponent<TextMesh>();
  t->text = text;
  t->fontSize = 42;
  t->bold = true;
  t->color = color;
  t->outlineWidth = 3;
  t->outlineColor = Color::black();
  t->sortingLayerName = "Text";
  go->AddComponent<FloatUp>();
}

ParticleSystem* Burst(Vec2 at, Color color, int count) {
  GameObject* go = GameObject::Create("Burst");
  go->transform()->SetPosition({at.x, at.y, 0});
  auto* p = go->AddComponent<ParticleSystem>();
  p->burstCount = count;
  p->startColor = color;
  // Particles fade out towards red: {1, 0.85, 0.35} ends as {1, 0.51, 0.105} with alpha 0.
  p->endColor = {color.r, color.g * 0.6f, color.b * 0.3f, 0};
  p->startSpeed = 3.2f;
  p->startSize = 0.28f;
  p->endSize = 0.04f;
  p->gravity = 4;
  p->startLifetime = 0.7f;
  p->sortingLayerName = "Effect";
  // Longer than the 0.7 s a particle lives, so the burst plays out first. The returned pointer
  // must not be kept beyond that time.
  Destroy(go, 1.5f);
  return p;
}

// An arrow of the show: flies under gravity, turned along its path (the sprite points at 45°).
class ShowArrow : public Behaviour {
 public:
  Vec2 velocity;
  float groundY = -3.6f;
  int level = 1;
  void Update() override {
    const float dt = world().deltaTime();
    // Speed changes before position, so the arrow falls slightly below the exact curve the guide
    // draws: about 0.12 units after 1.5 s at 60 steps a second.
    velocity.y -= kGravity * dt;
    transform()->Translate({velocity.x * dt, velocity.y * dt, 0});
    // Taking off the sprite's own 45° gives -45 for level flight and 0 for an arrow climbing at
    // 45°.
    transform()->SetRotation(std::atan2(velocity.y, velocity.x) * kRad2Deg - 45);
    const Vec3 p = transform()->position();
    // An arrow ends on the ground or past the right edge at x = 109; in the second case it goes
    // without a burst or number.
    if (p.y < groundY || p.x > kBattlefieldX + 9) {
      if (p.x < kBattlefieldX + 9) {
        Burst(p.xy(), {1, 0.85f, 0.35f, 1}, 18);
        // The landing place adds 0 to 96, so that equal levels show different numbers: level 3
        // landing at x = 100 gives 360 + 700 % 97 = 381. Yellow starts at level 17, where the
        // second set of arrow sprites begins.
        FloatingNumber(p.xy() + Vec2{0, 0.6f}, std::to_string(120 * level + static_cast<int>(p.x * 7) % 97),
                       level > 16 ? Color{1, 0.92f, 0.016f, 1} : Color::white());
      }
      Destroy(gameObject());
    }
  }
};

// Aims up and down, keeps the dotted flight guide on the aim and looses an arrow now and then.
class ShowArcher : public Behaviour {
 public:
  // Both lines belong to other objects and may be null, in which case they are skipped.
  LineRenderer* guide = nullptr;
  LineRenderer* pull = nullptr;
  // World positions: arrows and guide start at `muzzle`, the pull line at `stick`.
  Vec2 muzzle, stick;
  bool guideOn = true;
  void Update() override {
    const float t = static_cast<float>(world().time());
    // The angle swings between 24° and 52° and the power between 8.5 and 13.5 units per second.
    // Their different rates keep the aim from repeating one simple sweep.
    angle_ = 38 + 14 * std::sin(t * 0.9f);
    power_ = 11 + 2.5f * std::sin(t * 1.3f);
    const Vec2 v{std::cos(angle_ * kDeg2Rad) * power_, std::sin(angle_ * kDeg2Rad) * power_};
    if (guide) {
      guide->positions.clear();
      // Sixteen points 0.1 s apart cover the first 1.5 s of flight, with the same gravity as
      // ShowArrow, so a change to kGravity moves both.
      for (int i = 0; i < 16; ++i) {
        const float s = i / 10.f;
        guide->positions.push_back({muzzle.x + v.x * s, muzzle.y + v.y * s - 0.5f * kGravity * s * s, 0});
      }
      // The points are refreshed while the guide is hidden too, so switching it on shows the
      // present aim.
      guide->SetEnabled(guideOn);
    }
    if (pull) {
      // From the press point (the joystick) back against the aim, as a drag pulls the string.
      pull->positions = {{stick.x, stick.y, 0}, {stick.x - v.x * 0.08f, stick.y - v.y * 0.08f, 0}};
    }
    // The first arrow comes after 0.3 s, the next ones 0.9 s apart. The wait is set anew, not
    // carried over, so a long frame looses one arrow and does not catch up.
    cooldown_ -= world().deltaTime();
    if (cooldown_ <= 0) {
      cooldown_ = 0.9f;
      // Levels run from 1 to 24 and start again. Level 16 uses Arrows0_15, level 17 Arrows1_0 and
      // level 24 Arrows1_7.
      shot_ = shot_ % 24 + 1;
      std::string name = shot_ <= 16 ? "Arrows0_" + std::to_string(shot_ - 1) : "Arrows1_" + std::to_string(shot_ - 17);
      SpriteRenderer* a = Place("ArrowImage", name, muzzle, 0.45f, "Character", 20);
      auto* arrow = a->gameObject()->AddComponent<ShowArrow>();
      // The same velocity the guide was just drawn with, so the arrow follows the curve on show.
      arrow->velocity = v;
      arrow->level = shot_;
    }
  }

 private:
  float angle_ = 40, power_ = 11, cooldown_ = 0.3f;
  int shot_ = 0;
};

// Walks from the right to the left and comes back round; the flying kind flaps higher.
class Walker : public Behaviour {
 public:
  // World coordinates. `y` is the line walked on and replaces the height the object was placed at.
  float speed = 0.8f, left = 95, right = 109, y = -2.9f;
  void Update() override {
    Vec3 p = transform()->position();
    p.x -= speed * world().deltaTime();
    // Jumps straight back to the right edge, so the walk has no return leg.
    if (p.x < left) p.x = right;
    const float t = static_cast<float>(world().time());
    // The absolute value keeps the hop between 0 and 0.08 above the line, never below it. Adding x
    // to the phase makes walkers at different places hop at different moments.
    p.y = y + std::fabs(std::sin(t * 6 + p.x)) * 0.08f;
    transform()->SetPosition(p);
  }
};

// Clicks on the world (not on the panel) make a burst where they land.
class ClickBurst : public Behaviour {
 public:
  AudioSource* sound = nullptr;
  void Update() override {
    if (!Input::GetMouseButtonDown(0)) return;
    // A click on the panel belongs to its controls and must not also set off a burst in the world
    // behind it.
    if (EventSystem::Of(world()).IsPointerOverGameObject()) return;
    Camera* cam = Camera::main();
    if (!cam) return;
    // The 10 is the distance from the camera at z = -10 to the plane z = 0 where the scene lies.
    const Vec3 w = cam->ScreenToWorldPoint({Input::mousePosition().x, Input::mousePosition().y, 10});
    Burst(w.xy(), {0.6f, 0.9f, 1, 1}, 26);
    FloatingNumber(w.xy() + Vec2{0, 0.4f}, "+1", {0.6f, 1, 0.6f, 1});
    if (sound) sound->PlayOneShot(AudioClips::Get("normalClick"), 0.8f);
  }
};

// Fills the progress bar over and over, with its count.
class ProgressShow : public Behaviour {
 public:
  Image* fill = nullptr;
  Text* label = nullptr;
  void Update() override {
    // One round takes 4 s. The fraction stays below 1, so the count goes from 0 to 19 and then
    // starts over; at 1 s it is 5 and the bar a quarter full.
    const float t = std::fmod(static_cast<float>(world().time()) * 0.25f, 1.f);
    const int cur = static_cast<int>(t * 20);
    // Filled from the whole count, not from t, so the bar moves in the same steps as the label.
    if (fill) fill->SetFillAmount(cur / 20.f);
    if (label) label->text = std::to_string(cur) + " / 20";
  }
};

// ------------------------------------------------------------------ UI helpers

GameObject* UiBox(GameObject* parent, const char* name, Rect r, const Sprite* sprite = nullptr,
                  Color color = Color::clear()) {
  GameObject* go = GameObject::Create(name, parent->transform());
  auto* rt = RectTransform::Of(go);
  // Anchors and pivot at the bottom left make `r` an offset from the parent's bottom-left corner,
  // with y going up.
  rt->SetAnchors({0, 0}, {0, 0});
  rt->SetPivot({0, 0});
  rt->SetSizeDelta({r.width, r.height});
  rt->SetAnchoredPosition({r.x, r.y});
  // Plain containers and text boxes get no Image. A visible colour is enough for one even if the
  // sprite is missing, which the GetComponent<Image> calls in BuildPanel rely on.
  if (sprite || color.a > 0) {
    auto* img = go->AddComponent<Image>();
    img->sprite = sprite;
    img->color = color;
  }
  return go;
}

Text* UiText(GameObject* parent, const char* name, Rect r, const std::string& text, int size,
             TextAlign align = TextAlign::MiddleLeft, Color color = Color::white()) {
  GameObject* go = UiBox(parent, name, r);
  auto* t = go->AddComponent<Text>();
  t->text = text;
  t->fontSize = size;
  t->alignment = align;
  t->color = color;
  return t;
}

const Color kPanelTint{0.12f, 0.16f, 0.22f, 0.92f};
const Color kKorean{1, 1, 1, 1};
// Used by the banner and by KoreanTextRect, so the area a test looks at moves with the text.
constexpr Rect kKoreanRect{24, 12, 860, 44};

// The listeners keep these raw pointers, so the objects must live as long as the panel. `sound`
// may be null; `archer` and `camera` are used without a check.
void BuildPanel(AudioSource* sound, ShowArcher* archer, Camera* camera) {
  GameObject* canvasGo = GameObject::Create("Canvas");
  canvasGo->AddComponent<Canvas>();
  GameObject* panel = UiBox(canvasGo, "Panel", {900, 20, 360, 680}, Find("UI", "Panel"), kPanelTint);
  panel->AddComponent<Outline>()->effectColor = {0, 0, 0, 0.35f};

  UiText(panel, "Title", {20, 620, 320, 44}, "Quiver engine", 30, TextAlign::MiddleLeft)->fontStyle = FontStyle::Bold;
  UiText(panel, "Subtitle", {20, 590, 320, 30}, "엔진 견본 · <color=#FFD54F>sprites</color>, UI, 소리", 18,
         TextAlign::MiddleLeft, {0.8f, 0.86f, 0.92f, 1});

  // Button: switches the camera between the gallery and the battlefield, with a click sound.
  GameObject* btn = UiBox(panel, "ViewButton", {20, 520, 320, 58}, Find("UI", "Button"), {0.36f, 0.78f, 0.45f, 1});
  auto* button = btn->AddComponent<Button>();
  Text* btnText = UiText(btn, "Label", {0, 4, 320, 54}, "전장 보기 · Battlefield", 22, TextAlign::MiddleCenter,
                         {0.1f, 0.22f, 0.12f, 1});
  btnText->fontStyle = FontStyle::Bold;
  button->onClick.AddListener([camera, btnText, sound] {
    Transform* t = camera->transform();
    // The camera's own place tells which view is on, with the border halfway at x = 50, so there
    // is no separate flag to keep in step. The label names the view the next click leads to.
    const bool toBattle = t->position().x < (kGalleryX + kBattlefieldX) / 2;
    t->SetPosition({toBattle ? kBattlefieldX : kGalleryX, 0, t->position().z});
    btnText->text = toBattle ? "갤러리 보기 · Gallery" : "전장 보기 · Battlefield";
    if (sound) sound->PlayOneShot(AudioClips::Get("Button_OnClick"), 1);
  });

  // Toggle: the dotted aim guide on the battlefield.
  GameObject* tog = UiBox(panel, "GuideToggle", {20, 470, 320, 40});
  auto* toggle = tog->AddComponent<Toggle>();
  GameObject* track = UiBox(tog, "Track", {0, 4, 64, 32}, Find("UI", "ToggleOff"), {1, 1, 1, 1});
  GameObject* knob = UiBox(track, "On", {0, 0, 64, 32}, Find("UI", "ToggleOn"), {0.4f, 0.8f, 1, 1});
  toggle->targetGraphic = track->GetComponent<Image>();
  toggle->graphic = knob->GetComponent<Image>();
  UiText(tog, "Label", {76, 0, 244, 40}, "조준 가이드 · Aim guide", 20);
  // Set before the listener is added, so the opening state cannot play a click. The archer's
  // guideOn starts true as well, so the two agree.
  toggle->SetIsOn(true);
  toggle->onValueChanged.AddListener([archer, sound](bool on) {
    archer->guideOn = on;
    if (sound) sound->PlayOneShot(AudioClips::Get(on ? "Button_OnClick" : "Button_OffClick"), 1);
  });

  // Scroll list: every arrow level.
  UiText(panel, "ListTitle", {20, 430, 320, 30}, "화살 목록 · Arrows", 20, TextAlign::MiddleLeft, {0.8f, 0.86f, 0.92f, 1});
  GameObject* view = UiBox(panel, "ListView", {20, 160, 320, 268}, Find("UI", "Slot"), {0.2f, 0.25f, 0.32f, 1});
  auto* scroll = view->AddComponent<ScrollRect>();
  view->AddComponent<Mask>();
  GameObject* content = UiBox(view, "Content", {0, 0, 320, 0});
  auto* crt = RectTransform::Of(content);
  // Replaces UiBox's corner anchors: the content is as wide as the view and hangs from its top
  // edge, so it grows downwards as rows are added and the first row stays on top.
  crt->SetAnchors({0, 1}, {1, 1});
  crt->SetPivot({0.5f, 1});
  crt->SetSizeDelta({0, 0});
  crt->SetAnchoredPosition({0, 0});
  auto* layout = content->AddComponent<VerticalLayoutGroup>();
  layout->childForceExpandHeight = false;
  layout->spacing = 4;
  layout->padding = {6, 6, 6, 6};
  // The height has to follow the rows for the list to scroll: 24 rows of 44, 23 gaps of 4 and 12
  // of padding make 1160, against a view of 268.
  content->AddComponent<ContentSizeFitter>()->verticalFit = ContentSizeFitter::FitMode::PreferredSize;
  for (int level = 1; level <= 24; ++level) {
    GameObject* row = UiBox(content, "Row", {0, 0, 308, 44}, Find("UI", "Button"),
                            level % 2 ? Color{0.85f, 0.9f, 0.97f, 1} : Color{0.75f, 0.82f, 0.92f, 1});
    // The same split of levels into sprite names as in ShowArcher; change both together.
    std::string icon = level <= 16 ? "Arrows0_" + std::to_string(level - 1) : "Arrows1_" + std::to_string(level - 17);
    UiBox(row, "Icon", {6, 2, 40, 40}, Find("ArrowImage", icon), Color::white());
    UiText(row, "Name", {54, 4, 250, 38},
           "Lv." + std::to_string(level) + " 화살 <color=#1565C0>공격력 " + std::to_string(level * level * 12) + "</color>", 18,
           TextAlign::MiddleLeft, {0.1f, 0.13f, 0.18f, 1});
  }
  scroll->content = crt;
  scroll->horizontal = false;
  scroll->movementType = ScrollRect::MovementType::Clamped;

  // Progress bar with its count.
  UiText(panel, "BarTitle", {20, 118, 320, 30}, "웨이브 진행 · Wave", 20, TextAlign::MiddleLeft, {0.8f, 0.86f, 0.92f, 1});
  GameObject* bar = UiBox(panel, "Bar", {20, 82, 320, 30}, Find("UI", "BarBack"), Color::white());
  GameObject* fillGo = UiBox(bar, "Fill", {3, 3, 314, 24}, Find("UI", "BarFill"), {1, 0.62f, 0.15f, 1});
  auto* fill = fillGo->GetComponent<Image>();
  // ProgressShow sets only a fill amount, so the image must be of the filled kind; the box itself
  // keeps its full size, 3 units inside the bar on each side.
  fill->type = Image::Type::Filled;
  fill->fillMethod = Image::FillMethod::Horizontal;
  Text* count = UiText(bar, "Count", {0, 0, 320, 30}, "0 / 20", 18, TextAlign::MiddleCenter);
  count->gameObject()->AddComponent<Outline>()->effectColor = {0, 0, 0, 0.6f};
  auto* progress = panel->AddComponent<ProgressShow>();
  progress->fill = fill;
  progress->label = count;

  UiText(panel, "Hint", {20, 24, 320, 44}, "화면을 누르면 불꽃 · click the field", 16, TextAlign::MiddleLeft,
         {0.7f, 0.76f, 0.84f, 1});

  // The line of Korean text, in a banner at the bottom.
  GameObject* banner = UiBox(canvasGo, "Banner", {kKoreanRect.x - 12, kKoreanRect.y - 4, kKoreanRect.width + 24, kKoreanRect.height + 8},
                             Find("UI", "PanelDark"), {0.08f, 0.1f, 0.14f, 0.85f});
  // The offset of 12 and 4 undoes the margin the banner was moved out by, so the text lands
  // exactly on kKoreanRect. The margin has to change in both places.
  UiText(banner, "Korean", {12, 4, kKoreanRect.width, kKoreanRect.height},
         "한글 글꼴 확인: 궁수는 활을 당겨 화살을 쏩니다. 적을 막아라!", 26, TextAlign::MiddleLeft, kKorean);
}

// Lays the rows out from top to bottom, each starting again at x0. Where a row holds several
// families, x carries on from one to the next.
void BuildGallery() {
  const float x0 = -8.3f;
  float x = Row(4.3f, x0, 0.49f, 0.4f, "ArrowImage", [] {
    std::vector<std::string> v = Numbered("Arrows0_", 0, 15);
    for (auto& s : Numbered("Arrows1_", 0, 7)) v.push_back(s);
    return v;
  }());
  // Twelve bows at 0.62 end at about -0.86, and the skill buttons go on 0.1 after that.
  x = Row(3.3f, x0, 0.62f, 0.45f, "BowImage", Numbered("WeaponBow0_", 0, 33, 3));
  Row(3.3f, x + 0.1f, 0.56f, 0.52f, "BowImage", Numbered("qqqSkillBtns_", 6, 12));

  // Enemies by kind, tinted by element and turned to face the archer, and a boss.
  x = x0 + 0.2f;
  std::vector<int> kinds = {1, 2, 3, 4, 5, 6, 7, 22};
  for (size_t i = 0; i < kinds.size(); ++i) {
    SpriteRenderer* e = Place("Enemy", "Enemy_" + std::to_string(kinds[i]), {x, 2.05f}, 0.58f);
    // The negative x mirrors the sprite. It replaces the scale given to Place, so the 0.58 has to
    // be repeated.
    e->transform()->SetLocalScale({-0.58f, 0.58f, 1});
    // Tinted by place in the list, not by kind: the seventh and eighth enemies repeat the first
    // two tints.
    e->color = ElementTint(static_cast<int>(i));
    x += 1.02f;
  }
  Place("Boss", "Boss_0", {x + 0.3f, 2.2f}, 0.52f);
  Place("Boss", "Boss_6", {x + 1.7f, 2.2f}, 0.52f)->transform()->SetLocalScale({-0.52f, 0.52f, 1});

  // Pets, spirits (one of them animated), the archer.
  x = Row(0.7f, x0, 0.8f, 0.58f, "PetImage", Numbered("pet_", 0, 5));
  x = Row(0.7f, x, 0.72f, 0.5f, "Ghost", Numbered("Ghost_", 1, 5));
  SpriteRenderer* animated = Place("Ghost", "Ghost_6", {x, 0.7f}, 0.5f);
  // Six frames at 5 a second last 1.2 s, the same as the length of the state, so the loop has
  // neither a cut nor a pause. A new frame needs a new length.
  animated->gameObject()->AddComponent<Animator>(AnimatorController::Parse(
      "state Cycle length=1.2 loop\nframes Cycle Ghost fps=5 Ghost_1 Ghost_2 Ghost_3 Ghost_4 Ghost_5 Ghost_6\n", "demo"));
  animated->gameObject()->AddComponent<Bob>()->amplitude = 0.15f;
  Place("Character", "Archer", {x + 0.95f, 0.75f}, 0.62f);

  // Skins, slot icons, champions.
  x = Row(-0.55f, x0, 0.6f, 0.55f, "SkinImage", {"Hair0_0", "Face0_1", "Body0_2", "Hair0_3", "Body0_5"});
  x = Row(-0.55f, x, 0.56f, 0.55f, "SlotImage", Numbered("qqqUIs05_", 6, 17));

  // Reward boxes and icons.
  x = Row(-1.6f, x0, 0.62f, 0.58f, "Chest", {"NormalBox", "RareBox", "UniqueBox", "EpicBox", "LegendBox", "MythicBox", "GoldBox", "WraithBox"});
  Row(-1.6f, x, 0.58f, 0.52f, "Icon", {"Coin", "Dia", "Soul", "CombiStone", "Heart", "Star", "Sword", "Shield", "Lock", "Trophy"});

  // Boss portraits, effects and battle pieces.
  x = Row(-2.7f, x0, 0.66f, 0.36f, "BossImage", Numbered("EnemyBosses_", 0, 6));
  x = Row(-2.7f, x, 0.64f, 0.48f, "Effect", {"Explosion", "Hit", "Spark", "IceStatus", "Smoke", "Heal"});
  Row(-2.7f, x, 0.66f, 0.5f, "Battle", {"WaveBase", "Target", "Wall"});

  // The costume pieces of one skin, small, in a line.
  x = Row(-3.6f, x0, 0.5f, 0.55f, "SkinImage", Numbered("costume_10004_", 0, 10));
  Row(-3.6f, x + 0.2f, 0.8f, 0.8f, "Projectile", {"EnemyShot", "AllyShot", "FireBall", "IceShard", "Wisp", "ThunderBolt"});

  // A looping sparkle over the gallery.
  GameObject* sparkle = GameObject::Create("Sparkle");
  sparkle->transform()->SetPosition({kGalleryX - 1, 4.6f, 0});
  auto* ps = sparkle->AddComponent<ParticleSystem>();
  // No burst, only a steady flow: 14 particles a second living 1.4 s each keep about 20 in the
  // air.
  ps->burstCount = 0;
  ps->emissionRate = 14;
  ps->loop = true;
  ps->shapeRadius = 6;
  ps->startSpeed = 0.4f;
  ps->startSize = 0.16f;
  ps->endSize = 0.02f;
  ps->startLifetime = 1.4f;
  ps->startColor = {1, 0.95f, 0.6f, 0.9f};
  ps->sortingLayerName = "Effect";
}

// Returns the archer so that the panel's toggle can reach its guide.
ShowArcher* BuildBattlefield() {
  const float bx = kBattlefieldX;
  for (int layer = 0; layer < 3; ++layer) {
    // The three layers share one position; only their sorting order, 0 to 2, stacks them.
    Place("MapImage", "map02_" + std::to_string(layer), {bx, 0}, 1.0f, "Background", layer);
  }
  // The visible field runs from bx - 8.9 to the panel at about bx + 3.6.
  Place("Battle", "WaveBase", {bx + 2.6f, -2.7f}, 1.6f);
  GameObject* glow = GameObject::Create("BaseGlow");
  glow->transform()->SetPosition({bx + 2.6f, -2.5f, 0});
  auto* gp = glow->AddComponent<ParticleSystem>();
  gp->burstCount = 0;
  gp->emissionRate = 20;
  gp->loop = true;
  gp->shapeRadius = 0.5f;
  gp->direction = 90;
  gp->spread = 50;
  gp->startSpeed = 1;
  gp->startColor = {0.85f, 0.5f, 1, 0.9f};
  gp->endColor = {0.4f, 0.2f, 1, 0};
  gp->sortingLayerName = "Effect";

  for (int i = 0; i < 7; ++i) {
    // Kinds 1 to 6, then 22 as the last of the seven.
    const int kind = i == 6 ? 22 : i + 1;
    // The orders run from 10 down to 4, below the archer's 15 and the arrows' 20, so overlapping
    // figures keep a fixed stacking.
    SpriteRenderer* e = Place("Enemy", "Enemy_" + std::to_string(kind), {bx - 3.5f + i * 0.95f, -2.9f}, 0.62f, "Character", 10 - i);
    e->transform()->SetLocalScale({-0.62f, 0.62f, 1});
    e->color = ElementTint(i);
    auto* w = e->gameObject()->AddComponent<Walker>();
    // Speeds of 0.6, 0.7 and 0.8 in turn, so the group spreads out instead of marching as a block.
    w->speed = 0.6f + 0.1f * static_cast<float>(i % 3);
    // The walk ends at 95.8, short of the archer at 93.2.
    w->left = bx - 4.2f;
    w->right = bx + 2.4f;
    if (kind == 22) w->y = -0.6f;
  }

  SpriteRenderer* archer = Place("Character", "Archer", {bx - 6.8f, -2.7f}, 1.05f, "Character", 15);
  GameObject* guideGo = GameObject::Create("Guide");
  auto* guide = guideGo->AddComponent<LineRenderer>();
  guide->dotted = true;
  guide->dotSpacing = 0.45f;
  guide->width = 0.16f;
  guide->color = {1, 1, 1, 0.9f};
  guide->sortingLayerName = "Effect";
  GameObject* pullGo = GameObject::Create("AimLine");
  auto* pull = pullGo->AddComponent<LineRenderer>();
  pull->width = 0.08f;
  pull->color = {1, 0.9f, 0.4f, 0.9f};
  pull->sortingLayerName = "Effect";
  auto* show = archer->gameObject()->AddComponent<ShowArcher>();
  show->guide = guide;
  show->pull = pull;
  show->muzzle = {bx - 6.3f, -2.2f};
  // The same point as the two joystick sprites below, so that the pull line starts at their
  // centre; move all three together.
  show->stick = {bx - 4.8f, -3.6f};
  Place("Battle", "Joystick", {bx - 4.8f, -3.6f}, 0.5f, "Effect", 0);
  Place("Battle", "JoystickEnd", {bx - 4.8f, -3.6f}, 0.28f, "Effect", 1);
  return show;
}

}  // namespace

Rect KoreanTextRect() { return kKoreanRect; }
Color KoreanTextColor() { return kKorean; }

void BuildDemoScene() {
  // Comes before any sprite is made. The layer names used throughout the scene have to be in this
  // list.
  SortingLayers::SetLayers({"Background", "Default", "Character", "Effect", "Text"});
  GameObject* camGo = GameObject::Create("Main Camera");
  // ClickBurst finds its camera through Camera::main, which goes by this tag.
  camGo->tag = "MainCamera";
  camGo->transform()->SetPosition({kGalleryX, 0, -10});
  auto* cam = camGo->AddComponent<Camera>();
  cam->orthographicSize = 5;
  cam->backgroundColor = {0.36f, 0.47f, 0.58f, 1};
  auto* sound = camGo->AddComponent<AudioSource>();
  // The source has no sound of its own to start with; it serves the one-shot clicks of ClickBurst
  // and the panel.
  sound->playOnAwake = false;
  camGo->AddComponent<ClickBurst>()->sound = sound;

  BuildGallery();
  ShowArcher* archer = BuildBattlefield();
  BuildPanel(sound, archer, cam);
}

void RegisterDemoScene(World& world) {
  // Loading goes through the registered builder. That takes no world and builds into the current
  // one, so MakeCurrent has to come first, as in RunDemo.
  world.RegisterScene("Demo", 0, [] { BuildDemoScene(); });
  world.LoadScene("Demo");
}

int RunDemo(const DemoOptions& options) {
  // The audio device is opened only for a windowed run with sound and without a screenshot.
  if (!options.headless && options.sound && options.screenshotPath.empty())
    AudioSystem::SetDefaultOutput(AudioOutput::Device);
  World world;
  world.MakeCurrent();
  EnsureRenderer(world);
  RegisterDemoScene(world);
  if (options.headless) {
    // A headless run has no window to close, so without a frame count it stops after 600 frames,
    // 10 s of demo time at 60 a second.
    RunHeadless(world, options.frames < 0 ? 600 : options.frames);
    return 0;
  }
  WindowOptions w;
  w.title = "Quiver — engine demo";
  w.renderDriver = options.renderDriver;
  // Automated runs (a frame count or a screenshot) must not stall when the window has no focus.
  w.pauseWhenUnfocused = options.frames < 0 && options.screenshotPath.empty();
  RunOptions r;
  r.frames = options.frames;
  r.screenshotPath = options.screenshotPath;
  r.screenshotFrame = options.screenshotFrame;
  return RunWindowed(world, w, r);
}

}  // namespace demo
