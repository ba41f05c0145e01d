/*
 * Builds the lobby's currency counters, the reward pop-up and the missions window, and wires each
 * to the component that drives it. BuildLobbyTopBar also registers the flying dia and soul
 * pictures with the object pool, aimed at the counters' icons through the same layout constants
 * that place them. BuildMissionsPanel makes one row per mission, and each row's slot and the
 * AchievementManager hold references to one another. Both windows are built hidden. The main scene
 * calls these builders before it looks the missions panel up by path and before it builds the
 * navigation.
 */
#include "game/scenes/missions_panel.hpp"

#include <string>

#include "engine/core/log.hpp"
#include "engine/render/sprite.hpp"
#include "engine/ui/canvas.hpp"
#include "engine/ui/rect_transform.hpp"
#include "game/foundation/coin_ui.hpp"
#include "game/foundation/counting_update.hpp"
#include "game/foundation/data_base_manager.hpp"
#include "game/foundation/object_pooler.hpp"
#include "game/foundation/reward_move.hpp"
#include "game/foundation/sound_manager.hpp"
#include "game/lobby/achievement_manager.hpp"
#include "game/lobby/achievement_slot.hpp"
#include "game/lobby/main_uis_manager.hpp"
#include "game/scenes/ui_kit.hpp"

using namespace engine;

namespace lobby_top_bar {

// Counters are placed from the middle of the canvas, while a fly-in's target is counted from its
// corner, so half the canvas size is added to the counter's place and the icon's offset within it.
// The index must be 0 to 3.
Vec2 CounterIconOnScreen(int index) {
  return {Canvas::kWidth / 2 + kCounterX[index] + kCounterIcon.x, Canvas::kHeight / 2 + kCounterY + kCounterIcon.y};
}

}  // namespace lobby_top_bar

