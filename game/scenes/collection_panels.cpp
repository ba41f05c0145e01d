/*
 * Builds the lobby's pet, upgrade and skin panels and connects them to the managers behind them.
 * The managers go on a "Collections" object that stays on, while the panels go on a canvas and
 * start switched off, so the collections keep working with their panels shut. Window() gives each
 * panel its background, title and close button; the three builders then fill it with cards and
 * hand the managers the card parents, texts and pop-ups. A press travels from a button or toggle
 * to its slot or manager, which writes back through the handles set here.
 */
#include "game/scenes/collection_panels.hpp"

#include <array>
#include <memory>
#include <string>

#include "engine/render/sprite.hpp"
#include "engine/ui/canvas.hpp"
#include "engine/ui/rect_transform.hpp"
#include "engine/ui/toggle.hpp"
#include "game/collections/pet_inventory.hpp"
#include "game/collections/skin_inventory.hpp"
#include "game/collections/upgrade_slot.hpp"
#include "game/foundation/data_base_manager.hpp"
#include "game/foundation/sound_manager.hpp"
#include "game/scenes/templates/auto_hide.hpp"
#include "game/scenes/missions_panel.hpp"
#include "game/scenes/templates/costume_doll.hpp"
#include "game/scenes/ui_kit.hpp"

using namespace engine;
using ui_kit::Fill;
using ui_kit::kButtonQuiet;
using ui_kit::kLabel;
using ui_kit::kLabelDark;
using ui_kit::Label;
using ui_kit::Panel;

