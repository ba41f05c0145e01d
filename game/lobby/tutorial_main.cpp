#include "game/lobby/tutorial_main.hpp"

#include <algorithm>
#include <memory>

#include "engine/core/log.hpp"
#include "engine/core/world.hpp"
#include "engine/input/input.hpp"
#include "engine/ui/rect_transform.hpp"
#include "engine/ui/toggle.hpp"
#include "game/collections/arrow_manager.hpp"
#include "game/collections/bow_merge_animation.hpp"
#include "game/foundation/alarm_manager.hpp"
#include "game/foundation/coin_manager.hpp"
#include "game/foundation/data_base_manager.hpp"
#include "game/foundation/save_n_load.hpp"
#include "game/foundation/scene_mng.hpp"
#include "game/foundation/sound_manager.hpp"
#include "game/lobby/tutorial_controls.hpp"

namespace {
void Show(const Tutorial_Main::GO& go, bool on) {
  if (go) go->SetActive(on);
}
bool Active(const Tutorial_Main::GO& go) { return go && go->activeInHierarchy(); }

// What this session of the game has done once: the grants of steps 45 and 86 (a lobby that loads
// again after each battle passes those steps again and must not pay again) and the two review
// prompts. A session is the life of the blackboard (DataBaseManager), which a restart makes anew.
struct SessionMarks {
  std::weak_ptr<char> session;
  bool stone = false, soul = false, review[2] = {false, false};
};
SessionMarks& Marks() {
  static SessionMarks marks;
  DataBaseManager* db = DataBaseManager::instance;
  if (db && (marks.session.expired() || marks.session.lock() != db->lifeToken())) {
    marks = {};
    marks.session = db->lifeToken();
  }
  return marks;
}

// The checker last added by the script: a new one replaces it, so that a click on a control the
// script pointed at earlier can never satisfy a later step's wait.
engine::Handle<engine::Behaviour> lastChecker;
// Moves the frame (under an overlay canvas) over `obj`, wherever its canvas is (an overlay, or
// the arrow board's canvas in the world), sized as it appears on the screen times `scale`.
void FrameOver(engine::GameObject* frame, engine::GameObject* obj, bool resize, float scale) {
  engine::RectTransform* src = engine::RectTransform::Of(obj);
  engine::RectTransform* dst = engine::RectTransform::Of(frame);
  if (!src || !dst) return;
  engine::Vec3 corners[4];
  src->GetWorldCorners(corners);
  engine::Vec2 lo{1e9f, 1e9f}, hi{-1e9f, -1e9f};
  for (const engine::Vec3& c : corners) {
    engine::Vec2 p;
    if (!engine::RectTransformUtility::WorldToScreenPoint(src, c, &p)) {
      frame->transform()->SetPosition(obj->transform()->position());
      return;
    }
    lo = {std::min(lo.x, p.x), std::min(lo.y, p.y)};
    hi = {std::max(hi.x, p.x), std::max(hi.y, p.y)};
  }
  frame->transform()->SetPosition({(lo.x + hi.x) / 2, (lo.y + hi.y) / 2, frame->transform()->position().z});
  if (!resize) return;
  // Screen pixels per unit of the frame's canvas.
  float perUnit = 1;
  if (engine::Transform* parent = frame->transform()->parent())
    if (engine::RectTransform* canvas = engine::RectTransform::Of(parent->gameObject()))
      if (canvas->rect().width > 0) perUnit = canvas->worldRect().width / canvas->rect().width;
  if (perUnit <= 0) perUnit = 1;
  dst->SetSizeDelta({(hi.x - lo.x) * scale / perUnit, (hi.y - lo.y) * scale / perUnit});
}
}  // namespace

