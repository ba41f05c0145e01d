// "Tutorial": the battle tutorial, a scripted battle on the first launch. The battlefield and the
// course of a battle as a stage has them, with the tutorial's manager and its core in place of the
// wave director (which stays off: there is no stage), the hint box, the pointing hand and the walk
// goal's marker.
#include "engine/core/world.hpp"
#include "engine/render/camera.hpp"
#include "engine/render/sprite.hpp"
#include "engine/render/sprite_renderer.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/rect_transform.hpp"
#include "game/battle/archer/bow_pan.hpp"
#include "game/battle/archer/camera_management.hpp"
#include "game/battle/archer/player_manager.hpp"
#include "game/battle/enemies/enemy_center_manager.hpp"
#include "game/lobby/tutorial_battle.hpp"
#include "game/scenes/battle_flow.hpp"
#include "game/scenes/battle_hud_layout.hpp"
#include "game/scenes/battlefield.hpp"
#include "game/scenes/scene_builders.hpp"
#include "game/scenes/skills_and_allies.hpp"
#include "game/scenes/templates/canvas_bar.hpp"
#include "engine/physics/collider_2d.hpp"
#include "engine/physics/layers.hpp"
#include "game/foundation/canvas_setting.hpp"
#include "game/foundation/useful_manager.hpp"
#include "game/scenes/ui_kit.hpp"

using namespace engine;

namespace {
// The hint box: across the sky under the top row of the HUD, dark with light words.
constexpr Vec2 kTextBoxSize{980, 110}, kTextBoxAt{0, 170};
constexpr Color kTextBox{0.04f, 0.05f, 0.08f, 0.9f};
constexpr Color kHand{1, 0.85f, 0.2f, 1};
constexpr Vec2 kHandSize{90, 90};
// The hand's places by its "state": 0 the right direction key, 1 the aim panel (drag), 2 the aim
// panel (tap), 3 the skill button; the hand stands just above what it points at, pointing down.
constexpr Vec2 kHandPlaces[] = {{-450, -140}, {150, -60}, {250, -60}, {405, -150}};
// The core stands on the ground: the manager sits 3 units under it (the core's local y is 3).
constexpr float kManagerY = kGroundY - 3;
// The core's size: a crystal 5 units high and 3 wide, like the wave base.
constexpr Vec2 kCoreSize{3, 5};
// Canvas order of the hint box: over the battle's labels, under the result panels.
constexpr int kHintOrder = 20;

// Moves the hand to the place of its animator's "state" each frame.
class TutorialHandPlace : public Behaviour {
 public:
  Handle<Animator> ani;
  void LateUpdate() override {
    if (!ani) return;
    const int s = ani->GetInteger("state");
    if (s < 0 || s > 3) return;
    if (RectTransform* r = RectTransform::Of(gameObject())) r->SetAnchoredPosition(kHandPlaces[s]);
  }
};
}  // namespace

