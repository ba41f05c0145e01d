#include "game/scenes/stage_map.hpp"

#include <string>

#include "engine/anim/animator.hpp"
#include "engine/render/sprite.hpp"
#include "engine/ui/canvas.hpp"
#include "engine/ui/mask.hpp"
#include "engine/ui/rect_transform.hpp"
#include "engine/ui/scroll_rect.hpp"
#include "game/foundation/content_records.hpp"
#include "game/foundation/data_base_manager.hpp"
#include "game/foundation/scene_mng.hpp"
#include "game/foundation/widgets/one_line_fit.hpp"
#include "game/lobby/selected_stage.hpp"
#include "game/lobby/stage_manager.hpp"
#include "game/lobby/stage_slot.hpp"
#include "game/lobby/main_uis_manager.hpp"
#include "game/scenes/templates/anim_poses.hpp"
#include "game/scenes/ui_kit.hpp"

namespace {

using namespace engine;

// A window over the whole lobby: above the tab bar (55), so the list's last rows and the attack
// buff's card can be seen and tapped, and below the settings (60), the bow pick (95), the board's
// pop-ups (96), the reward pop-up (97) and the notices (100) that a claim or a buff opens over it.
constexpr int kMapSortingOrder = 56;
constexpr Color kWindow{0.09f, 0.11f, 0.17f, 1};
constexpr Color kListBack{0.13f, 0.16f, 0.24f, 1};
constexpr Color kSlotColor{0.22f, 0.27f, 0.38f, 1};
constexpr Color kLockCover{0.06f, 0.07f, 0.11f, 1};
constexpr Color kSubtle{0.75f, 0.80f, 0.90f, 1};
constexpr Color kTitle{1, 0.85f, 0.45f, 1};
// The grid of stage buttons.
constexpr int kColumns = 4;
constexpr Vec2 kSlotSize{138, 132};
constexpr float kSlotGap = 8;
constexpr Vec2 kListSize{600, 600};
constexpr Vec2 kListAt{-320, -40};
constexpr Vec2 kPanelSize{600, 600};
constexpr Vec2 kPanelAt{320, -40};

// The reward label: its largest size, and the smallest it may shrink to so that it stays on one line.
constexpr int kRewardFontSize = 15, kRewardFontMin = 10;
constexpr Vec2 kRewardLabelSize{kSlotSize.x - 8, 22};

std::string T(int32_t id) { return GameText(id); }


const Sprite* Pic(const char* folder, const std::string& name) { return Sprites()->Load(folder, name); }

Image* Picture(GameObject* parent, const std::string& name, Vec2 size, Vec2 at, const Sprite* sprite = nullptr) {
  GameObject* go = ui_kit::Rect(parent, name, size, at);
  auto* img = go->AddComponent<Image>();
  img->sprite = sprite;
  img->preserveAspect = true;
  img->raycastTarget = false;
  return img;
}

// One stage button; its StageSlot is filled by StageManager at start.
void StageButton(GameObject* content, int index) {
  const int row = index / kColumns, col = index % kColumns;
  const float x = -((kColumns - 1) * (kSlotSize.x + kSlotGap)) / 2 + col * (kSlotSize.x + kSlotGap);
  const float y = -(kSlotSize.y / 2 + kSlotGap) - row * (kSlotSize.y + kSlotGap);
  GameObject* go = ui_kit::Rect(content, "Stage" + std::to_string(index + 1), kSlotSize, {x, y});
  auto* rt = RectTransform::Of(go);
  rt->SetAnchors({0.5f, 1}, {0.5f, 1});
  rt->SetAnchoredPosition({x, y});
  ui_kit::Fill(go, kSlotColor, true);
  auto* slot = go->AddComponent<StageSlot>();
  go->AddComponent<engine::Button>()->onClick.AddListener([slot] { slot->SelectStage(); });

  GameObject* marker = ui_kit::Rect(go, "MarkerAnchor", {kSlotSize.x, kSlotSize.y}, {0, 0});
  (void)marker;
  // The number with the reward's picture beside it, and the reward's label on one line of its own
  // across the button: the longer English labels ("Combination Stone x 1") broke inside their phrase
  // when they shared the line with the picture.
  slot->StageText = ui_kit::Label(go, "Number", "", 30, {70, 40}, {0, 40});
  slot->RewardImg = Picture(go, "RewardImg", {30, 30}, {-50, 40});
  Text* des = ui_kit::Label(go, "RewardDes", "", kRewardFontSize, kRewardLabelSize, {0, 4}, kSubtle);
  auto* fit = des->gameObject()->AddComponent<OneLineFit>();
  fit->maxSize = kRewardFontSize;
  fit->minSize = kRewardFontMin;
  slot->RewardDes = des;

  engine::Button* claim = ui_kit::Button(go, "RewardAcceptBtn", "", {120, 36}, {0, -42},
                                         [slot] { slot->RewardAccept(); }, StageSlot::kIdleClaimColor, ui_kit::kLabelDark);
  // It pulses while its reward waits to be claimed.
  claim->gameObject()->AddComponent<ClaimPulse>()->ani = claim->gameObject()->AddComponent<Animator>("StageClaim");
  slot->RewardAcceptBtn = claim->gameObject();
  slot->ReceiveText = claim->gameObject()->transform()->GetChild(0)->gameObject()->GetComponent<Text>();
  if (Text* t = slot->ReceiveText.get()) t->fontSize = 18;
  Image* tick = Picture(claim->gameObject(), "AcceptCheck", {30, 30}, {44, 0}, Pic("Icon", "Check"));
  tick->gameObject()->SetActive(false);
  slot->AcceptCheck = tick->gameObject();

  GameObject* lock = ui_kit::Panel(go, "LockedObject", kSlotSize, {0, 0}, kLockCover);
  lock->GetComponent<Image>()->raycastTarget = true;  // a locked stage takes no taps
  Picture(lock, "LockIcon", {48, 48}, {0, 6}, Pic("Icon", "Lock"));
  ui_kit::Label(lock, "Number", std::to_string(index + 1), 20, {120, 30}, {0, -42}, kSubtle);
  slot->LockedObject = lock;
}

GameObject* StageList(GameObject* window, StageManager* mgr, int count) {
  GameObject* view = ui_kit::Panel(window, "StageList", kListSize, kListAt, kListBack);
  view->GetComponent<Image>()->raycastTarget = true;
  view->AddComponent<Mask>();
  auto* scroll = view->AddComponent<ScrollRect>();
  GameObject* content = ui_kit::Rect(view, "Content", {kListSize.x, 0}, {0, 0});
  auto* crt = RectTransform::Of(content);
  crt->SetAnchors({0.5f, 1}, {0.5f, 1});
  crt->SetPivot({0.5f, 1});
  const int rows = (count + kColumns - 1) / kColumns;
  crt->SetSizeDelta({kListSize.x, rows * (kSlotSize.y + kSlotGap) + kSlotGap});
  crt->SetAnchoredPosition({0, 0});
  for (int i = 0; i < count; ++i) StageButton(content, i);
  scroll->content = crt;
  scroll->horizontal = false;
  scroll->movementType = ScrollRect::MovementType::Clamped;
  mgr->SlotParentTrasform = content;
  return content;
}

void MatchupRow(GameObject* panel, const std::string& name, const std::string& word, float y, Handle<Image>* icon,
                Handle<Image>* element, Handle<Image>* arrow) {
  ui_kit::Label(panel, name + "Word", word, 22, {120, 36}, {-200, y}, kSubtle);
  *icon = Picture(panel, name + "Icon", {60, 60}, {-100, y});
  *element = Picture(panel, name + "Element", {40, 40}, {-40, y});
  // The "UpDown" object is the one the panel mirrors (scale y -1 for a weak matchup); the picture
  // beneath it is the diagonal arrow turned by 45 degrees so that it points straight up. The turn
  // has to sit below the mirror: the engine scales before it rotates, so a turn on the mirrored
  // object itself would only tilt the mirrored picture sideways instead of turning it down.
  GameObject* mirror = ui_kit::Rect(panel, name + "UpDown", {40, 40}, {20, y});
  Image* up = Picture(mirror, "Picture", {40, 40}, {0, 0}, Pic("Icon", "Arrow"));
  up->gameObject()->transform()->SetLocalRotation(45);
  *arrow = up;
}

void StagePanel(GameObject* window, SceneMng* mng, StageManager* mgr) {
  GameObject* panel = ui_kit::Panel(window, "StagePanel", kPanelSize, kPanelAt, kListBack);
  ui_kit::Framed(panel);
  auto* sel = panel->AddComponent<SelectedStage>();
  mgr->selectedStage = sel;
  sel->theSceneMng = mng;
  for (int e = 0; e < 6; ++e) sel->ElementImg[e] = Pic("BowImage", "qqqSkillBtns_" + std::to_string(e + 6));

  sel->StageNumberText = ui_kit::Label(panel, "StageNumberText", "", 44, {400, 56}, {0, 250}, kTitle);
  sel->MonsterTypeText = ui_kit::Label(panel, "MonsterTypeText", "", 22, {520, 32}, {0, 204}, ui_kit::kLabel);

  GameObject* types = ui_kit::Rect(panel, "TypeCheckObj", {560, 90}, {0, 140});
  sel->StageElementType = Picture(types, "StageElementType", {76, 76}, {0, 0});
  ui_kit::Label(types, "SuperiorWord", T(16406), 20, {100, 28}, {-170, 30}, kSubtle);
  sel->StageElementType_Superior = Picture(types, "Superior", {52, 52}, {-170, -12});
  ui_kit::Label(types, "InferiorWord", T(16407), 20, {100, 28}, {170, 30}, kSubtle);
  sel->StageElementType_Inferior = Picture(types, "Inferior", {52, 52}, {170, -12});
  sel->TypeCheckObj = types;

  GameObject* items = ui_kit::Rect(panel, "ItemObj", {560, 90}, {0, 140});
  sel->ItemImg_startBow = Picture(items, "StartBow", {64, 64}, {-120, 0});
  ui_kit::Label(items, "Dash", "~", 30, {40, 40}, {-60, 0});
  sel->ItemImg_endBow = Picture(items, "EndBow", {64, 64}, {0, 0});
  sel->stoneCountText = ui_kit::Label(items, "StoneCount", "", 24, {160, 36}, {140, 0});
  Picture(items, "StoneIcon", {36, 36}, {60, 0}, Pic("Icon", "CombiStone"));
  items->SetActive(false);
  sel->ItemObj = items;

  MatchupRow(panel, "Bow", T(16404), 60, &sel->selectedBow, &sel->selectedBowType, &sel->UpDownArrow_bow);
  MatchupRow(panel, "Pet", T(16405), -10, &sel->selectedPet, &sel->selectedPetType, &sel->UpDownArrow_Pet);

  // The progress through the stages.
  GameObject* bar = ui_kit::Panel(panel, "StageFillBar", {440, 18}, {0, -66}, {0, 0, 0, 0.6f});
  GameObject* fill = ui_kit::Stretch(bar, "Fill");
  auto* fillImg = ui_kit::Fill(fill, {1, 0.7f, 0.2f, 1});
  fillImg->type = Image::Type::Filled;
  fillImg->fillMethod = Image::FillMethod::Horizontal;
  sel->StageFillBar.Bar_object = bar;
  sel->StageFillBar.fillImg = fillImg;

  // Browsing.
  const Color q = ui_kit::kButtonQuiet;
  ui_kit::Button(panel, "BackStage_10", "<<", {80, 60}, {-230, -120}, [sel] { sel->BackStage_10(); }, q, ui_kit::kLabel);
  ui_kit::Button(panel, "BackStage", "<", {80, 60}, {-140, -120}, [sel] { sel->BackStage(); }, q, ui_kit::kLabel);
  ui_kit::Button(panel, "NextStage", ">", {80, 60}, {140, -120}, [sel] { sel->NextStage(); }, q, ui_kit::kLabel);
  ui_kit::Button(panel, "NextStage_10", ">>", {80, 60}, {230, -120}, [sel] { sel->NextStage_10(); }, q, ui_kit::kLabel);
  ui_kit::Button(panel, "StartButton", T(16401), {170, 70}, {0, -120}, [sel] { sel->StageStart(); });

  // The advert attack buff.
  engine::Button* buff = ui_kit::Button(panel, "AtkBuffButton", "", {520, 96}, {0, -232}, [sel] { sel->On_AD_AtkUI(); },
                                        {0.45f, 0.20f, 0.55f, 1}, ui_kit::kLabel);
  if (Text* t = buff->gameObject()->transform()->GetChild(0)->gameObject()->GetComponent<Text>()) t->text.clear();
  Picture(buff->gameObject(), "AdIcon", {48, 48}, {-220, 0}, Pic("Icon", "Ad"));
  ui_kit::Label(buff->gameObject(), "Title", T(16402), 22, {300, 30}, {0, 26});
  sel->outerNumberText = ui_kit::Label(buff->gameObject(), "OuterNumber", "", 24, {300, 30}, {0, -2}, kTitle);
  sel->AD_Atk_TimeCount = ui_kit::Label(buff->gameObject(), "TimeCount", "", 18, {440, 26}, {0, -30}, kSubtle);

  GameObject* ad = ui_kit::Panel(panel, "AD_UI", kPanelSize, {0, 0}, kWindow);
  ui_kit::Framed(ad);
  ad->GetComponent<Image>()->raycastTarget = true;
  ui_kit::Label(ad, "Title", T(16402), 30, {400, 44}, {0, 230}, kTitle);
  sel->AD_Atk_UI_Level = ui_kit::Label(ad, "Level", "", 26, {200, 36}, {0, 120});
  // The description's lines each stay whole across the card ("... for 3 minutes." broke before its
  // last word): the label spans the card and its size drops until the longest line fits.
  Text* des = ui_kit::Label(ad, "Description", "", 22, {560, 90}, {0, 50});
  auto* desFit = des->gameObject()->AddComponent<OneLineFit>();
  desFit->maxSize = 22;
  desFit->minSize = 16;
  sel->AD_Atk_Des = des;
  GameObject* adBar = ui_kit::Panel(ad, "FillBar", {400, 24}, {0, -20}, {0, 0, 0, 0.6f});
  auto* adFill = ui_kit::Fill(ui_kit::Stretch(adBar, "Fill"), {0.75f, 0.35f, 1, 1});
  adFill->type = Image::Type::Filled;
  adFill->fillMethod = Image::FillMethod::Horizontal;
  sel->AD_Upgrade_FillBar.Bar_object = adBar;
  sel->AD_Upgrade_FillBar.fillImg = adFill;
  sel->FillBarCountText = ui_kit::Label(ad, "Count", "", 22, {200, 30}, {0, -54});
  ui_kit::Button(ad, "WatchButton", T(16403), {240, 70}, {0, -120}, [sel] { sel->AD_btn(); });
  GameObject* adSelf = ad;
  ui_kit::Button(ad, "Close", "X", {60, 60}, {255, 255}, [adSelf] { adSelf->SetActive(false); }, q, ui_kit::kLabel);
  ad->SetActive(false);
  sel->AD_UI = ad;
}

}  // namespace

