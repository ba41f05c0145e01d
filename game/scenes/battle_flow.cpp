#include "game/scenes/battle_flow.hpp"

#include <set>
#include <string>

#include "engine/anim/animator.hpp"
#include "engine/core/world.hpp"
#include "engine/physics/collider_2d.hpp"
#include "engine/physics/layers.hpp"
#include "engine/render/sprite.hpp"
#include "engine/render/sprite_renderer.hpp"
#include "engine/ui/canvas.hpp"
#include "engine/ui/image.hpp"
#include "game/battle/archer/ui_direction_key.hpp"
#include "game/battle/enemies/battle_manager.hpp"
#include "game/battle/enemies/enemy_center.hpp"
#include "game/battle/enemies/enemy_center_manager.hpp"
#include "game/battle/enemies/game_over_manager.hpp"
#include "game/battle/enemies/menu_in_game.hpp"
#include "game/foundation/canvas_setting.hpp"
#include "game/foundation/data_base_manager.hpp"
#include "game/foundation/object_pooler_enemy.hpp"
#include "game/foundation/object_pooler_game.hpp"
#include "game/scenes/templates/auto_hide.hpp"
#include "game/scenes/templates/canvas_bar.hpp"
#include "game/scenes/templates/plain_target.hpp"
#include "game/scenes/templates/enemy.hpp"
#include "game/scenes/templates/enemy_effects.hpp"
#include "game/scenes/templates/wave_base.hpp"
#include "game/scenes/skills_and_allies.hpp"
#include "game/scenes/ui_kit.hpp"

using namespace engine;