namespace {
// The rectangle `go` is drawn over on the screen (origin bottom left), turned or not; empty when
// it is not on a canvas.
engine::Rect ScreenRect(engine::GameObject* go) {
  engine::RectTransform* rt = go ? engine::RectTransform::Of(go) : nullptr;
  if (!rt) return {};
  engine::Vec3 corners[4];
  rt->GetWorldCorners(corners);
  engine::Vec2 lo{1e9f, 1e9f}, hi{-1e9f, -1e9f};
  for (const engine::Vec3& c : corners) {
    engine::Vec2 p;
    if (!engine::RectTransformUtility::WorldToScreenPoint(rt, c, &p)) return {};
    lo = {std::min(lo.x, p.x), std::min(lo.y, p.y)};
    hi = {std::max(hi.x, p.x), std::max(hi.y, p.y)};
  }
  return {lo.x, lo.y, hi.x - lo.x, hi.y - lo.y};
}
bool Overlap(const engine::Rect& a, const engine::Rect& b) {
  return a.x < b.x + b.width && b.x < a.x + a.width && a.y < b.y + b.height && b.y < a.y + a.height;
}
}  // namespace

void Tutorial_Main::LateUpdate() {
  if (SavedState() <= 3) PlaceTextBox();
}

// The box lies over the dimming and every panel, so it would hide whatever it is placed over: the
// control the step frames (and the hand at it), the close button and the title of the window the
// step opened, a balance the text speaks of. Each frame the box shows, it takes the first of its
// places that covers none of them, its usual place at the top right first; windows open and
// close within a step, so the place is chosen again every frame.
void Tutorial_Main::PlaceTextBox() {
  if (!Tut_Text) return;
  engine::Transform* boxT = Tut_Text->transform()->parent();
  if (!boxT || !boxT->gameObject()->activeInHierarchy()) return;
  engine::RectTransform* box = engine::RectTransform::Of(boxT->gameObject());
  const engine::Rect now = ScreenRect(boxT->gameObject());
  if (!box || now.width <= 0 || box->rect().width <= 0) return;
  const float perUnit = now.width / box->rect().width;  // screen pixels per unit of the box's canvas

  std::vector<engine::Rect> keep;
  auto add = [&keep](engine::GameObject* go) {
    if (!go || !go->activeInHierarchy()) return;
    const engine::Rect r = ScreenRect(go);
    if (r.width > 0 && r.height > 0)
      keep.push_back({r.x - kKeepClearGap, r.y - kKeepClearGap, r.width + 2 * kKeepClearGap, r.height + 2 * kKeepClearGap});
  };
  if (Active(TutTargeting)) {
    add(TutTargeting.get());
    if (Active(clickMotion))
      if (engine::Transform* hand = clickMotion->transform()->Find("Hand")) add(hand->gameObject());
  }
  for (const GO& go : keepClear) add(go.get());

  const engine::Vec2 at = box->anchoredPosition();
  auto clearAt = [&](engine::Vec2 p) {
    const engine::Rect r{now.x + (p.x - at.x) * perUnit, now.y + (p.y - at.y) * perUnit, now.width, now.height};
    for (const engine::Rect& k : keep)
      if (Overlap(r, k)) return false;
    return true;
  };
  for (float y = kTextBoxAt.y; y >= -kTextBoxAt.y; y -= kTextBoxStepY)
    for (float x : kTextBoxXs)
      if (clearAt({x, y})) {
        if (x != at.x || y != at.y) box->SetAnchoredPosition({x, y});
        return;
      }
  // Nowhere clear (no step opens so full a screen): the box stays where it is.
}

int Tutorial_Main::SavedState() const {
  return SaveNLoad::instance ? SaveNLoad::instance->myData.Tutorial_State : 0;
}

std::string Tutorial_Main::Transl(int number) const {
  DataBaseManager* db = theDB ? theDB : DataBaseManager::instance;
  return db ? db->TranslateFunc(number) : std::string();
}

void Tutorial_Main::OnEnable() { StartCoroutine(DelayStart()); }

