/*
 * Fills and refreshes the bow cards of the lobby: the collection grid, the reward pick, the box
 * draw, a recipe's materials and the crafting panel. A slot keeps a pointer to a bow record and
 * copies its icon, grade colour and texts into widgets; the grid, reward, draw and crafting slots
 * point at a blank record of their own when given none, so their drawing code needs no null tests.
 * Clicks go back to BowInventory through its instance. When the crafting slot receives a bow and
 * its recipe, it also fills the inventory's material slots and then calls MaterialCheck.
 */
#include "game/collections/bow_slots.hpp"

#include <algorithm>
#include <fmt/format.h>

#include "engine/render/sprite.hpp"
#include "engine/ui/rect_transform.hpp"
#include "engine/ui/text.hpp"
#include "game/collections/bow_inventory.hpp"
#include "game/foundation/data_base_manager.hpp"
#include "game/foundation/sound_manager.hpp"
#include "game/foundation/useful_manager.hpp"

namespace bow_view {

// Returns false and leaves `out` untouched for a grade outside these six, so callers test the
// result before they use the colour.
bool GradeColor(BowGrade grade, engine::Color& out) {
  const std::string* hex = nullptr;
  switch (grade) {
    case BowGrade::Normal: hex = &UsefulManager::color_grade_normal; break;
    case BowGrade::Rare: hex = &UsefulManager::color_grade_rare; break;
    case BowGrade::Unique: hex = &UsefulManager::color_grade_unique; break;
    case BowGrade::Epic: hex = &UsefulManager::color_grade_epic; break;
    case BowGrade::Legend: hex = &UsefulManager::color_grade_legend; break;
    case BowGrade::Mythic: hex = &UsefulManager::color_grade_mythic; break;
    default: return false;
  }
  out = UsefulManager::hexToColor(*hex);
  return true;
}

// Each channel moves 45% of its way to 1: 0.2 becomes 0.2 + 0.8 * 0.45 = 0.56, while 1 stays 1.
// The result is opaque whatever alpha came in.
engine::Color TextShade(engine::Color c) {
  constexpr float k = 0.45f;  // towards white, so the grade's name reads on the dark cards
  return {c.r + (1 - c.r) * k, c.g + (1 - c.g) * k, c.b + (1 - c.b) * k, 1};
}

const engine::Sprite* Icon(const SpriteRef& r) {
  return r.empty() ? nullptr : engine::Sprites()->Load(r.folder, r.name);
}

// Cards past the cap add nothing and a negative count is taken as 0. With bowDmg 50, 5 cards give
// 250, while 20 and 25 cards both give 1000.
int64_t EquippedDamage(const Bow& bow) {
  const int64_t cards = std::clamp<int64_t>(bow.bowCardCount, 0, BowInventory::kMaxDamageCards);
  return bow.bowDmg * cards;
}

}  // namespace bow_view

namespace {

BowInventory* Inv() { return BowInventory::instance; }

std::string Transl(int32_t id) { return GameText(id); }

std::string GradeName(BowGrade g) {
  return UsefulManager::instance ? UsefulManager::instance->GradeTranslateText(g) : std::string();
}

void SetSprite(const engine::Handle<engine::Image>& img, const SpriteRef& ref) {
  if (engine::Image* i = img.get()) i->sprite = bow_view::Icon(ref);
}

void SetColor(const engine::Handle<engine::Image>& img, BowGrade g) {
  engine::Color c;
  if (engine::Image* i = img.get(); i && bow_view::GradeColor(g, c)) i->color = c;
}

void SetText(const engine::Handle<engine::Text>& t, const std::string& s) {
  if (engine::Text* x = t.get()) x->text = s;
}

void Show(const engine::Handle<engine::GameObject>& go, bool on) {
  if (engine::GameObject* g = go.get()) g->SetActive(on);
}

}  // namespace

// ---------------------------------------------------------------- BowSlot

void BowSlot::AddBow(Bow* bow) {
  BowInfo = bow ? bow : &blank_;
  BowSlotSetting();
  // A bow whose record is marked as equipped is selected while its slot is being filled.
  // SelectBow_Init takes no argument, so SelectedBowInfo has to be set before the call.
  if (BowInfo->Equip == 1) {
    if (BowInventory* inv = Inv()) {
      inv->SelectedBowInfo = BowInfo;
      inv->SelectBow_Init();
    }
  }
  SetSprite(BowImg, BowInfo->bowIcon);
  SetSprite(AttributeImg, BowInfo->elementTypeImg);
  SetText(BowName, Transl(BowInfo->translateName));
}

