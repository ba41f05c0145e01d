// The bow's killshot streak, Fever, Thunder volley and skill-button cooldown.
#include <string>

#include "engine/core/world.hpp"
#include "game/battle/archer/arrow_stat.hpp"
#include "game/battle/archer/bow_and_arrow.hpp"
#include "game/battle/archer/camera_management.hpp"
#include "game/foundation/data_base_manager.hpp"
#include "game/foundation/sound_manager.hpp"

namespace {
void Show(const engine::Handle<engine::GameObject>& go, bool on) {
  if (go) go->SetActive(on);
}

// The volley: (aim angle, power) of each arrow; the body points 45 degrees above the aim.
struct VolleyShot {
  float angle, power;
};
// With kBodyOffset added, the aims turn the body to 69, 66, 63, 60, 49 and 40 degrees, so the
// volley sweeps downward while its power falls from 75 to 47. The table's length sets the number
// of arrows; SKILL_CONTINUE_ARROW fires the last entry apart from the others, so at least one
// entry is needed.
constexpr VolleyShot kVolley[] = {{24, 75}, {21, 70}, {18, 65}, {15, 60}, {4, 54}, {-5, 47}};
}  // namespace

// ---------------------------------------------------------------- killshot streak

void bowAndArrow::Killshot_Success() {
  if (CameraManagement::instance) CameraManagement::instance->ShakeCamFunc();
  KillshotCountFactor += 1;
  // During Fever the streak still counts but the bar is left alone, because KillshotBarDrain is
  // drawing on it; FeverCoroutine clears the count at its end.
  if (!FeverTime) KillshotBarUpdate();
}

void bowAndArrow::Killshot_Fail() {
  KillshotCountFactor = 0;
  if (!FeverTime) KillshotBarUpdate();
}

void bowAndArrow::KillshotCountLimt() {
  if (KillshotCountFactor > KillShotMax) KillshotCountFactor = KillShotMax;
}

void bowAndArrow::KillshotBarUpdate() {
  KillshotCountLimt();
  KillShotCountBar.UpdateBar(static_cast<float>(KillshotCountFactor), static_cast<float>(KillShotMax));
  KillshotBarTextUpdate();
  // The threshold is a fixed 5 kills, tested after the clamp, so a KillShotMax under 5 would hold
  // the count below it and Fever would not start.
  if (KillshotCountFactor > 4 && !FeverTime) {
    StopCoroutine(FeverCoroutineIE);
    FeverCoroutineIE = StartCoroutine(FeverCoroutine());
    StopCoroutine(FeverEndCoroutineIE);
    FeverEndCoroutineIE = StartCoroutine(KillshotBarDrain());
  }
}

void bowAndArrow::KillshotBarTextUpdate() {
  engine::Text* t = KillshotCountText.get();
  if (!t) return;
  if (KillshotCountFactor < 1) {
    t->text.clear();
    return;
  }
  // Hidden and shown again, so its animation starts over.
  t->gameObject()->SetActive(false);
  t->gameObject()->SetActive(true);
  t->text = std::to_string(KillshotCountFactor) + " KILLSHOT";
}

// ---------------------------------------------------------------- Fever

void bowAndArrow::FeverInitialize() {
  FeverCur = 0;
  FeverTime = false;
  Show(FeverbarObj, false);
  Show(BuffObj, false);
  Show(FeverTwinkleObj, false);
}

void bowAndArrow::FeverGageBarLimt() {
  if (FeverCur > FeverMax) FeverCur = FeverMax;
  if (FeverCur < 0) FeverCur = 0;
}

void bowAndArrow::FeverGageBarUpdate() {
  FeverGageBarLimt();
  FeverGageBar.UpdateBar(FeverCur, FeverMax);
}

// The gauge falls from 100 by 0.78 a tick: 128 ticks leave 0.16, and the 129th gives -0.62, which
// FeverGageBarLimt lifts to 0 so the loop ends, nominally after 1.29 s. Meanwhile a ReloadTime of
// 100 is worth a whole default Arrow_max per frame.
engine::Routine bowAndArrow::FeverCoroutine() {
  Show(FeverTwinkleObj, true);
  Show(FeverbarObj, true);
  FeverCur = kFeverStart;
  ReloadTime = kFeverReload;
  FeverTime = true;
  Show(BuffObj, true);
  while (FeverCur > 0) {
    FeverCur -= kFeverStep;
    FeverGageBarUpdate();
    co_await engine::WaitForSeconds(kFeverTick);
  }
  ReloadTime = tutorial() || !theDatabase ? kTutorialReload : theDatabase->PlayerReloadTime;
  // Cleared before Killshot_Fail, which redraws the emptied streak bar only outside Fever.
  FeverTime = false;
  Show(FeverbarObj, false);
  Show(BuffObj, false);
  Killshot_Fail();
  Show(FeverTwinkleObj, false);
}

