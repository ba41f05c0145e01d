#include "game/scenes/lobby_arrows.hpp"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "engine/anim/animator.hpp"
#include "engine/core/log.hpp"
#include "engine/core/world.hpp"
#include "engine/physics/collider_2d.hpp"
#include "engine/physics/rigidbody_2d.hpp"
#include "engine/render/sprite.hpp"
#include "engine/render/sprite_renderer.hpp"
#include "engine/render/trail_renderer.hpp"
#include "engine/ui/canvas.hpp"
#include "engine/ui/effects.hpp"
#include "engine/ui/rect_transform.hpp"
#include "engine/ui/toggle.hpp"
#include "game/collections/arrow_book_slot.hpp"
#include "game/collections/arrow_box_on_off.hpp"
#include "game/collections/arrow_ghost.hpp"
#include "game/collections/arrow_main.hpp"
#include "game/collections/arrow_make.hpp"
#include "game/collections/arrow_manager.hpp"
#include "game/collections/arrow_upgrade_manager.hpp"
#include "game/collections/arrow_upgrade_slot.hpp"
#include "game/collections/player_menu.hpp"
#include "game/collections/selected_arrow_slot.hpp"
#include "game/foundation/data_base_manager.hpp"
#include "game/foundation/object_pooler.hpp"
#include "game/foundation/pooling_number.hpp"
#include "game/foundation/save_n_load.hpp"
#include "game/foundation/sound_manager.hpp"
#include "game/foundation/widgets/one_line_fit.hpp"
#include "game/scenes/templates/anim_poses.hpp"
#include "game/scenes/templates/auto_hide.hpp"
#include "game/scenes/templates/floating_text.hpp"
#include "game/scenes/missions_panel.hpp"
#include "game/scenes/templates/ui_parts.hpp"
#include "game/scenes/ui_kit.hpp"

using namespace engine;
namespace layout = lobby_arrows_layout;