// Redraws what depends on the card count, the lock and the recipe. Icons and name are left to
// AddBow, so this can be called again after a count changes.
void BowSlot::BowSlotSetting() {
  SetColor(BackGround_Img, BowInfo->bowGrade);
  LockCheck();
  if (BowInventory* inv = Inv())
    if (BowCombination* c = inv->FindCombination(BowInfo->Index)) BowCombiInfo = c;
  SetText(bowCardCount_Text, "x " + std::to_string(BowInfo->bowCardCount));
}

// The lock opens for good on the record: the first card sets Lock to 0, and a bow whose cards are
// later all spent stays unlocked, because the panel needs both no cards and Lock 1.
void BowSlot::LockCheck() {
  if (BowInfo->bowCardCount <= 0 && BowInfo->Lock == 1) {
    Show(LockPanel, true);
  } else if (BowInfo->bowCardCount > 0 || BowInfo->Lock == 0) {
    BowInfo->Lock = 0;
    Show(LockPanel, false);
  }
}

void BowSlot::BowCombiPossible_Check() {
  if (BowInfo->Index <= BowInventory::kBowsPerGrade) return;  // Normal bows are never crafted
  BowInventory* inv = Inv();
  if (!inv) return;
  tmpBowCount = 0;
  Combi_PosslibleCount = 0;
  for (int i = 1; i <= 6; ++i) {
    // Entry 0 is an empty place in the recipe; a number without a bow record is not counted
    // either.
    const int32_t n = BowCombiInfo->bowAt(i);
    if (n == 0) continue;
    if (!inv->FindBow(n)) continue;
    ++tmpBowCount;
  }
  // A bow named in two entries needs the cards of both, so the light asks the whole recipe.
  const bool enough = inv->MaterialsEnough(*BowCombiInfo, 1);
  // The count is all or nothing. A recipe naming three bows gives 3 when the whole of it is
  // covered, which matches tmpBowCount and turns the light on; if one card is short it gives 0 and
  // the light goes off.
  Combi_PosslibleCount = enough ? tmpBowCount : 0;
  Show(CombiPossible_Light, tmpBowCount == Combi_PosslibleCount);
}

void BowSlot::ClickBow() {
  BowInventory* inv = Inv();
  if (!inv) return;
  Show(inv->SelectUI, true);
  // Numbers up to 6 are the Normal bows, the same split as kBowsPerGrade. They get the buy and
  // sell buttons, the others the crafting objects and their stone count.
  const bool normal = BowInfo->Index < 7;
  Show(inv->BuyNSellBtn, normal);
  Show(inv->PercentObjects, !normal);
  if (!normal) SetText(inv->CombinationCountText, std::to_string(BowInfo->CombinationStone));
  inv->SelectedBowInfo = BowInfo;
  inv->SelectedSlot = this;
  inv->ShowInPanel(BowInfo, BowCombiInfo);
  inv->tmpNumberList.push_back(BowInfo->Index);
}

// ---------------------------------------------------------------- BowRewardSlot

void BowRewardSlot::Show(Bow* bow, int32_t count) {
  BowInfo = bow ? bow : &blank_;
  // The count is kept as well as shown, so the card that SelectBow hands over carries both the bow
  // and its amount.
  BowCount = count;
  SetSprite(BowImg, BowInfo->bowIcon);
  SetSprite(AttributeImg, BowInfo->elementTypeImg);
  SetText(BowName, Transl(BowInfo->translateName));
  SetText(CountText, "x " + std::to_string(count));
  SetColor(BackGround_Img, BowInfo->bowGrade);
}

void BowRewardSlot::SelectBow() {
  if (BowInventory* inv = Inv()) inv->RewardPicked(*this);
}

// ---------------------------------------------------------------- ShopBowSlot

void ShopBowSlot::OnEnable() {
  // A card starts face down whenever its object is enabled, even if it was open when last shown.
  opened_ = false;
  Show(CardBack, true);
}

