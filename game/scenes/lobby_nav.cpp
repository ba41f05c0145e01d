#include "game/scenes/lobby_nav.hpp"

#include <functional>
#include <string>
#include <vector>

#include "engine/anim/animator.hpp"
#include "engine/core/log.hpp"
#include "engine/render/sprite.hpp"
#include "engine/render/sprite_renderer.hpp"
#include "engine/ui/canvas.hpp"
#include "engine/ui/rect_transform.hpp"
#include "engine/ui/toggle.hpp"
#include "game/collections/bow_inventory.hpp"
#include "game/collections/player_menu.hpp"
#include "game/foundation/sound_manager.hpp"
#include "game/foundation/translator.hpp"
#include "game/foundation/ui_sound_button.hpp"
#include "game/foundation/useful_manager.hpp"
#include "game/lobby/lobby_toggles.hpp"
#include "game/lobby/main_uis_manager.hpp"
#include "game/lobby/tip_text_object.hpp"
#include "game/lobby/ui_closing_layer.hpp"
#include "game/scenes/language_mark.hpp"
#include "game/scenes/templates/anim_poses.hpp"
#include "game/scenes/templates/my_info_panel.hpp"
#include "game/scenes/ui_kit.hpp"

using namespace engine;

namespace {

// ---- texts
constexpr int32_t kT_Stage = 16800, kT_Boss = 16801, kT_Settings = 16803, kT_Sound = 16804, kT_Music = 16805,
                  kT_Language = 16806, kT_Links = 16807, kT_Tips = 16808, kT_ShowTips = 16810, kT_HideTips = 16811,
                  kT_Facebook = 16812, kT_Youtube = 16813, kT_Insta = 16814, kT_Review = 16815, kT_Makers = 16816,
                  kT_English = 16825, kT_Korean = 16826, kT_MyInfo = 16829;
// Tab names the panels' own features already carry.
constexpr int32_t kT_Bows = 16324, kT_Pets = 16601, kT_Upgrades = 16602, kT_Skins = 16603, kT_Book = 16200,
                  kT_Powers = 16201, kT_Shop = 17001;

// ---- layout (canvas pixels from the screen's centre)
constexpr Vec2 kTopBar{0, 328}, kTopBarSize{1280, 64};
constexpr Vec2 kSettingButton{604, 0}, kSettingButtonSize{56, 52};
// Between the version text and the counters.
constexpr Vec2 kMyInfoButton{-345, 0}, kMyInfoButtonSize{160, 52};
constexpr Vec2 kTabBar{0, -326}, kTabBarSize{1280, 68};
constexpr Vec2 kTabSize{156, 60};
constexpr float kTabGap = 6;
constexpr float kTabRowX = 0;  // the row's centre
constexpr Vec2 kStageButton{-520, 110}, kBossButton{-520, 10}, kBattleButtonSize{210, 84};
constexpr Vec2 kTipBox{-300, 240}, kTipBoxSize{600, 56};
constexpr int kSettingCanvasOrder = 60;  // over the other panels, under the notices (100)
// Over the panels the tabs open (20 to 50), under the settings and reward pop-ups (60).
constexpr int kTabCanvasOrder = 55;
constexpr Vec2 kSettingWindow{760, 560};

// ---- colours
constexpr Color kBarColor{0.05f, 0.06f, 0.10f, 0.92f};
constexpr Color kTabLabelOff{0.06f, 0.05f, 0.16f, 1};  // on the light tab (ACAAFF)
constexpr Color kTabLabelOn{1, 1, 1, 1};                // on the dark tab (000000)
constexpr Color kFrameColor{0.16f, 0.20f, 0.32f, 1};
constexpr Color kDim{0, 0, 0, 0.6f};
constexpr Color kTipColor{0.04f, 0.05f, 0.09f, 0.85f};
constexpr Color kTipText{1, 0.93f, 0.7f, 1};
constexpr Color kBackdropTint{0.36f, 0.38f, 0.46f, 1};  // the picture dimmed so the lobby reads over it

const Sprite* Icon(const char* name) { return Sprites()->Load("Icon", name); }
// A tab's plate while off (Toggle_ImageChange keeps it so).
Color TabOff() { return UsefulManager::hexToColor(UsefulManager::color_btn_mainOn); }

// Shows the avatar again when a panel that hid it goes (the arrow book's own close button).
class AvatarBackOnClose : public Behaviour {
 public:
  void OnDisable() override {
    if (MainUIsManager::instance) MainUIsManager::instance->AvatarOnOff(true, MainUIsManager::kNormalScale);
  }
};

Text* Words(GameObject* parent, const std::string& name, int32_t id, int size, Vec2 box, Vec2 at,
            Color color = ui_kit::kLabel) {
  Text* t = ui_kit::Label(parent, name, "", size, box, at, color);
  Translate(t, id);
  return t;
}

// A button whose caption is a text id, with an icon on its left when given.
Button* IdButton(GameObject* parent, const std::string& name, int32_t id, Vec2 size, Vec2 at, std::function<void()> onClick,
                 const char* icon = nullptr, Color color = ui_kit::kButton, Color label = ui_kit::kLabelDark) {
  Button* b = ui_kit::Button(parent, name, "", size, at, std::move(onClick), color, label);
  Text* caption = b->transform()->Find("Text")->gameObject()->GetComponent<Text>();
  caption->fontSize = static_cast<int>(std::min(size.y * 0.4f, 30.0f));
  Translate(caption, id);
  if (icon) {
    const float s = size.y * 0.7f;
    GameObject* pic = ui_kit::Rect(b->gameObject(), "Icon", {s, s}, {-size.x / 2 + s / 2 + 8, 0});
    ui_kit::Fill(pic, Color::white())->sprite = Icon(icon);
    RectTransform::Of(caption->gameObject())->SetOffsetMin({s + 8, 0});
  }
  return b;
}

// A tab toggle: the plate, the icon as its first child, the caption; coloured by Toggle_ImageChange.
Toggle* Tab(GameObject* canvas, const std::string& name, int32_t id, const char* icon, Vec2 at, Image** iconOut) {
  GameObject* go = ui_kit::Rect(canvas, name, kTabSize, at);
  ui_kit::Fill(go, TabOff(), true);
  auto* toggle = go->AddComponent<Toggle>();
  toggle->transition = Selectable::Transition::None;
  GameObject* pic = ui_kit::Rect(go, "Icon", {44, 44}, {-kTabSize.x / 2 + 30, 0});
  Image* iconImage = ui_kit::Fill(pic, Color::white());
  iconImage->sprite = Icon(icon);
  Text* caption = ui_kit::Label(go, "Text", "", 20, {kTabSize.x - 60, kTabSize.y}, {26, 0}, kTabLabelOff);
  Translate(caption, id);
  go->AddComponent<Toggle_ImageChange>();
  Handle<Text> label = caption;
  toggle->onValueChanged.AddListener([label](bool on) {
    if (label) label->color = on ? kTabLabelOn : kTabLabelOff;
  });
  if (iconOut) *iconOut = iconImage;
  return toggle;
}

// The panel a tab opens: the back key closes it, and its closing switches the tab off.
void Closable(GameObject* panel, int32_t layer, Toggle* tab = nullptr) {
  if (!panel) return;
  panel->AddComponent<UI_ClosingLayer>()->UI_LayerNumber = layer;
  if (tab) panel->AddComponent<UI_WD_toggleOff>()->myToggle = tab;
}

// The arrow board's pop-ups (a new arrow found, arrows given) open over the lobby, the stage map or
// a box window, so no fixed layer fits: each takes the layer above the window open when it opens,
// and closing it gives that layer back.
class LayerOverTheOpenWindow : public UI_ClosingLayer {
 public:
  void OnEnable() override {
    if (UsefulManager::instance) UI_LayerNumber = UsefulManager::instance->Opened_UI_layerNumber + 1;
    UI_ClosingLayer::OnEnable();
  }
};

void Backdrop(GameObject* mainUI) {
  GameObject* go = GameObject::Create("Backdrop", mainUI->transform());
  go->transform()->SetLocalPosition({0, 0, 20});
  const Sprite* picture = Sprites()->Load("MapImage", "map01_0");
  if (!picture) return;
  const Vec2 units = picture->sizeInUnits();
  // Covers the lobby camera's 35.6 x 20 units.
  const float scale = std::max(35.6f / std::max(units.x, 0.01f), 20.0f / std::max(units.y, 0.01f));
  go->transform()->SetLocalScale({scale, scale, 1});
  auto* sr = go->AddComponent<SpriteRenderer>(picture);
  sr->sortingOrder = -200;
  sr->color = kBackdropTint;
}

GameObject* SettingsPanel(GameObject* mainUI, MainUIsManager* nav, TipTextObject* tips) {
  GameObject* canvas = ui_kit::Canvas("SettingCanvas", kSettingCanvasOrder);
  canvas->transform()->SetParent(mainUI->transform(), false);
  GameObject* panel = ui_kit::Stretch(canvas, "SettingPanel");
  ui_kit::Fill(panel, kDim, true);
  GameObject* win = ui_kit::Rect(panel, "Window", kSettingWindow, {0, 0});
  Image* frame = ui_kit::Fill(win, kFrameColor, true);
  frame->sprite = Sprites()->Load("UI", "Panel");
  frame->type = Image::Type::Sliced;
  Words(win, "Title", kT_Settings, 36, {500, 50}, {0, 236});
  ui_kit::Button(win, "Close", "X", {56, 56}, {kSettingWindow.x / 2 - 40, 236}, [nav] { nav->UI_Setting_Off(); },
                 ui_kit::kButtonQuiet, ui_kit::kLabel);

  auto row = [&](const char* name, int32_t id, float y) { Words(win, name, id, 24, {220, 40}, {-250, y}); };
  auto soundSwitch = [&](const char* name, float y, bool sound) {
    Button* b = ui_kit::Button(win, name, "", {160, 52}, {-40, y}, {});
    auto* s = b->gameObject()->AddComponent<UI_SoundButton>();
    s->soundBtn = sound;
    s->bgmBtn = !sound;
    s->myButton = b;
    s->buttonOnOffText = b->transform()->Find("Text")->gameObject()->GetComponent<Text>();
  };
  row("SoundTitle", kT_Sound, 160);
  soundSwitch("SoundButton", 160, true);
  row("MusicTitle", kT_Music, 90);
  soundSwitch("MusicButton", 90, false);
  row("LanguageTitle", kT_Language, 20);
  auto* mark = panel->AddComponent<LanguageMark>();  // the language in use stands out
  mark->english = IdButton(win, "EnglishButton", kT_English, {160, 52}, {-40, 20}, [nav] { nav->SwitchLanguage(0); });
  mark->korean = IdButton(win, "KoreanButton", kT_Korean, {160, 52}, {140, 20}, [nav] { nav->SwitchLanguage(1); });
  row("TipsTitle", kT_Tips, -50);
  IdButton(win, "TipsOnButton", kT_ShowTips, {160, 52}, {-40, -50}, [tips] { tips->ShutOn(); });
  IdButton(win, "TipsOffButton", kT_HideTips, {160, 52}, {140, -50}, [tips] { tips->ShutOff(); },
           nullptr, ui_kit::kButtonQuiet, ui_kit::kLabel);
  Words(win, "LinksTitle", kT_Links, 24, {300, 40}, {0, -115});
  struct Link { const char* name; int32_t id; const char* key; };
  const Link links[] = {{"FacebookButton", kT_Facebook, "facebook"}, {"YoutubeButton", kT_Youtube, "youtube"},
                        {"InstaButton", kT_Insta, "insta"}, {"ReviewButton", kT_Review, "review"}};
  for (int i = 0; i < 4; ++i) {
    const std::string key = links[i].key;
    IdButton(win, links[i].name, links[i].id, {160, 50}, {-255.0f + 170.0f * static_cast<float>(i), -170},
             [nav, key] { nav->LinkUrl(key); }, nullptr, ui_kit::kButtonQuiet, ui_kit::kLabel);
  }
  Button* makers = IdButton(win, "MakersButton", kT_Makers, {300, 50}, {0, -235}, {}, nullptr, ui_kit::kButtonQuiet,
                            ui_kit::kLabel);
  makers->gameObject()->AddComponent<KestruneEvent>()->linkBtn = makers;
  Closable(panel, 1);
  panel->SetActive(false);
  return panel;
}

// The player's information: a button at the left of the top bar opens the panel over a dim that
// keeps the lobby from being pressed; its X button and the back key close it.
class HideHolderOnClose : public Behaviour {
 public:
  Handle<GameObject> holder;
  void OnDisable() override {
    if (GameObject* h = holder.get(); h && h->activeSelf()) h->SetActive(false);
  }
};

void PlayerInfo(GameObject* mainUI, GameObject* topBar) {
  GameObject* canvas = ui_kit::Canvas("MyInfoCanvas", kSettingCanvasOrder);
  canvas->transform()->SetParent(mainUI->transform(), false);
  GameObject* holder = ui_kit::Stretch(canvas, "MyInfoPanel");
  ui_kit::Fill(holder, kDim, true);
  GameObject* info = Instantiate(MyInfoPanel);
  info->transform()->SetParent(holder->transform(), false);
  info->AddComponent<HideHolderOnClose>()->holder = holder;
  Closable(holder, 1);
  holder->SetActive(false);
  IdButton(topBar, "MyInfoButton", kT_MyInfo, kMyInfoButtonSize, kMyInfoButton, [holder, info] {
    if (SoundManager::instance) SoundManager::instance->OneShotEffectSound(SoundNumber::BtnOn, 0.3f, SoundStyle::EffectSound);
    info->SetActive(true);
    holder->SetActive(true);
  }, "Info", ui_kit::kButtonQuiet, ui_kit::kLabel);
}

TipTextObject* TipBox(GameObject* lobbyCanvas) {
  GameObject* holder = ui_kit::Rect(lobbyCanvas, "Tips", kTipBoxSize, kTipBox);
  GameObject* box = ui_kit::Rect(holder, "TipBox", kTipBoxSize, {0, 0});
  ui_kit::Fill(box, kTipColor);
  Text* text = ui_kit::Label(box, "Text", "", 20, {kTipBoxSize.x - 24, kTipBoxSize.y}, {0, 0}, kTipText);
  auto* tips = holder->AddComponent<TipTextObject>();
  tips->tipBox = box;
  tips->tipText = text;
  tips->tipBoxAni = box->AddComponent<Animator>("TipBox");
  auto* fade = box->AddComponent<TipFade>();  // each line fades in and out
  fade->ani = tips->tipBoxAni;
  fade->group = box->AddComponent<CanvasGroup>();
  fade->group->alpha = 0;
  box->SetActive(false);
  return tips;
}

}  // namespace

