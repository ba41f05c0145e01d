#pragma once
// The views of the bow collection: a grid button (BowSlot), a card of the stage-reward pick
// (BowRewardSlot), a result card of the box window (ShopBowSlot), the crafting window's detail
// panel (BowCombinationSlot) and its material slots (BowMaterialSlot).
//
// Record fields are never null: until the inventory hands a slot its table record the slot points
// at a blank record of its own.
#include <cstdint>
#include <string>

#include "engine/anim/animator.hpp"
#include "engine/core/object.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/text.hpp"
#include "game/foundation/content_records.hpp"

class BowInventory;

namespace bow_view {
// The grade colour of a bow (Normal to Mythic); false for GOD and anything else.
bool GradeColor(BowGrade grade, engine::Color& out);
// A lighter shade of a grade colour for text on the dark cards (contrast of 4.5:1 or more).
engine::Color TextShade(engine::Color c);
const engine::Sprite* Icon(const SpriteRef& r);
// The damage a bow gives when equipped: bowDmg x min(cards, 20); never below 0.
int64_t EquippedDamage(const Bow& bow);
}  // namespace bow_view

class BowSlot : public engine::Behaviour {
 public:
  Bow* BowInfo = &blank_;
  BowCombination* BowCombiInfo = &blankCombi_;
  engine::Handle<engine::Image> BowImg, BackGround_Img, AttributeImg;
  engine::Handle<engine::Text> BowName, bowCardCount_Text;
  engine::Handle<engine::GameObject> Bow_EquipPanel, LockPanel, CombiPossible_Light;
  int tmpBowCount = 0;
  int Combi_PosslibleCount = 0;

  // Takes the record, redraws, runs the load-time equip when the record is the saved equipped bow.
  void AddBow(Bow* bow);
  void BowSlotSetting();
  void Initialize() { BowSlotSetting(); }
  void LockCheck();
  void BowCombiPossible_Check();
  void ClickBow();

 private:
  Bow blank_;
  BowCombination blankCombi_;
};

class BowRewardSlot : public engine::Behaviour {
 public:
  Bow* BowInfo = &blank_;
  int32_t BowCount = 0;
  engine::Handle<engine::Image> BowImg, BackGround_Img, AttributeImg;
  engine::Handle<engine::Text> BowName, CountText;

  void Show(Bow* bow, int32_t count);
  void SelectBow();

 private:
  Bow blank_;
};

class ShopBowSlot : public engine::Behaviour {
 public:
  Bow* BowInfo = &blank_;
  engine::Handle<engine::Image> BowImg, GradeBgImg, typeImg, BgImg;
  engine::Handle<engine::Text> BowGradeText, BowName;
  // The card's back: shown until the card is flipped open.
  engine::Handle<engine::GameObject> CardBack;
  // Its animator (trigger "Open"): the turn takes the back away half way. Without one the back
  // goes at once.
  engine::Handle<engine::Animator> Ani;

  void GetBow(int32_t BowNumber);
  void CardOpen();
  bool opened() const { return opened_; }
  void OnEnable() override;

 private:
  static constexpr int kNameLeast = 11;
  void FitName();
  int nameSize_ = 0;
  Bow blank_;
  bool opened_ = false;
};

class BowMaterialSlot : public engine::Behaviour {
 public:
  Bow* BowInfo = &blank_;
  BowCombination* BowCombiInfo = &blankCombi_;
  int32_t needCount = 0;
  engine::Handle<engine::Image> BowImg, bowBg, bowAttributImg;
  engine::Handle<engine::Text> BowCardCount_Text;
  bool CountIsEnough = false;
  bool CountIsEnoughx10 = false;
  bool Open = false;

  void AddCombinationBow(int32_t bowNumber, int32_t need);
  void CountCheck();
  void ClickBow();

 private:
  Bow blank_;
  BowCombination blankCombi_;
};

class BowCombinationSlot : public engine::Behaviour {
 public:
  Bow* BowInfo = &blank_;
  BowCombination* BowCombiInfo = &blankCombi_;
  engine::Handle<engine::Text> GradeText, BowName_text, BowDmg, bowSkillDesText, bosSkill_AddDesText;
  engine::Handle<engine::Image> BowImg, BowAttributeImg;

  void AddCombinationBow(Bow* bow, BowCombination* combi);
  void Initialize();
  void BowSkillDes();
  void Start() override { Initialize(); }

  // The damage label for a bow (exact text of the panel).
  static std::string DamageLabel(const std::string& attackWord, const Bow& bow);

 private:
  Bow blank_;
  BowCombination blankCombi_;
};
