#include "game/scenes/arrow_board.hpp"

#include <string>

#include "engine/core/log.hpp"
#include "engine/core/world.hpp"
#include "engine/render/camera.hpp"
#include "engine/ui/canvas.hpp"
#include "engine/ui/event_system.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/rect_transform.hpp"
#include "engine/ui/text.hpp"
#include "game/foundation/translator.hpp"
#include "game/collections/arrow_manager.hpp"
#include "game/collections/arrow_manager_slot.hpp"
#include "game/collections/arrow_slot.hpp"
#include "game/foundation/alarm_manager.hpp"
#include "game/scenes/templates/ui_parts.hpp"

using namespace engine;
namespace layout = arrow_board_layout;

namespace {

constexpr Vec2 kScreenCentre{Canvas::kWidth / 2, Canvas::kHeight / 2};
// Offset of a screen point from the canvas centre (what ui_parts places by).
constexpr Vec2 FromCentre(Vec2 screen) { return {screen.x - kScreenCentre.x, screen.y - kScreenCentre.y}; }

// The board's controls sit right of the drag area.
constexpr Vec2 kAutoMergeButton{1180, 430};
constexpr Vec2 kAutoMergeBar{1180, 388};
constexpr Vec2 kAutoEquipButton{1180, 320};
constexpr Vec2 kButtonSize{150, 56};
constexpr Vec2 kBarSize{150, 12};
// The counter above the board.
constexpr Vec2 kCounter{896, 510};
// Drawn above the lobby's world sprites (backdrop, archer, ghosts are below order 10).
constexpr int kBoardSortingOrder = 10;
// The pop-ups cover the lobby menus, the panels and the lobby tutorial's dimming (90): a notice
// that opens while the tutorial dims the screen (a new arrow from the first stage's reward) can be
// closed. Under the notices (100) that hold the tutorial's text.
constexpr int kPopupSortingOrder = 96;

constexpr Color kBoardColor{0.2f, 0.24f, 0.34f, 0.9f};  // a shade lighter than the lobby backdrop
constexpr Color kSlotColor{0.93f, 0.78f, 0.35f, 0.9f};
constexpr Color kBarBackColor{0.1f, 0.1f, 0.1f, 0.8f};
constexpr Color kBarFillColor{0.3f, 0.85f, 0.45f, 1};
constexpr Color kPopupColor{0.12f, 0.13f, 0.2f, 1};
constexpr Color kPopupTextColor = Color::white();

// Until the UI has a camera view, camera canvases take the main camera's.
void EnsureCameraView() {
  EventSystem& es = EventSystem::Of(World::Current());
  if (es.hasCameraView()) return;
  es.SetCameraView([] {
    UICameraView v;
    if (Camera* cam = Camera::main()) {
      CameraView cv = cam->view();
      v.center = {cv.position.x, cv.position.y};
      if (cv.pixelsPerUnit() > 0) v.unitsPerPixel = 1.f / cv.pixelsPerUnit();
    }
    return v;
  });
}

void ClosePopup(GameObject* panel) {
  if (AlarmManager::instance) {
    AlarmManager::instance->ActiveFalse(panel);
  } else {
    panel->SetActive(false);
  }
}

// A pop-up panel with a name, a picture, two lines and an OK button; hidden.
GameObject* MakePopup(GameObject* canvas, const char* name, Text** title, Image** picture, Text** line1,
                      Text** line2) {
  GameObject* panel = ui_parts::Box(canvas, name, {440, 320});
  ui_parts::AddImage(panel, kPopupColor);
  *title = ui_parts::AddLabel(ui_parts::Box(panel, "Name", {400, 40}, {0, 120}), "", 28);
  *picture = ui_parts::AddImage(ui_parts::Box(panel, "Image", {110, 110}, {0, 40}), Color::white(), false);
  (*picture)->preserveAspect = true;
  *line1 = ui_parts::AddLabel(ui_parts::Box(panel, "Line1", {400, 56}, {0, -48}), "", 18);
  Text* l2 = nullptr;
  if (line2) l2 = ui_parts::AddLabel(ui_parts::Box(panel, "Line2", {400, 28}, {0, -90}), "", 20);
  if (line2) *line2 = l2;
  for (Text* t : {*title, *line1, l2})
    if (t) t->color = kPopupTextColor;
  Translate(ui_parts::MakeButton(panel, "Close", "", {120, 44}, {0, -132}, [panel] { ClosePopup(panel); })
                ->gameObject()
                ->GetComponentInChildren<Text>(true),
            16820);  // "OK"
  panel->SetActive(false);
  return panel;
}

void RegisterArrowTemplate() {
  ObjectPooler* pool = ObjectPooler::current ? ObjectPooler::current : FindObjectOfType<ObjectPooler>(true);
  if (!pool) {
    LogWarn("the arrow board found no lobby pool: add BoardArrowPoolItem() to it, or the board stays empty");
    return;
  }
  for (const ObjectPoolItem& item : pool->itemsToPool)
    if (item.key == ArrowManager::kPoolKey_Arrow) return;
  pool->AddItem(BoardArrowPoolItem());
}

}  // namespace

