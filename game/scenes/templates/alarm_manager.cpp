#include "game/scenes/templates/alarm_manager.hpp"

#include <algorithm>

#include "engine/core/world.hpp"
#include "engine/ui/canvas.hpp"
#include "engine/ui/rect_transform.hpp"
#include "game/foundation/alarm_manager.hpp"
#include "game/foundation/translator.hpp"
#include "game/foundation/useful_manager.hpp"
#include "game/foundation/widgets/actve_script.hpp"
#include "game/scenes/templates/ui_parts.hpp"
#include "game/scenes/ui_kit.hpp"

using namespace engine;
using namespace ui_parts;

void AlarmToastAnimation::OnEnable() {
  elapsed_ = 0;
  ended_ = false;
  if (auto* g = GetComponent<CanvasGroup>()) g->alpha = 0;
}

void AlarmToastAnimation::Update() {
  if (ended_) return;
  elapsed_ += world().unscaledDeltaTime();
  if (auto* g = GetComponent<CanvasGroup>()) {
    float in = std::min(1.0f, elapsed_ / kFadeIn);
    float out = std::min(1.0f, std::max(0.0f, (kSeconds - elapsed_) / kFadeOut));
    g->alpha = std::min(in, out);
  }
  if (elapsed_ < kSeconds) return;
  ended_ = true;
  // The end event, delivered as an animation delivers it: to every behaviour of the object that
  // answers to the name.
  for (const auto& c : gameObject()->components())
    if (c->HasMethod("Active_False")) c->CallMethod("Active_False");
}

namespace {

// The notices' own words (ids of the language table).
constexpr int32_t kText_Quit = 16817, kText_Yes = 16818, kText_No = 16819, kText_Ok = 16820, kText_ReviewAsk = 16821,
                  kText_Later = 16822, kText_Review = 16815;

// Fills a button's caption from a text id (again whenever the language has changed as it shows).
void Said(Button* b, int32_t id) {
  if (b) Translate(b->gameObject()->GetComponentInChildren<Text>(true), id);
}
// Why these: the dim keeps the game visible but clearly behind the notice; the window is the
// lobby panels' slate blue; a window of half the screen's width holds three lines of size-28 text
// above its buttons, which are large enough for a thumb.
constexpr Color kDim{0, 0, 0, 0.6f};
// Windows are opaque, so the scene behind them never shows through their words; the words are
// white on the slate window and on the toast's red (both above 4.5:1).
constexpr Color kWindow{0.16f, 0.18f, 0.24f, 1};
constexpr Color kWords = Color::white();
// The loading cover hides what is loading behind it.
constexpr Color kCover{0.04f, 0.05f, 0.08f, 0.92f};
constexpr Vec2 kWindowSize{640, 320};
constexpr Vec2 kButtonSize{180, 64};

AlarmManager* Manager() { return AlarmManager::instance; }

// A dimmed full-screen panel holding a window with a text; returns the panel and sets `text`.
GameObject* Popup(GameObject* canvas, const char* name, Text** text) {
  GameObject* panel = Fill(canvas, name);
  AddImage(panel, kDim);  // takes the hits meant for what lies under it
  GameObject* window = Box(panel, "Window", kWindowSize);
  AddImage(window, kWindow);
  ui_kit::Framed(window);  // the lobby's window frame
  GameObject* label = Box(window, "Text", {kWindowSize.x - 60, kWindowSize.y - 120}, {0, 40});
  *text = AddLabel(label, "", 28);
  (*text)->color = kWords;
  panel->SetActive(false);
  return panel;
}

GameObject* WindowOf(GameObject* panel) { return panel->transform()->Find("Window")->gameObject(); }
}  // namespace

GameObject* AlarmManagerObject() {
  ui_parts::BuildScope scope;
  GameObject* root = GameObject::Create("AlarmManager");
  GameObject* canvasGo = GameObject::Create("AlarmCanvas", root->transform());
  auto* canvas = canvasGo->AddComponent<Canvas>();
  canvas->sortingOrder = kAlarmCanvasOrder;

  // The tutorial's text box, low on the screen.
  GameObject* tutorial = Box(canvasGo, "TutorialBox", {900, 150}, {0, -250});
  AddImage(tutorial, kWindow, false);
  Text* tutorialText = AddLabel(tutorial, "", 26);
  tutorialText->color = kWords;
  tutorial->SetActive(false);

  // The toast, across the upper part of the screen.
  GameObject* toast = Box(canvasGo, "AlarmUI", {760, 76}, {0, 200});
  AddImage(toast, UsefulManager::hexToColor(AlarmManager::kAlarmColor), false);
  toast->AddComponent<CanvasGroup>()->blocksRaycasts = false;
  Text* toastText = AddLabel(toast, "", 28);
  toastText->color = kWords;
  toast->AddComponent<Actve_Script>();
  toast->AddComponent<AlarmToastAnimation>();
  toast->SetActive(false);

  Text* popupText = nullptr;
  GameObject* popup = Popup(canvasGo, "PopupAlarm", &popupText);
  Said(MakeButton(WindowOf(popup), "Close", "OK", kButtonSize, {0, -100}, [popup] {
    if (AlarmManager* m = Manager()) m->ActiveFalse(popup);
  }), kText_Ok);

  Text* battleText = nullptr;
  GameObject* battle = Popup(canvasGo, "PopupAlarm_Battle", &battleText);
  Said(MakeButton(WindowOf(battle), "Close", "OK", kButtonSize, {0, -100}, [] {
    if (AlarmManager* m = Manager()) m->PopupBattleAlarmOff();
  }), kText_Ok);

  Text* reviewText = nullptr;
  GameObject* review = Popup(canvasGo, "ReviewObj", &reviewText);
  Translate(reviewText, kText_ReviewAsk);
  Said(MakeButton(WindowOf(review), "Review", "Review", kButtonSize, {-110, -100}, [review] {
    if (UsefulManager* u = UsefulManager::instance) u->LinkUrl("review");
    review->SetActive(false);
  }), kText_Review);
  Said(MakeButton(WindowOf(review), "Later", "Later", kButtonSize, {110, -100}, [review] {
    if (AlarmManager* m = Manager()) m->ActiveFalse(review);
  }), kText_Later);

  GameObject* loading = Fill(canvasGo, "LoadingObj");
  AddImage(loading, kCover);
  AddLabel(loading, "Loading ...", 32)->color = kWords;
  loading->SetActive(false);

  Text* exitText = nullptr;
  GameObject* exitDialog = Popup(canvasGo, "ExitAlarm", &exitText);
  Translate(exitText, kText_Quit);
  Said(MakeButton(WindowOf(exitDialog), "Yes", "Yes", kButtonSize, {-110, -100}, [] {
    if (AlarmManager* m = Manager()) m->GameExit();
  }), kText_Yes);
  Said(MakeButton(WindowOf(exitDialog), "No", "No", kButtonSize, {110, -100}, [exitDialog] {
    if (AlarmManager* m = Manager()) m->ActiveFalse(exitDialog);
  }), kText_No);

  auto* m = root->AddComponent<AlarmManager>();
  m->ExitAlarm = exitDialog;
  m->AlarmUI = toast;
  m->AlarmUI_Text = toastText;
  m->popupAlarmObj = popup;
  m->popUpText = popupText;
  m->popupAlarmObj_Battle = battle;
  m->popUpText_battle = battleText;
  m->LoadingObj = loading;
  m->TutorialText = tutorialText;
  m->ReviewObj = review;
  return root;
}
