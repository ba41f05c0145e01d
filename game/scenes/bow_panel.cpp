/*
 * Builds the bow collection's windows and wires them to one BowInventory, which sits on the bow
 * canvas and is handed the windows, slot parents and texts made here. BuildBowPanel makes the
 * grid, side column and detail window on that canvas, the box and pick windows on a higher one,
 * and the merge animation back on the first. Presses go from button listeners to a slot or to the
 * inventory, while BowPanelInfo copies the equipped bow and the balances into the side column.
 * Build order matters: later siblings draw over earlier ones, and the inventory collects its slots
 * when it starts.
 */
#include "game/scenes/bow_panel.hpp"

#include <string>

#include "engine/render/sprite.hpp"
#include "engine/ui/canvas.hpp"
#include "engine/ui/rect_transform.hpp"
#include "game/collections/bow_inventory.hpp"
#include "game/collections/bow_merge_animation.hpp"
#include "game/collections/bow_slots.hpp"
#include "game/foundation/coin_manager.hpp"
#include "game/foundation/data_base_manager.hpp"
#include "game/foundation/sound_manager.hpp"
#include "engine/anim/animator.hpp"
#include "game/scenes/missions_panel.hpp"
#include "game/scenes/templates/anim_poses.hpp"
#include "game/scenes/ui_kit.hpp"

using namespace engine;