ArrowBoardObjects BuildArrowBoard(Transform* lobbyRoot) {
  EnsureCameraView();
  RegisterArrowTemplate();
  ArrowBoardObjects out;

  // The board's canvas and its manager.
  GameObject* panel = GameObject::Create("ArrowBoard", lobbyRoot);
  panel->SetActive(false);  // wakes once everything below is wired
  auto* canvas = panel->AddComponent<Canvas>();
  canvas->renderMode = RenderMode::ScreenSpaceCamera;
  canvas->sortingOrder = kBoardSortingOrder;
  out.panel = panel;

  // The board: the arrows' parent and their drop area.
  GameObject* board = ui_parts::Box(panel, "Board", layout::kBoardSize, FromCentre(layout::kBoardCentre));
  board->transform()->SetLocalScale({layout::kBoardScale, layout::kBoardScale, 1});
  ui_parts::AddImage(board, kBoardColor);
  board->AddComponent<ArrowManagerSlot>();
  out.board = board;

  // The equip slots, each with its point on the board.
  for (int i = 0; i < ArrowManager::kSlotCount; ++i) {
    const float x = layout::kSlotFirstX + layout::kSlotSpacing * static_cast<float>(i);
    const std::string n = std::to_string(i);
    GameObject* slotObject = ui_parts::Box(panel, ("ArrowSlot" + n).c_str(), {layout::kSlotSize, layout::kSlotSize},
                                            FromCentre({x, layout::kSlotRowY}));
    ui_parts::AddImage(slotObject, kSlotColor);
    auto* equipSlot = slotObject->AddComponent<ArrowSlot>();
    GameObject* point = ui_parts::Box(board, ("SlotPoint" + n).c_str(), {0, 0},
                                       {(x - layout::kBoardCentre.x) / layout::kBoardScale, layout::kSlotPointY});
    equipSlot->tf = point->transform();
    out.slots[static_cast<size_t>(i)] = slotObject;
  }

  // The counter and the merger's controls.
  Text* counter = ui_parts::AddLabel(ui_parts::Box(panel, "ArrowHaveCount", {220, 34}, FromCentre(kCounter)), "", 24);
  counter->color = Color::white();  // the colour the full-board blink ends on

  out.manager = panel->AddComponent<ArrowManager>();
  ArrowManager* mng = out.manager;
  mng->tf = board->transform();
  for (size_t i = 0; i < out.slots.size(); ++i) mng->slot[i] = out.slots[i];
  mng->ArrowHaveCountText = counter;

  out.autoMergeButton = ui_parts::MakeButton(panel, "AutoMergeBtn", "", kButtonSize, FromCentre(kAutoMergeButton),
                                             [mng] { mng->AutoMergeOnOff_Btn(); });
  GameObject* mergeButton = out.autoMergeButton->gameObject();
  Text* caption = mergeButton->GetComponentInChildren<Text>(true);
  Translate(caption, 16827);  // "AUTO MERGE"
  caption->fontSize = 18;
  caption->alignment = TextAnchor::UpperCenter;
  mng->AutoOnOff_Text = ui_parts::AddLabel(ui_parts::Box(mergeButton, "OnOff", {140, 28}, {0, -10}), "", 22);
  // The bar is the button's child, so that it shows and hides with the button (the lobby tutorial
  // hides the button until its last steps, and an empty bar alone would stay on the screen).
  GameObject* bar = ui_parts::Box(mergeButton, "AutoMergeBar", kBarSize, kAutoMergeBar - kAutoMergeButton);
  ui_parts::AddImage(bar, kBarBackColor, false);
  Image* fill = ui_parts::AddImage(ui_parts::Fill(bar, "Fill"), kBarFillColor, false);
  fill->type = Image::Type::Filled;
  fill->fillMethod = Image::FillMethod::Horizontal;
  fill->fillOrigin = Image::Left;
  mng->AutoMergeBar.Bar_object = bar;
  mng->AutoMergeBar.fillImg = fill;

  out.autoEquipButton = ui_parts::MakeButton(panel, "AutoEquipBtn", "", kButtonSize, FromCentre(kAutoEquipButton),
                                             [mng] { mng->AutoEquip(); });
  Translate(out.autoEquipButton->gameObject()->GetComponentInChildren<Text>(true), 16828);  // "EQUIP"

  // The pop-ups.
  GameObject* popups = GameObject::Create("ArrowBoardPopups", lobbyRoot);
  popups->AddComponent<Canvas>()->sortingOrder = kPopupSortingOrder;
  out.popups = popups;
  Text *name = nullptr, *des = nullptr, *dmg = nullptr;
  Image* img = nullptr;
  mng->NewArrowUI = MakePopup(popups, "NewArrowUI", &name, &img, &des, &dmg);
  mng->NewArrowName = name;
  mng->NewArrowImg = img;
  mng->NewArrowDes = des;
  mng->NewArrowDmg = dmg;
  Text* count = nullptr;
  mng->RewardrrowUI = MakePopup(popups, "RewardArrowUI", &name, &img, &count, nullptr);
  mng->RewardArrowName = name;
  mng->RewardArrowImg = img;
  mng->RewardArrowCount = count;

  panel->SetActive(true);
  return out;
}
