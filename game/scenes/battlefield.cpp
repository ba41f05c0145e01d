#include "game/scenes/battlefield.hpp"

#include <string>

#include "engine/anim/animator.hpp"
#include "engine/core/log.hpp"
#include "engine/physics/collider_2d.hpp"
#include "engine/physics/layers.hpp"
#include "engine/physics/physics_2d.hpp"
#include "engine/render/camera.hpp"
#include "engine/render/generated_sprites.hpp"
#include "engine/render/line_renderer.hpp"
#include "engine/render/sorting_layers.hpp"
#include "engine/render/sprite.hpp"
#include "engine/render/sprite_renderer.hpp"
#include "engine/ui/ui.hpp"
#include "game/battle/archer/arrow_stat.hpp"
#include "game/battle/archer/bow_pan.hpp"
#include "game/battle/archer/camera_management.hpp"
#include "game/battle/archer/cannon_controller.hpp"
#include "game/battle/archer/scroll_bar_change_power.hpp"
#include "game/battle/enemies/battle_manager.hpp"
#include "game/foundation/data_base_manager.hpp"
#include "game/foundation/object_pooler_game.hpp"
#include "game/foundation/sound_manager.hpp"
#include "game/foundation/useful_manager.hpp"
#include "game/scenes/battle_hud_layout.hpp"
#include "game/scenes/templates/arrow.hpp"
#include "game/scenes/templates/battle_effects.hpp"
#include "game/scenes/templates/floating_text.hpp"
#include "game/scenes/templates/pet_assistant.hpp"
#include "game/scenes/templates/plain_target.hpp"

using namespace engine;