namespace {

using namespace lobby_top_bar;

// Texts.
constexpr int32_t kT_Reward = 17200, kT_Ok = 17201, kT_Missions = 17202, kT_Receive = 10146;

constexpr Color kPlate{0.05f, 0.06f, 0.10f, 0.88f};
constexpr Color kPlateRim{0.85f, 0.68f, 0.30f, 1};
constexpr Color kShade{0, 0, 0, 0.55f};
constexpr Color kFrame{0.85f, 0.68f, 0.30f, 1};
constexpr Color kWindow{0.11f, 0.13f, 0.20f, 1};
constexpr Color kRowColor{0.19f, 0.22f, 0.32f, 1};
constexpr Color kBarBack{0.04f, 0.05f, 0.08f, 1};
constexpr Color kTitle{1, 0.85f, 0.45f, 1};
constexpr Color kClaim{0.30f, 0.85f, 0.45f, 1};
constexpr Color kCover{0.28f, 0.30f, 0.36f, 1};
constexpr Color kBadge{0.80f, 0.10f, 0.12f, 1};

// The missions window: between the top bar and the tab bar, clear of both.
constexpr Vec2 kWindowSize{980, 560};
constexpr Vec2 kWindowAt{0, -10};
constexpr float kTitleY = 240;
// Rows are 62 high and 68 apart, which leaves a gap of 6. Row 0 lies at 180 and row 5 at 180 - 5 *
// 68 = -160, measured from the middle of the list, which itself sits 20 below the window's middle.
constexpr Vec2 kRowSize{920, 62};
constexpr float kFirstRowY = 180, kRowStep = 68;

// These three arrays and kCounterX are read with one shared index, so they must keep the same
// order. FlyInTemplate also counts on dia being 1 and soul being 2.
const CoinType kCounterTypes[4] = {CoinType::gold, CoinType::dia, CoinType::soul, CoinType::combinationstone};
const char* const kCounterNames[4] = {"GoldCounter", "DiaCounter", "SoulCounter", "StoneCounter"};
const char* const kCounterIcons[4] = {"Coin", "Dia", "Soul", "CombiStone"};

std::string T(int32_t id) { return GameText(id); }

// Stays silent when there is no SoundManager, so the buttons work without one.
void PlayUi(SoundNumber n, float volume) {
  if (SoundManager::instance) SoundManager::instance->OneShotEffectSound(n, volume, SoundStyle::EffectSound);
}

// The white fill leaves the sprite's own colours untinted. The sprite may be null for a picture
// that is filled in later, as the reward icons are.
Image* Picture(GameObject* parent, const std::string& name, Vec2 size, Vec2 at, const Sprite* sprite) {
  GameObject* go = ui_kit::Rect(parent, name, size, at);
  Image* img = ui_kit::Fill(go, Color::white());
  img->sprite = sprite;
  img->preserveAspect = true;
  return img;
}

const Sprite* IconSprite(const char* name) { return Sprites()->Load("Icon", name); }

// A framed window: a rim, the body inside it.
GameObject* Framed(GameObject* parent, const std::string& name, Vec2 size, Vec2 at) {
  // The rim is 8 larger than the body in each direction, so 4 shows on every side. The rim is what
  // is returned: content added to it comes after the body and is drawn over it.
  GameObject* rim = ui_kit::Panel(parent, name, size, at, kFrame);
  rim->GetComponent<Image>()->raycastTarget = true;
  GameObject* body = ui_kit::Panel(rim, "Body", {size.x - 8, size.y - 8}, {0, 0}, kWindow);
  (void)body;
  return rim;
}

// ---- fly-ins

GameObject* FlyInTemplate(bool dia, Handle<GameObject> layer) {
  GameObject* go = GameObject::Create(dia ? "DiaRewardMove" : "SoulRewardMove");
  RectTransform::Of(go)->SetSizeDelta({44, 44});
  Image* img = go->AddComponent<Image>();
  img->sprite = IconSprite(dia ? "Dia" : "Soul");
  img->preserveAspect = true;
  img->raycastTarget = false;
  // The two component types are sibling classes, so each branch is cast to the base to give the
  // conditional one type.
  RewardMoveBase* move = dia ? static_cast<RewardMoveBase*>(go->AddComponent<DiaRewardMove>())
                             : static_cast<RewardMoveBase*>(go->AddComponent<SoulRewardMove>());
  move->flyLayer = layer;
  // Indexes into the counter arrays: 1 is the dia counter, 2 the soul counter.
  move->denstination = CounterIconOnScreen(dia ? 1 : 2);
  return go;
}

// Needs an ObjectPooler to exist already; the main scene creates it before the lobby. Without one,
// only a warning is logged and the rest of the lobby is still built.
void RegisterFlyIns(GameObject* layer) {
  ObjectPooler* pool = ObjectPooler::current ? ObjectPooler::current : FindObjectOfType<ObjectPooler>(true);
  if (!pool) {
    LogWarn("the lobby has no pool: mission rewards cannot be claimed");
    return;
  }
  Handle<GameObject> handle(layer);
  for (bool dia : {true, false}) {
    const int key = dia ? AchievementSlot::kPoolKey_Dia : AchievementSlot::kPoolKey_Soul;
    bool listed = false;
    for (const ObjectPoolItem& item : pool->itemsToPool) listed = listed || item.key == key;
    // A key the pool already lists is left alone, so building the lobby again over the same pool
    // adds no duplicate entry.
    if (listed) continue;
    ObjectPoolItem item;
    item.key = key;
    // Captured by value, because the pool keeps this function after the loop and its variables are
    // gone.
    item.pooledObject = [dia, handle] { return FlyInTemplate(dia, handle); };
    item.pooledAmount = kFlyInsPerKind;
    // The pool holds kFlyInsPerKind of each kind and makes no more when they are all in use.
    item.willGrow = false;
    pool->AddItem(std::move(item));
  }
}

// ---- the reward pop-up

void BuildRewardPopup(GameObject* lobbyRoot) {
  GameObject* canvas = ui_kit::Canvas("RewardPopupCanvas", kPopupOrder);
  canvas->transform()->SetParent(lobbyRoot->transform(), false);
  // CoinUI sits on the canvas, not on the pop-up it shows and hides, so it stays active while the
  // pop-up is off.
  auto* ui = canvas->AddComponent<CoinUI>();
  GameObject* popup = ui_kit::Stretch(canvas, "RewardUI");
  ui_kit::Fill(popup, kShade, true);  // nothing under it takes taps while it shows
  GameObject* window = Framed(popup, "Window", {440, 300}, {0, 0});
  ui_kit::Label(window, "Title", T(kT_Reward), 34, {400, 48}, {0, 112}, kTitle);
  ui->RewardImg = Picture(window, "RewardImg", {96, 96}, {0, 36}, nullptr);
  ui->RewardCount = ui_kit::Label(window, "RewardCount", "", 30, {400, 44}, {0, -42});
  ui_kit::Button(window, "Close", T(kT_Ok), {180, 60}, {0, -106}, [ui] {
    PlayUi(SoundNumber::BtnOff, 0.5f);
    ui->Close();
  });
  popup->SetActive(false);
  ui->RewardUI = popup;
}

// ---- the missions panel

void BuildRow(GameObject* list, int index, AchievementManager* mgr) {
  GameObject* row = ui_kit::Panel(list, "Mission" + std::to_string(index + 1), kRowSize,
                                  {0, kFirstRowY - kRowStep * static_cast<float>(index)}, kRowColor);
  auto* slot = row->AddComponent<AchievementSlot>();
  slot->theAchieveManager = mgr;
  // The row runs from -460 to 460, and its parts are packed from left to right: text -440 to -40,
  // bar -20 to 200, icon 220 to 260, reward count 261 to 331, claim button 332 to 452. Widening
  // one means moving its neighbours.
  Text* content = ui_kit::Label(row, "ContentText", "", 24, {400, 40}, {-240, 0});
  content->alignment = TextAnchor::MiddleLeft;
  slot->ContentText = content;

  GameObject* bar = ui_kit::Panel(row, "CountBar", {220, 16}, {90, 11}, kBarBack);
  Image* fill = ui_kit::Fill(ui_kit::Stretch(bar, "Fill"), Color::white());
  // The bar shows progress by how much of the picture is filled from the side, not by resizing it.
  fill->type = Image::Type::Filled;
  fill->fillMethod = Image::FillMethod::Horizontal;
  slot->BarObject = bar;
  slot->CountBar.Bar_object = bar;
  slot->CountBar.fillImg = fill;
  Text* count = ui_kit::Label(row, "Count", "", 18, {220, 24}, {90, -15});
  slot->AchievementCardCount_Text = count;

  slot->RewardIcon = Picture(row, "RewardIcon", {40, 40}, {240, 0}, nullptr);
  Text* reward = ui_kit::Label(row, "RewardCount", "", 24, {70, 40}, {296, 0});
  reward->alignment = TextAnchor::MiddleLeft;
  slot->RewardCountText = reward;

  engine::Button* claim = ui_kit::Button(row, "ClaimButton", T(kT_Receive), {120, 50}, {392, 0},
                                         [slot] { slot->RewardAccept(); }, kClaim, ui_kit::kLabelDark);
  slot->buttonObject = claim->gameObject();
  // The cover over the claim button while the mission is not done.
  GameObject* cover = ui_kit::Panel(row, "BlackPanel", {120, 50}, {392, 0}, kCover);
  // The cover has the button's exact size and place and takes the pointer, so a covered button
  // cannot be pressed. The lock picture on it lets taps through to the cover.
  cover->GetComponent<Image>()->raycastTarget = true;
  Picture(cover, "Lock", {30, 30}, {0, 0}, IconSprite("Lock"))->raycastTarget = false;
  slot->BlackPanel = cover;
  // Slots are appended in the order the rows are built, so their order in the manager follows the
  // rows on screen.
  mgr->slots.emplace_back(slot);
}

}  // namespace