engine::Routine Tutorial_Main::DelayStart() {
  co_await engine::WaitForSeconds(0.001);
  clickAction_ = nullptr;
  theDB = DataBaseManager::instance;
  if (AlarmManager::instance) Tut_Text = AlarmManager::instance->TutorialText;
  V_BlackScene = {-1000, 0, 0};
  if (!theDB || !SaveNLoad::instance) {
    engine::LogError("The lobby tutorial has no save record or blackboard; it does not run");
    co_return;
  }
  if (SavedState() <= 3) {
    if (Tut_Text)
      if (engine::Transform* box = Tut_Text->transform()->parent())
        if (engine::RectTransform* r = engine::RectTransform::Of(box->gameObject())) {
          r->SetSizeDelta(kTextBoxSize);
          r->SetAnchoredPosition(kTextBoxAt);
          // The text is stretched over the box: a size below the box's keeps it inside the margin.
          if (engine::RectTransform* t = engine::RectTransform::Of(Tut_Text->gameObject()); t && t != r)
            t->SetSizeDelta(kTextMargin * -2);
        }
    tutorial_controls::ReportMissing(*this);
    ActiveFalse_Deactives();
    StartCoroutine(TutorialTimings());
  }
  if (theDB->BestArrowLevel_UserInfo < 10 || SavedState() <= 3) StartCoroutine(ArrowPetBtnOpen());
}

void Tutorial_Main::ActiveFalse_Deactives() {
  for (const GO* b : {&bowBtn_map, &FstoneBtn})
    if (*b)
      if (auto* btn = (*b)->GetComponent<engine::Button>()) btn->interactable = false;
  for (const GO* go : {&Victory_Next, &Victory_Retry, &UpperObject, &Btn_pet, &Btn_Enforce, &Btn_BowInven, &Btn_Shop,
                       &Btn_ArrowForging, &Btn_Costume, &Btn_Battle, &Btn_Boss, &Btn_Quest, &Btn_ArrowInvenOn,
                       &Btn_ArrowBook, &Btn_AutoEquip, &Btn_AutoMerge, &Btn_AutoAttack, &Btn_MakeArrow, &DefeatGuideObj})
    Show(*go, false);
}

void Tutorial_Main::TUTORIAL_DONE(int number) {
  SaveNLoad* save = SaveNLoad::instance;
  if (!save) return;
  save->myData.Tutorial_State = number;
  if (DataBaseManager::instance) DataBaseManager::instance->Tutorial_State = number;
  save->CallSave();
}

void Tutorial_Main::DisplayText(const std::string& text) {
  if (Tut_Text) {
    Tut_Text->text = text;
    if (engine::Transform* box = Tut_Text->transform()->parent()) box->gameObject()->SetActive(!text.empty());
  }
  if (SoundManager::instance) SoundManager::instance->OneShotEffectSound(SoundNumber::SwitchOff, 0.3f, SoundStyle::EffectSound);
}

void Tutorial_Main::TutFollowerColor(engine::Color c) {
  for (auto& b : Blacks)
    if (b) b->color = c;
}

void Tutorial_Main::giveTutBtnCheck(engine::GameObject* obj) {
  if (!obj) return;
  if (lastChecker) engine::Destroy(lastChecker.get());
  auto* checker = obj->AddComponent<Button_ClickChecker_Field>();
  checker->theTut = this;
  lastChecker = engine::Handle<engine::Behaviour>(checker);
}

void Tutorial_Main::TUTBTN_FOLLOWER(engine::GameObject* btn, float scale, bool active) {
  TutFollowerColor(kFollowDim);
  if (TutTargeting) {
    TutTargeting->SetActive(active);
    if (btn) FrameOver(TutTargeting.get(), btn, true, scale);
  }
  if (btn) giveTutBtnCheck(btn);
  b_check = false;
}

void Tutorial_Main::tutTargetingPos(bool active, engine::Vec3 position, engine::GameObject* obj, float scale) {
  if (!TutTargeting) return;
  TutTargeting->SetActive(active);
  if (obj) {
    engine::RectTransform* src = engine::RectTransform::Of(obj);
    engine::RectTransform* dst = engine::RectTransform::Of(TutTargeting.get());
    if (src && dst) dst->SetSizeDelta(engine::Vec2{src->rect().width * scale, src->rect().height * scale});
  }
  TutTargeting->transform()->SetPosition(position);
}