namespace {

// ---- scene values, each with its reason

// The archer's own box: across the enemies' search ray (y = -3) and about his picture's size.
constexpr Vec2 kArcherBoxOffset{0, 2}, kArcherBoxSize{1.4f, 4};
constexpr float kArcherBarY = 4.8f, kArcherBarScale = 0.03f;
// The defence effect shows for about the cooldown of the button.
constexpr float kDefenceShowSeconds = 0.6f;
constexpr float kDefenceScale = 4;
// The warned drops' ground markers.
constexpr float kMarkerScale = 2;
// Canvases: the battle's labels above the HUD (10); the panels above everything the battle shows.
constexpr int kBattleUiOrder = 15, kResultUiOrder = 30;
// The base throws at most three shots at a time (a lob and two drops).
constexpr int kPooledBaseShots = 3;
// The enemy kinds made when the table is missing.
constexpr int kFallbackKinds = 30;

constexpr Color kBannerColor{1, 0.95f, 0.6f, 1};
constexpr Color kWarnColor{1, 0.35f, 0.3f, 1};
constexpr Color kPanelColor{0.10f, 0.12f, 0.18f, 0.95f};
constexpr Color kBarBack{0, 0, 0, 0.5f};

GameObject* Child(const char* name, Transform* parent, Vec3 local = {}) {
  GameObject* go = GameObject::Create(name, parent);
  go->transform()->SetLocalPosition(local);
  return go;
}

// A label that never takes the pointer: the aim panel lies under the battle's labels.
Text* Label(GameObject* parent, const std::string& name, const std::string& text, int size, Vec2 box, Vec2 at,
            Color color = ui_kit::kLabel) {
  Text* t = ui_kit::Label(parent, name, text, size, box, at, color);
  t->raycastTarget = false;
  return t;
}

GameObject* OverlayCanvas(Transform* field, const char* name, int order) {
  GameObject* canvas = ui_kit::Canvas(name, order);
  canvas->transform()->SetParent(field, false);
  return canvas;
}

// Four amounts in a row (gold, diamonds, soul stones, combination stones) with their names.
void Amounts(GameObject* panel, Vec2 at, Handle<Text>* out) {
  const char* names[] = {"Gold", "Dia", "Soul", "Stone"};
  for (int i = 0; i < 4; ++i) {
    const Vec2 p{at.x + (static_cast<float>(i) - 1.5f) * 130, at.y};
    Label(panel, std::string(names[i]) + "Name", names[i], 22, {120, 30}, {p.x, p.y + 24}, {0.8f, 0.85f, 1, 1});
    out[i] = Label(panel, std::string(names[i]) + "Count", "0", 30, {120, 40}, p);
  }
}

struct Ui {
  GameObject* battleCanvas;
  GameObject* resultCanvas;
};

void BuildArcher(const Battlefield& f, PlayerManager* pm, GameObject* hud) {
  GameObject* archer = f.archer;
  auto* box = archer->AddComponent<BoxCollider2D>();
  box->SetIsTrigger(true);
  box->SetOffset(kArcherBoxOffset);
  box->SetSize(kArcherBoxSize);
  pm->myCol = box;
  if (Transform* body = archer->transform()->Find("Body")) pm->Ani = body->gameObject()->GetComponent<Animator>();
  if (Transform* bg = f.field->transform()->Find("BG1")) pm->BG1 = bg->gameObject();
  if (Transform* bg = f.field->transform()->Find("BG2")) pm->BG2 = bg->gameObject();

  GameObject* bar = Canvas_Bar();
  bar->transform()->SetParent(archer->transform(), false);
  bar->transform()->SetLocalPosition({0, kArcherBarY, 0});
  bar->transform()->SetLocalScale({kArcherBarScale, kArcherBarScale, 1});
  if (auto* setting = bar->GetComponentInChildren<CanvasSetting>(true)) {
    pm->HpBar.Bar_object = setting->HpBarObj;
    pm->HpBar.fillImg = setting->HpbarFill;
    pm->HpBar.EffectBarImg = setting->EffecImgFill;
    pm->TextTransform = setting->FloatingTf;
  }

  GameObject* shield = Child("DefenceEffect", archer->transform(), {0, 2, -0.3f});
  shield->transform()->SetLocalScale({kDefenceScale, kDefenceScale, 1});
  auto* sr = shield->AddComponent<SpriteRenderer>(Sprites()->Load("Effect", "Shield"));
  sr->sortingLayerName = "Effect";
  shield->AddComponent<AutoHide>(kDefenceShowSeconds);
  shield->SetActive(false);
  pm->DefenceObj = shield;

  GameObject* allies = Child("AllyTransform", archer->transform());
  pm->AllyTransform = allies;

  // The defence button, bottom right.
  engine::Button* btn = ui_kit::Button(hud, "DefenceButton", "Guard", {130, 130}, {545, -265},
                                       [pm] { pm->DefenceSkill_Btn(); }, ui_kit::kButtonQuiet, ui_kit::kLabel);
  pm->Defence_skillBtn = btn;
  if (Transform* label = btn->transform()->Find("Text"))
    if (auto* t = label->gameObject()->GetComponent<Text>()) t->fontSize = 30;
  GameObject* fill = ui_kit::Stretch(btn->gameObject(), "Fill");
  auto* img = fill->AddComponent<Image>();
  img->type = Image::Type::Filled;
  img->fillMethod = Image::FillMethod::Vertical;
  img->color = {0, 0, 0, 0.5f};
  img->raycastTarget = false;
  img->SetFillAmount(0);
  pm->Defence_fillImage = img;
  pm->Defence_coolTimeText = Label(btn->gameObject(), "CoolTime", "", 40, {130, 130}, {0, 0});

  // The direction keys, bottom left above the ammo gauge, and the keyboard.
  UI_DirectionKey* keys[2] = {};
  for (int i = 0; i < 2; ++i) {
    const bool right = i == 1;
    GameObject* key = ui_kit::Rect(hud, right ? "RightKey" : "LeftKey", {100, 80}, {right ? -450.0f : -570.0f, -230});
    Image* img = ui_kit::Fill(key, {1, 1, 1, 0.5f}, true);
    Label(key, "Arrow", right ? ">" : "<", 48, {100, 80}, {0, 0}, ui_kit::kLabelDark);
    auto* k = key->AddComponent<UI_DirectionKey>();
    k->BtnDirection = right ? MoveDirection::Right : MoveDirection::Left;
    k->ArrowImg = img;
    k->OffColor = {1, 1, 1, 0.5f};
    k->OnColor = {1, 1, 1, 0.9f};
    keys[i] = k;
  }
  auto* keyboard = hud->AddComponent<UI_DirectionKeyboard>();
  keyboard->LEFT_KEY = keys[0];
  keyboard->RIGHTT_KEY = keys[1];

  Text* warn = Label(hud, "InferiorWarning", "Your bow is weak against this wave", 26, {600, 40}, {0, 200}, kWarnColor);
  warn->gameObject()->SetActive(false);
  pm->InferiorWarningObject = warn->gameObject();
}

void BuildResultPanels(GameObject* canvas, GameOverManager* go) {
  using ui_kit::Button;
  // Victory of a stage.
  GameObject* win = ui_kit::Panel(canvas, "VictoryUI", {680, 460}, {0, 0}, kPanelColor);
  Label(win, "Title", "VICTORY", 60, {600, 80}, {0, 170}, kBannerColor);
  Handle<Text> winTexts[4];
  Amounts(win, {0, 60}, winTexts);
  go->CoinCountText_Victory = winTexts[0];
  go->DiaCountText_Victory = winTexts[1];
  go->SoulCountText_Victory = winTexts[2];
  go->CombiStoneCountText_Victory = winTexts[3];
  engine::Button* bonus = Button(win, "AdBonus", "Watch an advert", {300, 64}, {0, -40}, [go] { go->DoubleReward_victory(); });
  go->AdBonusBtn_Victory = bonus->gameObject();
  go->AdBonusMultifly_Victory = Label(bonus->gameObject(), "Multiplier", "x2", 26, {80, 40}, {190, 0});
  Button(win, "Retry", "Retry", {190, 70}, {-210, -160}, [go] { go->Retry(); });
  Button(win, "Next", "Next", {190, 70}, {0, -160}, [go] { go->NextStage(); });
  Button(win, "Return", "Lobby", {190, 70}, {210, -160}, [go] { go->ToMain(); });
  win->SetActive(false);
  go->VictoryUI = win;

  // Defeat in a stage.
  GameObject* lose = ui_kit::Panel(canvas, "GameOverUI", {680, 460}, {0, 0}, kPanelColor);
  Label(lose, "Title", "DEFEAT", 60, {600, 80}, {0, 170}, kWarnColor);
  Handle<Text> loseTexts[4];
  Amounts(lose, {0, 60}, loseTexts);
  go->CoinCountText_Lose = loseTexts[0];
  go->DiaCountText_Lose = loseTexts[1];
  go->SoulCountText_Lose = loseTexts[2];
  go->CombiStoneCountText_Lose = loseTexts[3];
  engine::Button* bonusLose = Button(lose, "AdBonus", "Watch an advert", {300, 64}, {0, -40}, [go] { go->DoubleReward_lose(); });
  go->AdBonusBtn_Lose = bonusLose->gameObject();
  go->AdBonusMultifly_Lose = Label(bonusLose->gameObject(), "Multiplier", "x2", 26, {80, 40}, {190, 0});
  Button(lose, "Retry", "Retry", {220, 70}, {-130, -160}, [go] { go->Retry(); });
  Button(lose, "Return", "Lobby", {220, 70}, {130, -160}, [go] { go->ToMain(); });
  lose->SetActive(false);
  go->GameOverUI = lose;

  // Boss mode's panels: the boss pays its own draw; a boss battle is left to the boss list.
  GameObject* winBoss = ui_kit::Panel(canvas, "VictoryUI_Boss", {560, 380}, {0, 0}, kPanelColor);
  Label(winBoss, "Title", "VICTORY", 60, {500, 80}, {0, 130}, kBannerColor);
  Label(winBoss, "DiaName", "Dia", 22, {150, 30}, {-100, 54});
  Label(winBoss, "StoneName", "Stone", 22, {150, 30}, {100, 54});
  go->DiaCountText_Victory_Boss = Label(winBoss, "DiaCount", "0", 34, {150, 44}, {-100, 20});
  go->CombistoneCountText_Victory_Boss = Label(winBoss, "StoneCount", "0", 34, {150, 44}, {100, 20});
  Button(winBoss, "Return", "Lobby", {220, 70}, {0, -120}, [go] { go->ToMain_Boss(); });
  winBoss->SetActive(false);
  go->VictoryUI_Boss = winBoss;

  GameObject* loseBoss = ui_kit::Panel(canvas, "GameOverUI_Boss", {560, 320}, {0, 0}, kPanelColor);
  Label(loseBoss, "Title", "DEFEAT", 60, {500, 80}, {0, 90}, kWarnColor);
  Button(loseBoss, "Return", "Lobby", {220, 70}, {0, -80}, [go] { go->ToMain_Boss(); });
  loseBoss->SetActive(false);
  go->GameOverUI_Boss = loseBoss;
}

void BuildPauseMenu(GameObject* battleCanvas, GameObject* resultCanvas, Menu_InGame* menu) {
  using ui_kit::Button;
  Button(battleCanvas, "PauseButton", "II", {90, 60}, {380, 320}, [menu] { menu->SelectMenu(); },
         ui_kit::kButtonQuiet, ui_kit::kLabel);
  GameObject* bar = ui_kit::Panel(resultCanvas, "MenuBar", {420, 380}, {0, 0}, kPanelColor);
  Label(bar, "Title", "PAUSED", 48, {380, 70}, {0, 130});
  Button(bar, "Continue", "Continue", {300, 70}, {0, 40}, [menu] { menu->Start_Continue(); });
  Button(bar, "Retry", "Retry", {300, 70}, {0, -50}, [menu] { menu->Retry(); });
  Button(bar, "Leave", "Leave battle", {300, 70}, {0, -140}, [menu] { menu->Run_Game(); });
  bar->SetActive(false);
  menu->MenuBar = bar;
}

void BuildBattleLabels(GameObject* canvas, BattleManager* bm, GameOverManager* go, EnemyCenterManager* dir) {
  // The start banner (its text is the stage's kind).
  Text* banner = Label(canvas, "StartText", "", 64, {900, 100}, {0, 110}, kBannerColor);
  banner->gameObject()->SetActive(false);
  bm->StartText = banner->gameObject();

  // "Stage N" with the progress bar: the marker walks from -90 to the goal mark at +90.
  // Right of the top centre, where the killshot bar and its text stand.
  GameObject* stage = ui_kit::Rect(canvas, "StageWaveObj", {260, 80}, {200, 315});
  dir->StageWaveText = Label(stage, "StageWaveText", "", 30, {260, 40}, {0, 12});
  GameObject* track = ui_kit::Rect(stage, "WaveBar", {200, 8}, {0, -20});
  ui_kit::Fill(track, kBarBack);
  GameObject* marker = ui_kit::Rect(track, "WavePoint", {14, 14}, {EnemyCenterManager::kMarkerStart, 0});
  ui_kit::Fill(marker, {0.4f, 0.9f, 1, 1});
  dir->WavePointObj = marker;
  GameObject* goal = ui_kit::Rect(track, "Destination", {16, 16}, {90, 0});
  dir->destinationObj = ui_kit::Fill(goal, Color::white());
  dir->StageWaveObj = stage;

  // The clock of a Time stage.
  Text* clock = Label(canvas, "TimeCount", "30", 48, {200, 60}, {0, 250});
  go->timeCountObj = clock->gameObject();
  go->TimeCount = clock;
  clock->gameObject()->SetActive(false);

  // The run's loot, top left.
  const char* names[] = {"Gold", "Dia", "Soul", "Stone"};
  Handle<Text>* hud[] = {&go->CoinCountText, &go->DiaCountText, &go->SoulCountText, &go->CombiStoneCountText};
  for (int i = 0; i < 4; ++i) {
    const float y = 330 - 30 * static_cast<float>(i);
    Label(canvas, std::string("Hud") + names[i] + "Name", names[i], 22, {90, 28}, {-580, y}, {0.8f, 0.85f, 1, 1});
    *hud[i] = Label(canvas, std::string("Hud") + names[i], "0", 22, {120, 28}, {-480, y});
  }

  // The stage boss's reward card.
  GameObject* card = ui_kit::Rect(canvas, "RewardCard", {150, 190}, {0, 40});
  ui_kit::Fill(card, Color::white());
  GameObject* pic = ui_kit::Rect(card, "RewardImg", {110, 110}, {0, 10});
  dir->RewardImg = ui_kit::Fill(pic, Color::white());
  card->SetActive(false);
  dir->RewardCard = card;
}

}  // namespace