// The plate is 4 smaller than the rim, which leaves an edge of 2 on each side. The icon's offset
// is the one CounterIconOnScreen uses, so moving it moves the fly-ins' target too.
GameObject* lobby_top_bar::Counter(GameObject* parent, const char* name, CoinType type, const char* icon, Vec2 at) {
  GameObject* rim = ui_kit::Panel(parent, name, kCounterSize, at, kPlateRim);
  ui_kit::Panel(rim, "Plate", {kCounterSize.x - 4, kCounterSize.y - 4}, {0, 0}, kPlate);
  Picture(rim, "Icon", {38, 38}, kCounterIcon, IconSprite(icon))->raycastTarget = false;
  Text* number = ui_kit::Label(rim, "Count", "0", 26, {140, 40}, {22, 0});
  number->alignment = TextAnchor::MiddleRight;
  auto* counter = rim->AddComponent<A_CountingUpdate>();
  counter->numberOfCount = number;
  counter->coinType = type;
  return rim;
}

void BuildLobbyTopBar(GameObject* lobbyRoot) {
  GameObject* canvas = ui_kit::Canvas("TopBarCanvas", kTopBarOrder);
  canvas->transform()->SetParent(lobbyRoot->transform(), false);
  GameObject* bar = ui_kit::Stretch(canvas, "TopBar");
  for (int i = 0; i < 4; ++i) Counter(bar, kCounterNames[i], kCounterTypes[i], kCounterIcons[i], {kCounterX[i], kCounterY});

  GameObject* fly = ui_kit::Canvas("RewardFlyCanvas", kFlyOrder);
  fly->transform()->SetParent(lobbyRoot->transform(), false);
  RegisterFlyIns(ui_kit::Stretch(fly, "FlyIns"));
  BuildRewardPopup(lobbyRoot);
}