namespace {

// ---- scene values, each with its reason

// Physics layers: after the engine's own (0 to 5), in a block of their own.
constexpr int kLayerPlayer = 8, kLayerEnemy = 9, kLayerStopPoint = 10, kLayerArrow = 11;

// Pool amounts: a full gauge is three shots and an arrow stays 2 s after it stops, so ten arrows
// are rarely all out; every entry may grow.
constexpr int kPooledArrows = 10, kPooledTexts = 16, kPooledHits = 8, kPooledStrikes = 6;

// The ground: a strip under the whole walk of a battle (four waves of 50 units).
constexpr float kGroundLeft = -40, kGroundRight = 240, kGroundDepth = 8;
constexpr Color kGroundColor{0.36f, 0.27f, 0.18f, 1};
constexpr Color kGrassColor{0.35f, 0.62f, 0.27f, 1};
constexpr float kGrassDepth = 0.35f;

// Backdrops: the 19.2 x 10.8 map pictures at twice their size cover the 35.6 x 20 view.
constexpr float kBackdropScale = 2;
// A stage advances at most five waves of 50 units; the slower backdrop falls about half of that
// behind the camera, so pictures from one behind to six ahead keep the view covered.
constexpr int kBackdropTilesBehind = -1;
constexpr int kBackdropTilesAhead = 6;
constexpr float kBackdropOverlap = 0.05f;

// Practice targets (battlefield x, stand height): near and low, middle and raised, far and low.
struct TargetPlace {
  float x, stand;
};
constexpr TargetPlace kTargets[] = {{-2, 0}, {6, 3}, {13, 0}};

// Guide dots: small and bright enough to read over the backdrop.
constexpr float kDotScale = 1.6f;
constexpr Color kDotColor{1, 1, 1, 0.85f};
// The draw pointer: a pale bar from the shoulder.
constexpr Color kPointerColor{1, 1, 1, 0.35f};
// Markers: half transparent at rest; the finger marker brightens while pressed.
constexpr Color kJoystickColor{1, 1, 1, 0.5f};
constexpr Color kJoystickEndColor{1, 1, 1, 0.45f};
constexpr float kAimLineWidth = 0.08f;

// HUD (canvas pixels of the 1280 x 720 overlay; places in battle_hud_layout.hpp).
constexpr Color kBarBack{0, 0, 0, 0.55f};
constexpr Color kGaugeFill{0.35f, 0.8f, 1, 1};
constexpr Color kShotFill{1, 0.85f, 0.3f, 1};
constexpr Color kKillshotFill{1, 0.3f, 0.25f, 1};
constexpr Color kFeverFill{1, 0.75f, 0.1f, 1};
constexpr Color kFeverGlow{1, 0.8f, 0.2f, 0.12f};
constexpr Color kWarningTint{1, 1, 1, 0.25f};
// Plates under the HUD's words: dark enough that light text reads over the brightest sky.
constexpr Color kPlate{0.04f, 0.05f, 0.08f, 0.8f};
constexpr Color kKillshotTextColor{1, 0.9f, 0.3f, 1};
// The aim settings: an opaque slate window with light words; its own canvas above the battle's
// labels and under the result panels.
constexpr Color kSettingsWindow{0.12f, 0.14f, 0.20f, 1};
constexpr Color kSettingsControl{0.25f, 0.28f, 0.35f, 1};
constexpr Color kSettingsButton{0.30f, 0.36f, 0.50f, 1};
constexpr int kAimSettingsOrder = 25;
constexpr float kSensitivityHandle = 0.15f;  // the handle's share of the track
// Texts of the battle screen.
constexpr int kText_Aim = 16100, kText_AimSettings = 16101, kText_Guide = 16102, kText_Sensitivity = 16103,
              kText_Close = 16104, kText_NoArrows = 16105;
// The overlay's place in front of the world's canvases.
constexpr int kHudOrder = 10;

// ---- building blocks

GameObject* Child(const char* name, Transform* parent, Vec3 local = {}) {
  GameObject* go = GameObject::Create(name, parent);
  go->transform()->SetLocalPosition(local);
  return go;
}

SpriteRenderer* Picture(GameObject* go, const Sprite* sprite, const char* layer, int order = 0) {
  auto* sr = go->AddComponent<SpriteRenderer>(sprite);
  sr->sortingLayerName = layer;
  sr->sortingOrder = order;
  return sr;
}

// A solid rectangle of `size` world units.
SpriteRenderer* Block(GameObject* go, Vec2 size, Color color, const char* layer, int order) {
  const Sprite* sq = GetBuiltinSprite(BuiltinSprite::Square);
  const Vec2 unit = sq->sizeInUnits();
  go->transform()->SetLocalScale({size.x / unit.x, size.y / unit.y, 1});
  SpriteRenderer* sr = Picture(go, sq, layer, order);
  sr->color = color;
  return sr;
}

RectTransform* Rect(GameObject* go, Vec2 anchor, Vec2 pos, Vec2 size) {
  RectTransform* rt = RectTransform::Of(go);
  rt->SetAnchors(anchor, anchor);
  rt->SetAnchoredPosition(pos);
  rt->SetSizeDelta(size);
  return rt;
}

Image* UiImage(const char* name, Transform* parent, Vec2 pos, Vec2 size, Color color) {
  GameObject* go = GameObject::Create(name, parent);
  Rect(go, {0, 0}, pos, size);
  auto* img = go->AddComponent<Image>();
  img->color = color;
  img->raycastTarget = false;
  return img;
}

Image* FilledImage(const char* name, Transform* parent, Vec2 size, Color color) {
  GameObject* go = GameObject::Create(name, parent);
  Rect(go, {0.5f, 0.5f}, {0, 0}, size);
  auto* img = go->AddComponent<Image>();
  img->type = Image::Type::Filled;
  img->fillMethod = Image::FillMethod::Horizontal;
  img->fillOrigin = Image::Left;
  img->color = color;
  img->raycastTarget = false;
  return img;
}

// A bar: a dark back with a fill drawn by a Gage.
Gage Bar(const char* name, Transform* parent, Vec2 pos, Vec2 size, Color fill, GameObject** root = nullptr) {
  Image* back = UiImage(name, parent, pos, size, kBarBack);
  Gage g;
  g.Bar_object = back->gameObject();
  g.fillImg = FilledImage("Fill", back->transform(), size, fill);
  if (root) *root = back->gameObject();
  return g;
}

Text* UiText(const char* name, Transform* parent, Vec2 anchor, Vec2 pos, Vec2 size, int fontSize, const std::string& s) {
  GameObject* go = GameObject::Create(name, parent);
  Rect(go, anchor, pos, size);
  auto* t = go->AddComponent<Text>();
  t->text = s;
  t->fontSize = fontSize;
  t->alignment = TextAnchor::MiddleCenter;
  t->horizontalOverflow = HorizontalWrapMode::Overflow;
  t->raycastTarget = false;
  auto* rim = go->AddComponent<Outline>();
  rim->effectColor = Color::black();
  return t;
}

std::string Say(int id, const char* fallback) { return GameText(id, fallback); }

RectTransform* PlaceAt(GameObject* go, const battle_hud::Place& p) { return Rect(go, {0.5f, 0.5f}, p.centre, p.size); }

int Layer(const char* name) {
  int l = LayerMask::NameToLayer(name);
  return l >= 0 ? l : 0;
}

// ---- parts of the battlefield

void BuildGround(Transform* field) {
  GameObject* ground = Child("Ground", field, {(kGroundLeft + kGroundRight) / 2, kGroundY - kGroundDepth / 2, 0});
  ground->tag = "Wall";
  auto* box = ground->AddComponent<BoxCollider2D>();
  box->SetIsTrigger(true);
  GameObject* soil = Child("Soil", ground->transform());
  Block(soil, {kGroundRight - kGroundLeft, kGroundDepth}, kGroundColor, "Default", 5);
  // The collider follows the soil's scale through its own object: sized in the ground's units.
  box->SetSize({kGroundRight - kGroundLeft, kGroundDepth});
  GameObject* grass = Child("Grass", ground->transform(), {0, kGroundDepth / 2 - kGrassDepth / 2, 0});
  Block(grass, {kGroundRight - kGroundLeft, kGrassDepth}, kGrassColor, "Default", 6);
}

void BuildBackdrops(Transform* field) {
  const char* names[] = {"map01_0", "map01_1"};
  const char* objects[] = {"BG1", "BG2"};
  for (int i = 0; i < 2; ++i) {
    GameObject* bg = Child(objects[i], field, {0, 0, 10.0f - static_cast<float>(i)});
    bg->transform()->SetLocalScale({kBackdropScale, kBackdropScale, 1});
    const Sprite* picture = Sprites()->Load("MapImage", names[i]);
    // Neighbours overlap a little so that no seam of background shows between them.
    const float width = picture ? picture->sizeInUnits().x - kBackdropOverlap : 0;
    // The backdrops walk slower than the archer, so the camera overtakes them wave after wave:
    // each one is a row of pictures long enough for the whole advance of a stage.
    for (int k = kBackdropTilesBehind; k <= kBackdropTilesAhead; ++k) {
      GameObject* tile = Child("Tile", bg->transform(), {width * static_cast<float>(k), 0, 0});
      Picture(tile, picture, "Default", -100 + i * 10);
    }
  }
}

ObjectPooler_Game* BuildPool(Transform* field) {
  GameObject* go = Child("BattlePool", field);
  auto* pool = go->AddComponent<ObjectPooler_Game>();
  pool->pooledTrnasform = go;
  pool->itemsToPool.push_back({bowAndArrow::kArrowPoolKey, ArrowTemplate, kPooledArrows, true});
  pool->itemsToPool.push_back({Character::kFloatingTextKey, [] { return FloatingTextTemplate(Character::kFloatingTextKey); },
                               kPooledTexts, true});
  pool->itemsToPool.push_back({ArrowStat::kHitEffectKey, HitEffectTemplate, kPooledHits, true});
  pool->itemsToPool.push_back({ArrowStat::kThunderStrikeKey, ThunderStrikeTemplate, kPooledStrikes, true});
  return pool;
}

struct ArcherParts {
  GameObject* archer;
  GameObject* body;
  GameObject* bodyRotation;
  GameObject* bow;
  GameObject* guideArrow;
};

ArcherParts BuildArcher(Transform* field) {
  ArcherParts p{};
  p.archer = Child("Player", field, {kArcherX, kGroundY, 0});
  p.archer->tag = "Player";
  p.archer->layer = Layer("Player");

  p.body = Child("Body", p.archer->transform(), {0, 0.8f * kArcherScale, 0});
  p.body->transform()->SetLocalScale({kArcherScale, kArcherScale, 1});
  Picture(p.body, Sprites()->Load("Character", "Archer"), "Character");
  p.body->AddComponent<Animator>("Archer");

  p.bodyRotation = Child("BodyRotation", p.archer->transform(), {kShoulder.x, kShoulder.y, -0.1f});
  p.bow = Child("Bow", p.bodyRotation->transform(), {kBowOffset.x, kBowOffset.y, 0});
  GameObject* bowImage = Child("BowImage", p.bow->transform(), {-0.35f, 0, 0});
  bowImage->transform()->SetLocalScale({1.5f, 1.5f, 1});
  Picture(bowImage, nullptr, "Character", 3);

  // The nocked arrow as the player sees it (the pooled arrow stays switched off on the bow).
  GameObject* nocked = Child("NockedArrow", p.bow->transform(), {0, 0, 0});
  nocked->transform()->SetLocalRotation(bowAndArrow::kNockRotation);
  nocked->transform()->SetLocalScale({bowAndArrow::kNockScale, bowAndArrow::kNockScale, 1});
  SpriteRenderer* img = ArrowModel(nocked->transform());
  img->sortingLayerName = "Character";
  img->sortingOrder = 2;

  p.guideArrow = Child("GuideArrow", p.archer->transform(), {kShoulder.x, kShoulder.y, -0.2f});
  GameObject* pointer = Child("Pointer", p.guideArrow->transform(), {0, 0.5f, 0});
  Block(pointer, {1, 1}, kPointerColor, "Guide", 0);
  p.guideArrow->SetActive(false);
  return p;
}

CannonController* BuildGuide(Transform* field, const ArcherParts& a) {
  GameObject* go = Child("Trajectory", field);
  GameObject* dots = Child("Dots", go->transform());
  dots->SetActive(false);
  auto* guide = go->AddComponent<CannonController>();
  guide->target = a.bodyRotation;
  guide->muzzle = a.bow;
  guide->speedFactor = kGuideSpeedFactor;
  guide->maxPower = kGuideMaxPower;
  guide->motor.gravity = kBattleGravity;
  guide->motor.trajectory.trajectoryRoot = dots;
  guide->motor.trajectory.length = kGuideDots;
  guide->motor.trajectory.trajectoryObj = [] {
    GameObject* dot = GameObject::Create("Dot");
    dot->transform()->SetLocalScale({kDotScale, kDotScale, 1});
    SpriteRenderer* sr = Picture(dot, Sprites()->Load("Battle", "GuideDot"), "Guide", 1);
    sr->color = kDotColor;
    return dot;
  };
  return guide;
}

// The killshot plate is drawn only while it has something to show, a streak or Fever: at a battle's
// start it would be an empty dark bar that tells the player nothing. What lies on it (the bars, the
// streak's text, the Fever bar and its label) is drawn and shown as before, the plate with it.
class PlateWhileStreak : public Behaviour {
 public:
  Handle<GameObject> plate;
  bowAndArrow* bow = nullptr;
  void LateUpdate() override {
    const bool show = bow && (bow->KillshotCountFactor >= 1 || bow->FeverTime);
    if (plate && plate->activeSelf() != show) plate->SetActive(show);
  }
};

struct Hud {
  GameObject* canvas;
  GameObject* panel;
};

Hud BuildHud(Transform* field, bowAndArrow* bow) {
  Hud h{};
  h.canvas = Child("BattleHud", field);
  auto* canvas = h.canvas->AddComponent<Canvas>();
  canvas->renderMode = RenderMode::ScreenSpaceOverlay;
  canvas->sortingOrder = kHudOrder;
  Transform* c = h.canvas->transform();

  // The aim panel first: everything later in the HUD is drawn over it and takes pointers before it.
  h.panel = GameObject::Create("BowPan", c);
  RectTransform* prt = RectTransform::Of(h.panel);
  prt->SetAnchors({0, 0}, {1, 1});
  prt->SetOffsetMin({0, 0});
  prt->SetOffsetMax({0, 0});
  auto* hit = h.panel->AddComponent<Image>();
  hit->color = Color::clear();

  GameObject* glow = UiImage("FeverTwinkle", c, {640, 360}, {1280, 720}, kFeverGlow)->gameObject();
  bow->FeverTwinkleObj = glow;
  Image* filter = UiImage("WarningFilter", c, {640, 360}, {1280, 720}, kWarningTint);
  filter->gameObject()->SetActive(false);
  bow->WarningFilter = filter;

  using namespace battle_hud;
  bow->ArrowBar = Bar("ArrowGauge", c, FromCorner(kArrowGauge.centre), kArrowGauge.size, kGaugeFill);
  bow->ArrowShotCount = Bar("ShotCount", c, FromCorner(kShotCount.centre), kShotCount.size, kShotFill);
  Image* icon = UiImage("ShotArrowImg", c, FromCorner(kArrowIcon.centre), kArrowIcon.size, Color::white());
  icon->preserveAspect = true;
  bow->ShotArrowImg = icon;

  // The killshot streak and Fever, on a plate at the top centre.
  Image* plate = UiImage("KillshotPlate", c, FromCorner(kKillshotPlate.centre), kKillshotPlate.size, kPlate);
  Transform* k = plate->transform();
  GameObject* killshotRoot = nullptr;
  bow->KillShotCountBar = Bar("KillshotBar", k, {}, kKillshotBar.size, kKillshotFill, &killshotRoot);
  PlaceAt(killshotRoot, kKillshotBar);
  Text* ks = UiText("KillshotText", k, {0.5f, 0.5f}, kKillshotText.centre, kKillshotText.size, 30, "");
  ks->color = kKillshotTextColor;
  bow->KillshotCountText = ks;
  GameObject* feverRoot = nullptr;
  bow->FeverGageBar = Bar("FeverBar", k, {}, kFeverBar.size, kFeverFill, &feverRoot);
  PlaceAt(feverRoot, kFeverBar);
  bow->FeverbarObj = feverRoot;
  Text* buff = UiText("Buff", k, {0.5f, 0.5f}, kFeverText.centre, kFeverText.size, 24, "FEVER");
  buff->color = kFeverFill;
  bow->BuffObj = buff->gameObject();
  auto* whileStreak = h.canvas->AddComponent<PlateWhileStreak>();
  whileStreak->plate = plate->gameObject();
  whileStreak->bow = bow;
  plate->gameObject()->SetActive(false);

  Text* warn = UiText("WarningText", c, {0.5f, 0.5f}, {}, kNoArrowsWarning.size, 34, Say(kText_NoArrows, "No arrows ready"));
  PlaceAt(warn->gameObject(), kNoArrowsWarning);
  warn->color = Color::white();
  warn->gameObject()->SetActive(false);
  bow->WarningText = warn;
  return h;
}

// A plain button of the battle screen with a centred light label.
Button* HudButton(const char* name, Transform* parent, const battle_hud::Place& p, const std::string& label,
                  int fontSize, Color color) {
  GameObject* go = GameObject::Create(name, parent);
  PlaceAt(go, p);
  auto* img = go->AddComponent<Image>();
  img->color = color;
  auto* button = go->AddComponent<Button>();
  Text* t = UiText("Text", go->transform(), {0.5f, 0.5f}, {0, 0}, p.size, fontSize, label);
  t->color = Color::white();
  return button;
}

// The aim settings (pull or push, the guide, the draw sensitivity): an "Aim" button of the battle
// screen opens them, their close button (or the "Aim" button again) puts them away.
void BuildAimSettings(Transform* field, Transform* hud) {
  using namespace battle_hud;
  GameObject* canvasGo = Child("AimSettingsUI", field);
  auto* canvas = canvasGo->AddComponent<Canvas>();
  canvas->renderMode = RenderMode::ScreenSpaceOverlay;
  canvas->sortingOrder = kAimSettingsOrder;

  GameObject* panel = GameObject::Create("AimSettings", canvasGo->transform());
  PlaceAt(panel, kAimSettings);
  auto* back = panel->AddComponent<Image>();
  back->color = kSettingsWindow;
  auto* settings = panel->AddComponent<ScrollBar_ChangePower>();
  Text* title = UiText("Title", panel->transform(), {0.5f, 0.5f}, {0, 132}, {420, 48}, 32, Say(kText_AimSettings, "Aim settings"));
  title->color = Color::white();

  // The aim direction: pull (the arrow flies away from the drag) or push.
  GameObject* dirBtn = GameObject::Create("AimDirection", panel->transform());
  Rect(dirBtn, {0.5f, 0.5f}, {0, 66}, {320, 60});
  auto* dirImg = dirBtn->AddComponent<Image>();
  auto* button = dirBtn->AddComponent<Button>();
  button->onClick.AddListener([settings] { settings->CheckAimDirection(); });
  settings->btnColor = dirImg;
  settings->aimDirectionText = UiText("Label", dirBtn->transform(), {0.5f, 0.5f}, {0, 0}, {320, 60}, 26, "");
  settings->aimDirectionText->color = Color::white();

  GameObject* guideObj = GameObject::Create("Guide", panel->transform());
  Rect(guideObj, {0.5f, 0.5f}, {0, 2}, {320, 48});
  auto* guideBack = guideObj->AddComponent<Image>();
  guideBack->color = kSettingsControl;
  auto* toggle = guideObj->AddComponent<Toggle>();
  Image* check = UiImage("Checkmark", guideObj->transform(), {0, 0}, {36, 36}, {0.4f, 0.9f, 0.4f, 1});
  Rect(check->gameObject(), {0, 0.5f}, {26, 0}, {30, 30});
  toggle->graphic = check;
  toggle->SetIsOnWithoutNotify(true);
  toggle->onValueChanged.AddListener([settings](bool on) { settings->GuideOnOff(on); });
  Text* guideLabel = UiText("Label", guideObj->transform(), {0.5f, 0.5f}, {24, 0}, {250, 48}, 24, Say(kText_Guide, "Guide"));
  guideLabel->color = Color::white();

  Text* sensLabel = UiText("SensitivityLabel", panel->transform(), {0.5f, 0.5f}, {0, -46}, {320, 36}, 22,
                           Say(kText_Sensitivity, "Draw sensitivity"));
  sensLabel->color = Color::white();
  GameObject* track = GameObject::Create("Sensitivity", panel->transform());
  Rect(track, {0.5f, 0.5f}, {0, -80}, {320, 28});
  auto* trackImg = track->AddComponent<Image>();
  trackImg->color = kSettingsControl;
  auto* bar = track->AddComponent<Scrollbar>();
  GameObject* handle = GameObject::Create("Handle", track->transform());
  RectTransform* hrt = RectTransform::Of(handle);
  hrt->SetSizeDelta({0, 0});  // the scrollbar's anchors give the handle its place and width
  auto* himg = handle->AddComponent<Image>();
  himg->color = {0.9f, 0.9f, 1, 1};
  bar->handleRect = hrt;
  bar->SetSize(kSensitivityHandle);
  // It starts where the bow's sensitivity starts, so opening and closing the panel changes nothing.
  bar->SetValueWithoutNotify(1);
  settings->Bar = bar;

  Button* close = HudButton("Close", panel->transform(), {{0, -132}, {200, 56}}, Say(kText_Close, "Close"), 26, kSettingsButton);
  close->onClick.AddListener([panel] { panel->SetActive(false); });
  panel->SetActive(false);

  // The battle screen's way in, beside the pause button.
  Button* open = HudButton("AimButton", hud, kAimButton, Say(kText_Aim, "Aim"), 28, kSettingsButton);
  open->onClick.AddListener([panel] { panel->SetActive(!panel->activeSelf()); });
}

void BuildMarkers(Transform* field, bowAndArrow* bow, BowPan* pan) {
  GameObject* frame = Child("AimFrame", field);
  pan->aimFrame = frame;
  GameObject* press = Child("Joystick_R", frame->transform(), kJoystickRest);
  bow->spr_Joystick_R = Picture(press, Sprites()->Load("Battle", "Joystick"), "Guide", 5);
  auto* line = press->AddComponent<LineRenderer>();
  line->useWorldSpace = false;
  line->width = kAimLineWidth;
  line->color = {1, 1, 1, 0.6f};
  line->dotted = true;
  line->dotSpacing = 0.25f;
  line->sortingLayerName = "Guide";
  line->sortingOrder = 4;
  line->SetEnabled(false);
  GameObject* finger = Child("Joystick_R_end", frame->transform(), kJoystickRest);
  bow->spr_Joystick_R_end = Picture(finger, Sprites()->Load("Battle", "JoystickEnd"), "Guide", 6);
  bow->Joystick_R = press;
  bow->Joystick_R_end = finger;
  bow->targetingLine = line;
  bow->Joystick_R_initPos = kJoystickRest;
  bow->joyR = kJoystickColor;
  bow->joyR_end = kJoystickEndColor;
  bow->spr_Joystick_R->color = kJoystickColor;
  bow->spr_Joystick_R_end->color = kJoystickEndColor;
}

// Equips the sandbox's arrows and bow once the tables are read.
class SandboxSetup : public Behaviour {
 public:
  void Awake() override {
    DataBaseManager* db = DataBaseManager::instance;
    if (!db) return;
    db->Tutorial_State = 4;
    for (size_t i = 0; i < db->ArrowData.size() && i < db->ArrowList.size(); ++i) db->ArrowData[i] = db->ArrowList[i].get();
    if (!db->BowList.empty()) db->BowData = db->BowList.front().get();
    if (UsefulManager::instance) UsefulManager::instance->AimDirection_PULL = true;
  }
};

}  // namespace