void ShopBowSlot::GetBow(int32_t BowNumber) {
  BowInventory* inv = Inv();
  Bow* bow = nullptr;
  // The loop does not stop at a match, so the last record with that number wins, the same rule as
  // FindBow.
  if (inv)
    for (Bow* b : inv->inventoryBowList)
      if (b && b->Index == BowNumber) bow = b;
  BowInfo = bow ? bow : &blank_;
  SetSprite(BowImg, BowInfo->bowIcon);
  engine::Color c;
  if (bow_view::GradeColor(BowInfo->bowGrade, c)) {
    SetText(BowGradeText, GradeName(BowInfo->bowGrade));
    if (engine::Text* t = BowGradeText.get()) t->color = bow_view::TextShade(c);
    if (engine::Image* i = GradeBgImg.get()) i->color = c;
    if (engine::Image* i = BgImg.get()) i->color = c;
  }
  SetSprite(typeImg, BowInfo->elementTypeImg);
  SetText(BowName, Transl(BowInfo->translateName));
  FitName();
}

// The name takes the largest size, from the label's own down to a readable least, at which it fits
// its box whole: no word wider than the box, no more lines than its height holds.
void ShopBowSlot::FitName() {
  engine::Text* t = BowName.get();
  engine::RectTransform* rt = t ? t->GetComponent<engine::RectTransform>() : nullptr;
  if (!t || !rt) return;
  // The label's own size is remembered on the first call only. The fitting below overwrites
  // fontSize, so reading it again would let names shrink from draw to draw and never grow back.
  if (nameSize_ == 0) nameSize_ = t->fontSize;
  const engine::Vec2 box = rt->size();
  const std::string plain = engine::Text::StripTags(t->text);
  const bool bold = t->fontStyle == engine::FontStyle::Bold || t->fontStyle == engine::FontStyle::BoldAndItalic;
  // Trying a size also sets it on the label, since preferredHeight works from the label's current
  // text size. Words are measured one by one without their tags, split at spaces and line breaks;
  // an empty piece between two separators is skipped.
  auto fits = [&](int size) {
    t->fontSize = size;
    size_t from = 0;
    while (from < plain.size()) {
      size_t to = plain.find_first_of(" \n", from);
      if (to == std::string::npos) to = plain.size();
      if (to > from && engine::Text::Measure(std::string_view(plain).substr(from, to - from), static_cast<float>(size), bold, 0).x > box.x)
        return false;
      from = to + 1;
    }
    return t->preferredHeight() <= box.y;
  };
  int size = nameSize_;
  while (size > kNameLeast && !fits(size)) --size;
  // When the loop stops at kNameLeast that size has not been tried, and the label still holds the
  // one above it, so the final size is written here.
  t->fontSize = size;
}

void ShopBowSlot::CardOpen() {
  opened_ = true;
  // The trigger is used only when there is an animator and the card is active in the scene;
  // otherwise the back is hidden directly. The sound too is kept to active cards, so opening
  // hidden ones is silent.
  if (engine::Animator* a = Ani.get(); a && gameObject()->activeInHierarchy()) {
    a->SetTrigger("Open");
  } else {
    Show(CardBack, false);
  }
  if (gameObject()->activeInHierarchy() && SoundManager::instance)
    SoundManager::instance->OneShotEffectSound(SoundNumber::CardOpen, 0.6f, SoundStyle::EffectSound);
}

// ---------------------------------------------------------------- BowMaterialSlot

void BowMaterialSlot::AddCombinationBow(int32_t bowNumber, int32_t need) {
  if (bowNumber == 0) return;
  BowInventory* inv = Inv();
  if (!inv) return;
  if (Bow* b = inv->FindBow(bowNumber)) BowInfo = b;
  if (BowCombination* c = inv->FindCombination(bowNumber)) BowCombiInfo = c;
  SetColor(bowBg, BowInfo->bowGrade);
  SetSprite(bowAttributImg, BowInfo->elementTypeImg);
  SetSprite(BowImg, BowInfo->bowIcon);
  // Has to be in place before CountCheck, which compares the cards with it.
  needCount = need;
  CountCheck();
}

// Judges this entry alone, while MaterialsEnough sums the entries of a bow named twice. With 3
// cards and two entries of 2, each shows "3 / 2" in green although the recipe asks for 4.
void BowMaterialSlot::CountCheck() {
  CountIsEnough = BowInfo->bowCardCount >= needCount;
  if (engine::Text* t = BowCardCount_Text.get()) {
    // Light green and light red, both readable on the dark panel.
    t->color = CountIsEnough ? engine::Color{0.45f, 1, 0.55f, 1} : engine::Color{1, 0.45f, 0.45f, 1};
    t->text = std::to_string(BowInfo->bowCardCount) + " / " + std::to_string(needCount);
  }
}