void Tutorial_Main::ClickMotion(tutorialType d) {
  b_check = false;
  if (!clickMotion) return;
  engine::Transform* t = clickMotion->transform();
  switch (d) {
    case tutorialType::dir8:
      t->SetLocalRotation(-45);
      t->SetLocalScale({1, 1, 1});
      break;
    case tutorialType::dir5:
      t->SetLocalRotation(45);
      t->SetLocalScale({-1, 1, 1});
      break;
    case tutorialType::dir11:
      t->SetLocalRotation(-135);
      t->SetLocalScale({1, 1, 1});
      break;
    default:
      t->SetLocalRotation(135);
      t->SetLocalScale({-1, 1, 1});
      break;
  }
}

void Tutorial_Main::CheckerClicked() {
  if (!clickAction_) return;
  auto action = std::move(clickAction_);
  clickAction_ = nullptr;
  action();
}

void Tutorial_Main::zzActiveTrue_tf(engine::GameObject* obj) {
  if (obj) obj->SetActive(true);
}

void Tutorial_Main::BtnOpenCoroutine() {
  Show(Btn_pet, false);
  Show(Btn_ArrowForging, false);
  StartCoroutine(ArrowPetBtnOpen());
}

void Tutorial_Main::ConditionChecker() { (void)engine::Input::GetKeyDown(engine::KeyCode::K); }

// ---- the step helpers

engine::Routine Tutorial_Main::Taps(int n) {
  for (int i = 0; i < n; ++i) {
    // Each tap is a press of its own: a wait looks from the frame after it begins.
    co_await engine::WaitUntil([] { return engine::Input::GetMouseButtonDown(0); });
  }
}

engine::Routine Tutorial_Main::Click(const GO& control) {
  if (!control) {
    // Nothing to press: the step would wait for ever.
    engine::LogWarn("The lobby tutorial waits for a click on a control the lobby does not have; it goes on");
    co_return;
  }
  co_await engine::WaitUntil([this] { return b_check; });
}

void Tutorial_Main::Text(int id) { DisplayText(Transl(id)); }

void Tutorial_Main::Point(const GO& control, tutorialType hand) {
  ClickMotion(hand);
  if (!control) {
    TutFollowerColor(kFollowDim);
    FrameAway(true);
    b_check = false;
    return;
  }
  TUTBTN_FOLLOWER(control.get(), 1, true);
}

void Tutorial_Main::FrameAway(bool shown) {
  if (!TutTargeting) return;
  TutTargeting->transform()->SetLocalPosition(V_BlackScene);
  TutTargeting->SetActive(shown);
}
void Tutorial_Main::FrameAway() {
  if (TutTargeting) TutTargeting->transform()->SetLocalPosition(V_BlackScene);
}

void Tutorial_Main::FrameAt(const GO& obj) {
  if (!obj) {
    FrameAway(true);
    return;
  }
  if (!TutTargeting) return;
  TutTargeting->SetActive(true);
  FrameOver(TutTargeting.get(), obj.get(), true, 1);
}

// ---- the step script