namespace {

// ---- texts of this feature (tools/texts/lobbyarrows.csv)
constexpr int32_t kText_ArrowBook = 16200, kText_SpecialPowers = 16201, kText_Make = 16202, kText_AutoMake = 16203,
                  kText_Shoot = 16204, kText_Random = 16205, kText_Royal = 16206, kText_Cancel = 16207,
                  kText_Keep = 16208, kText_TakeNew = 16209, kText_Current = 16210, kText_NewRoll = 16211,
                  kText_MergeLock = 16212, kText_Ok = 16213, kText_ArrowBoard = 16214, kText_NotFound = 16215,
                  kText_Chosen = 16216;

std::string Tr(int32_t id) { return GameText(id); }

// ---- the board panel's new controls, in screen pixels (origin bottom-left), right of the drag area
constexpr Vec2 kScreenCentre{Canvas::kWidth / 2, Canvas::kHeight / 2};
constexpr Vec2 FromCentre(Vec2 screen) { return {screen.x - kScreenCentre.x, screen.y - kScreenCentre.y}; }
constexpr Vec2 kBoxToggle{1180, 500};
constexpr Vec2 kMakeButton{1180, 240};
constexpr Vec2 kMakeBar{1180, 200};
constexpr Vec2 kAutomakeButton{1180, 150};
constexpr Vec2 kAutomakeBar{1180, 108};
constexpr Vec2 kControlSize{150, 56};
constexpr Vec2 kBarSize{150, 12};
// How far the slide takes the panel that holds the board (the board, its slots and controls, from
// x 704 to 1255): past the right edge of the screen.
constexpr float kSlide = 620;
constexpr float kSlidePerSecond = 10;  // share of the way per second

// ---- the lobby canvas (origin at the centre)
// Right of the archer, above the lobby's tab bar.
constexpr Vec2 kShotButton{-420, -205};
constexpr Vec2 kShotBar{-420, -245};
constexpr Vec2 kShotCount{-420, -259};
constexpr int kPanelOrder = 30;  // over the board (10), under the board's pop-ups (40)

constexpr Color kBarBack{0.1f, 0.1f, 0.1f, 0.85f};
constexpr Color kBarFill{0.3f, 0.85f, 0.45f, 1};
constexpr Color kShotFill{0.5f, 0.85f, 1, 1};
constexpr Color kOpaquePanel{0.13f, 0.16f, 0.24f, 1};
constexpr Color kEntry{0.22f, 0.27f, 0.38f, 1};
constexpr Color kCover{0.09f, 0.1f, 0.15f, 1};
constexpr Color kDialog{0.18f, 0.21f, 0.31f, 1};
constexpr Color kDim{0, 0, 0, 0.6f};
constexpr Color kMuted{0.75f, 0.78f, 0.85f, 1};
constexpr Color kLockBadge{0.75f, 0.16f, 0.16f, 1};  // a locked level stands out

const Sprite* Art(const char* folder, const std::string& name) { return Sprites()->Load(folder, name); }

// A rim round every glyph of the text, black or white by each word's own colour: the grade colours
// (the Normal grade's dark blue on the dark card) read whatever lies behind them.
// Grade names that stand alone are set in bold: a heavier stroke keeps its colour inside the rim.
Text* Rimmed(Text* t, bool bold = false) {
  auto* rim = t->gameObject()->AddComponent<Outline>();
  rim->effectColor = {1, 1, 1, 1};
  rim->effectDistance = bold ? Vec2{2.0f, -2.0f} : Vec2{1.8f, -1.8f};
  rim->contrastRim = true;
  if (bold) t->fontStyle = FontStyle::Bold;
  return t;
}

// A label whose lines each keep to its width: its size drops, down to `least`, until the longest
// line fits (whoever sets its text calls the fit). Its lines are never broken again: the fit is
// measured on the whole line, and a break taken on the drawn glyphs could still split a phrase such
// as "Knockback 1.1m" that the fit found room for.
Text* Fitted(Text* t, int least) {
  t->horizontalOverflow = HorizontalWrapMode::Overflow;
  auto* fit = t->gameObject()->AddComponent<OneLineFit>();
  fit->maxSize = t->fontSize;
  fit->minSize = least;
  return t;
}

SpriteRenderer* Picture(GameObject* go, const Sprite* s, int order, Color c = Color::white()) {
  auto* sr = go->AddComponent<SpriteRenderer>(s);
  sr->sortingOrder = order;
  sr->color = c;
  return sr;
}

GameObject* Child(const char* name, Transform* parent, Vec3 local = {}) {
  GameObject* go = GameObject::Create(name, parent);
  go->transform()->SetLocalPosition(local);
  return go;
}

// A bar: back, left-anchored fill; the Gage's two parts.
void MakeBar(GameObject* parent, const char* name, Vec2 size, Vec2 at, Color fill, Gage& gage, bool pixels = true) {
  GameObject* bar = pixels ? ui_parts::Box(parent, name, size, at) : ui_kit::Rect(parent, name, size, at);
  ui_parts::AddImage(bar, kBarBack, false);
  Image* f = ui_parts::AddImage(ui_parts::Fill(bar, "Fill"), fill, false);
  f->type = Image::Type::Filled;
  f->fillMethod = Image::FillMethod::Horizontal;
  f->fillOrigin = Image::Left;
  f->SetFillAmount(0);
  gage.Bar_object = bar;
  gage.fillImg = f;
}

// ------------------------------------------------------------------ scene behaviours

// The spin clip of the lobby archer: while the animator plays its "Spin" state, the aim turns with
// the clip (one turn per loop, faster with "RotationSpeed", frozen with the animator's speed 0).
class MenuArcherSpin : public Behaviour {
 public:
  static constexpr float kRestAngle = 45;
  Handle<Animator> ani;
  void LateUpdate() override {
    Animator* a = ani.get();
    if (!a) return;
    const AnimatorStateInfo s = a->GetCurrentAnimatorStateInfo(0);
    float angle = kRestAngle;
    if (s.IsName("Spin")) {
      const float turn = s.normalizedTime - std::floor(s.normalizedTime);
      angle = kRestAngle - 360 * turn;
    }
    transform()->SetLocalRotation(angle);
  }
};

// The arrow panel's slide: the board with its slots and controls moves out past the right edge
// while the panel's animator rests in "ArrowBox_Off", and back while it is "ArrowBox_On"; only the
// toggle stays.
class ArrowBoxSlide : public Behaviour {
 public:
  Handle<Animator> ani;
  struct Item {
    Handle<RectTransform> rect;
    Vec2 home;
  };
  std::vector<Item> items;
  float offset = 0;
  void Add(GameObject* go) {
    if (auto* rt = go->GetComponent<RectTransform>()) items.push_back({rt, rt->anchoredPosition()});
  }
  void Place(float at) {
    offset = at;
    for (Item& i : items)
      if (RectTransform* rt = i.rect.get()) rt->SetAnchoredPosition({i.home.x + offset, i.home.y});
  }
  void LateUpdate() override {
    Animator* a = ani.get();
    if (!a) return;
    const float target = a->GetCurrentAnimatorStateInfo(0).IsName(ArrowBoxOnOff::kOffState) ? kSlide : 0;
    if (offset == target) return;
    const float t = std::min(1.f, world().deltaTime() * kSlidePerSecond);
    Place(std::abs(target - offset) < 0.5f ? target : offset + (target - offset) * t);
  }
};

// The gold coin while ghost gold comes in (the "Charge" state of its animator): a glow swells behind
// it and the coin beats once per pass of the clip; at rest the glow is off and the coin still.
class CoinGlow : public Behaviour {
 public:
  static constexpr float kBeat = 0.15f;     // the coin's growth at the top of a beat
  static constexpr float kGlowLow = 0.35f;  // the glow's alpha between beats, and at their top
  static constexpr float kGlowHigh = 0.85f;
  Handle<Animator> ani;
  SpriteRenderer* glow = nullptr;
  Vec3 rest{1, 1, 1};
  void Start() override { rest = transform()->localScale(); }
  void LateUpdate() override {
    Animator* a = ani.get();
    if (!glow || !a) return;
    const AnimatorStateInfo s = a->GetCurrentAnimatorStateInfo(0);
    const bool charging = s.IsName("Charge");
    if (glow->enabled() != charging) glow->SetEnabled(charging);
    float beat = 0;
    if (charging) {
      const float t = std::sin(kPi * anim_poses::ThisPass(s));
      beat = t * t;
      glow->color.a = kGlowLow + (kGlowHigh - kGlowLow) * beat;
    }
    const Vec3 want = rest * (1 + kBeat * beat);
    if (!(transform()->localScale() == want)) transform()->SetLocalScale(want);
  }
};

// A card of a new arrow shows in the middle of the lobby's half.
class CardPlace : public Behaviour {
 public:
  void OnEnable() override { transform()->SetPosition(layout::kCardPlace); }
};

// Pooled world objects stay off when their parent is switched off and on again.
class StaysFree : public Behaviour {
 public:
  void OnDisable() override { gameObject()->SetActive(false); }
};

// ------------------------------------------------------------------ pool templates

// The wisp's look (see WispTemplate): the glow's scale over the wisp's own, the halo's over the
// glow's, its colour, and the streak behind the flight (seconds of flight, width in world units).
constexpr float kWispGlowScale = 4.0f;
constexpr float kWispHaloScale = 0.55f;
constexpr Color kWispHalo{0.7f, 0.92f, 1, 0.9f};
constexpr float kWispTrailSeconds = 0.05f;
constexpr float kWispTrailWidth = 0.22f;

GameObject* WispTemplate() {
  ui_parts::BuildScope scope;
  GameObject* go = GameObject::Create("Wisp");
  go->tag = Arrow_Main::kTag;
  // What is drawn: the wisp flies at 60 units a second, so its own picture at the archer's scale
  // (a dot of 2-3 pixels) could not be followed. It is drawn on a child as a glow several times its
  // size, with a pale halo and a short streak behind it. Only the picture grows: the collider and
  // the scale the archer gives the wisp stay on the wisp itself, and that scale (the wisp-size
  // upgrade) still sizes the glow through the child.
  GameObject* glow = Child("Glow", go->transform());
  glow->transform()->SetLocalScale({kWispGlowScale, kWispGlowScale, 1});
  GameObject* halo = Child("Halo", glow->transform());
  halo->transform()->SetLocalScale({kWispHaloScale, kWispHaloScale, 1});
  Picture(halo, Art("Effect", "Glow"), 3, kWispHalo);
  Picture(glow, Art("Projectile", "Wisp"), 4);
  auto* trail = go->AddComponent<TrailRenderer>();
  trail->time = kWispTrailSeconds;
  trail->startWidth = kWispTrailWidth;
  trail->endWidth = 0;
  trail->startColor = kWispHalo;
  trail->endColor = {kWispHalo.r, kWispHalo.g, kWispHalo.b, 0};
  trail->minVertexDistance = 0.2f;
  trail->sortingOrder = 3;
  auto* rb = go->AddComponent<Rigidbody2D>();
  rb->SetGravityScale(0);
  rb->SetFreezeRotation(true);
  rb->SetCollisionDetection(CollisionDetectionMode2D::Continuous);
  auto* c = go->AddComponent<CircleCollider2D>();
  c->SetRadius(0.4f);
  c->SetIsTrigger(true);
  go->AddComponent<PoolingNumber>(ArrowManager::kPoolKey_Wisp);
  auto* w = go->AddComponent<Arrow_Main>();
  w->rb = rb;
  w->col = c;
  go->AddComponent<StaysFree>();
  return go;
}

GameObject* GhostTemplate() {
  ui_parts::BuildScope scope;
  GameObject* go = GameObject::Create("Ghost");
  auto* ghost = go->AddComponent<ArrowGhost>();
  GameObject* ray = Child("WhispRay", go->transform());
  ray->transform()->SetLocalScale({2.2f, 2.2f, 1});
  ghost->whispRay = Picture(ray, Art("Effect", "Glow"), 1, {1, 1, 1, 0.35f});
  GameObject* circle = Child("WhispCircle", go->transform());
  circle->transform()->SetLocalScale({1.3f, 1.3f, 1});
  ghost->whispCircle = Picture(circle, Art("Effect", "Glow"), 1, {1, 1, 1, 0.6f});
  ghost->mySpriteRenderer = Picture(go, Art("Ghost", "Ghost_1"), 2);
  auto* rb = go->AddComponent<Rigidbody2D>();
  rb->SetGravityScale(0);
  rb->SetFreezeRotation(true);
  auto* c = go->AddComponent<CircleCollider2D>();
  c->SetRadius(0.55f);
  c->SetIsTrigger(true);
  ghost->rb = rb;
  ghost->col = c;
  go->AddComponent<PoolingNumber>(ArrowManager::kPoolKey_Ghost);
  go->AddComponent<StaysFree>();
  return go;
}

GameObject* BurstTemplate() {
  ui_parts::BuildScope scope;
  GameObject* go = GameObject::Create("MergeBurst");
  Picture(go, Art("Effect", "Spark"), 30);
  go->AddComponent<PoolingNumber>(ArrowManager::kPoolKey_MergeEffect);
  go->AddComponent<AutoHide>(0.4f);
  go->AddComponent<StaysFree>();
  return go;
}

GameObject* CardTemplate() {
  ui_parts::BuildScope scope;
  GameObject* go = GameObject::Create("ArrowCard");
  go->transform()->SetLocalScale({1.6f, 1.6f, 1});
  Picture(go, Art("UI", "Panel"), 31);
  GameObject* frame = Child("Frame", go->transform());
  Picture(frame, Art("UI", "Frame"), 32);
  GameObject* pic = Child("Picture", frame->transform());
  pic->transform()->SetLocalScale({0.9f, 0.9f, 1});
  Picture(pic, nullptr, 33);
  go->AddComponent<PoolingNumber>(ArrowManager::kPoolKey_Card);
  go->AddComponent<CardPlace>();
  go->AddComponent<AutoHide>(1.2f);
  go->AddComponent<StaysFree>();
  return go;
}

void RegisterTemplates() {
  ObjectPooler* pool = ObjectPooler::current ? ObjectPooler::current : FindObjectOfType<ObjectPooler>(true);
  if (!pool) {
    LogWarn("the lobby has no pool: no wisps, ghosts, cards or effects");
    return;
  }
  auto add = [&](int key, PoolTemplate make, int amount) {
    for (const ObjectPoolItem& item : pool->itemsToPool)
      if (item.key == key) return;
    ObjectPoolItem item;
    item.key = key;
    item.pooledObject = std::move(make);
    item.pooledAmount = amount;
    item.willGrow = true;
    pool->AddItem(std::move(item));
  };
  add(ArrowManager::kPoolKey_Wisp, WispTemplate, 6);
  add(ArrowManager::kPoolKey_Ghost, GhostTemplate, 8);
  add(ArrowManager::kPoolKey_FloatingText, [] { return FloatingTextTemplate(ArrowManager::kPoolKey_FloatingText); }, 6);
  add(ArrowManager::kPoolKey_MergeEffect, BurstTemplate, 6);
  add(ArrowManager::kPoolKey_Card, CardTemplate, 3);
}

// ------------------------------------------------------------------ the board panel's controls

Text* CaptionOf(Button* b) { return b->gameObject()->GetComponentInChildren<Text>(true); }

void BuildBoardControls(const ArrowBoardObjects& board, LobbyArrowsObjects& out) {
  GameObject* panel = board.panel;
  ArrowManager* mng = board.manager;

  // The make button: its charges and the bar of the next one.
  Button* make = ui_parts::MakeButton(panel, "MakeArrowBtn", Tr(kText_Make), kControlSize, FromCentre(kMakeButton), {});
  Text* cap = CaptionOf(make);
  cap->fontSize = 18;
  cap->alignment = TextAnchor::UpperCenter;
  auto* maker = make->gameObject()->AddComponent<ArrowMake>();
  maker->ArrowCountText = ui_parts::AddLabel(ui_parts::Box(make->gameObject(), "Count", {140, 28}, {0, -10}), "", 22);
  make->onClick.AddListener([maker] { maker->MakeArrowBtn(); });
  // Each bar is its button's child: it shows and hides with the button, as the lobby tutorial hides
  // the button until its last steps.
  MakeBar(make->gameObject(), "MakeBar", kBarSize, kMakeBar - kMakeButton, kBarFill, maker->MakeBar);
  out.maker = maker;
  out.makeButton = make->gameObject();

  // The automatic maker's switch and bar.
  Button* automake =
      ui_parts::MakeButton(panel, "AutoMakeBtn", Tr(kText_AutoMake), kControlSize, FromCentre(kAutomakeButton),
                           [mng] { mng->AutomakeOnOff_Btn(); });
  cap = CaptionOf(automake);
  cap->fontSize = 16;
  cap->alignment = TextAnchor::UpperCenter;
  mng->AutomakeOnOff_Text = ui_parts::AddLabel(ui_parts::Box(automake->gameObject(), "OnOff", {140, 28}, {0, -10}), "OFF", 22);
  MakeBar(automake->gameObject(), "AutoMakeBar", kBarSize, kAutomakeBar - kAutomakeButton, kBarFill, mng->AutomakeBar);
  out.automakeButton = automake->gameObject();

  // The slide of the panel and its toggle. The board is in view, except in the first part of the
  // lobby tutorial, which teaches the toggle ("Open the arrow board").
  const bool startsClosed = SaveNLoad::instance && SaveNLoad::instance->myData.Tutorial_State <= 1;
  auto* ani = panel->AddComponent<Animator>("ArrowBox");
  ani->SetBool("On", !startsClosed);
  auto* slide = panel->AddComponent<ArrowBoxSlide>();
  slide->ani = ani;
  for (int i = 0; i < panel->transform()->childCount(); ++i) slide->Add(panel->transform()->GetChild(i)->gameObject());
  if (startsClosed) slide->Place(kSlide);
  auto* box = panel->AddComponent<ArrowBoxOnOff>();
  box->thisAnimator = ani;
  if (board.autoEquipButton) box->AutoEquipBtn = board.autoEquipButton->gameObject();
  if (board.autoMergeButton) box->AutoMergeBtn = board.autoMergeButton->gameObject();
  Button* toggle = ui_parts::MakeButton(panel, "ArrowBoxBtn", Tr(kText_ArrowBoard), {150, 40}, FromCentre(kBoxToggle),
                                        [box] { box->ArrowBoxBtn(); });
  CaptionOf(toggle)->fontSize = 18;
  out.boxToggle = toggle->gameObject();
}

// ------------------------------------------------------------------ the lobby archer

void BuildArcher(GameObject* mainUI, GameObject* lobbyCanvas, ArrowManager* mng, LobbyArrowsObjects& out) {
  Transform* root = mainUI->transform();
  // The avatar: the navigator shows, hides and scales this holder (0.5 is the lobby's own look).
  GameObject* avatar = Child("Avatar", root, layout::kArcher);
  avatar->transform()->SetLocalScale({0.5f, 0.5f, 0.5f});
  GameObject* archer = Child("LobbyArcher", avatar->transform());
  archer->transform()->SetLocalScale({layout::kArcherScale, layout::kArcherScale, 1});
  GameObject* model = Child("Model", archer->transform());
  Picture(model, Art("Character", "Archer"), 1);
  auto* ani = model->AddComponent<Animator>("MenuArcher");
  GameObject* aim = Child("Aim", archer->transform(), {0.35f, 0.1f, 0});
  aim->AddComponent<MenuArcherSpin>()->ani = ani;
  GameObject* guide = Child("Guide", aim->transform(), {0.85f, 0, 0});
  guide->transform()->SetLocalScale({0.6f, 0.6f, 1});
  Picture(guide, Art("Battle", "GuideArrow"), 2, {1, 1, 1, 0.85f});
  GameObject* dir = Child("ShotDir", aim->transform(), {1, 0, 0});
  GameObject* wisps = Child("Wisps", root);

  auto* player = archer->AddComponent<Player_Menu>();
  player->ani = ani;
  player->Shotposition = aim->transform();
  player->ShotDir = dir->transform();
  player->ArrowPlace = wisps->transform();
  player->theArrowManager = mng;
  out.archer = player;
  out.avatar = avatar;

  // The shot button with the reload bar and the three-step indicator under it.
  Button* shot = ui_kit::Button(lobbyCanvas, "ShotButton", Tr(kText_Shoot), {150, 56}, kShotButton,
                                [player] { player->ShotBtn_Rotation(); });
  out.shotButton = shot->gameObject();
  MakeBar(lobbyCanvas, "ArcherBar", {150, 10}, kShotBar, kBarFill, player->ArrowBar, false);
  MakeBar(lobbyCanvas, "ArcherShots", {150, 8}, kShotCount, kShotFill, player->ArrowShotCount, false);

  // The ghosts' area and the walls around the lobby's half.
  GameObject* ghosts = Child("GhostPool", root, layout::kGhostArea);
  ghosts->transform()->SetLocalScale({layout::kGhostAreaScale.x, layout::kGhostAreaScale.y, 1});
  mng->GhostPool = ghosts->transform();
  auto wall = [&](const char* name, Vec2 centre, Vec2 size) {
    GameObject* w = Child(name, root, {centre.x, centre.y, 0});
    w->tag = Arrow_Main::kWallTag;
    auto* box = w->AddComponent<BoxCollider2D>();
    box->SetIsTrigger(true);
    box->SetSize(size);
  };
  const float midX = (layout::kWallLeft + layout::kWallRight) / 2, width = layout::kWallRight - layout::kWallLeft;
  const float midY = (layout::kWallTop + layout::kWallBottom) / 2, height = layout::kWallTop - layout::kWallBottom;
  wall("WallTop", {midX, layout::kWallTop}, {width, layout::kWallThickness});
  wall("WallBottom", {midX, layout::kWallBottom}, {width, layout::kWallThickness});
  wall("WallLeft", {layout::kWallLeft, midY}, {layout::kWallThickness, height});
  wall("WallRight", {layout::kWallRight, midY}, {layout::kWallThickness, height});

  // The gold counter beside the shot button: it glows while ghost gold comes in.
  GameObject* coin = Child("CoinAni", root, {-8.9f, -5.7f, 0});
  coin->transform()->SetLocalScale({0.7f, 0.7f, 1});
  Picture(coin, Art("Icon", "Coin"), 4);
  GameObject* glowObject = Child("Glow", coin->transform());
  glowObject->transform()->SetLocalScale({1.8f, 1.8f, 1});
  auto* coinAni = coin->AddComponent<Animator>("CoinAni");
  auto* glow = coin->AddComponent<CoinGlow>();
  glow->ani = coinAni;
  glow->glow = Picture(glowObject, Art("Effect", "Glow"), 3, {1, 0.85f, 0.3f, 0.7f});
  glow->glow->SetEnabled(false);
  mng->CoinAni = coinAni;
}

// ------------------------------------------------------------------ panels

GameObject* PanelCanvas(GameObject* mainUI, const char* name) {
  GameObject* canvas = ui_kit::Canvas(name, kPanelOrder);
  canvas->transform()->SetParent(mainUI->transform(), false);
  GameObject* panel = ui_kit::Rect(canvas, "Panel", {Canvas::kWidth, Canvas::kHeight});
  ui_kit::Fill(panel, kOpaquePanel, true);
  canvas->SetActive(false);
  return canvas;
}

void CloseSound() {
  if (SoundManager::instance) SoundManager::instance->OneShotEffectSound(SoundNumber::BtnOff, 0.5f, SoundStyle::EffectSound);
}

void CloseButton(GameObject* panel, GameObject* target, Vec2 at) {
  ui_kit::Button(panel, "Close", "X", {60, 60}, at, [target] {
    target->SetActive(false);
    CloseSound();
  }, ui_kit::kButtonQuiet, ui_kit::kLabel);
}

// A modal dialog over a panel: a dim cover that takes the pointer, and a box.
GameObject* Dialog(GameObject* parent, const char* name, Vec2 size, GameObject** box) {
  GameObject* dim = ui_kit::Rect(parent, name, {Canvas::kWidth, Canvas::kHeight});
  ui_kit::Fill(dim, kDim, true);
  *box = ui_kit::Rect(dim, "Box", size);
  ui_kit::Fill(*box, kDialog, true);
  ui_kit::Framed(*box);
  dim->SetActive(false);
  return dim;
}

void BuildBook(GameObject* mainUI, ArrowManager* mng, LobbyArrowsObjects& out) {
  GameObject* canvas = PanelCanvas(mainUI, "ArrowBookCanvas");
  GameObject* panel = canvas->transform()->GetChild(0)->gameObject();
  ui_kit::Label(panel, "Title", Tr(kText_ArrowBook), 40, {600, 60}, {0, 318});
  CloseButton(panel, canvas, {600, 318});

  GameObject* grid = ui_kit::Rect(panel, "Entries", {1200, 580}, {0, -12});  // its last row ends above the tab bar
  for (int i = 0; i < ArrowManager::kArrowLevels; ++i) {
    const int col = i % 6, row = i / 6;
    const Vec2 at{-500.f + 200.f * static_cast<float>(col), 210.f - 140.f * static_cast<float>(row)};
    GameObject* e = ui_kit::Rect(grid, "Entry" + std::to_string(i + 1), {188, 128}, at);
    ui_kit::Fill(e, kEntry, true);
    auto* entry = e->AddComponent<ArrowBookSlot>();
    auto* button = e->AddComponent<Button>();
    button->onClick.AddListener([entry] { entry->SelectArrow(); });
    GameObject* found = ui_kit::Rect(e, "Unlock", {188, 128});
    entry->UnlockImg = found;
    GameObject* icon = ui_kit::Rect(found, "Icon", {72, 72}, {0, 16});
    auto* img = icon->AddComponent<Image>();
    img->preserveAspect = true;
    img->raycastTarget = false;
    entry->ArrowImg = img;
    entry->ArrowName = ui_kit::Label(found, "Name", "", 15, {180, 30}, {0, -44});
    GameObject* cover = ui_kit::Rect(e, "Lock", {188, 128});
    // The cover of a level not found yet takes the press itself, so the entry's button under it never
    // opens a detail that would show the level's name, picture and attack. A click handler of its
    // own that does nothing keeps the press from bubbling up to the entry.
    ui_kit::Fill(cover, kCover, true);
    {
      auto* stop = cover->AddComponent<Button>();
      stop->interactable = false;
      stop->transition = engine::Selectable::Transition::None;
    }
    ui_kit::Label(cover, "Level", "Lv." + std::to_string(i + 1), 22, {180, 36}, {0, 14}, kMuted);
    ui_kit::Label(cover, "NotFound", Tr(kText_NotFound), 15, {180, 30}, {0, -26}, kMuted);
    entry->LockImg = cover;
    // The lock icon opens the lock dialog.
    GameObject* lock = ui_kit::Rect(e, "MergeLock", {40, 40}, {68, 38});
    ui_kit::Fill(lock, {0, 0, 0, 0.01f}, true);
    lock->AddComponent<Button>()->onClick.AddListener([entry] { entry->SelecMergeLockImg(); });
    GameObject* open = ui_kit::Rect(lock, "Unlocked", {36, 36});
    { auto* im = open->AddComponent<Image>(); im->sprite = Art("Icon", "Unlock"); im->raycastTarget = false; im->preserveAspect = true; im->color = {1, 1, 1, 0.45f}; }
    GameObject* shut = ui_kit::Rect(lock, "Locked", {40, 40});
    ui_kit::Fill(shut, kLockBadge);
    GameObject* shutIcon = ui_kit::Rect(shut, "Icon", {32, 32});
    { auto* im = shutIcon->AddComponent<Image>(); im->sprite = Art("Icon", "Lock"); im->raycastTarget = false; im->preserveAspect = true; }
    entry->MergeUnlockImg = open;
    entry->MergeLockImg = shut;
    entry->theArrowMng = mng;
  }

  // The detail panel.
  GameObject* box = nullptr;
  GameObject* detail = Dialog(panel, "SelectArrowUI", {520, 380}, &box);
  mng->SelectArrowUI = detail;
  mng->SelectArrowName = ui_kit::Label(box, "Name", "", 30, {480, 44}, {0, 150});
  GameObject* icon = ui_kit::Rect(box, "Icon", {120, 120}, {0, 60});
  auto* img = icon->AddComponent<Image>();
  img->preserveAspect = true;
  img->raycastTarget = false;
  mng->SelectArrowImg = img;
  mng->SelectArrowAtk = ui_kit::Label(box, "Attack", "", 22, {480, 34}, {0, -24});
  mng->SelectArrowDescription = ui_kit::Label(box, "Description", "", 18, {480, 80}, {0, -84});
  ui_kit::Button(box, "Ok", Tr(kText_Ok), {140, 48}, {0, -156}, [detail] {
    detail->SetActive(false);
    CloseSound();
  });

  // The merge-lock dialog.
  GameObject* lockDialog = Dialog(panel, "MergeLockObjectUI", {520, 300}, &box);
  mng->MergeLockObjectUI = lockDialog;
  ui_kit::Label(box, "Title", Tr(kText_MergeLock), 26, {480, 40}, {0, 112}, kMuted);
  mng->ArrowName_Lock = ui_kit::Label(box, "Name", "", 28, {480, 44}, {0, 62});
  mng->LockDescription = ui_kit::Label(box, "Description", "", 20, {480, 80}, {0, -10});
  ui_kit::Button(box, "Confirm", Tr(kText_Ok), {160, 52}, {-100, -106}, [mng] { mng->SelectedArrowBookSlot_MergeLock(); });
  ui_kit::Button(box, "Cancel", Tr(kText_Cancel), {160, 52}, {100, -106}, [lockDialog] {
    lockDialog->SetActive(false);
    CloseSound();
  }, ui_kit::kButtonQuiet, ui_kit::kLabel);

  mng->BookSlotParentTrasform = grid->transform();
  mng->BindBook();

  out.bookPanel = canvas;
}

void BuildPowers(GameObject* mainUI, LobbyArrowsObjects& out) {
  GameObject* holder = GameObject::Create("ArrowUpgradeManager", mainUI->transform());
  auto* mng = holder->AddComponent<ArrowUpgradeManager>();
  out.powers = mng;

  GameObject* canvas = PanelCanvas(mainUI, "SpecialPowerCanvas");
  GameObject* panel = canvas->transform()->GetChild(0)->gameObject();
  ui_kit::Label(panel, "Title", Tr(kText_SpecialPowers), 40, {600, 60}, {0, 318});
  CloseButton(panel, canvas, {600, 318});
  // The rolls are paid in diamonds and the panel covers the top bar: it shows the balance itself.
  lobby_top_bar::Counter(panel, "DiaCounter", CoinType::dia, "Dia", {440, 318});

  // The list: 24 entries in a group of toggles.
  GameObject* list = ui_kit::Rect(panel, "Entries", {900, 500}, {-180, 20});
  auto* group = list->AddComponent<ToggleGroup>();
  for (int i = 0; i < ArrowUpgradeManager::kLevels; ++i) {
    const int col = i % 6, row = i / 6;
    const Vec2 at{-370.f + 148.f * static_cast<float>(col), 186.f - 122.f * static_cast<float>(row)};
    GameObject* e = ui_kit::Rect(list, "Entry" + std::to_string(i + 1), {142, 116}, at);
    Image* back = ui_kit::Fill(e, kEntry, true);
    auto* entry = e->AddComponent<ArrowUpgradeSlot>();
    auto* toggle = e->AddComponent<Toggle>();
    GameObject* mark = ui_kit::Rect(e, "Selected", {142, 4}, {0, -56});
    toggle->graphic = ui_kit::Fill(mark, ui_kit::kButton);
    toggle->targetGraphic = back;
    toggle->SetGroup(group);
    toggle->SetIsOnWithoutNotify(i == 0);
    toggle->onValueChanged.AddListener([entry](bool on) {
      if (on) entry->ClickArrow();
    });
    entry->thisToggle = toggle;
    GameObject* open = ui_kit::Rect(e, "Open", {142, 116});
    entry->OpenPanel = open;
    GameObject* icon = ui_kit::Rect(open, "Icon", {44, 44}, {-46, 30});
    auto* img = icon->AddComponent<Image>();
    img->preserveAspect = true;
    img->raycastTarget = false;
    entry->ArrowImg = img;
    entry->NameText = Fitted(ui_kit::Label(open, "Name", "", 13, {96, 22}, {22, 40}), 10);
    entry->AtkText = Fitted(ui_kit::Label(open, "Atk", "", 13, {92, 20}, {22, 20}), 10);
    entry->SpecialPowerDegree = Fitted(Rimmed(ui_kit::Label(open, "Power", "", 13, {136, 50}, {0, -25})), 10);
    GameObject* cover = ui_kit::Rect(e, "LockPanel", {142, 116});
    ui_kit::Fill(cover, kCover);
    ui_kit::Label(cover, "Level", "Lv." + std::to_string(i + 1), 20, {130, 30}, {0, 22}, kMuted);
    GameObject* lock = ui_kit::Rect(cover, "Lock", {36, 36}, {0, -18});
    { auto* im = lock->AddComponent<Image>(); im->sprite = Art("Icon", "Lock"); im->raycastTarget = false; im->preserveAspect = true; }
    entry->LockPanel = cover;
    entry->theArrowUpgradeMng = mng;
  }
  mng->SlotParentTrasform = list->transform();

  // The card of the selected arrow.
  GameObject* card = ui_kit::Rect(panel, "Card", {330, 270}, {450, 150});
  ui_kit::Fill(card, kEntry);
  auto* slot = card->AddComponent<SelectedArrowSlot>();
  slot->theArrowUpgradeMng = mng;
  slot->ArrowName = ui_kit::Label(card, "Name", "", 24, {310, 36}, {0, 108});
  GameObject* cardIcon = ui_kit::Rect(card, "Icon", {80, 80}, {0, 46});
  auto* cardImg = cardIcon->AddComponent<Image>();
  cardImg->preserveAspect = true;
  cardImg->raycastTarget = false;
  slot->ArrowImg = cardImg;
  slot->SpecialPowerDegree = Fitted(ui_kit::Label(card, "Power", "", 20, {310, 28}, {0, -14}), 14);
  slot->DegreeGrade = Rimmed(ui_kit::Label(card, "PowerGrade", "", 18, {310, 24}, {0, -40}), true);
  slot->SpecialPowerPercent = Fitted(ui_kit::Label(card, "Chance", "", 20, {310, 28}, {0, -76}), 14);
  slot->PercentGrade = Rimmed(ui_kit::Label(card, "ChanceGrade", "", 18, {310, 24}, {0, -102}), true);
  GameObject* flash = ui_kit::Rect(card, "UpgradeEffect", {330, 270});
  ui_kit::Fill(flash, {1, 1, 1, 0.25f});
  flash->AddComponent<AutoHide>(0.35f);
  flash->SetActive(false);
  mng->UpgradeEffect = flash;
  mng->CardSlot = slot;

  // The roll buttons, each with its price in diamonds.
  auto rollButton = [&](const char* name, const std::string& label, Vec2 at, int number) {
    Button* b = ui_kit::Button(panel, name, "", {160, 50}, at, [mng, number] { mng->SpecialUpgradeConfirmUI_ON(number); });
    ui_kit::Label(b->gameObject(), "Name", label, 17, {100, 50}, {-24, 0}, ui_kit::kLabelDark);
    GameObject* dia = ui_kit::Rect(b->gameObject(), "Dia", {20, 20}, {40, 0});
    { auto* im = dia->AddComponent<Image>(); im->sprite = Art("Icon", "Dia"); im->raycastTarget = false; im->preserveAspect = true; }
    return ui_kit::Label(b->gameObject(), "Price", "", 17, {30, 50}, {64, 0}, ui_kit::kLabelDark);
  };
  mng->RandomUpgradePriceText = rollButton("RandomBtn", Tr(kText_Random), {370, -12}, ArrowUpgradeManager::kSelect_Random);
  mng->RoyalUpgradePriceText = rollButton("RoyalBtn", Tr(kText_Royal), {536, -12}, ArrowUpgradeManager::kSelect_Royal);
  ui_kit::Label(panel, "Chosen", Tr(kText_Chosen), 14, {330, 20}, {450, -49}, kMuted);
  const int32_t names[] = {10241, 10242, 10243, 10244};
  for (int p = 1; p <= 4; ++p) {
    const Vec2 at{p % 2 ? 370.f : 536.f, p <= 2 ? -88.f : -144.f};
    mng->SpecialUpgradePriceText.push_back(rollButton(("PowerBtn" + std::to_string(p)).c_str(), Tr(names[p - 1]), at, p));
  }

  // The two notices under the buttons and the list, both above the tab bar (which covers the
  // bottom 68 pixels of the screen).
  Text* ranges = ui_kit::Label(panel, "DegreeNotice", "", 13, {330, 116}, {450, -233}, kMuted);
  ranges->alignment = TextAnchor::UpperLeft;
  mng->DegreeNoticeText = ranges;
  mng->GradeNoticeText = Rimmed(ui_kit::Label(panel, "GradeNotice", "", 16, {880, 28}, {-180, -252}), true);

  // The confirm dialog.
  GameObject* box = nullptr;
  GameObject* confirm = Dialog(panel, "ConfirmUI", {560, 260}, &box);
  mng->ConfirmUI = confirm;
  mng->ConfirmUI_text = ui_kit::Label(box, "Text", "", 22, {520, 120}, {0, 40});
  mng->ConfirmButton = ui_kit::Button(box, "Confirm", Tr(kText_Ok), {160, 52}, {-100, -80}, {});
  ui_kit::Button(box, "Cancel", Tr(kText_Cancel), {160, 52}, {100, -80}, [confirm] {
    confirm->SetActive(false);
    CloseSound();
  }, ui_kit::kButtonQuiet, ui_kit::kLabel);

  // The keep-or-take dialog of a royal roll.
  GameObject* choose = Dialog(panel, "SpecialpowerSelectUI", {620, 340}, &box);
  mng->SpecialpowerSelectUI = choose;
  ui_kit::Label(box, "CurrentTitle", Tr(kText_Current), 20, {560, 28}, {0, 136}, kMuted);
  mng->OriginalSpecialPowerDegree = Fitted(Rimmed(ui_kit::Label(box, "CurrentPower", "", 20, {580, 30}, {0, 104})), 14);
  mng->OriginalSpecialPowerPercent = Fitted(Rimmed(ui_kit::Label(box, "CurrentChance", "", 20, {580, 30}, {0, 74})), 14);
  ui_kit::Label(box, "NewTitle", Tr(kText_NewRoll), 20, {560, 28}, {0, 30}, kMuted);
  mng->NewSpecialPowerDegree = Fitted(Rimmed(ui_kit::Label(box, "NewPower", "", 20, {580, 30}, {0, -2})), 14);
  mng->NewSpecialPowerPercent = Fitted(Rimmed(ui_kit::Label(box, "NewChance", "", 20, {580, 30}, {0, -32})), 14);
  ui_kit::Button(box, "Keep", Tr(kText_Keep), {180, 56}, {-110, -116}, [mng] { mng->SelectOriginal(); },
                 ui_kit::kButtonQuiet, ui_kit::kLabel);
  ui_kit::Button(box, "Take", Tr(kText_TakeNew), {180, 56}, {110, -116}, [mng] { mng->SelectNew(); });

  out.powerPanel = canvas;
}

}  // namespace

LobbyArrowsObjects BuildLobbyArrows(GameObject* mainUI, GameObject* lobbyCanvas, const ArrowBoardObjects& board) {
  ui_parts::BuildScope scope;  // every part below wakes once it is wired
  LobbyArrowsObjects out;
  RegisterTemplates();
  if (!board.manager) {
    LogError("the lobby's arrow production needs the arrow board");
    return out;
  }
  BuildBoardControls(board, out);
  BuildArcher(mainUI, lobbyCanvas, board.manager, out);
  BuildBook(mainUI, board.manager, out);
  BuildPowers(mainUI, out);
  return out;
}