namespace {

// Text ids of the panel's own labels.
enum : int32_t {
  // The fixed labels fetch their wording once, while the panel is built. BowPanelInfo calls T()
  // again on each refresh instead, so its headings follow the current text.
  kT_Title = 16300, kT_Equip = 16301, kT_Sell = 16302, kT_GetMore = 16303, kT_Craft = 16304, kT_Craft10 = 16305,
  kT_Back = 16306, kT_Materials = 16307, kT_OpenAll = 16310,
  kT_Ok = 16311, kT_ChooseBow = 16312, kT_TapReveal = 16313, kT_TapClose = 16314, kT_Equipped = 16315,
  kT_StoneCost = 16316, kT_SellHint = 16317, kT_Souls = 16318, kT_Dias = 16319, kT_Stones = 16320,
  kT_Boxes = 16321, kT_NewCards = 16322, kT_Craftable = 16323, kT_BowPanelButton = 16324,
};

// Alpha 1, because what lies under the panel must not show through. The box window, the pick
// window and the backs of the result cards use it too.
constexpr Color kPanelColor{0.10f, 0.12f, 0.19f, 1};
constexpr Color kWindowColor{0.14f, 0.17f, 0.26f, 1};
constexpr Color kCellInner{0.08f, 0.09f, 0.14f, 1};
// At 0.78 alpha a locked card still shows faintly through its cover.
constexpr Color kLockCover{0.02f, 0.02f, 0.04f, 0.78f};
constexpr Color kEquipBadge{0.25f, 0.8f, 0.4f, 1};
constexpr Color kLight{1, 0.86f, 0.2f, 1};
constexpr Color kMuted{0.78f, 0.8f, 0.86f, 1};

std::string T(int32_t id) { return GameText(id); }

const Sprite* UiSprite(const char* folder, const char* name) { return Sprites()->Load(folder, name); }

// The white fill leaves a sprite in its own colours. With no sprite given the image starts empty,
// and the slot that receives it sets the picture later.
Image* Picture(GameObject* parent, const std::string& name, Vec2 size, Vec2 offset, const Sprite* sprite = nullptr) {
  GameObject* go = ui_kit::Rect(parent, name, size, offset);
  Image* img = ui_kit::Fill(go, Color::white());
  img->sprite = sprite;
  img->preserveAspect = true;
  return img;
}

// A frame in the grade colour (set later) around a dark inner card; returns the frame image and
// the inner object that holds the card's contents.
Image* Frame(GameObject* parent, GameObject*& inner, Vec2 size) {
  // The inner card is 8 pixels smaller each way, so a rim of 4 shows on each side: a 108 by 84
  // cell holds a 100 by 76 card. The rim is the parent's own image, so a slot recolours it without
  // touching the contents.
  Image* frame = ui_kit::Fill(parent, Color{0.4f, 0.4f, 0.5f, 1}, true);
  inner = ui_kit::Rect(parent, "Inner", {size.x - 8, size.y - 8}, {0, 0});
  ui_kit::Fill(inner, kCellInner);
  return frame;
}

// Like PlayOff below, it does nothing when there is no sound manager, so the buttons work without
// one.
void PlayOn() {
  if (SoundManager::instance) SoundManager::instance->OneShotEffectSound(SoundNumber::BtnOn, 0.3f, SoundStyle::EffectSound);
}
void PlayOff() {
  if (SoundManager::instance) SoundManager::instance->OneShotEffectSound(SoundNumber::BtnOff, 0.5f, SoundStyle::EffectSound);
}

// Keeps the panel's summary of the equipped bow and the wallet current.
class BowPanelInfo : public Behaviour {
 public:
  Handle<Text> equipped, wallet;
  Handle<Image> equippedImg;
  // Writes the texts afresh on each call instead of waiting for a change notice, so neither a new
  // bow nor a payment has to tell the panel. Without the database the last texts stay.
  void LateUpdate() override {
    DataBaseManager* db = DataBaseManager::instance;
    if (!db) return;
    if (Text* t = equipped.get()) {
      // A missing bow and an Index of 0 both count as nothing equipped and give "-" for the name.
      // The attack line is written either way, from the database's BowDmg.
      const Bow* b = db->BowData;
      t->text = T(kT_Equipped) + "\n" + (b && b->Index > 0 ? T(b->translateName) : std::string("-")) + "\n" +
                T(BowInventory::kText_Attack) + " +" + std::to_string(db->BowDmg);
    }
    // A null sprite clears the picture when there is no bow data, so the last bow's icon does not
    // linger.
    if (Image* i = equippedImg.get()) i->sprite = db->BowData ? bow_view::Icon(db->BowData->bowIcon) : nullptr;
    // The wallet line needs the coin manager as well. Until that exists the label keeps its text,
    // and the bow summary above is still written.
    if (Text* t = wallet.get(); t && CoinManager::instance) {
      const CoinManager& c = *CoinManager::instance;
      t->text = T(kT_Souls) + " " + std::to_string(c.TotalSoul) + "   " + T(kT_Dias) + " " + std::to_string(c.TotalDia) + "   " +
                T(kT_Stones) + " " + std::to_string(c.TotalCommbiStone);
    }
  }
};

// Clears the detail window's back stack however the window closes.
class BackStackGuard : public Behaviour {
 public:
  // Hanging this on the window's own switching-off means that no closing path has to remember the
  // stack. The null test covers a moment when no inventory is registered.
  void OnDisable() override {
    if (BowInventory::instance) BowInventory::instance->ClearBackStack();
  }
};

// ---------------------------------------------------------------- grid

void BuildGrid(GameObject* panel, BowInventory* inv) {
  // Six rows between the title and the lobby's tab bar.
  GameObject* grid = ui_kit::Rect(panel, "Grid", {700, 560}, {-270, -10});
  // The inventory gets the parent and not a list of slots, so the grid should hold nothing but bow
  // cards.
  inv->SlotParentTrasform = grid;
  constexpr Vec2 cell{108, 84};
  for (int i = 0; i < BowInventory::kBowCount; ++i) {
    // Six cards to a row, filled from the left. For i = 8 this gives row 1, column 2, so the card
    // "Bow9" stands at x = -290 + 232 = -58 and y = 230 - 92 = 138. Steps of 116 by 92 leave 8
    // pixels between cards.
    const int row = i / 6, col = i % 6;
    GameObject* go = ui_kit::Rect(grid, "Bow" + std::to_string(i + 1), cell, {-290.f + col * 116.f, 230.f - row * 92.f});
    auto* slot = go->AddComponent<BowSlot>();
    GameObject* inner = nullptr;
    slot->BackGround_Img = Frame(go, inner, cell);
    auto* btn = go->AddComponent<engine::Button>();
    // The listener keeps the plain slot pointer. That holds because the button and the slot sit on
    // the same card object.
    btn->onClick.AddListener([slot] {
      PlayOn();
      slot->ClickBow();
    });
    // The name takes the card's top (two lines for the longer names), the picture the band below it,
    // so that neither lies over the other.
    slot->BowName = ui_kit::Label(inner, "Name", "", 11, {100, 28}, {0, 25});
    slot->BowImg = Picture(inner, "Icon", {34, 34}, {0, -6});
    slot->AttributeImg = Picture(inner, "Element", {22, 22}, {36, -28});
    slot->bowCardCount_Text = ui_kit::Label(inner, "Count", "", 15, {70, 20}, {-10, -30});
    // The badge starts hidden, as do the craftable mark and the lock below, so a card shows none
    // of them until its slot decides.
    GameObject* equip = ui_kit::Panel(inner, "Equipped", {26, 20}, {-36, -4}, kEquipBadge);
    ui_kit::Label(equip, "E", "E", 14, {26, 20}, {0, 0}, ui_kit::kLabelDark);
    slot->Bow_EquipPanel = equip;
    equip->SetActive(false);
    GameObject* light = ui_kit::Panel(inner, "Craftable", {18, 18}, {38, -4}, kLight);
    ui_kit::Label(light, "Mark", "!", 14, {18, 18}, {0, 0}, ui_kit::kLabelDark);
    slot->CombiPossible_Light = light;
    light->SetActive(false);
    // Made last so that it covers the name, picture and badges. It is exactly the size of the
    // inner card, which leaves the grade-coloured rim in sight.
    GameObject* lock = ui_kit::Panel(inner, "Lock", {100, 76}, {0, 0}, kLockCover);
    slot->LockPanel = lock;
    lock->SetActive(false);
  }
}

// ---------------------------------------------------------------- detail and crafting window

void BuildDetail(GameObject* panel, BowInventory* inv) {
  // A child of the panel at its full size: it hides the grid while open and goes away together
  // with the panel. Its fill takes the pointer, so the cards behind cannot be pressed.
  GameObject* win = ui_kit::Rect(panel, "SelectUI", {1280, 720}, {0, 0});
  ui_kit::Fill(win, kWindowColor, true);
  win->AddComponent<BackStackGuard>();
  inv->SelectUI = win;

  // Left half: the bow.
  GameObject* info = ui_kit::Rect(win, "BowCombinationSlot", {480, 580}, {-290, 0});
  auto* cs = info->AddComponent<BowCombinationSlot>();
  inv->combinationSlot = cs;
  cs->GradeText = ui_kit::Label(info, "Grade", "", 26, {400, 36}, {0, 250});
  cs->BowImg = Picture(info, "Icon", {150, 150}, {0, 140});
  cs->BowAttributeImg = Picture(info, "Element", {44, 44}, {110, 190});
  cs->BowName_text = ui_kit::Label(info, "Name", "", 24, {460, 36}, {0, 40});
  Text* dmg = ui_kit::Label(info, "Damage", "", 22, {400, 64}, {0, -15});
  cs->BowDmg = dmg;
  Text* skill = ui_kit::Label(info, "Skill", "", 17, {440, 70}, {0, -95}, kMuted);
  cs->bowSkillDesText = skill;
  cs->bosSkill_AddDesText = ui_kit::Label(info, "SkillExtra", "", 16, {440, 40}, {0, -150}, kMuted);
  // The button passes no bow, so the inventory has to know which one the window is showing.
  ui_kit::Button(info, "Equip", T(kT_Equip), {200, 64}, {0, -240}, [inv] { inv->SelectBow(); });

  // Right half: materials and crafting (bows above Normal), or selling (Normal bows).
  GameObject* right = ui_kit::Rect(win, "Right", {560, 580}, {250, 0});
  GameObject* mats = ui_kit::Rect(right, "Materials", {540, 300}, {0, 100});
  inv->MaterialSlotTransform = mats;
  constexpr Vec2 ms{150, 130};
  // Two rows of three. For i = 4 the slot "Material5" stands at x = -170 + 170 = 0 and y = 70 -
  // 145 = -75. The integer division must come before the multiplication, or the second row would
  // climb in steps.
  for (int i = 0; i < 6; ++i) {
    GameObject* go = ui_kit::Rect(mats, "Material" + std::to_string(i + 1), ms, {-170.f + (i % 3) * 170.f, 70.f - (i / 3) * 145.f});
    auto* m = go->AddComponent<BowMaterialSlot>();
    GameObject* inner = nullptr;
    m->bowBg = Frame(go, inner, ms);
    auto* btn = go->AddComponent<engine::Button>();
    btn->onClick.AddListener([m] { m->ClickBow(); });
    m->BowImg = Picture(inner, "Icon", {70, 70}, {0, 18});
    m->bowAttributImg = Picture(inner, "Element", {26, 26}, {52, 40});
    m->BowCardCount_Text = ui_kit::Label(inner, "Count", "", 22, {140, 30}, {0, -42});
  }

  // This group and the selling group below fill the same rectangle, so showing both at once would
  // lay their buttons over each other. The inventory holds each of them as a whole to switch.
  GameObject* craft = ui_kit::Rect(right, "PercentObjects", {540, 220}, {0, -170});
  inv->PercentObjects = craft;
  // It belongs to the crafting group although it stands over the materials: -170 + 420 = 250 is
  // the upper edge of the materials area (100 + 150). As a child of this group it vanishes along
  // with it.
  ui_kit::Label(craft, "MaterialsTitle", T(kT_Materials), 24, {400, 36}, {0, 420});  // Normal bows have none
  ui_kit::Label(craft, "StoneCostTitle", T(kT_StoneCost), 20, {260, 30}, {-120, 80}, kMuted);
  Picture(craft, "StoneIcon", {34, 34}, {30, 80}, UiSprite("Icon", "CombiStone"));
  inv->CombinationCountText = ui_kit::Label(craft, "StoneCost", "", 24, {80, 34}, {80, 80});
  ui_kit::Button(craft, "Craft", T(kT_Craft), {170, 70}, {-170, 5}, [inv] { inv->Combination_btn(); });
  ui_kit::Button(craft, "Craft10", T(kT_Craft10), {170, 70}, {10, 5}, [inv] { inv->Combination_btn_x10(); });
  // Put together by hand instead of with ui_kit::Button, because the component needs the label
  // itself to write its text into.
  GameObject* advert = ui_kit::Rect(craft, "StoneAdvert", {170, 70}, {190, 5});
  ui_kit::Fill(advert, ui_kit::kButtonQuiet, true);
  auto* stoneAd = advert->AddComponent<BowCombinationSlot_OnDisable>();
  stoneAd->TimecountText_stone = ui_kit::Label(advert, "Label", "", 20, {160, 60}, {0, 0});
  advert->AddComponent<engine::Button>()->onClick.AddListener([stoneAd] { stoneAd->AD_btn_stone(); });

  GameObject* sell = ui_kit::Rect(right, "BuyNSellBtn", {540, 220}, {0, -170});
  inv->BuyNSellBtn = sell;
  ui_kit::Label(sell, "SellHint", T(kT_SellHint), 18, {500, 30}, {0, 80}, kMuted);
  ui_kit::Button(sell, "Sell", T(kT_Sell), {200, 70}, {-120, 5}, [inv] { inv->SellBtn(); });
  // Goes through BuyBtn, whereas the side column's button of the same name calls openShop
  // directly.
  ui_kit::Button(sell, "GetMore", T(kT_GetMore), {200, 70}, {120, 5}, [inv] { inv->BuyBtn(); });

  // Crafting is paid in combination stones and the window covers the panel's wallet line: it shows
  // their balance itself, at its top right.
  lobby_top_bar::Counter(win, "StoneCounter", CoinType::combinationstone, "CombiStone", {500, 315});
  // Closing is left to EscBtn and not done here with SetActive, since the inventory keeps the
  // stack of earlier views and a step back need not mean leaving the window.
  ui_kit::Button(win, "Back", T(kT_Back), {130, 56}, {-560, 315}, [inv] {
    PlayOff();
    inv->EscBtn();
  }, ui_kit::kButtonQuiet, ui_kit::kLabel);
  win->SetActive(false);
}

// ---------------------------------------------------------------- box window, pick window, merge animation

void BuildBoxWindow(GameObject* canvas, BowInventory* inv) {
  // Full size and opaque, with a fill that takes the pointer, so nothing under the box window
  // shows or can be pressed while the cards are out.
  GameObject* box = ui_kit::Rect(canvas, "BoxUI", {1280, 720}, {0, 0});
  ui_kit::Fill(box, kPanelColor, true);
  inv->BoxUI = box;
  ui_kit::Label(box, "Title", T(kT_NewCards), 36, {600, 50}, {0, 310});
  GameObject* cards = ui_kit::Rect(box, "Cards", {1200, 520}, {0, 10});
  inv->BoxUi_Panel_tf = cards;
  constexpr Vec2 cs{170, 230};
  // Twelve cards in two rows of six. For i = 7 the card "Card8" stands at x = -475 + 190 = -285
  // and y = 125 - 250 = -125.
  for (int i = 0; i < 12; ++i) {
    GameObject* go = ui_kit::Rect(cards, "Card" + std::to_string(i + 1), cs, {-475.f + (i % 6) * 190.f, 125.f - (i / 6) * 250.f});
    auto* card = go->AddComponent<ShopBowSlot>();
    GameObject* inner = nullptr;
    card->BgImg = Frame(go, inner, cs);
    // The band is as wide as the inner card (170 - 8 = 162), and its top at 94 + 17 = 111 meets
    // the card's top edge. White is a neutral start for the colour the slot gives it.
    card->GradeBgImg = ui_kit::Fill(ui_kit::Rect(inner, "GradeBand", {162, 34}, {0, 94}), Color::white());
    card->BowGradeText = ui_kit::Label(inner, "Grade", "", 20, {160, 30}, {0, 60});
    // The element icon stands beside the bow's picture, above the name, so that a long name on two
    // lines ("Hunter's Thunder Bow") lies clear of it and inside the card.
    card->BowImg = Picture(inner, "Icon", {90, 90}, {-8, -6});
    card->typeImg = Picture(inner, "Element", {30, 30}, {62, 22});
    card->BowName = ui_kit::Label(inner, "Name", "", 15, {158, 48}, {0, -82});
    // The back hides the whole card, its grade frame too, until it is flipped.
    GameObject* back = ui_kit::Panel(go, "Back", cs, {0, 0}, kPanelColor);
    // Picture() keeps a sprite's proportions. The back must fill the card to its edges, so that is
    // undone here; otherwise strips of the card could show beside it.
    Picture(back, "Picture", cs, {0, 0}, UiSprite("UI", "CardBack"))->preserveAspect = false;
    card->CardBack = back;
    // It turns over when it is opened.
    auto* turn = go->AddComponent<CardTurn>();
    // One Animator serves both the card slot and the turning component, so that they follow the
    // same state.
    turn->ani = card->Ani = go->AddComponent<Animator>("Card");
    turn->back = back;
  }
  box->SetActive(false);
  // The two buttons are added after the window is switched off, which does not matter to them:
  // they show with their parent.
  ui_kit::Button(box, "OpenAll", T(kT_OpenAll), {220, 70}, {-130, -310}, [inv] { inv->AllOpen(); });
  ui_kit::Button(box, "Ok", T(kT_Ok), {220, 70}, {130, -310}, [box] {
    PlayOff();
    box->SetActive(false);
  }, ui_kit::kButtonQuiet, ui_kit::kLabel);
}

void BuildPickWindow(GameObject* canvas, BowInventory* inv) {
  GameObject* pick = ui_kit::Rect(canvas, "SelectBowUI", {1280, 720}, {0, 0});
  ui_kit::Fill(pick, kPanelColor, true);
  inv->SelectBowUI = pick;
  ui_kit::Label(pick, "Title", T(kT_ChooseBow), 36, {700, 50}, {0, 250});
  GameObject* cards = ui_kit::Rect(pick, "Cards", {1200, 300}, {0, 0});
  inv->SlectBowUI_ParenTf = cards;
  constexpr Vec2 cs{180, 250};
  for (int i = 0; i < BowInventory::kPickCards; ++i) {
    // Card i stands at -500 + 200 * i, so the third is at -100. The row has room for six: the
    // sixth is centred at 500 and ends at 590 of 600. A larger kPickCards needs a smaller step.
    GameObject* go = ui_kit::Rect(cards, "Pick" + std::to_string(i + 1), cs, {-500.f + i * 200.f, 0});
    auto* card = go->AddComponent<BowRewardSlot>();
    GameObject* inner = nullptr;
    card->BackGround_Img = Frame(go, inner, cs);
    card->BowName = ui_kit::Label(inner, "Name", "", 16, {170, 44}, {0, 90});
    card->BowImg = Picture(inner, "Icon", {110, 110}, {0, 10});
    card->AttributeImg = Picture(inner, "Element", {32, 32}, {60, -60});
    card->CountText = ui_kit::Label(inner, "Count", "", 26, {120, 36}, {-10, -95});
    // The whole card is the button, and this window gets no close button, unlike the box window:
    // the way on is through a card.
    go->AddComponent<engine::Button>()->onClick.AddListener([card] { card->SelectBow(); });
  }
  pick->SetActive(false);
}

void BuildMergeAnimation(GameObject* canvas, BowInventory* inv) {
  GameObject* win = ui_kit::Rect(canvas, "MergeAni", {1280, 720}, {0, 0});
  // The fade is the window's own background, so it also keeps presses from reaching the panel
  // beneath.
  Image* fade = ui_kit::Fill(win, Color::white(), true);
  auto* ani = win->AddComponent<BowMergeAnimation>();
  ani->FadeIn = fade;
  ani->Ani = win->AddComponent<Animator>("BowMerge");
  // The white fade sits under a dark veil so the labels keep their contrast.
  ui_kit::Panel(win, "Veil", {1280, 720}, {0, 0}, Color{0.05f, 0.06f, 0.1f, 0.92f});
  // Made after the veil, or the veil's 0.92 alpha would all but hide it.
  ani->bowImg = Picture(win, "Cycling", {180, 180}, {0, 40});
  ui_kit::Label(win, "Hint", T(kT_TapReveal), 26, {700, 40}, {0, -150}, kMuted);
  // A full-size layer over the cycling picture and the first hint. Its veil is opaque, so once it
  // shows neither of them can be seen behind the result.
  GameObject* result = ui_kit::Rect(win, "Result", {1280, 720}, {0, 0});
  ui_kit::Panel(result, "ResultVeil", {1280, 720}, {0, 0}, Color{0.08f, 0.1f, 0.16f, 1});
  ani->ResultBowImg = Picture(result, "ResultBow", {240, 240}, {0, 40});
  ui_kit::Label(result, "Hint", T(kT_TapClose), 26, {700, 40}, {0, -150}, kMuted);
  ani->ResultObj = result;
  // It works on the objects made above: the same animator, the root's fade and the cycling
  // picture. It has to be wired after bowImg is set, because the icon's object is taken from that
  // image.
  auto* flash = win->AddComponent<MergeFlash>();
  flash->ani = ani->Ani;
  flash->flash = fade;
  flash->icon = ani->bowImg->gameObject();
  inv->MergeAni = ani;
  inv->MergeAniObj = win;
  win->SetActive(false);
}

}  // namespace