engine::Routine Tutorial_Main::TutorialTimings() {
  // The arrows: the lobby archer, the arrow board and the way to the first stage.
  engine::LogInfo("_______________________________tutorial 1");
  if (SavedState() == 0) TUTORIAL_DONE(1);
  if (SavedState() == 1) {
    tut_end_check = false;
    b_check = false;
    FrameAway(true);
    co_await engine::WaitForSeconds(0.05);
    b_check = false;
    Text(12000);
    co_await Taps(2);
    Text(12001);
    co_await Taps(2);
    Text(12002);
    co_await Taps(2);
    Text(12003);
    FrameAway(false);
    co_await engine::WaitForSeconds(0.05);
    co_await engine::WaitUntil([this] { return theDB->GhostKillCount > 2; });
    Text(12004);
    co_await Taps(4);
    Text(12005);
    co_await Taps(2);
    Text(12006);
    Show(Btn_ArrowInvenOn, true);
    Show(Btn_ArrowBook, true);
    Show(Btn_AutoEquip, true);
    Point(Btn_ArrowInvenOn, tutorialType::dir8);
    co_await Click(Btn_ArrowInvenOn);
    FrameAway();
    co_await engine::WaitForSeconds(0.5);
    Text(12007);
    co_await Taps(2);
    b_check = false;
    TUTBTN_FOLLOWER(Btn_ArrowBook.get(), 0, false);
    co_await engine::WaitUntil([this] { return theDB->MergeCount > 2; });
    if (lastChecker) engine::Destroy(lastChecker.get());
    Text(12008);
    co_await Taps(2);
    b_check = false;
    co_await engine::WaitUntil([] { return !SceneMng::instance || SceneMng::instance->ArrowAllEquiped(); });
    if (ArrowManager::instance) ArrowManager::instance->AutoEquip();
    Text(12009);
    Show(Btn_Battle, true);
    co_await Taps(2);
    DisplayText("");
    FrameAway(true);
    co_await engine::WaitForSeconds(0.5);
    Point(Btn_Battle, tutorialType::btm);
    b_check = false;
    co_await Click(Btn_Battle);
    if (ArrowManager::instance) ArrowManager::instance->AutoEquip();
    TUTBTN_FOLLOWER(Btn_Battle.get(), 1, false);
    if (lastChecker) engine::Destroy(lastChecker.get());
    FrameAway(true);
    b_check = false;
    co_await engine::WaitUntil([this] { return Active(Btn_Start) || Active(Maps); });
    FrameAt(Display_Type);
    co_await engine::WaitForSeconds(1);
    co_await Taps(2);
    for (int id : {12010, 12011, 12012, 12013}) {
      Text(id);
      co_await Taps(2);
    }
    Text(12014);
    co_await Taps(1);
    DisplayText("");
    Point(Btn_Start, tutorialType::dir11);
    b_check = false;
    // The start button enters the battle and switches the lobby off in the same click: the state
    // moves on at the click.
    clickAction_ = [this] { TUTORIAL_DONE(2); };
    co_await Click(Btn_Start);
    clickAction_ = nullptr;
    if (SavedState() < 2) TUTORIAL_DONE(2);
  } else {
    co_await engine::WaitUntil([this] { return SavedState() > 1; });
  }

  // The first stage: played, then back in the lobby.
  engine::LogInfo("_______________________________tutorial 2");
  if (SavedState() != 2) {
    co_await engine::WaitUntil([this] { return SavedState() > 2; });
  } else {
    Show(Btn_Battle, true);
    Show(Btn_ArrowInvenOn, true);
    Show(Btn_ArrowBook, true);
    Show(Btn_AutoEquip, true);
    DisplayText("");
    Show(TutTargeting, false);
    b_check = false;
    co_await engine::WaitUntil([this] { return theDB->MyLastStage > 1; });
    co_await engine::WaitUntil([this] { return !Active(GameScene); });
    TUTORIAL_DONE(3);
  }

  // The bow and the shop: crafting a bow, equipping it, the shop's first box, the rest of the lobby.
  engine::LogInfo("_______________________________tutorial 3");
  if (SavedState() != 3) {
    engine::LogInfo("_______________________________tutorial 3 end");
    co_return;
  }
  // Back from a battle the stage map may still be open over the lobby: the framed controls of this
  // part would lie under it, out of the player's reach.
  Show(Maps, false);
  bool craft = true;
  if (theDB->BowData && theDB->BowData->Index == kCraftedBow) {
    // Crafted before the restart: the crafting steps are skipped. The arrow inventory comes back
    // too, or it could not be reached for the rest of the session.
    Show(Btn_BowInven, true);
    Show(Btn_Battle, true);
    Show(Btn_ArrowBook, true);
    Show(Btn_ArrowInvenOn, true);
    Text(12023);
    // Its own tap, then the second tap that the same text takes after a crafting.
    co_await Taps(2);
    craft = false;
  }
  if (craft) {
    if (!Marks().stone && CoinManager::instance) {
      CoinManager::instance->ChargeStone(1);
      Marks().stone = true;
    }
    Show(Btn_ArrowInvenOn, true);
    Show(Btn_ArrowBook, true);
    Show(Btn_AutoEquip, true);
    Show(Btn_Battle, true);
    FrameAway(true);
    Dim();
    Text(12015);
    co_await Taps(2);
    for (int id : {12016, 12017, 12018}) {
      Text(id);
      co_await Taps(2);
    }
    Show(Btn_BowInven, true);
    co_await engine::WaitForSeconds(0.5);
    Point(Btn_BowInven, tutorialType::dir5);
    co_await Click(Btn_BowInven);
    DisplayText("");
    FrameAway();
    Dim();
    co_await engine::WaitForSeconds(0.5);
    if (bowWindowScroll) bowWindowScroll->horizontal = bowWindowScroll->vertical = false;
    Point(Btn_Firebow2, tutorialType::dir5);
    co_await Click(Btn_Firebow2);
    if (bowWindowScroll) bowWindowScroll->horizontal = bowWindowScroll->vertical = true;
    FrameAway();
    Dim();
    co_await engine::WaitForSeconds(0.5);
    FrameAway(true);
    Dim();
    co_await Taps(2);
    FrameAt(Position_Fstone);
    Text(12019);
    co_await Taps(2);
    Text(12040);
    co_await engine::WaitForSeconds(0.5);
    Text(12021);
    co_await Taps(2);
    DisplayText("");
    Point(Btn_Bow_Merge, tutorialType::dir11);
    b_check = false;
    co_await Click(Btn_Bow_Merge);
    FrameAway(true);
    Dim();
    ClickMotion(tutorialType::dir8);
    DisplayText("");
    co_await engine::WaitForSeconds(1);
    b_check = false;
    BowMergeAnimation* ani = MergeAni ? MergeAni->GetComponent<BowMergeAnimation>() : nullptr;
    if (ani) ani->tut_BowMerge = false;
    tut_BowMerge = false;
    if (ani || tut_BowMerge) {
      co_await engine::WaitUntil([this, ani] { return tut_BowMerge || !ani || ani->tut_BowMerge || !Active(MergeAni); });
      tut_BowMerge = true;
    }
    co_await engine::WaitUntil([this] { return !Active(MergeAni); });
    Text(12022);
    co_await Taps(2);
    DisplayText("");
    Point(Btn_Bow_Equip, tutorialType::dir8);
    b_check = false;
    co_await Click(Btn_Bow_Equip);
    FrameAway(true);
    Dim();
    Show(Btn_BowInven, true);
    Show(Btn_Battle, true);
    Show(Btn_ArrowBook, true);
    Text(12023);
    co_await Taps(2);
  }
  Text(12024);
  co_await Taps(2);
  Text(12032);
  Show(Btn_Shop, true);
  co_await Taps(2);
  DisplayText("");
  FrameAway(true);
  Dim();
  co_await engine::WaitForSeconds(0.5);
  Point(Btn_Shop, tutorialType::dir5);
  b_check = false;
  co_await Click(Btn_Shop);
  FrameAway(true);
  Dim();
  co_await Taps(2);
  for (int id : {12033, 12034}) {
    Text(id);
    co_await Taps(2);
  }
  if (!Marks().soul && CoinManager::instance) {
    CoinManager::instance->ChargeSoul(1);
    Marks().soul = true;
  }
  Text(12035);
  Point(Btn_gacha1, tutorialType::dir5);
  b_check = false;
  co_await Click(Btn_gacha1);
  DisplayText("");
  co_await engine::WaitForSeconds(0.1);
  co_await engine::WaitUntil([this] { return !Active(BoxUI); });
  FrameAway(true);
  Dim();
  Text(12036);
  co_await Taps(2);
  for (int id : {12037, 12038, 12039}) {
    Text(id);
    co_await Taps(2);
  }
  DisplayText("");
  tutorial_controls::CloseLobbyPanels(*this);
  co_await Taps(2);
  for (int id : {12025, 12026, 12027, 12028}) {
    Text(id);
    co_await Taps(2);
  }
  for (const GO* go : {&Btn_Enforce, &Btn_Costume, &UpperObject, &Btn_Quest, &Btn_AutoEquip, &Btn_pet, &Btn_ArrowForging})
    Show(*go, true);
  if (bowBtn_map)
    if (auto* btn = bowBtn_map->GetComponent<engine::Button>()) btn->interactable = true;
  Text(12029);
  co_await Taps(2);
  Text(12030);
  co_await Taps(1);
  DisplayText("");
  Show(TutTargeting, false);
  tut_end_check = true;
  for (const GO* go : {&Victory_Next, &Victory_Retry, &DefeatGuideObj, &Btn_Boss, &Btn_AutoMerge, &Btn_AutoAttack,
                       &Btn_MakeArrow})
    Show(*go, true);
  if (FstoneBtn)
    if (auto* btn = FstoneBtn->GetComponent<engine::Button>()) btn->interactable = true;
  if (AlarmManager::instance) AlarmManager::instance->PopupSimpleAlarm(Transl(kText_Done));
  co_await Taps(2);
  Point(Btn_Enforce, tutorialType::dir5);
  b_check = false;
  co_await Click(Btn_Enforce);
  Show(TutTargeting, false);
  TUTORIAL_DONE(4);
  engine::LogInfo("_______________________________tutorial 3 end");
}