namespace {

// ---- scene values
// The panels cover the screen, above the arrow board (10) and below its pop-ups (96).
constexpr int kPanelCanvasOrder = 20;
constexpr Vec2 kPanelSize{1280, 720};
constexpr Color kPanelColor{0.12f, 0.14f, 0.21f, 1};
constexpr Color kCardColor{0.20f, 0.23f, 0.33f, 1};
constexpr Color kStripColor{0.06f, 0.07f, 0.11f, 0.92f};
// Used behind the pop-ups: the panel stays visible but dimmed, so the player sees that it is
// waiting for an answer.
constexpr Color kModalBack{0, 0, 0, 0.6f};
constexpr Color kGood{0.30f, 1, 0.66f, 1};
constexpr Color kFlash{1, 1, 0.6f, 0.35f};
constexpr Color kLockShade{0, 0, 0, 0.72f};
constexpr Color kSelectedRim{1, 0.85f, 0.3f, 1};
// How long the tint lies over a card after an upgrade, in seconds.
constexpr float kFlashSeconds = 0.25f;
// The panel's own gold and diamond counters, drawn as the top bar's: the panel covers the top bar,
// and the player must see what is left while paying.
constexpr float kWalletY = 320;
constexpr float kWalletX[2] = {240, 450};  // gold, diamonds: left of the close button
// The title keeps to the middle of the top row, clear of the counters.
constexpr Vec2 kTitleSize{260, 60};
// The lobby avatar: the 4-unit doll at this many pixels per unit.
constexpr float kAvatarPixelsPerUnit = 78;

// Texts of the panels.
constexpr int32_t kT_Pets = 16601, kT_Upgrades = 16602, kT_Skins = 16603, kT_Archer = 16604, kT_Allies = 16605,
                  kT_Items = 16606, kT_Equip = 16607, kT_Equipped = 16608, kT_Locked = 16609, kT_TotalAttack = 16610,
                  kT_Hp = 16611, kT_Yes = 16612, kT_No = 16613, kT_Hair = 16614, kT_Face = 16615, kT_Body = 16616,
                  kT_Watch = 16617, kT_Worn = 16618;

std::string T(int32_t id) { return GameText(id); }

// Silent when there is no sound manager, so callers need no test of their own.
void Sound(SoundNumber n, float volume) {
  if (SoundManager::instance) SoundManager::instance->OneShotEffectSound(n, volume, SoundStyle::EffectSound);
}
// Serves whole panels and pop-ups alike: it switches off just the object it is given, so closing a
// pop-up leaves its panel open.
void Close(GameObject* panel) {
  Sound(SoundNumber::BtnOff, 0.5f);
  panel->SetActive(false);
}

// Unlike the frames and strips, a picture is filled white so that its sprite keeps its own
// colours. The sprite may be left out when a slot chooses it later.
Image* Picture(GameObject* parent, const std::string& name, Vec2 size, Vec2 offset, const Sprite* s = nullptr) {
  GameObject* go = ui_kit::Rect(parent, name, size, offset);
  Image* img = Fill(go, Color::white());
  img->sprite = s;
  return img;
}

// An opaque panel with its title and close button; switched off.
GameObject* Window(GameObject* canvas, const std::string& name, const std::string& title) {
  // It comes back already switched off, and the builders add their contents to the hidden object.
  // What they add later is drawn over the title and the close button, which lets a full-size
  // pop-up cover both.
  GameObject* panel = ui_kit::Rect(canvas, name, kPanelSize, {0, 0});
  Fill(panel, kPanelColor, true);  // keeps the lobby under it from being pressed
  Label(panel, "Title", title, 40, kTitleSize, {0, 310});
  ui_kit::Button(panel, "Close", "X", {64, 64}, {598, 320}, [panel] { Close(panel); }, kButtonQuiet, kLabel);
  panel->SetActive(false);
  return panel;
}

// Gold and diamonds at the panel's top right, each counting toward the wallet as the top bar does.
void Wallet(GameObject* panel) {
  // The close button at 598 is 64 wide and so starts at 566; the two counters are centred at 240
  // and 450 to stay left of it.
  lobby_top_bar::Counter(panel, "GoldCounter", CoinType::gold, "Coin", {kWalletX[0], kWalletY});
  lobby_top_bar::Counter(panel, "DiaCounter", CoinType::dia, "Dia", {kWalletX[1], kWalletY});
}
// The upgrades' items are paid in soul stones: their balance stands at the top left, across the
// title from the gold and diamonds.
constexpr float kSoulWalletX = -300;

// ---------------------------------------------------------------- pets

void BuildPetPanel(GameObject* canvas, GameObject* models) {
  GameObject* panel = Window(canvas, "PetPanel", T(kT_Pets));

  // The inventory lives on the always-on object and not on the panel, because pets matter to the
  // lobby whether or not the panel is open.
  auto* inv = models->AddComponent<PetInventory>();
  GameObject* cards = ui_kit::Rect(panel, "Cards", {1200, 300}, {0, 80});
  inv->SlotParentTrasform = cards;
  for (int i = 0; i < PetInventory::kCards; ++i) {
    // Cards of 190 at steps of 200 leave gaps of 10, and the third card stands at -500 + 400 =
    // -100. The parent is 1200 wide, which is room for six.
    GameObject* card = ui_kit::Rect(cards, "PetSlot" + std::to_string(i), {190, 280}, {-500.0f + 200.0f * i, 0});
    auto* slot = card->AddComponent<PetSlot>();
    // The background takes the pointer, which makes the whole card the button's surface.
    Image* back = Fill(card, kCardColor, true);
    slot->BackGround_Img = back;
    auto* btn = card->AddComponent<engine::Button>();
    btn->onClick.AddListener([slot] { slot->ClickPet(); });
    slot->PetImg = Picture(card, "PetImg", {130, 130}, {0, 50});
    slot->AttributeImg = Picture(card, "AttributeImg", {46, 46}, {66, 112});
    GameObject* strip = Panel(card, "Strip", {190, 100}, {0, -90}, kStripColor);
    slot->PetName = Label(strip, "PetName", "", 22, {186, 34}, {0, 28});
    slot->PetCardCount_Text = Label(strip, "Count", "", 22, {186, 30}, {0, -4});
    GameObject* equipped = ui_kit::Rect(strip, "EquipPanel", {186, 30}, {0, -34});
    Label(equipped, "Text", T(kT_Equipped), 20, {186, 30}, {0, 0}, kGood);
    equipped->SetActive(false);
    slot->Pet_EquipPanel = equipped;
    // The shade spans -40 to 140 and the strip -140 to -40, so a locked pet's picture is darkened
    // while its name and count stay readable.
    GameObject* lock = ui_kit::Rect(card, "LockPanel", {190, 180}, {0, 50});
    Fill(lock, kLockShade);
    Label(lock, "Text", T(kT_Locked), 26, {186, 40}, {0, 0});
    lock->SetActive(false);
    slot->LockPanel = lock;
  }

  // The detail pop-up.
  GameObject* select = ui_kit::Rect(panel, "SelectUI", kPanelSize, {0, 0});
  Fill(select, kModalBack, true);
  GameObject* box = Panel(select, "Box", {620, 460}, {0, -20}, kCardColor);
  ui_kit::Framed(box);
  auto* detail = box->AddComponent<SelectedPetSlot>();
  detail->GradeText = Label(box, "Grade", "", 26, {300, 40}, {-120, 190});
  detail->PetImg = Picture(box, "PetImg", {170, 170}, {-170, 50});
  detail->PetAttributeImg = Picture(box, "AttributeImg", {54, 54}, {-80, 130});
  detail->PetName_text = Label(box, "Name", "", 32, {320, 44}, {130, 120});
  detail->PetCount_text = Label(box, "Count", "", 28, {320, 40}, {130, 70});
  detail->PetDmg = Label(box, "Damage", "", 26, {330, 90}, {130, 0});
  // No pet is passed along, so the inventory must itself know which pet the pop-up shows.
  ui_kit::Button(box, "EquipButton", T(kT_Equip), {220, 70}, {0, -170}, [inv] { inv->SelectPet(); });
  ui_kit::Button(box, "Close", "X", {56, 56}, {270, 190}, [select] { Close(select); }, kButtonQuiet, kLabel);
  select->SetActive(false);
  inv->SelectUI = select;
  inv->selectedPetSlot = detail;
}

// ---------------------------------------------------------------- upgrades

template <typename SlotT>
void UpgradeCard(GameObject* parent, int32_t number, Vec2 at) {
  // Shared by the three kinds of upgrade. A SlotT must be constructible from its number and offer
  // UpgradeBtn() and the fields set below; a new kind of slot that does so needs no card code of
  // its own.
  GameObject* card = ui_kit::Rect(parent, "Slot" + std::to_string(number), {290, 130}, at);
  Fill(card, kCardColor);
  auto* slot = card->AddComponent<SlotT>(number);
  // The longest names ("Ally Critical Damage") fit on one line beside the level.
  slot->NameText = Label(card, "Name", "", 18, {206, 32}, {-38, 42});
  slot->NameText->alignment = TextAnchor::MiddleLeft;
  slot->LevelText = Label(card, "Level", "", 20, {80, 32}, {95, 42});
  slot->ValueText = Label(card, "Value", "", 24, {270, 34}, {0, 4}, kGood);
  // The caption stays empty because the coin picture and the price, added as children of the
  // button, take its place.
  engine::Button* b = ui_kit::Button(card, "UpgradeButton", "", {170, 44}, {50, -38}, [slot] { slot->UpgradeBtn(); });
  slot->coinImg = Picture(b->gameObject(), "Coin", {34, 34}, {-62, 0});
  slot->Price = Label(b->gameObject(), "Price", "", 22, {120, 40}, {16, 0}, kLabelDark);
  // Last child and as large as the card, so the tint lies over everything on it. It starts off,
  // and AutoHide holds the time after which it goes out again.
  GameObject* flash = ui_kit::Rect(card, "UpgradeEffect", {290, 130}, {0, 0});
  Fill(flash, kFlash);
  flash->AddComponent<AutoHide>(kFlashSeconds);
  flash->SetActive(false);
  slot->UpgradeEffect = flash;
}

template <typename SlotT>
GameObject* SlotGrid(GameObject* page, int first, int last) {
  // Both ends of the range count, and slot numbers start at `first`, not at 0.
  GameObject* grid = ui_kit::Rect(page, "Slots", {1220, 440}, {0, -60});
  for (int n = first; n <= last; ++n) {
    const int i = n - first;
    // Four to a row. For number 10 with first = 1, i is 9: column 1 and row 2, so x = -450 + 300 =
    // -150 and y = 150 - 290 = -140. The row is divided as an integer before the cast; a float
    // division would make the cards slope down.
    UpgradeCard<SlotT>(grid, n, {-450.0f + 300.0f * static_cast<float>(i % 4), 150.0f - 145.0f * static_cast<float>(i / 4)});
  }
  return grid;
}

void BuildUpgradePanel(GameObject* canvas, GameObject* models) {
  GameObject* panel = Window(canvas, "UpgradePanel", T(kT_Upgrades));
  Wallet(panel);
  // Just this panel shows soul stones, so the counter is made here and not in Wallet().
  lobby_top_bar::Counter(panel, "SoulCounter", CoinType::soul, "Soul", {kSoulWalletX, kWalletY});

  GameObject* pages[3];
  const int32_t names[3] = {kT_Archer, kT_Allies, kT_Items};
  const char* pageNames[3] = {"ArcherPage", "AllyPage", "ItemPage"};
  for (int i = 0; i < 3; ++i) {
    pages[i] = ui_kit::Rect(panel, pageNames[i], {1240, 620}, {0, -30});
    if (i != 0) pages[i]->SetActive(false);
  }
  // The pages are copied into single pointers because `pages` is a local array: the tab callbacks
  // outlive this function and must not refer to it.
  GameObject** all = pages;
  GameObject* p0 = all[0];
  GameObject* p1 = all[1];
  GameObject* p2 = all[2];
  // The tabs: the open page's tab in the bright colour.
  auto tabs = std::make_shared<std::array<engine::Button*, 3>>();
  // Each tab's callback holds a copy of this function, and the copies share one button array. It
  // is still empty here and is filled by the loop below; capturing the array by value would freeze
  // three null buttons in every copy.
  auto show = [p0, p1, p2, tabs](int open) {
    GameObject* all3[3] = {p0, p1, p2};
    for (int k = 0; k < 3; ++k) {
      all3[k]->SetActive(k == open);
      // The array starts with null pointers, so this test lets the function run before the tabs
      // are made.
      if (engine::Button* b = (*tabs)[static_cast<size_t>(k)]) {
        b->GetComponent<Image>()->color = k == open ? ui_kit::kButton : kButtonQuiet;
        // The caption is found by the child name "Text", so renaming that child would leave its
        // colour unchanged. Dark text goes on the bright tab and light text on the quiet ones.
        if (Transform* t = b->transform()->Find("Text"))
          t->gameObject()->GetComponent<engine::Text>()->color = k == open ? kLabelDark : kLabel;
      }
    }
  };
  for (int i = 0; i < 3; ++i) {
    (*tabs)[static_cast<size_t>(i)] =
        ui_kit::Button(panel, std::string(pageNames[i]) + "Tab", T(names[i]), {200, 56}, {-220.0f + 220.0f * i, 240},
                       [show, i] {
                         Sound(SoundNumber::normalClick, 0.5f);
                         show(i);
                       },
                       kButtonQuiet, kLabel);
  }
  // The tabs are all made in the quiet colour; this call marks the first one as open and brings
  // the pages in line with it.
  show(0);

  // The archer page: totals above its slots.
  Label(pages[0], "TotalAttackTitle", T(kT_TotalAttack), 24, {240, 36}, {-330, 200});
  Text* power = Label(pages[0], "TotalPower", "", 26, {300, 36}, {-100, 200});
  Label(pages[0], "TotalHpTitle", T(kT_Hp), 24, {120, 36}, {150, 200});
  Text* hp = Label(pages[0], "TotalHp", "", 26, {200, 36}, {280, 200});
  // The manager stays on the models object while the texts it writes are on the page, so totals
  // can be set with the panel closed.
  auto* fight = models->AddComponent<FightUpgradeManager>();
  fight->TotalPowerText = power;
  fight->TotalHpText = hp;
  // Five slots take two rows, four and one. The top row ends at -60 + 150 + 65 = 155, below the
  // totals at 200.
  fight->SlotParentTrasform = SlotGrid<FightSlot>(pages[0], 1, 5);
  // This part sits on the page itself, so it comes and goes with the archer tab, and it needs the
  // manager that lives elsewhere.
  pages[0]->AddComponent<FightUpgradeUI>()->theManager = fight;

  auto* ally = models->AddComponent<AllyUpgradeManager>();
  ally->SlotParentTrasform = SlotGrid<AllyUpgradeSlot>(pages[1], 1, 4);
  auto* item = models->AddComponent<ItemUpgradeManager>();
  // Ten slots make rows of four, four and two, whereas the four ally slots fill a single row.
  item->SlotParentTrasform = SlotGrid<ItemSlot>(pages[2], 1, 10);
}

// ---------------------------------------------------------------- skins

void Avatar(GameObject* panel, SkinInventory* inv) {
  // Draws the doll in the order of its layers, then hands the pieces over in the order of their
  // numbers. The two orders differ, which is why there are two passes.
  GameObject* avatar = ui_kit::Rect(panel, "Avatar", {300, 340}, {-470, 10});
  auto* doll = avatar->AddComponent<SkinAvatar>();
  // Back to front.
  for (int order = 0; order <= costume_doll::kMaxOrder; ++order)
    for (int piece = 0; piece < costume_doll::kPieces; ++piece) {
      const costume_doll::Place& p = costume_doll::kPlaces[static_cast<size_t>(piece)];
      // Each pass of the outer loop adds the pieces of one layer. Siblings added later are drawn
      // on top, so layer 0 ends up at the back; a piece whose order lies above kMaxOrder would not
      // be made.
      if (p.order != order) continue;
      const float k = kAvatarPixelsPerUnit;
      // The names are used again below: pieces 0 and 1 are hair and face, and piece 4 becomes
      // "Body2".
      const std::string name = piece == 0 ? "Hair" : piece == 1 ? "Face" : "Body" + std::to_string(piece - 2);
      // Converts units to pixels and moves the origin from the doll's foot to its middle. A piece
      // at half the height lands at 0, and one a unit higher at 78; the 4-unit doll takes 312 of
      // the avatar's 340 pixels.
      Image* img = Picture(avatar, name, {p.size * k, p.size * k}, {p.x * k, (p.y - costume_doll::kHeight / 2) * k});
      if (piece == 0) doll->Hair = img;
      else if (piece == 1) doll->Face = img;
    }
  // Finding the pieces by name restores number order, so Body[n] is the piece "Body" + n whatever
  // layer it was drawn in.
  for (int i = 0; i < costume_doll::kBodyPieces; ++i)
    if (Transform* t = avatar->transform()->Find("Body" + std::to_string(i)))
      doll->Body.emplace_back(t->gameObject()->GetComponent<Image>());
  inv->thePlayerCostume = doll;
}

void SkinCard(GameObject* row, ToggleGroup* group, int32_t number, int32_t part, Vec2 at) {
  GameObject* card = ui_kit::Rect(row, "Skin" + std::to_string(number), {112, 168}, at);
  Image* back = Fill(card, kCardColor, true);
  // The slot gets the skin's own number and its part, not its place in the row.
  auto* slot = card->AddComponent<SkinSlot>(number, part);
  auto* toggle = card->AddComponent<Toggle>();
  toggle->targetGraphic = back;
  toggle->SetGroup(group);
  // The new value is dropped, so ClickSkin also runs when the card is switched off, and it cannot
  // tell from its arguments which of the two happened.
  toggle->onValueChanged.AddListener([slot](bool) { slot->ClickSkin(); });
  slot->myToggle = toggle;
  // The rim runs along the card's top edge, from 78 to 84, directly above the "Worn" strip at 60
  // to 78, so a card can show both.
  GameObject* rim = ui_kit::Rect(card, "Selected", {112, 6}, {0, 81});
  toggle->graphic = Fill(rim, kSelectedRim);
  // The picture stands between the name and the "Worn" strip, clear of both: the strip marks the
  // worn card without hiding the top of what is worn.
  slot->SkinIcon = Picture(card, "Icon", {56, 56}, {0, 31});
  slot->SkinName = Label(card, "Name", "", 15, {110, 22}, {0, -8});
  slot->SkinValue = Label(card, "Value", "", 15, {110, 20}, {0, -30}, kGood);
  GameObject* worn = ui_kit::Rect(card, "EquipPanel", {108, 18}, {0, 69});
  Fill(worn, kStripColor);
  Label(worn, "Text", T(kT_Worn), 14, {108, 18}, {0, 0}, kGood);
  worn->SetActive(false);
  slot->EquipPanel = worn;
  // The owned text and the unlock button share one place, so they are meant to take turns. A new
  // card starts with the button.
  GameObject* have = ui_kit::Rect(card, "HavePanel", {108, 34}, {0, -62});
  slot->purchasedText = Label(have, "Text", "", 16, {108, 34}, {0, 0});
  have->SetActive(false);
  slot->HavePanel = have;
  // Built without a click handler; the slot receives the button through myButton. Its coin and
  // price are children, so they hide along with it.
  engine::Button* unlock = ui_kit::Button(card, "UnlockButton", "", {104, 36}, {0, -62}, {});
  slot->myButton = unlock;
  slot->purchasing_typeImg = Picture(unlock->gameObject(), "Coin", {26, 26}, {-36, 0});
  slot->PriceText = Label(unlock->gameObject(), "Price", "", 16, {76, 34}, {12, 0}, kLabelDark);
}

// Makes a hidden question window and stores its texts straight into the caller's handles.
// `question` must not be null; `left` may be, and then there is no second line.
GameObject* Confirm(GameObject* panel, const std::string& name, Handle<Text>* question, Handle<Text>* left,
                    const std::string& yes, std::function<void()> onYes) {
  GameObject* modal = ui_kit::Rect(panel, name, kPanelSize, {0, 0});
  Fill(modal, kModalBack, true);
  GameObject* box = Panel(modal, "Box", {520, 300}, {0, 0}, kCardColor);
  ui_kit::Framed(box);
  *question = Label(box, "Question", "", 26, {480, 110}, {0, 60});
  if (left) *left = Label(box, "Left", "", 24, {480, 36}, {0, -10}, kGood);
  // Yes runs the given action and does not close the window itself, so that action has to see to
  // it. No closes it without telling anyone.
  ui_kit::Button(box, "Yes", yes, {180, 64}, {-110, -100}, std::move(onYes));
  ui_kit::Button(box, "No", T(kT_No), {180, 64}, {110, -100}, [modal] { Close(modal); }, kButtonQuiet, kLabel);
  modal->SetActive(false);
  return modal;
}

void BuildSkinPanel(GameObject* canvas, GameObject* models) {
  GameObject* panel = Window(canvas, "SkinPanel", T(kT_Skins));
  Wallet(panel);
  auto* inv = models->AddComponent<SkinInventory>();
  Avatar(panel, inv);
  Label(panel, "TotalAttackTitle", T(kT_TotalAttack), 22, {300, 32}, {-470, 250});
  inv->TotalPowerText = Label(panel, "TotalPower", "", 24, {300, 34}, {-470, 215});
  for (int part = 0; part < 3; ++part) {
    // One picture for each part, centred under the avatar: -560, -470 and -380. They stay hidden
    // until something is worn there.
    Image* worn = Picture(panel, "EquipSlot" + std::to_string(part), {64, 64}, {-560.0f + 90.0f * part, -250});
    worn->gameObject()->SetActive(false);
    inv->EquipSlot[static_cast<size_t>(part)] = worn;
  }

  // The order must match the SkinPart values, 0 hair, 1 face and 2 body, because the same index
  // picks the title, the row and the skins.
  const int32_t titles[3] = {kT_Hair, kT_Face, kT_Body};
  GameObject* parents[3];
  for (int part = 0; part < 3; ++part) {
    const float y = 180.0f - 182.0f * static_cast<float>(part);  // the last row ends over the tab bar
    Label(panel, "RowTitle" + std::to_string(part), T(titles[part]), 22, {90, 30}, {-300, y});
    GameObject* row = ui_kit::Rect(panel, std::string("Row") + std::to_string(part), {860, 170}, {180, y - 20});
    auto* group = row->AddComponent<ToggleGroup>();
    // Lets a row have no card chosen, as when nothing of that part is worn.
    group->allowSwitchOff = true;
    parents[part] = row;
    // Counts the cards placed in this row, apart from the table row r, so skins of other parts
    // leave no gaps.
    int i = 0;
    if (DataBaseManager* db = DataBaseManager::instance)
      for (size_t r = SkinInventory::kDefaultRows; r < db->SkinInfoList.size(); ++r) {
        const SkinInfo* info = db->SkinInfoList[r].get();
        // Each pass reads the whole table and keeps one part, so the table need not be sorted.
        // Empty entries are passed over.
        if (!info || info->SkinPart != part) continue;
        // Cards stand 122 apart: the third is at -370 + 244 = -126. Seven fit in the 860-wide row,
        // the seventh ending at 418 of 430.
        SkinCard(row, group, info->SkinNumber, part, {-370.0f + 122.0f * static_cast<float>(i), 0});
        ++i;
      }
  }
  inv->HeadSlotParentTrasform = parents[0];
  inv->FaceSlotParentTrasform = parents[1];
  inv->BodySlotParentTrasform = parents[2];
  // The pop-ups are made after the rows, so they cover them. This one has no second line, hence
  // the nullptr.
  inv->ConfirmUI = Confirm(panel, "ConfirmUI", &inv->buyString, nullptr, T(kT_Yes), [inv] { inv->Confirm_OK(); });
  // The second question also fills AD_Left_text and has its own action, so the two ways to unlock
  // a skin stay apart.
  inv->ConfirmUI_AD =
      Confirm(panel, "ConfirmUI_AD", &inv->buyString_AD, &inv->AD_Left_text, T(kT_Watch), [inv] { inv->Confirm_AD_OK(); });
  panel->AddComponent<SkinShop>()->theInven = inv;
}

}  // namespace

// Call it once the database is loaded: the skin rows are read from it during the build, and
// without it they stay empty.
void BuildCollectionPanels(GameObject* mainUI) {
  // Kept apart from the canvas so that managers and pictures do not mix; none of the panels'
  // switches reaches this object.
  GameObject* models = GameObject::Create("Collections", mainUI->transform());
  GameObject* canvas = ui_kit::Canvas("CollectionCanvas", kPanelCanvasOrder);
  canvas->transform()->SetParent(mainUI->transform(), false);
  BuildPetPanel(canvas, models);
  BuildUpgradePanel(canvas, models);
  BuildSkinPanel(canvas, models);
}