// The X button: the lobby closes a battle window with its closing sound, and the lobby archer takes
// its shooting pose again.
static void CloseWindow(GameObject* window) {
  if (MainUIsManager* nav = MainUIsManager::instance) {
    nav->Map_Off(window);
  } else {
    window->SetActive(false);
  }
}

StageMapObjects BuildStageMap(GameObject* lobbyRoot, SceneMng* mng) {
  StageMapObjects out;
  GameObject* manager = GameObject::Create("StageManager", lobbyRoot->transform());
  auto* mgr = manager->AddComponent<StageManager>();
  out.manager = manager;

  GameObject* canvas = ui_kit::Canvas("StageMapCanvas", kMapSortingOrder);
  canvas->transform()->SetParent(lobbyRoot->transform(), false);
  GameObject* window = ui_kit::Stretch(canvas, "MapObj");
  ui_kit::Fill(window, kWindow, true);  // opaque: the lobby and the board take no taps under it
  ui_kit::Label(window, "Title", T(16400), 40, {400, 56}, {0, 310}, kTitle);
  GameObject* self = window;
  ui_kit::Button(window, "Close", "X", {70, 70}, {580, 310}, [self] { CloseWindow(self); }, ui_kit::kButtonQuiet,
                 ui_kit::kLabel);

  const int count = DataBaseManager::instance ? static_cast<int>(DataBaseManager::instance->StageList.size()) : 0;
  GameObject* content = StageList(window, mgr, count == 0 ? StageManager::kLastStage : count);
  StagePanel(window, mng, mgr);
  // Scrolling the list redraws the panel's progress bar through the stages.
  if (auto* scroll = content->transform()->parent()->gameObject()->GetComponent<ScrollRect>()) {
    Handle<SelectedStage> sel = mgr->selectedStage;
    scroll->onValueChanged.AddListener([sel](Vec2) {
      if (SelectedStage* s = sel.get()) s->StageBarUpdate();
    });
  }

  // The marker on the newest stage (moved under its button by LastStageCheck).
  GameObject* marker = ui_kit::Rect(window, "MyLastStageEffect", {kSlotSize.x + 6, kSlotSize.y + 6}, {0, 0});
  auto* ring = ui_kit::Fill(marker, {1, 0.8f, 0.2f, 0.35f});
  (void)ring;
  marker->SetActive(false);
  mgr->myLastStageEffect = marker;

  window->SetActive(false);
  out.map = window;
  return out;
}