engine::Routine Tutorial_Main::ArrowPetBtnOpen() {
  co_await engine::WaitUntil([] { return DataBaseManager::instance && DataBaseManager::instance->Tutorial_State > 3; });
  Show(BlockBTn_Pet, true);
  Show(BlockBTn_ArrowForging, true);
  co_await engine::WaitUntil([] { return DataBaseManager::instance && DataBaseManager::instance->BestArrowLevel_UserInfo > 6; });
  co_await engine::WaitForSeconds(1);
  DataBaseManager* db = DataBaseManager::instance;
  // Each prompt once per launch, not each time this routine starts: it starts again at every
  // OnEnable, which is every return from a battle (the lobby is switched off for the battle and on
  // after it), and also when the lobby is built again after a language switch or a restore. Asking
  // at each of those while the best arrow is 7-8 (or 10-11) would nag a player who has already
  // answered.
  if (db && db->BestArrowLevel_UserInfo <= 8 && !Marks().review[0] && AlarmManager::instance) {
    Marks().review[0] = true;
    AlarmManager::instance->PopupReview();
  }
  co_await engine::WaitUntil([] { return DataBaseManager::instance && DataBaseManager::instance->BestArrowLevel_UserInfo > 9; });
  db = DataBaseManager::instance;
  if (db && db->BestArrowLevel_UserInfo <= 11 && !Marks().review[1] && AlarmManager::instance) {
    Marks().review[1] = true;
    AlarmManager::instance->PopupReview();
  }
  Show(BlockBTn_Pet, false);
  Show(BlockBTn_ArrowForging, false);
  if (AlarmManager::instance) AlarmManager::instance->PopupSimpleAlarm(Transl(kText_Unlock));
}

