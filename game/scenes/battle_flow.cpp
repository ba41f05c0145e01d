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
#include "game/foundation/counting_update.hpp"
#include "game/foundation/data_base_manager.hpp"
#include "game/foundation/object_pooler.hpp"
#include "game/foundation/object_pooler_enemy.hpp"
#include "game/foundation/object_pooler_game.hpp"
#include "game/scenes/battle_hud_layout.hpp"
#include "game/scenes/templates/auto_hide.hpp"
#include "game/scenes/templates/canvas_bar.hpp"
#include "game/scenes/templates/plain_target.hpp"
#include "game/scenes/templates/enemy.hpp"
#include "game/scenes/templates/enemy_effects.hpp"
#include "game/scenes/templates/wave_base.hpp"
#include "game/scenes/boss_flow.hpp"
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
// One base falls at a time; the allies' shots burst into the same effect, a few at once.
constexpr int kPooledDestroyEffects = 3;
// The enemy kinds made when the table is missing.
constexpr int kFallbackKinds = 30;

// The defeat panel from the top: the title, the hint, the four amounts (panel-local y).
constexpr float kDefeatTitleY = 158, kDefeatGuideY = 100, kDefeatAmountsY = 36;
// The hint's longest line (English) fits the panel's width on one line at this size.
constexpr float kDefeatGuideHeight = 34;
constexpr int kDefeatGuideSize = 18;

constexpr Color kBannerColor{1, 0.95f, 0.6f, 1};
constexpr Color kWarnColor{1, 0.55f, 0.5f, 1};
// The result and pause panels are opaque: the battle behind them must not show through the words.
constexpr Color kPanelColor{0.10f, 0.12f, 0.18f, 1};
constexpr Color kBarBack{0, 0, 0, 0.5f};
// Plates under the HUD's words: dark enough that light text reads over the brightest sky.
constexpr Color kPlate{0.04f, 0.05f, 0.08f, 0.8f};
// The clock's plate is nearly opaque: its red and yellow must read as well as its white.
constexpr Color kClockPlate{0.04f, 0.05f, 0.08f, 0.94f};
constexpr Color kAmountName{0.8f, 0.85f, 1, 1};
// While paused the battle is dimmed and takes no pointer: the cover lies over the whole screen.
constexpr Color kPauseCover{0, 0, 0, 0.55f};
// The direction keys: pale enough that their dark arrows read over any sky.
constexpr Color kKeyOff{1, 1, 1, 0.7f}, kKeyOn{1, 1, 1, 0.95f};

// Texts of the battle screen.
constexpr int kText_Gold = 10043, kText_Dia = 10044, kText_Soul = 10045, kText_Stone = 10046;
constexpr int kText_Guard = 16106, kText_Weak = 16107, kText_Victory = 16108, kText_Defeat = 16109,
              kText_Advert = 16110, kText_Retry = 16111, kText_Next = 16112, kText_Lobby = 16113,
              kText_Paused = 16114, kText_Continue = 16115, kText_Leave = 16116, kText_DefeatGuide = 17100;

std::string Say(int id, const char* fallback) { return GameText(id, fallback); }

GameObject* At(GameObject* parent, const std::string& name, const battle_hud::Place& p) {
  return ui_kit::Rect(parent, name, p.size, p.centre);
}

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

// The start banner's plate is drawn only under a text: the battle tutorial shows the banner at its
// start like every battle, but nothing gives it a text there, and an empty plate would lie across
// the middle of the screen.
class PlateUnderText : public Behaviour {
 public:
  Handle<Image> plate;
  Handle<Text> text;
  void LateUpdate() override {
    if (plate && text && plate->enabled() == text->text.empty()) plate->SetEnabled(!text->text.empty());
  }
};