void BuildTutorialScene() {
  World& world = World::Current();
  GameObject* cam = GameObject::Create("Main Camera");
  cam->tag = "MainCamera";
  cam->transform()->SetPosition({kFieldOrigin.x, kFieldOrigin.y, -90});
  auto* camera = cam->AddComponent<Camera>();
  camera->orthographicSize = CameraManagement::kRestingSize;
  camera->backgroundColor = ui_kit::kBackdrop;
  cam->AddComponent<CameraManagement>();

  GameObject* window = GameObject::Create("GameWindow");
  Battlefield field = BuildBattlefield(window->transform());
  BattleFlow flow = BuildBattleFlow(field);
  world.BeginBuild();
  // No stage: the wave director and its base stay off.
  if (flow.director) {
    flow.director->gameObject()->SetActive(false);
    if (flow.director->StageWaveObj) flow.director->StageWaveObj->SetActive(false);
  }

  Transform* f = field.field->transform();
  GameObject* mngObj = GameObject::Create("TutorialEnemyCenterManager", f);
  mngObj->transform()->SetLocalPosition({0, kManagerY, 0});
  auto* mng = mngObj->AddComponent<TutorialEnemyCenterManager>();
  mng->walkGoalX = field.field->transform()->position().x + TutorialEnemyCenterManager::kWalkGoalX;
  for (GameObject* p : flow.stopPoints) mng->StopPoint.emplace_back(p);
  if (field.pan) mng->BowPan = field.pan->gameObject();

  // The core: a crystal on the ground with its HP bar, as the wave base looks.
  // Named as the wave base is: an arrow that meets it first keeps the killshot streak.
  GameObject* core = GameObject::Create("EnemyCenter", mngObj->transform());
  core->tag = "Enemy";
  if (int layer = LayerMask::NameToLayer("Enemy"); layer >= 0) core->layer = layer;
  core->SetActive(false);
  auto* coreBox = core->AddComponent<BoxCollider2D>();
  coreBox->SetIsTrigger(true);
  coreBox->SetOffset({0, kCoreSize.y / 2});
  coreBox->SetSize(kCoreSize);
  GameObject* model = GameObject::Create("Model", core->transform());
  model->transform()->SetLocalPosition({0, kCoreSize.y / 2, 0});
  model->transform()->SetLocalScale({4, 4, 1});
  auto* modelSr = model->AddComponent<SpriteRenderer>(Sprites()->Load("Battle", "WaveBase"));
  modelSr->sortingLayerName = "Character";
  model->AddComponent<Animator>("WaveBase");
  GameObject* bar = Canvas_Bar();
  bar->transform()->SetParent(core->transform(), false);
  bar->transform()->SetLocalPosition({0, kCoreSize.y + 0.8f, 0});
  bar->transform()->SetLocalScale({0.045f, 0.045f, 1});
  auto* c = core->AddComponent<TutorialEnemyCenter>();
  c->CenterCol = coreBox;
  c->AniObj = model;
  if (auto* setting = bar->GetComponentInChildren<CanvasSetting>(true)) {
    c->HpBar.Bar_object = setting->HpBarObj;
    c->HpBar.fillImg = setting->HpbarFill;
    c->HpBar.EffectBarImg = setting->EffecImgFill;
    if (setting->HpbarFill) setting->HpbarFill->color = UsefulManager::hexToColor(UsefulManager::color_enemy);
    c->TextTransform = setting->FloatingTf;
  }
  if (Transform* enemies = f->Find("Enemies")) c->SpawnTransform = enemies->gameObject();
  mng->EnemyCenter = core;

  // The walk goal's marker on the ground.
  GameObject* goal = GameObject::Create("MovingPoint", f);
  goal->transform()->SetPosition({mng->walkGoalX, kGroundY + 0.4f, 0});
  goal->transform()->SetLocalScale({1.5f, 1.5f, 1});
  auto* sr = goal->AddComponent<SpriteRenderer>(Sprites()->Load("Effect", "Glow"));
  sr->sortingLayerName = "Effect";
  sr->color = kHand;
  mng->movingPoint = goal;

  // The hint box and the hand.
  GameObject* hints = ui_kit::Canvas("TutorialUI", kHintOrder);
  hints->transform()->SetParent(f, false);
  GameObject* box = ui_kit::Rect(hints, "TutorialBox", kTextBoxSize, kTextBoxAt);
  ui_kit::Fill(box, kTextBox);
  Text* text = ui_kit::Label(box, "TutorialText", "", 30, {kTextBoxSize.x - 40, kTextBoxSize.y - 20}, {0, 0});
  text->raycastTarget = false;
  box->SetActive(false);
  mng->TutorialText = text;
  GameObject* hand = ui_kit::Rect(hints, "Finger", kHandSize, kHandPlaces[0]);
  Image* handImg = ui_kit::Fill(hand, kHand);
  handImg->sprite = Sprites()->Load("Battle", "GuideArrow");
  handImg->preserveAspect = true;
  hand->transform()->SetLocalRotation(-135);  // the arrow picture points up and right: now down
  auto* handAni = hand->AddComponent<Animator>("TutorialHand");
  hand->AddComponent<TutorialHandPlace>()->ani = handAni;
  hand->SetActive(false);
  mng->FingerAni = handAni;

  // The skill button comes with the third core's hint.
  if (flow.archer && flow.archer->skillBtn) flow.archer->skillBtn->gameObject()->SetActive(false);
  world.EndBuild();
}