void BowMaterialSlot::ClickBow() {
  BowInventory* inv = Inv();
  if (!inv || !Open) return;
  // A bow above the Normal grade is passed on to MaterialEntered. A Normal one leads to the shop
  // only when it has no cards left; otherwise the click does nothing.
  if (BowInfo->Index > BowInventory::kBowsPerGrade) {
    inv->MaterialEntered(BowInfo);
  } else if (BowInfo->bowCardCount <= 0) {
    inv->MaterialToShop();
  }
}

// ---------------------------------------------------------------- BowCombinationSlot

std::string BowCombinationSlot::DamageLabel(const std::string& attackWord, const Bow& bow) {
  // The first card's damage stands on the main line and the further cards' in the bonus, so the
  // two add up to EquippedDamage. With bowDmg 50 and 25 cards the bonus is 50 * 19 = 950, together
  // 1000. With no cards the label still shows the damage of one.
  if (bow.bowCardCount < 2) return attackWord + " : +" + std::to_string(bow.bowDmg);
  const int64_t bonus = bow.bowDmg * (std::min(bow.bowCardCount, BowInventory::kMaxDamageCards) - 1);
  return attackWord + " : +" + std::to_string(bow.bowDmg) + "\n<color=#00FFA9>           (+" + std::to_string(bonus) +
         ")</color>";
}

void BowCombinationSlot::AddCombinationBow(Bow* bow, BowCombination* combi) {
  BowInfo = bow ? bow : &blank_;
  BowCombiInfo = combi ? combi : &blankCombi_;
  engine::Color c;
  if (bow_view::GradeColor(BowInfo->bowGrade, c)) {
    SetText(GradeText, GradeName(BowInfo->bowGrade));
    if (engine::Text* t = GradeText.get()) t->color = bow_view::TextShade(c);
  }
  BowSkillDes();
  if (engine::Image* i = BowImg.get()) i->sprite = bow_view::Icon(BowInfo->bowIcon);
  if (engine::Image* i = BowAttributeImg.get()) i->sprite = bow_view::Icon(BowInfo->elementTypeImg);
  Initialize();
  BowInventory* inv = Inv();
  if (!inv) return;
  // Slot i shows recipe entry i + 1, as the entries count from 1. Slots for empty entries are
  // hidden and closed to clicks, and MaterialCheck runs after the loop, when the slots hold the
  // new needs.
  for (size_t i = 0; i < inv->materialSlots.size(); ++i) {
    BowMaterialSlot* m = inv->materialSlots[i];
    const int32_t n = BowCombiInfo->bowAt(static_cast<int>(i) + 1);
    m->Open = n != 0;
    m->gameObject()->SetActive(m->Open);
    if (m->Open) m->AddCombinationBow(n, BowCombiInfo->countAt(static_cast<int>(i) + 1));
  }
  SetText(inv->CombinationCountText, std::to_string(BowInfo->CombinationStone));
  inv->MaterialCheck();
}

void BowCombinationSlot::Initialize() {
  SetText(BowDmg, DamageLabel(Transl(BowInventory::kText_Attack), *BowInfo));
  SetText(BowName_text, Transl(BowInfo->translateName) + "<color=#9D9D9D> ( x " + std::to_string(BowInfo->bowCardCount) +
                            " ) </color>");
}

void BowCombinationSlot::BowSkillDes() {
  int32_t skill = 0;
  bool extra = false;
  // Fire, Earth and Wind share one additional line of text. For the other three it is blanked, so
  // that the line of the bow shown before does not remain.
  switch (BowInfo->elementType) {
    case ElementType::Fire: skill = 20201; extra = true; break;
    case ElementType::Wood: skill = 20202; break;
    case ElementType::Earth: skill = 20203; extra = true; break;
    case ElementType::Thunder: skill = 20204; break;
    case ElementType::Ice: skill = 20205; break;
    case ElementType::Wind: skill = 20206; extra = true; break;
    default: return;
  }
  SetText(bowSkillDesText, Transl(skill));
  SetText(bosSkill_AddDesText, extra ? Transl(20207) : std::string());
}
