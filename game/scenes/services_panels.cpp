/*
 * Builds the lobby's service windows on one canvas and hands their widgets to the behaviours that
 * run them. Each builder creates the objects, stores pointers to them in its behaviour, and leaves
 * its window switched off. From then on control runs through button callbacks: the coupon button
 * opens its window directly, while the ranking button goes through MainUIsManager. The callbacks
 * hold raw pointers to objects built here, so panels are hidden and shown again and are not
 * rebuilt.
 */
#include "game/scenes/services_panels.hpp"

#include <string>

#include "engine/services/services.hpp"
#include "engine/ui/input_field.hpp"
#include "engine/ui/rect_transform.hpp"
#include "game/foundation/data_base_manager.hpp"
#include "game/foundation/sound_manager.hpp"
#include "game/lobby/c_version_check_mgr.hpp"
#include "game/lobby/coco_manager.hpp"
#include "game/lobby/google_play_manager.hpp"
#include "game/lobby/main_uis_manager.hpp"
#include "game/lobby/leaderboard_panel.hpp"
#include "game/scenes/ui_kit.hpp"

using namespace engine;

namespace {

enum : int32_t {
  kT_Coupon = 17050, kT_EnterCode = 17051, kT_Redeem = 17052, kT_Close = 17053, kT_Ranking = 17054,
  kT_Leaderboards = 17055, kT_BestArrow = 17056, kT_LastStage = 17057, kT_NewVersion = 17059, kT_Update = 17060,
  kT_Offline = 17061, kT_Later = 17062,
};

// The two lobby buttons, at the left edge between the tab buttons and the lobby archer.
constexpr Vec2 kCouponButton{-180, -30};
// The centres are 160 apart and each button is 150 wide, which leaves a gap of 10 pixels after the
// coupon button.
constexpr Vec2 kRankingButton{-20, -30};
constexpr Vec2 kLobbyButtonSize{150, 60};
constexpr Vec2 kVersionText{-530, 338};  // left-aligned, 10 px from the top left corner (the tab bar has the bottom)
// Under the top bar (its bottom at 296), over the top of the board's half: the counters stay in
// sight while it shows.
constexpr Vec2 kOfflineNotice{300, 262};

constexpr Color kShade{0.02f, 0.03f, 0.06f, 0.7f};
constexpr Color kWindow{0.14f, 0.17f, 0.26f, 1};
constexpr Color kFieldColor{0.96f, 0.96f, 0.98f, 1};
constexpr Color kFieldText{0.08f, 0.08f, 0.12f, 1};
constexpr Color kPlaceholder{0.35f, 0.36f, 0.42f, 1};
constexpr Color kMuted{0.80f, 0.82f, 0.88f, 1};
constexpr Color kOfflineColor{0.62f, 0.12f, 0.10f, 1};

// Runs while the panels are being built, and the labels receive the finished string; nothing here
// looks a text up a second time.
std::string T(int32_t id) { return GameText(id); }

// Without a SoundManager the press still works, only silently.
void PlayOn() {
  if (SoundManager::instance) SoundManager::instance->OneShotEffectSound(SoundNumber::BtnOn, 0.3f, SoundStyle::EffectSound);
}
void PlayOff() {
  if (SoundManager::instance) SoundManager::instance->OneShotEffectSound(SoundNumber::BtnOff, 0.5f, SoundStyle::EffectSound);
}

// A modal window: a shade over the screen that takes every press, and a window on it.
GameObject* Modal(GameObject* canvas, const std::string& name, Vec2 size, GameObject*& window) {
  // The window is a child of the shade, so switching the returned shade on or off does the same to
  // everything in it. The window itself comes back through the reference parameter, for the caller
  // to fill.
  GameObject* shade = ui_kit::Stretch(canvas, name);
  ui_kit::Fill(shade, kShade, true);
  window = ui_kit::Panel(shade, "Window", size, {0, 0}, kWindow);
  ui_kit::Framed(window);
  return shade;
}

void BuildCouponPanel(GameObject* canvas, GameObject* lobbyCanvas) {
  GameObject* window = nullptr;
  GameObject* panel = Modal(canvas, "CouponPanel", {600, 320}, window);
  // It sits on the panel itself, so it is inactive while the coupon window is closed.
  auto* coco = panel->AddComponent<CocoManager>();
  ui_kit::Label(window, "Title", T(kT_Coupon), 40, {500, 60}, {0, 110});

  GameObject* fieldObj = ui_kit::Panel(window, "CodeField", {480, 70}, {0, 20}, kFieldColor);
  // The field's background has to take presses, or a tap on it would not reach the InputField.
  fieldObj->GetComponent<Image>()->raycastTarget = true;
  auto* field = fieldObj->AddComponent<InputField>();
  field->characterLimit = 32;
  Text* shown = ui_kit::Label(fieldObj, "Text", "", 32, {450, 60}, {0, 0}, kFieldText);
  shown->alignment = TextAnchor::MiddleLeft;
  // Keeps a long code on one line instead of wrapping it inside the 450 pixel box.
  shown->horizontalOverflow = HorizontalWrapMode::Overflow;
  Text* hint = ui_kit::Label(fieldObj, "Placeholder", T(kT_EnterCode), 28, {450, 60}, {0, 0}, kPlaceholder);
  hint->alignment = TextAnchor::MiddleLeft;
  // The field shows its content through these two labels, so both must exist before they are
  // assigned.
  field->textComponent = shown;
  field->placeholder = hint;
  coco->coponinputText = field;

  ui_kit::Button(window, "Submit", T(kT_Redeem), {220, 70}, {-125, -95}, [coco] { coco->cocosubmit(); });
  ui_kit::Button(window, "Close", T(kT_Close), {220, 70}, {125, -95},
                 [panel, field] {
                   PlayOff();
                   // Editing ends while the field is still active; only then is the panel switched
                   // off.
                   field->DeactivateInputField();
                   panel->SetActive(false);
                 },
                 ui_kit::kButtonQuiet, ui_kit::kLabel);
  panel->SetActive(false);

  ui_kit::Button(lobbyCanvas, "CouponButton", T(kT_Coupon), kLobbyButtonSize, kCouponButton, [panel, field] {
    PlayOn();
    // The panel goes on first, so that the field is active when it is asked to take the input.
    panel->SetActive(true);
    field->ActivateInputField();
  });
}

void BuildLeaderboardPanel(GameObject* canvas, GameObject* lobbyCanvas) {
  GameObject* window = nullptr;
  GameObject* shade = Modal(canvas, "LeaderboardPanel", {600, 380}, window);
  // The behaviour sits on the canvas, which stays on, so that it hears the services while the
  // panel is closed.
  GameObject* holder = ui_kit::Rect(canvas, "Leaderboards", {0, 0});
  auto* board = holder->AddComponent<LeaderboardPanel>();
  // The board gets the shade rather than the window, so hiding it removes the dimming as well.
  board->panel = shade;
  ui_kit::Label(window, "Title", T(kT_Leaderboards), 40, {540, 60}, {0, 140});
  // Builds one row and returns only its score label, which starts empty for the board to fill. In
  // the 540 wide row the title spans -255 to 75 and the score 85 to 255, so the two cannot
  // overlap.
  auto row = [&](const std::string& name, int32_t title, float y) {
    GameObject* r = ui_kit::Panel(window, name, {540, 70}, {0, y}, ui_kit::kPanel);
    Text* label = ui_kit::Label(r, "Title", T(title), 28, {330, 60}, {-90, 0}, kMuted);
    label->alignment = TextAnchor::MiddleLeft;
    Text* score = ui_kit::Label(r, "Score", "", 32, {170, 60}, {170, 0});
    score->alignment = TextAnchor::MiddleRight;
    return score;
  };
  board->bestArrowScore = row("BestArrow", kT_BestArrow, 60);
  board->lastStageScore = row("LastStage", kT_LastStage, -20);
  ui_kit::Button(window, "Close", T(kT_Close), {220, 70}, {0, -135},
                 [board] {
                   PlayOff();
                   // Closing goes through the board, unlike the coupon window, which its button
                   // switches off directly.
                   board->Close();
                 },
                 ui_kit::kButtonQuiet, ui_kit::kLabel);
  shade->SetActive(false);

  ui_kit::Button(lobbyCanvas, "RankingButton", T(kT_Ranking), kLobbyButtonSize, kRankingButton, [] {
    PlayOn();
    // The navigator is looked up at each press, so it need not exist yet when the button is built.
    if (MainUIsManager* nav = MainUIsManager::instance) nav->RANKING();
  });
}

void BuildVersionCheck(GameObject* canvas) {
  GameObject* holder = ui_kit::Rect(canvas, "VersionCheckManager", {0, 0});
  auto* check = holder->AddComponent<CVersionCheckMgr>();
  const ServiceSettings& s = Services::Current().settings();
  check->url = s.storePageUrl;
  // Only the exact text "1" turns test mode on; the fallback "0" and any other value leave it off.
  check->isTestMode = s.Game("version_check_test_mode", "0") == "1";

  Text* version = ui_kit::Label(canvas, "VersionText", "", 20, {200, 30}, kVersionText, kMuted);
  version->alignment = TextAnchor::MiddleLeft;
  check->_textVersion = version;

  // Centred at 262 and 56 high, it spans 234 to 290 and so stays 6 pixels below the top bar's
  // bottom edge.
  GameObject* offline = ui_kit::Panel(canvas, "OfflineNotice", {440, 56}, kOfflineNotice, kOfflineColor);
  ui_kit::Label(offline, "Text", T(kT_Offline), 26, {420, 50}, {0, 0});
  offline->SetActive(false);
  check->_WhenInternetUnConnect = offline;

  GameObject* window = nullptr;
  GameObject* popup = Modal(canvas, "UpdatePopup", {600, 280}, window);
  Text* msg = ui_kit::Label(window, "Text", T(kT_NewVersion), 32, {540, 120}, {0, 50});
  // The message may take several lines within its 540 by 120 box.
  msg->horizontalOverflow = HorizontalWrapMode::Wrap;
  ui_kit::Button(window, "Update", T(kT_Update), {220, 70}, {-125, -80}, [check] { check->LinkToDownloadPage(); });
  ui_kit::Button(window, "Later", T(kT_Later), {220, 70}, {125, -80},
                 [popup] {
                   PlayOff();
                   // Later only hides the pop-up; the object remains, and the checker keeps its
                   // pointer to it.
                   popup->SetActive(false);
                 },
                 ui_kit::kButtonQuiet, ui_kit::kLabel);
  popup->SetActive(false);
  check->_transformPopup = popup;
}

}  // namespace

void BuildServicesPanels(GameObject* mainUI, GameObject* lobbyCanvas) {
  // The game-services client lives for the whole run; the copy of a later load of "Main" goes.
  GameObject::Create("GooglePlayManager")->AddComponent<GooglePlayManager>();

  // The canvas hangs under mainUI and so shares its lifetime, whereas the GooglePlayManager object
  // above is created outside that tree.
  GameObject* canvas = ui_kit::Canvas("ServicesCanvas", kServicesCanvasOrder);
  canvas->transform()->SetParent(mainUI->transform(), false);
  BuildVersionCheck(canvas);
  BuildCouponPanel(canvas, lobbyCanvas);
  BuildLeaderboardPanel(canvas, lobbyCanvas);
}