void BuildMissionsPanel(GameObject* lobbyRoot, GameObject* lobbyCanvas) {
  // The manager hangs on the lobby root rather than on the panel, so hiding the panel does not
  // switch it off.
  GameObject* managerObj = GameObject::Create("AchievementManager", lobbyRoot->transform());
  auto* mgr = managerObj->AddComponent<AchievementManager>();

  GameObject* canvas = ui_kit::Canvas("MissionCanvas", kMissionCanvasOrder);
  canvas->transform()->SetParent(lobbyRoot->transform(), false);
  // The main scene finds this panel by the path MissionCanvas/MissionPanel; renaming either part
  // leaves the navigation without its missions panel.
  GameObject* panel = ui_kit::Stretch(canvas, "MissionPanel");
  ui_kit::Fill(panel, kShade, true);  // the lobby under it takes no taps
  GameObject* window = Framed(panel, "Window", kWindowSize, kWindowAt);
  ui_kit::Label(window, "Title", T(kT_Missions), 36, {500, 50}, {0, kTitleY}, kTitle);
  GameObject* self = panel;
  ui_kit::Button(window, "Close", "X", {60, 60}, {450, kTitleY}, [self] {
    PlayUi(SoundNumber::BtnOff, 0.5f);
    self->SetActive(false);
  }, ui_kit::kButtonQuiet, ui_kit::kLabel);
  GameObject* list = ui_kit::Rect(window, "List", {kRowSize.x, 560}, {0, -20});
  mgr->SlotParentTrasform = list;
  for (int i = 0; i < MissionSlot::kCount; ++i) BuildRow(list, i, mgr);
  panel->SetActive(false);

  engine::Button* open = ui_kit::Button(lobbyCanvas, "MissionButton", T(kT_Missions), kMissionButtonSize, kMissionButton,
                                        [self] {
                                          // Looked up at each press, since the navigation is built
                                          // after this button. When it exists it does the opening;
                                          // otherwise the button plays the sound and shows the
                                          // panel itself.
                                          if (MainUIsManager* nav = MainUIsManager::instance) {
                                            nav->UI_Quest_On();  // the large archer beside the list
                                            return;
                                          }
                                          PlayUi(SoundNumber::BtnOn, 0.3f);
                                          self->SetActive(true);
                                        });
  GameObject* badge = ui_kit::Panel(open->gameObject(), "Notice", {26, 26}, {66, 24}, kBadge);
  ui_kit::Label(badge, "Mark", "!", 20, {26, 26}, {0, 0});
  // Starts hidden; the manager gets the badge to switch it.
  badge->SetActive(false);
  mgr->NoticeObj = badge;
}