BattleFlow BuildBattleFlow(const Battlefield& f, BattleFlowOptions options) {
  World& world = World::Current();
  BattleFlow out;
  if (!f.field || !f.archer) return out;
  Transform* field = f.field->transform();
  if (!options.enemyTemplate) options.enemyTemplate = EnemyTemplate;

  world.BeginBuild();
  // The practice targets belong to the sandbox, not to a stage.
  for (PlainTarget* t : f.targets)
    if (t) t->gameObject()->SetActive(false);

  out.battle = f.battle;
  if (f.pool) {
    AddEnemyBattlePoolItems(*f.pool);
    f.pool->AddItem({EnemyCenter::kShotKey, BaseShotTemplate, kPooledBaseShots, true});
    f.pool->AddItem({EnemyCenter::kBreakEffectKey, EnemyBurstTemplate, 1, true});
  }

  // The enemy pool: every kind of the enemy table (a kind has a row per level: one entry each).
  GameObject* poolObj = Child("EnemyPool", field);
  out.enemyPool = poolObj->AddComponent<ObjectPooler_Enemy>();
  out.enemyPool->pooledTrnasform = poolObj;
  std::set<int> kinds;
  if (DataBaseManager* db = DataBaseManager::instance)
    for (const auto& e : db->EnemyList)
      if (e) kinds.insert(e->EnemyNumber);
  if (kinds.empty())
    for (int k = 1; k <= kFallbackKinds; ++k) kinds.insert(k);
  for (int k : kinds)
    out.enemyPool->itemsToPool.push_back({k, [t = options.enemyTemplate, k] { return t(k); }, kPooledPerKind, true});

  GameObject* enemies = Child("Enemies", field);

  // The managers of the battle's end and the pause menu.
  out.gameOver = Child("GameOverManager", field)->AddComponent<GameOverManager>();
  out.menu = Child("Menu_InGame", field)->AddComponent<Menu_InGame>();

  // The wave director with the wave area below it and the base in it.
  GameObject* dirObj = Child("EnemyCenterManager", field);
  out.director = dirObj->AddComponent<EnemyCenterManager>();
  out.director->SpawnTransform = enemies;
  GameObject* area = Child("WaveArea", dirObj->transform());
  GameObject* baseObj = world.Instantiate(WaveBaseTemplate, area->transform());
  baseObj->transform()->SetLocalPosition({kWaveBaseX, kGroundY, 0});
  baseObj->SetActive(false);
  out.base = baseObj->GetComponent<EnemyCenter>();
  out.base->SpawnTransform = enemies;
  out.director->EnemyCenter = baseObj;
  for (int i = 0; i < 2; ++i) {
    GameObject* m = Child(i == 0 ? "Warning0" : "Warning1", field);
    m->transform()->SetLocalScale({kMarkerScale, kMarkerScale, 1});
    auto* sr = m->AddComponent<SpriteRenderer>(Sprites()->Load("Effect", "Glow"));
    sr->sortingLayerName = "Effect";
    sr->color = kWarnColor;
    m->SetActive(false);
    out.base->WarningObj[i] = m;
  }

  // The stop points: one ahead of each place the archer fights from.
  const int stopLayer = LayerMask::NameToLayer("StopPoint");
  for (int i = 0; i < kStopPoints; ++i) {
    const float x = kArcherX + PlayerManager::kStopDistance + EnemyCenterManager::kWaveSpacing * static_cast<float>(i);
    GameObject* p = Child(("StopPoint" + std::to_string(i)).c_str(), field, {x, PlayerManager::kRayY, 0});
    if (stopLayer >= 0) p->layer = stopLayer;
    auto* box = p->AddComponent<BoxCollider2D>();
    box->SetIsTrigger(true);
    box->SetSize({0.5f, kStopPointHeight});
    out.stopPoints.push_back(p);
    out.director->StopPoint.emplace_back(p);
  }

  // The archer's battle behaviour, before the canvases that point at it.
  out.archer = f.archer->AddComponent<PlayerManager>();

  GameObject* battleCanvas = OverlayCanvas(field, "BattleUI", kBattleUiOrder);
  GameObject* resultCanvas = OverlayCanvas(field, "ResultUI", kResultUiOrder);
  BuildArcher(f, out.archer, battleCanvas);
  BuildSkillsAndAllies(f.field, f.pool, out.archer, battleCanvas, out.base);
  BuildBattleLabels(battleCanvas, f.battle, out.gameOver, out.director);
  BuildPauseMenu(battleCanvas, resultCanvas, out.menu);
  BuildResultPanels(resultCanvas, out.gameOver);
  world.EndBuild();
  return out;
}

BattleFlow BuildBattleFlowUnder(GameObject* gameWindow, BattleFlowOptions options) {
  if (!gameWindow) return {};
  Transform* fieldT = gameWindow->transform()->Find("Battlefield");
  if (!fieldT) return {};
  if (fieldT->gameObject()->GetComponentInChildren<EnemyCenterManager>(true)) return {};
  Battlefield f;
  f.field = fieldT->gameObject();
  if (Transform* a = fieldT->Find("Player")) f.archer = a->gameObject();
  if (Transform* bm = fieldT->Find("BattleManager")) f.battle = bm->gameObject()->GetComponent<BattleManager>();
  f.bow = f.field->GetComponentInChildren<bowAndArrow>(true);
  for (PlainTarget* t : f.field->GetComponentsInChildren<PlainTarget>(true)) f.targets.push_back(t);
  return BuildBattleFlow(f, std::move(options));
}
