#pragma once
// The lobby tutorial.
//
// Tutorial_Main runs on every enable of the lobby while the saved tutorial state is 3 or less: it
// hides most lobby buttons, then its step script (TutorialTimings) dims the screen, frames one
// control with a highlight and the pointing hand, shows a text in the tutorial text box, and waits
// for a tap, a click on the framed control or a game event. It is the only writer of the tutorial
// state and saves at each change (1 on the first lobby, 2 at the stage start, 3 back from stage 1,
// 4 at the end); the script starts again at the beginning of the saved state's part on each load.
//
// ArrowPetBtnOpen, after the tutorial, keeps the pet and arrow-forging buttons covered until the
// best arrow level passes 9, shows the review prompt at most twice on the way (at most once per
// session each), and then announces the unlock.
//
// Button_ClickChecker / Button_ClickChecker_Field: one-shot click listeners that set b_check.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "engine/core/math.hpp"
#include "engine/core/object.hpp"
#include "engine/core/routine.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/scroll_rect.hpp"
#include "engine/ui/text.hpp"
#include "game/foundation/enums.hpp"

class DataBaseManager;


struct TuttorialCut {
  std::string myName;
  tutorialType myType = tutorialType::buttonClick;
  engine::Handle<engine::GameObject> myPos;
  int32_t dialogueNumber = 0;
};

class Tutorial_Main : public engine::Behaviour {
 public:
  using GO = engine::Handle<engine::GameObject>;
  static constexpr engine::Color kFollowDim{0, 0, 0, 160.0f / 255}, kDim{0, 0, 0, 100.0f / 255};
  static constexpr int32_t kText_Done = 12071, kText_Unlock = 12063;
  // The equipped bow that the crafting part makes.
  static constexpr int32_t kCraftedBow = 7;
  // The text box's place while the lobby tutorial runs: the top right of the lobby, right of the
  // tip box (which ends at the screen's middle) and above the bow button and the board's controls,
  // none of which it may cover.
  static constexpr engine::Vec2 kTextBoxAt{320, 282}, kTextBoxSize{600, 120};
  // The text keeps this far from the box's sides and from its top and bottom.
  static constexpr engine::Vec2 kTextMargin{18, 6};
  // Where else the box may go when its place would cover something the player must see (the
  // framed control and the hand, the open window's close button and title, a balance): places
  // right, left and in the middle, row by row down the screen, the first one clear is taken.
  static constexpr float kTextBoxXs[3] = {320, -320, 0};
  static constexpr float kTextBoxStepY = 12;
  // The box keeps this many screen pixels from what it must not cover, so as not to touch it.
  static constexpr float kKeepClearGap = 4;

  DataBaseManager* theDB = nullptr;
  std::vector<engine::Handle<engine::Image>> Blacks;
  engine::Handle<engine::ScrollRect> bowWindowScroll;
  GO TutTargeting;
  GO FstoneBtn, Victory_Retry, Victory_Next, tutorialText_Obj, CanvasScaler;
  bool tut_GotWhisp3 = false, tut_mergeSuccess = false, tut_GotAllArrow = false, tut_CheckType = false,
       tut_Victory = false, tut_BowMerge = false;
  GO bowBtn_map;
  int32_t tutNumber = 0;
  bool itIsSentence = false;
  int32_t pStyle = 0;
  engine::Vec3 V_BlackScene{-1000, 0, 0};
  GO clickMotion, DefeatGuideObj, Maps, UpperObject;
  GO Btn_pet, BlockBTn_Pet, Btn_Enforce, Btn_Quest, Btn_Shop, Btn_Costume, Btn_ArrowForging, BlockBTn_ArrowForging,
      Btn_ArrowInvenOn, Btn_ArrowBook, Btn_AutoMerge, Btn_AutoAttack, Btn_gacha1, Btn_MakeArrow, Btn_GhostShoot,
      Btn_AutoEquip, Btn_Battle, Btn_Boss, Display_Type, Btn_Start, Btn_BowInven, Btn_Firebow2, Position_Fstone,
      Btn_Bow_Merge, Btn_Bow_Equip, FstoneUse, FstoneConfirm, Display_F_stone, EnforceBtn;
  GO MergeAni, GameScene, skillEffectAnimator;
  // The shop's box window (the shop's own BoxUI when the lobby has a shop).
  GO BoxUI;
  bool tut_end_check = false;
  bool b_check = false;
  engine::Handle<engine::Text> Tut_Text;
  engine::Vec3 movePos{};
  std::string TutStr;

  void OnEnable() override;
  void Start() override {}
  void LateUpdate() override;

  // What the text box must never cover while it shows (besides the frame and the hand): the
  // windows' close buttons and titles, the balances. Filled when the lobby is bound.
  std::vector<GO> keepClear;

  void ActiveFalse_Deactives();
  void TUTORIAL_DONE(int number);
  void DisplayText(const std::string& text);
  void TUTBTN_FOLLOWER(engine::GameObject* btn, float scale, bool active);
  void TutFollowerColor(engine::Color c);
  void tutTargetingPos(bool active, engine::Vec3 position, engine::GameObject* obj, float scale);
  void giveTutBtnCheck(engine::GameObject* obj);
  void ClickMotion(tutorialType d);
  void zzActiveTrue_tf(engine::GameObject* obj);
  std::string Transl(int number) const;
  void BtnOpenCoroutine();
  void ConditionChecker();

  // A click on the control the script waits for (the checkers call it after setting b_check).
  void CheckerClicked();

  engine::Routine DelayStart();
  engine::Routine TutorialTimings();
  engine::Routine ArrowPetBtnOpen();

 private:
  engine::Routine Taps(int n);
  engine::Routine Click(const GO& control);
  void Text(int id);
  void Point(const GO& control, tutorialType hand);
  void FrameAway(bool shown);
  void FrameAway();
  void Dim() { TutFollowerColor(kDim); }
  void FrameAt(const GO& obj);
  int SavedState() const;
  void PlaceTextBox();
  // Run at the click itself: the start button takes the lobby (and this script) away at once.
  std::function<void()> clickAction_;
};

class Button_ClickChecker : public engine::Behaviour {
 public:
  Tutorial_Main* theTut = nullptr;
  bool mybool = false;
  void Start() override;
  void OnDestroy() override;

 private:
  engine::ListenerId id_ = 0;
};

class Button_ClickChecker_Field : public engine::Behaviour {
 public:
  Tutorial_Main* theTut = nullptr;
  bool mybool = false;
  void Start() override;
  void OnDestroy() override;

 private:
  void Fire();
  engine::ListenerId id_ = 0;
  bool toggle_ = false;
};
