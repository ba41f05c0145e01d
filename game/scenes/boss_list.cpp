#include "game/scenes/boss_list.hpp"

#include <algorithm>
#include <string>

#include "engine/render/sprite.hpp"
#include "game/foundation/data_base_manager.hpp"
#include "game/lobby/boss_slot.hpp"
#include "game/lobby/main_uis_manager.hpp"
#include "game/scenes/ui_kit.hpp"

using engine::Color;
using engine::GameObject;
using engine::Image;
using engine::Vec2;

namespace {

// A window in the middle of the screen, on a canvas of its own over the lobby's buttons, the top
// bar and the tab bar (55), under the settings (60) and the notices: its dim cover keeps the lobby
// under it from taking taps. The window fits between the top bar (64 px) and the tab bar (68 px),
// so that its edges cut through neither the counters nor the tab labels.
constexpr int kCanvasOrder = 56;
constexpr Vec2 kPanelAt{0, 2};
constexpr Vec2 kPanelSize{600, 572};
constexpr Color kModalPanel{0.13f, 0.16f, 0.24f, 1};
constexpr Color kDim{0, 0, 0, 0.6f};
constexpr Color kRowColor{0.20f, 0.24f, 0.34f, 1};
// Opaque: the clock writes its ready text on every row, locked or not, and a see-through cover let
// it read through the lock label.
constexpr Color kLockCover{0.09f, 0.10f, 0.14f, 1};
constexpr Color kRewardColor{1, 0.93f, 0.70f, 1};
constexpr Color kClockColor{0.70f, 0.95f, 1, 1};
// Rows of 64 pixels, 68 apart, below the title: seven rows fill the panel (row places are from
// the middle of the slots, 20 below the window's middle).
constexpr float kFirstRowY = 198, kRowStep = 68;
constexpr Vec2 kRowSize{560, 64};
constexpr int kRowsShown = 7;
constexpr int32_t kText_Title = 16700, kText_Locked = 16702, kText_Fight = 16703;

std::string Tr(int32_t id) { return GameText(id); }

Image* Icon(GameObject* parent, const char* name, const char* picture, Vec2 size, Vec2 at) {
  GameObject* go = ui_kit::Rect(parent, name, size, at);
  auto* img = go->AddComponent<Image>();
  img->sprite = engine::Sprites()->Load("Icon", picture);
  img->raycastTarget = false;
  return img;
}

void BuildRow(GameObject* slots, int i) {
  GameObject* row = ui_kit::Rect(slots, "Boss" + std::to_string(i), kRowSize, {0, kFirstRowY - kRowStep * static_cast<float>(i)});
  ui_kit::Fill(row, kRowColor);
  auto* slot = row->AddComponent<BossSlot>();

  GameObject* icon = ui_kit::Rect(row, "Icon", {58, 58}, {-240, 0});
  slot->BossImg = icon->AddComponent<Image>();
  slot->BossImg->raycastTarget = false;
  slot->BossName = ui_kit::Label(row, "Name", "", 24, {230, 30}, {-85, 14});
  Icon(row, "DiaIcon", "Dia", {24, 24}, {-180, -16});
  slot->DiaRewardCount = ui_kit::Label(row, "Dia", "", 20, {90, 26}, {-125, -16}, kRewardColor);
  Icon(row, "StoneIcon", "CombiStone", {24, 24}, {-60, -16});
  slot->CombistoneRewardCount = ui_kit::Label(row, "Stone", "", 20, {90, 26}, {-5, -16}, kRewardColor);
  // The clock's text ("Ready", "도전 가능", a count-down) has the room between its icon and the
  // fight button to itself.
  Icon(row, "ClockIcon", "Timer", {26, 26}, {56, 0});
  slot->WaitTimeCount = ui_kit::Label(row, "Clock", "", 22, {112, 32}, {128, 0}, kClockColor);
  BossSlot* self = slot;
  slot->StartButton = ui_kit::Button(row, "Fight", Tr(kText_Fight), {84, 52}, {234, 0}, [self] { self->GameStart_Boss(); });

  GameObject* lock = ui_kit::Rect(row, "Locked", kRowSize, {0, 0});
  ui_kit::Fill(lock, kLockCover, true);  // it takes the pointer: a locked row cannot be pressed
  ui_kit::Label(lock, "Text", Tr(kText_Locked), 26, {300, 40}, {0, 0}, {0.85f, 0.85f, 0.9f, 1});
  slot->LockedObject = lock;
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

GameObject* BuildBossList(GameObject* lobbyRoot) {
  GameObject* canvas = ui_kit::Canvas("BossListCanvas", kCanvasOrder);
  canvas->transform()->SetParent(lobbyRoot->transform(), false);
  // The manager's holder is always on in the lobby; the window below it opens and shuts.
  GameObject* holder = ui_kit::Stretch(canvas, "BossList");
  GameObject* panel = ui_kit::Stretch(holder, "BossObj");
  ui_kit::Fill(panel, kDim, true);  // the lobby under the window takes no taps
  GameObject* window = ui_kit::Rect(panel, "Window", kPanelSize, kPanelAt);
  ui_kit::Fill(window, kModalPanel, true);
  ui_kit::Framed(window);
  ui_kit::Label(window, "Title", Tr(kText_Title), 40, {440, 56}, {0, 248});
  GameObject* self = panel;
  ui_kit::Button(window, "Close", "X", {60, 60}, {260, 248}, [self] { CloseWindow(self); }, ui_kit::kButtonQuiet, ui_kit::kLabel);

  GameObject* slots = ui_kit::Rect(window, "Slots", {kRowSize.x, kPanelSize.y - 120}, {0, -20});
  const size_t rows = DataBaseManager::instance ? DataBaseManager::instance->BossMonsterList.size() : 0;
  const int shown = static_cast<int>(std::min<size_t>({rows, static_cast<size_t>(kRowsShown), BossSlotManager::kMaxBosses}));
  for (int i = 0; i < shown; ++i) BuildRow(slots, i);
  panel->SetActive(false);

  auto* list = holder->AddComponent<BossSlotManager>();
  list->SlotParentTrasform = slots;
  return panel;
}