MainUIsManager* BuildLobbyNav(GameObject* mainUI, GameObject* lobbyCanvas, const LobbyPanels& p) {
  Backdrop(mainUI);
  auto* nav = GameObject::Create("MainUIsManager", mainUI->transform())->AddComponent<MainUIsManager>();
  nav->Avatar = p.avatar;
  nav->PlayerAni = p.archer;

  // The top bar: the counters' place on the left, the settings button on the right.
  GameObject* top = ui_kit::Rect(lobbyCanvas, "TopBar", kTopBarSize, kTopBar);
  ui_kit::Fill(top, kBarColor);
  ui_kit::Rect(top, "Counters", {kTopBarSize.x - 160, kTopBarSize.y}, {-60, 0});
  Button* gear = ui_kit::Button(top, "SettingButton", "", kSettingButtonSize, kSettingButton, [nav] { nav->UI_Setting_On(); },
                                ui_kit::kButtonQuiet, ui_kit::kLabel);
  ui_kit::Fill(ui_kit::Rect(gear->gameObject(), "Icon", {40, 40}, {0, 0}), Color::white())->sprite = Icon("Gear");
  PlayerInfo(mainUI, top);

  // The tab bar, on a canvas of its own over the panels the tabs open, so that one tab leads to
  // another (turning one on turns the others off): one row per tab or panel button.
  GameObject* tabs = ui_kit::Canvas("TabCanvas", kTabCanvasOrder);
  tabs->transform()->SetParent(mainUI->transform(), false);
  ui_kit::Fill(ui_kit::Rect(tabs, "TabBar", kTabBarSize, kTabBar), kBarColor);
  auto* group = tabs->AddComponent<ToggleGroup>();
  group->allowSwitchOff = true;
  struct TabRow {
    const char* name;
    int32_t text;
    const char* icon;
    Handle<Toggle>* toggle;                 // a tab toggle, or null for a panel button
    void (MainUIsManager::*onToggle)(bool);
    void (MainUIsManager::*onPress)();
    GameObject* panel;
  };
  const std::vector<TabRow> rows = {
      {"BowButton", kT_Bows, "Bow", &nav->Toggle_Bow, &MainUIsManager::UI_Bow_On, nullptr, p.bow},
      {"PetButton", kT_Pets, "Paw", &nav->Toggle_Pet, &MainUIsManager::UI_Pet_On, nullptr, p.pet},
      {"SpecialPowerButton", kT_Powers, "Arrow", &nav->Toggle_Arrow, &MainUIsManager::UI_Arrow_On, nullptr, p.arrow},
      {"UpgradeButton", kT_Upgrades, "Sword", &nav->Toggle_Enforce, &MainUIsManager::UI_Enforce_On, nullptr, p.enforce},
      {"SkinButton", kT_Skins, "Crown", &nav->Toggle_Costume, &MainUIsManager::UI_Costume_On, nullptr, p.costume},
      {"ShopButton", kT_Shop, "Shop", &nav->Toggle_Shop, nullptr, nullptr, p.shop},
      {"ArrowBookButton", kT_Book, "Info", nullptr, nullptr, &MainUIsManager::UI_Book_On, p.book},
  };
  // A tab opened over another window closes it: the tab toggles close each other through their
  // group; the lobby's other windows (the arrow book, the missions, the coupon and the leaderboards)
  // close here, so the panel just opened is the one on top.
  std::vector<Handle<GameObject>> others = {p.book, p.quest};
  for (const char* path : {"ServicesCanvas/CouponPanel", "ServicesCanvas/LeaderboardPanel"})
    if (Transform* t = mainUI->transform()->Find(path)) others.emplace_back(t->gameObject());
  auto closeOthers = [others] {
    for (const Handle<GameObject>& w : others)
      if (w && w->activeSelf()) w->SetActive(false);
  };
  const float width = static_cast<float>(rows.size()) * (kTabSize.x + kTabGap) - kTabGap;
  for (size_t i = 0; i < rows.size(); ++i) {
    const TabRow& r = rows[i];
    const Vec2 at{kTabRowX - width / 2 + kTabSize.x / 2 + static_cast<float>(i) * (kTabSize.x + kTabGap), kTabBar.y};
    if (r.toggle) {
      Image* icon = nullptr;
      Toggle* t = Tab(tabs, r.name, r.text, r.icon, at, &icon);
      t->SetGroup(group);
      *r.toggle = t;
      if (auto handler = r.onToggle) {
        t->onValueChanged.AddListener([nav, handler, closeOthers](bool on) {
          if (on) closeOthers();
          (nav->*handler)(on);
        });
      } else {
        // The shop's tab: on opens the shop; off (its close button, the back key) closes it as the
        // other tabs close their panels.
        t->onValueChanged.AddListener([nav, closeOthers](bool on) {
          if (on) {
            closeOthers();
            nav->UI_Shop_On();
          }
          else nav->UISTEP_Switch(nav->theBaseUI.UI_Shop.get(), false);
        });
      }
      Closable(r.panel, 1, t);
      if (r.toggle == &nav->Toggle_Bow && p.bows) p.bows->BowSkinImg = icon;  // the tab shows the equipped bow
    } else {
      // A panel button on the bar switches the tabs off (closing their panels) before it opens its own.
      auto press = r.onPress;
      IdButton(tabs, r.name, r.text, kTabSize, at, [nav, press, closeOthers] {
        nav->UI_Shop_ButtonOff();
        closeOthers();
        (nav->*press)();
      }, r.icon, TabOff(), kTabLabelOff);
      Closable(r.panel, 1);
      if (r.panel) r.panel->AddComponent<AvatarBackOnClose>();
    }
  }

  // The windows that open over a panel (or over the stage map) carry the layer of what they open
  // over plus 1, so that the back key closes them first and one press closes one window. The back
  // key only hides them: what they show was paid for and given when they opened, and a claim they
  // wait on (the stage's bow pick) stays open.
  auto over = [](GameObject* root, const char* path, int32_t layer = 2) {
    Transform* t = root ? root->transform()->Find(path) : nullptr;
    if (!t) {
      LogError("the lobby has no window {} to close on the back key", path);
      return;
    }
    Closable(t->gameObject(), layer);
  };
  over(p.book, "Panel/SelectArrowUI");
  over(p.book, "Panel/MergeLockObjectUI");
  over(p.arrow, "Panel/ConfirmUI");
  over(p.arrow, "Panel/SpecialpowerSelectUI");
  over(p.bow, "SelectUI");                      // the bow's detail and crafting window
  over(mainUI, "BowCanvas/MergeAni", 3);        // a craft's result, over the detail window
  over(p.pet, "SelectUI");
  over(p.costume, "ConfirmUI");
  over(p.costume, "ConfirmUI_AD");
  over(mainUI, "ShopCanvas/BuyAlarm");
  over(mainUI, "ShopCanvas/BuyAlarm_without_img");
  over(mainUI, "BoxCanvas/BoxUI");              // over the shop or the stage map
  over(mainUI, "BoxCanvas/SelectBowUI");        // over the stage map
  over(mainUI, "RewardPopupCanvas/RewardUI");   // over the stage map or the missions
  over(p.map, "StagePanel/AD_UI");
  for (const char* path : {"ArrowBoardPopups/NewArrowUI", "ArrowBoardPopups/RewardArrowUI"}) {
    if (Transform* t = mainUI->transform()->Find(path)) t->gameObject()->AddComponent<LayerOverTheOpenWindow>();
    else LogError("the lobby has no window {} to close on the back key", path);
  }

  // The panels opened by buttons of their own: the missions (the archer goes back to its small
  // size when they close, by the back key too), the coupon and the leaderboards.
  Closable(p.quest, 1);
  if (p.quest) p.quest->AddComponent<AvatarBackOnClose>();
  for (const char* path : {"ServicesCanvas/CouponPanel", "ServicesCanvas/LeaderboardPanel"})
    if (Transform* t = mainUI->transform()->Find(path)) Closable(t->gameObject(), 1);

  // The battles: the stage map and the boss list open behind the loading cover.
  IdButton(lobbyCanvas, "StageButton", kT_Stage, kBattleButtonSize, kStageButton, [nav] { nav->Map_On(); }, "Map");
  IdButton(lobbyCanvas, "BossButton", kT_Boss, kBattleButtonSize, kBossButton, [nav] { nav->Boss_On(); }, "Skull");
  Closable(p.map, 1);
  Closable(p.boss, 1);

  TipTextObject* tips = TipBox(lobbyCanvas);
  BaseUI& ui = nav->theBaseUI;
  ui.UI_Bow = p.bow;
  ui.UI_Pet = p.pet;
  ui.UI_Arrow = p.arrow;
  ui.UI_Enforce = p.enforce;
  ui.UI_Costume = p.costume;
  ui.UI_Shop = p.shop;
  ui.UI_Quest = p.quest;
  ui.UI_Book = p.book;
  ui.UI_Map = p.map;
  ui.UI_Boss = p.boss;
  ui.UI_Setting = SettingsPanel(mainUI, nav, tips);
  return nav;
}