// ------------------------------------------------------------------ click checkers

void Button_ClickChecker::Start() {
  auto* btn = GetComponent<engine::Button>();
  if (!btn) return;
  id_ = btn->onClick.AddListener([this] {
    if (theTut) theTut->b_check = true;
    if (SoundManager::instance) SoundManager::instance->OneShotEffectSound(SoundNumber::SwitchOn, 0.5f, SoundStyle::EffectSound);
    engine::Destroy(this);
  });
}

void Button_ClickChecker::OnDestroy() {
  if (auto* btn = GetComponent<engine::Button>(); btn && id_) btn->onClick.RemoveListener(id_);
  id_ = 0;
}

void Button_ClickChecker_Field::Fire() {
  if (theTut) {
    theTut->b_check = true;
    theTut->CheckerClicked();
  }
  engine::Destroy(this);
}

void Button_ClickChecker_Field::Start() {
  if (auto* btn = GetComponent<engine::Button>()) {
    id_ = btn->onClick.AddListener([this] { Fire(); });
  } else if (auto* toggle = GetComponent<engine::Toggle>()) {
    toggle_ = true;
    id_ = toggle->onValueChanged.AddListener([this](bool) { Fire(); });
  }
}

void Button_ClickChecker_Field::OnDestroy() {
  if (!id_) return;
  if (toggle_) {
    if (auto* toggle = GetComponent<engine::Toggle>()) toggle->onValueChanged.RemoveListener(id_);
  } else if (auto* btn = GetComponent<engine::Button>()) {
    btn->onClick.RemoveListener(id_);
  }
  id_ = 0;
}