void DefineBattleLayers() {
  Layers::Define(kLayerPlayer, "Player");
  Layers::Define(kLayerEnemy, "Enemy");
  Layers::Define(kLayerStopPoint, "StopPoint");
  Layers::Define(kLayerArrow, "Arrow");
  // Arrows meet only what they may hit: never each other, the archer or the stop points.
  Physics2D::IgnoreLayerCollision(kLayerArrow, kLayerArrow);
  Physics2D::IgnoreLayerCollision(kLayerArrow, kLayerPlayer);
  Physics2D::IgnoreLayerCollision(kLayerArrow, kLayerStopPoint);
  for (const char* name : {"Character", "Arrow", "Effect", "Guide"}) SortingLayers::Define(name);
}

Battlefield BuildBattlefield(Transform* gameWindow) {
  World& world = World::Current();
  DefineBattleLayers();
  Physics2D::SetGravity(kBattleGravity);
  if (world.fixedDeltaTime() != kBattlePhysicsStep)
    LogWarn("The physics step is {} s, the battlefield is tuned for {} s: shots will not follow the guide",
            world.fixedDeltaTime(), kBattlePhysicsStep);
  EventSystem::Of(world);

  world.BeginBuild();
  Battlefield b;
  b.field = GameObject::Create("Battlefield", gameWindow);
  b.field->transform()->SetPosition({kFieldOrigin.x, kFieldOrigin.y, 0});
  Transform* f = b.field->transform();

  BuildBackdrops(f);
  BuildGround(f);
  GameObject* projectiles = Child("Projectiles", f);
  b.pool = BuildPool(f);
  b.battle = Child("BattleManager", f)->AddComponent<BattleManager>();

  ArcherParts a = BuildArcher(f);
  BuildArcherCostume(a.archer);           // the worn skins
  BuildPetAssistant(a.archer, b.pool);    // the equipped pet and its arrows
  b.archer = a.archer;
  b.bow = a.bow->AddComponent<bowAndArrow>();
  bowAndArrow* bow = b.bow;
  bow->gameManager = projectiles;
  bow->PlayerAni = a.body->GetComponent<Animator>();
  bow->BodyRotation = a.bodyRotation;
  bow->GuideArrow = a.guideArrow;
  bow->GuideArrowScaler = kGuideArrowScaler;
  bow->dragPower_Scaler = kDragPowerScaler;
  bow->arrowMass = kArrowMass;
  bow->Arrow_max = 100;
  bow->ArrowShot_max = 100;
  bow->FeverMax = 100;
  bow->BowSkinImg = a.bow->transform()->Find("BowImage")->gameObject()->GetComponent<SpriteRenderer>();
  bow->ArrowSkinImg = a.bow->transform()->Find("NockedArrow/Model")->gameObject()->GetComponent<SpriteRenderer>();

  b.guide = BuildGuide(f, a);
  for (const TargetPlace& t : kTargets) {
    GameObject* target = world.Instantiate([&] { return PlainTargetTemplate(t.stand); }, f);
    target->transform()->SetLocalPosition({t.x, kGroundY, 0});
    b.targets.push_back(target->GetComponent<PlainTarget>());
  }

  Hud hud = BuildHud(f, bow);
  b.pan = hud.panel->AddComponent<BowPan>();
  b.pan->theBow = bow;
  b.pan->theTrajectory = b.guide;
  BuildMarkers(f, bow, b.pan);
  BuildAimSettings(f, hud.canvas->transform());
  world.EndBuild();
  return b;
}

void RegisterBattlefieldSandbox(World& world) {
  world.RegisterScene("BattlefieldSandbox", kBattlefieldSandboxIndex, [] {
    if (!DataBaseManager::instance) GameObject::Create("DataBaseManager")->AddComponent<DataBaseManager>();
    if (!UsefulManager::instance) GameObject::Create("UsefulManager")->AddComponent<UsefulManager>();
    if (!SoundManager::instance) GameObject::Create("SoundManager")->AddComponent<SoundManager>();
    GameObject::Create("SandboxSetup")->AddComponent<SandboxSetup>();

    GameObject* cam = GameObject::Create("Main Camera");
    cam->tag = "MainCamera";
    cam->transform()->SetPosition({kFieldOrigin.x, kFieldOrigin.y, -90});
    auto* camera = cam->AddComponent<Camera>();
    camera->orthographicSize = CameraManagement::kRestingSize;
    camera->backgroundColor = {0.55f, 0.75f, 0.95f, 1};
    cam->AddComponent<CameraManagement>();

    GameObject* window = GameObject::Create("GameWindow");
    BuildBattlefield(window->transform());
  });
}