// Empties the streak bar in step with the Fever gauge, by the same amount and tick. It counts in
// killshotcur because KillshotCountFactor can still change with hits meanwhile.
engine::Routine bowAndArrow::KillshotBarDrain() {
  killshotcur = killshotmax = 100;
  while (killshotcur > 0) {
    killshotcur -= kFeverStep;
    KillShotCountBar.UpdateBar(killshotcur, killshotmax);
    co_await engine::WaitForSeconds(kFeverTick);
  }
}

// ---------------------------------------------------------------- Thunder volley

void bowAndArrow::Skill_ContinueArrow() { StopAndGoIE(SKILL_CONTINUE_ARROW()); }

engine::Routine bowAndArrow::SKILL_CONTINUE_ARROW() {
  skillOn = true;
  thunder_skillShoot = true;
  // A volley fired during a cooldown lets that cooldown run on instead of restarting it; an empty
  // or finished routine is replaced first.
  if (!IE_SkillCoolTime.valid() || IE_SkillCoolTime.finished()) IE_SkillCoolTime = SkillCoolTimeStart();
  if (!IE_SkillCoolTime.running()) StartCoroutine(IE_SkillCoolTime);
  constexpr int n = static_cast<int>(sizeof(kVolley) / sizeof(kVolley[0]));
  for (int i = 0; i < n - 1; ++i) {
    Unlimited_ArrowShot(kVolley[i].angle, kVolley[i].power);
    co_await engine::WaitForSeconds(kVolleyGap);
  }
  // Fired outside the loop so that no gap follows it: the six arrows span five gaps, 0.1 s, and
  // the body then turns back at once.
  Unlimited_ArrowShot(kVolley[n - 1].angle, kVolley[n - 1].power);
  SetBodyAngle(0);
  co_await engine::WaitForSeconds(kReleasePoseSeconds);
  ReleasePoseEnd();
  skillOn = false;
  thunder_skillShoot = false;
}

void bowAndArrow::Unlimited_ArrowShot(float angle, float power) {
  // Power and angle go into the same fields a drag fills, and must be set before unlimitShoot
  // launches from them.
  dragPower = power;
  angleZ = angle;
  SetBodyAngle(angleZ + kBodyOffset);
  PlayReleaseSounds(false);
  unlimitShoot();
  SetAnimatorState(kPoseRelease);
}

void bowAndArrow::unlimitShoot() {
  engine::GameObject* flying = Launch();
  if (!flying) return;
  arrowPrepared = false;
  // Advanced before createArrow, so the next arrow nocked takes the next slot's record; slot 4
  // wraps to 0.
  ArrowNumber = ArrowNumber >= kEquippedArrows - 1 ? 0 : ArrowNumber + 1;
  ShowArrowImages();
  if (auto* stat = flying->GetComponent<ArrowStat>()) stat->ElectronicShot = true;
  createArrow();
}

// ---------------------------------------------------------------- the bow's skill button

void bowAndArrow::SkillInit() {
  if (skillBtn) skillBtn->interactable = true;
  if (coolTimeText) coolTimeText->text.clear();
  StopCoroutine(IE_SkillCoolTime);
  // Only made here; the volley starts it. The cooldown also calls SkillInit as its own last step,
  // so nothing should follow that call there.
  IE_SkillCoolTime = SkillCoolTimeStart();
  if (fillImage) fillImage->SetFillAmount(0);
}

engine::Routine bowAndArrow::SkillCoolTimeStart() {
  if (skillBtn) skillBtn->interactable = false;
  skillTime = 0;
  while (skillTime < skillCooltime) {
    skillTime += static_cast<float>(kSkillTick);
    if (fillImage) fillImage->SetFillAmount(skillCooltime > 0 ? skillTime / skillCooltime : 1);
    // The cast drops the fraction: with 10 s the first text is 9 (from 9.9), and 0 shows through
    // the last second.
    if (coolTimeText) coolTimeText->text = std::to_string(static_cast<int>(skillCooltime - skillTime));
    co_await engine::WaitForSeconds(kSkillTick);
  }
  SkillInit();
}