// Call it once for a lobby. The caller gets the inventory with its windows shut and still has to
// supply what belongs to other screens, such as the openShop callback.
BowInventory* BuildBowPanel(GameObject* mainUI) {
  using namespace bow_panel_layout;
  GameObject* canvas = ui_kit::Canvas("BowCanvas", kCanvasOrder);
  canvas->transform()->SetParent(mainUI->transform(), false);
  // The inventory is on the canvas and not on the panel, so it stays active while the panel is
  // shut.
  auto* inv = canvas->AddComponent<BowInventory>();

  // The panel over the lobby.
  GameObject* panel = ui_kit::Rect(canvas, "BowPanel", {1280, 720}, {0, 0});
  ui_kit::Fill(panel, kPanelColor, true);
  ui_kit::Label(panel, "Title", T(kT_Title), 40, {400, 56}, {-270, 320});
  BuildGrid(panel, inv);

  // Right column: the equipped bow, the wallet and the boxes.
  GameObject* side = ui_kit::Rect(panel, "Side", {520, 590}, {360, 0});
  ui_kit::Fill(side, kWindowColor);
  // Sitting inside the panel, the summary is refreshed with the panel open and costs nothing while
  // it is closed.
  auto* summary = side->AddComponent<BowPanelInfo>();
  summary->equippedImg = Picture(side, "EquippedBow", {100, 100}, {-170, 240});
  summary->equipped = ui_kit::Label(side, "EquippedText", "", 22, {330, 110}, {70, 240});
  summary->wallet = ui_kit::Label(side, "Wallet", "", 18, {500, 30}, {0, 165}, kMuted);
  // The boxes are sold in the shop.
  ui_kit::Label(side, "BoxesTitle", T(kT_Boxes), 26, {400, 36}, {0, 110});
  Picture(side, "Chest", {90, 90}, {-150, 20}, UiSprite("Chest", "GoldBox"));
  // The callback is looked up at the press and not at build time, so it may be set after this
  // function returns. Until then the button does nothing.
  ui_kit::Button(side, "GetMore", T(kT_GetMore), {250, 70}, {40, 20}, [inv] {
    if (inv->openShop) inv->openShop();
  });
  ui_kit::Button(panel, "Close", "X", {70, 70}, {595, 315}, [panel] {
    PlayOff();
    panel->SetActive(false);
  }, ui_kit::kButtonQuiet, ui_kit::kLabel);
  // Built after the grid, the side column and the close button, so the detail window covers them
  // and its own Back button is the way out.
  BuildDetail(panel, inv);

  // A separate canvas is needed because sorting goes by canvas: windows on the first one could not
  // rise above other panels without taking the bow panel along.
  GameObject* boxCanvas = ui_kit::Canvas("BoxCanvas", kBoxCanvasOrder);
  boxCanvas->transform()->SetParent(mainUI->transform(), false);
  BuildBoxWindow(boxCanvas, inv);
  BuildPickWindow(boxCanvas, inv);  // a pick that comes after a box shows over it
  // Back on the bow canvas: being later than the panel it covers it, yet it stays below the box
  // and pick windows.
  BuildMergeAnimation(canvas, inv);

  // The grid, the result cards and the material slots are collected when the inventory starts;
  // the windows that open later start hidden.
  panel->SetActive(false);
  return inv;
}