// A finished battle takes no more presses: from its end (its result panel comes a second later)
// a clear cover lies over every control of the battle screen, under the result panels and the
// pause menu, until the next battle starts.
class CoverWhenOver : public Behaviour {
 public:
  Handle<GameObject> cover;
  BattleManager* battle = nullptr;
  void LateUpdate() override {
    const bool over = battle && (battle->state == BattleState::Victory || battle->state == BattleState::Lose);
    if (cover && cover->activeSelf() != over) cover->SetActive(over);
  }
};

GameObject* OverlayCanvas(Transform* field, const char* name, int order) {
  GameObject* canvas = ui_kit::Canvas(name, order);
  canvas->transform()->SetParent(field, false);
  return canvas;
}

// Four amounts in a row (gold, diamonds, soul stones, combination stones) with their names.
const char* const kAmountObjects[] = {"Gold", "Dia", "Soul", "Stone"};
const CoinType kLootTypes[] = {CoinType::gold, CoinType::dia, CoinType::soul, CoinType::combinationstone};
const int kAmountTexts[] = {kText_Gold, kText_Dia, kText_Soul, kText_Stone};

void Amounts(GameObject* panel, Vec2 at, Handle<Text>* out) {
  for (int i = 0; i < 4; ++i) {
    const Vec2 p{at.x + (static_cast<float>(i) - 1.5f) * 165, at.y};
    Label(panel, std::string(kAmountObjects[i]) + "Name", Say(kAmountTexts[i], kAmountObjects[i]), 18, {164, 30},
          {p.x, p.y + 28}, kAmountName);
    out[i] = Label(panel, std::string(kAmountObjects[i]) + "Count", "0", 30, {156, 40}, {p.x, p.y - 10});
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

  // The defence button, bottom right: its word above, the cooldown digit below it.
  engine::Button* btn = ui_kit::Button(hud, "DefenceButton", Say(kText_Guard, "Guard"), battle_hud::kGuardButton.size,
                                       battle_hud::kGuardButton.centre, [pm] { pm->DefenceSkill_Btn(); },
                                       ui_kit::kButtonQuiet, ui_kit::kLabel);
  pm->Defence_skillBtn = btn;
  if (Transform* label = btn->transform()->Find("Text")) {
    RectTransform* r = RectTransform::Of(label->gameObject());
    r->SetAnchors({0.5f, 0.5f}, {0.5f, 0.5f});
    r->SetSizeDelta(battle_hud::kGuardLabel.size);
    r->SetAnchoredPosition(battle_hud::kGuardLabel.centre);
    if (auto* t = label->gameObject()->GetComponent<Text>()) t->fontSize = 28;
  }
  GameObject* fill = ui_kit::Stretch(btn->gameObject(), "Fill");
  auto* img = fill->AddComponent<Image>();
  img->type = Image::Type::Filled;
  img->fillMethod = Image::FillMethod::Vertical;
  img->color = {0, 0, 0, 0.5f};
  img->raycastTarget = false;
  img->SetFillAmount(0);
  pm->Defence_fillImage = img;
  pm->Defence_coolTimeText =
      Label(btn->gameObject(), "CoolTime", "", 40, battle_hud::kGuardDigit.size, battle_hud::kGuardDigit.centre);

  // The direction keys, bottom left above the ammo gauge, and the keyboard.
  UI_DirectionKey* keys[2] = {};
  for (int i = 0; i < 2; ++i) {
    const bool right = i == 1;
    GameObject* key = At(hud, right ? "RightKey" : "LeftKey", right ? battle_hud::kRightKey : battle_hud::kLeftKey);
    Image* img = ui_kit::Fill(key, kKeyOff, true);
    Label(key, "Arrow", right ? ">" : "<", 48, {100, 80}, {0, 0}, ui_kit::kLabelDark);
    auto* k = key->AddComponent<UI_DirectionKey>();
    k->BtnDirection = right ? MoveDirection::Right : MoveDirection::Left;
    k->ArrowImg = img;
    k->OffColor = kKeyOff;
    k->OnColor = kKeyOn;
    keys[i] = k;
  }
  auto* keyboard = hud->AddComponent<UI_DirectionKeyboard>();
  keyboard->LEFT_KEY = keys[0];
  keyboard->RIGHTT_KEY = keys[1];

  // The weak-element warning, on its plate under the top row.
  GameObject* warning = At(hud, "InferiorWarning", battle_hud::kInferiorWarning);
  ui_kit::Fill(warning, kClockPlate);
  Label(warning, "Text", Say(kText_Weak, "Your bow is weak against this wave"), 26, battle_hud::kInferiorWarning.size,
        {0, 0}, kWarnColor);
  warning->SetActive(false);
  pm->InferiorWarningObject = warning;
}

void BuildResultPanels(GameObject* canvas, GameOverManager* go, BattleManager* battle) {
  using battle_hud::kBossResultPanel;
  using battle_hud::kResultPanel;
  using ui_kit::Button;
  GameObject* cover = ui_kit::Stretch(canvas, "ResultCover");
  ui_kit::Fill(cover, Color::clear(), true);
  cover->transform()->SetSiblingIndex(0);
  cover->SetActive(false);
  auto* whenOver = canvas->AddComponent<CoverWhenOver>();
  whenOver->cover = cover;
  whenOver->battle = battle;

  const std::string retry = Say(kText_Retry, "Retry"), next = Say(kText_Next, "Next"), lobby = Say(kText_Lobby, "Lobby");
  const std::string advert = Say(kText_Advert, "Watch an advert");
  // Victory of a stage.
  GameObject* win = ui_kit::Panel(canvas, "VictoryUI", kResultPanel.size, kResultPanel.centre, kPanelColor);
  Label(win, "Title", Say(kText_Victory, "VICTORY"), 60, {600, 80}, {0, 140}, kBannerColor);
  Handle<Text> winTexts[4];
  Amounts(win, {0, 50}, winTexts);
  go->CoinCountText_Victory = winTexts[0];
  go->DiaCountText_Victory = winTexts[1];
  go->SoulCountText_Victory = winTexts[2];
  go->CombiStoneCountText_Victory = winTexts[3];
  engine::Button* bonus = Button(win, "AdBonus", advert, {380, 64}, {-20, -42}, [go] { go->DoubleReward_victory(); });
  go->AdBonusBtn_Victory = bonus->gameObject();
  go->AdBonusMultifly_Victory = Label(bonus->gameObject(), "Multiplier", "x2", 28, {60, 44}, {155, 0},
                                      ui_kit::kLabelDark);
  Button(win, "Retry", retry, {190, 70}, {-210, -140}, [go] { go->Retry(); });
  Button(win, "Next", next, {190, 70}, {0, -140}, [go] { go->NextStage(); });
  Button(win, "Return", lobby, {190, 70}, {210, -140}, [go] { go->ToMain(); });
  win->SetActive(false);
  go->VictoryUI = win;

  // Defeat in a stage: the hint to grow stronger under the title, on the panel itself (under it, it
  // would lie over the action buttons and the aim marker).
  GameObject* lose = ui_kit::Panel(canvas, "GameOverUI", kResultPanel.size, kResultPanel.centre, kPanelColor);
  Label(lose, "Title", Say(kText_Defeat, "DEFEAT"), 60, {600, 80}, {0, kDefeatTitleY}, kWarnColor);
  Handle<Text> loseTexts[4];
  Amounts(lose, {0, kDefeatAmountsY}, loseTexts);
  go->CoinCountText_Lose = loseTexts[0];
  go->DiaCountText_Lose = loseTexts[1];
  go->SoulCountText_Lose = loseTexts[2];
  go->CombiStoneCountText_Lose = loseTexts[3];
  engine::Button* bonusLose = Button(lose, "AdBonus", advert, {380, 64}, {-20, -42}, [go] { go->DoubleReward_lose(); });
  go->AdBonusBtn_Lose = bonusLose->gameObject();
  go->AdBonusMultifly_Lose = Label(bonusLose->gameObject(), "Multiplier", "x2", 28, {60, 44}, {155, 0},
                                   ui_kit::kLabelDark);
  Button(lose, "Retry", retry, {220, 70}, {-130, -140}, [go] { go->Retry(); });
  Button(lose, "Return", lobby, {220, 70}, {130, -140}, [go] { go->ToMain(); });
  // The hint (the lobby tutorial keeps it hidden until its end), on one line across the panel.
  GameObject* guide = ui_kit::Rect(lose, "Guide", {kResultPanel.size.x, kDefeatGuideHeight}, {0, kDefeatGuideY});
  Label(guide, "Text", Say(kText_DefeatGuide, "Merge stronger arrows and upgrade your archer, then try again."),
        kDefeatGuideSize, {kResultPanel.size.x - 24, kDefeatGuideHeight}, {0, 0}, kAmountName);
  lose->SetActive(false);
  go->GameOverUI = lose;

  // Boss mode's panels: the boss pays its own draw; a boss battle is left to the boss list.
  GameObject* winBoss = ui_kit::Panel(canvas, "VictoryUI_Boss", kBossResultPanel.size, kBossResultPanel.centre, kPanelColor);
  Label(winBoss, "Title", Say(kText_Victory, "VICTORY"), 60, {500, 80}, {0, 120}, kBannerColor);
  Label(winBoss, "DiaName", Say(kText_Dia, "Dia"), 22, {220, 30}, {-110, 54}, kAmountName);
  Label(winBoss, "StoneName", Say(kText_Stone, "Stone"), 22, {220, 30}, {110, 54}, kAmountName);
  go->DiaCountText_Victory_Boss = Label(winBoss, "DiaCount", "0", 34, {220, 44}, {-110, 12});
  go->CombistoneCountText_Victory_Boss = Label(winBoss, "StoneCount", "0", 34, {220, 44}, {110, 12});
  Button(winBoss, "Return", lobby, {220, 70}, {0, -110}, [go] { go->ToMain_Boss(); });
  winBoss->SetActive(false);
  go->VictoryUI_Boss = winBoss;

  GameObject* loseBoss = ui_kit::Panel(canvas, "GameOverUI_Boss", {560, 300}, kBossResultPanel.centre, kPanelColor);
  Label(loseBoss, "Title", Say(kText_Defeat, "DEFEAT"), 60, {500, 80}, {0, 80}, kWarnColor);
  Button(loseBoss, "Return", lobby, {220, 70}, {0, -80}, [go] { go->ToMain_Boss(); });
  loseBoss->SetActive(false);
  go->GameOverUI_Boss = loseBoss;
}

void BuildPauseMenu(GameObject* battleCanvas, GameObject* resultCanvas, Menu_InGame* menu) {
  using ui_kit::Button;
  engine::Button* pause = Button(battleCanvas, "PauseButton", "II", battle_hud::kPauseButton.size,
                                 battle_hud::kPauseButton.centre, [menu] { menu->SelectMenu(); }, ui_kit::kButtonQuiet,
                                 ui_kit::kLabel);
  menu->PauseButton = pause->gameObject();
  // The menu is a cover over the whole screen (the battle under it takes no pointer) with its
  // window in the middle; the window's words and buttons lie over it.
  GameObject* bar = ui_kit::Stretch(resultCanvas, "MenuBar");
  ui_kit::Fill(bar, kPauseCover, true);
  ui_kit::Panel(bar, "Window", battle_hud::kPausePanel.size, battle_hud::kPausePanel.centre, kPanelColor);
  Label(bar, "Title", Say(kText_Paused, "PAUSED"), 48, {380, 70}, {0, 140});
  Button(bar, "Continue", Say(kText_Continue, "Continue"), {300, 70}, {0, 50}, [menu] { menu->Start_Continue(); });
  Button(bar, "Retry", Say(kText_Retry, "Retry"), {300, 70}, {0, -40}, [menu] { menu->Retry(); });
  Button(bar, "Leave", Say(kText_Leave, "Leave battle"), {300, 70}, {0, -130}, [menu] { menu->Run_Game(); });
  bar->SetActive(false);
  menu->MenuBar = bar;
}

void BuildBattleLabels(GameObject* canvas, BattleManager* bm, GameOverManager* go, EnemyCenterManager* dir) {
  using namespace battle_hud;
  // The start banner (its text is the stage's kind), on a plate.
  GameObject* bannerPlate = At(canvas, "StartText", kBanner);
  auto* underText = bannerPlate->AddComponent<PlateUnderText>();
  underText->plate = ui_kit::Fill(bannerPlate, kPlate);
  underText->text = Label(bannerPlate, "Text", "", 64, kBanner.size, {0, 0}, kBannerColor);
  bannerPlate->SetActive(false);
  bm->StartText = bannerPlate;

  // "Stage N" with the progress bar: the marker walks from -90 to the goal mark at +90.
  GameObject* stage = At(canvas, "StageWaveObj", kStagePlate);
  ui_kit::Fill(stage, kPlate);
  dir->StageWaveText = Label(stage, "StageWaveText", "", 30, {kStagePlate.size.x, 40}, {0, 14});
  GameObject* track = ui_kit::Rect(stage, "WaveBar", {200, 8}, {0, -20});
  ui_kit::Fill(track, {1, 1, 1, 0.25f});
  GameObject* marker = ui_kit::Rect(track, "WavePoint", {14, 14}, {EnemyCenterManager::kMarkerStart, 0});
  ui_kit::Fill(marker, {0.4f, 0.9f, 1, 1});
  dir->WavePointObj = marker;
  GameObject* goal = ui_kit::Rect(track, "Destination", {16, 16}, {90, 0});
  dir->destinationObj = ui_kit::Fill(goal, Color::white());
  dir->StageWaveObj = stage;

  // The clock of a Time stage, on its plate left of the killshot bar: clear of the result panels.
  GameObject* clockPlate = At(canvas, "TimeCount", kTimePlate);
  ui_kit::Fill(clockPlate, kClockPlate);
  Text* clock = Label(clockPlate, "Text", "30", 44, kTimePlate.size, {0, 0});
  go->timeCountObj = clockPlate;
  go->TimeCount = clock;
  clockPlate->SetActive(false);

  // The run's loot, top left, on a plate.
  GameObject* loot = At(canvas, "LootPlate", kLootPlate);
  ui_kit::Fill(loot, kPlate);
  Handle<Text>* hud[] = {&go->CoinCountText, &go->DiaCountText, &go->SoulCountText, &go->CombiStoneCountText};
  for (int i = 0; i < 4; ++i) {
    const float y = 42 - 28 * static_cast<float>(i);
    Text* name = Label(loot, std::string("Hud") + kAmountObjects[i] + "Name", Say(kAmountTexts[i], kAmountObjects[i]), 20,
                       {196, 28}, {-44, y}, kAmountName);
    name->alignment = TextAnchor::MiddleLeft;
    Text* count = Label(loot, std::string("Hud") + kAmountObjects[i], "0", 22, {84, 28}, {98, y});
    count->alignment = TextAnchor::MiddleRight;
    *hud[i] = count;
    auto* counter = count->gameObject()->AddComponent<Counting_Game>();
    counter->numberOfCount = count;
    counter->coinType = kLootTypes[i];
  }

  // The stage boss's reward card.
  GameObject* card = At(canvas, "RewardCard", kRewardCard);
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
    f.pool->AddItem({EnemyCenter::kBreakEffectKey, DestroyEffectTemplate, kPooledDestroyEffects, true});
  }

  // The base's reward card belongs to the lobby's pool (none in the tutorial); made when first asked for.
  if (auto* lobbyPool = FindObjectOfType<ObjectPooler>(true))
    lobbyPool->AddItem({EnemyCenter::kRewardCardKey, BaseRewardCardTemplate, 0, true});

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
  BuildResultPanels(resultCanvas, out.gameOver, f.battle);
  BuildBossAndTargetFlow(f, out);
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
