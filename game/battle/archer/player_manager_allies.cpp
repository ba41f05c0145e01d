// The archer's soul gauge, the summon of allies and the ally command.
#include <algorithm>
#include <charconv>
#include <string>
#include <system_error>

#include "engine/core/random.hpp"
#include "engine/core/world.hpp"
#include "engine/render/sprite.hpp"
#include "engine/render/sprite_renderer.hpp"
#include "game/battle/archer/ally_manager.hpp"
#include "game/battle/archer/player_manager.hpp"
#include "game/foundation/data_base_manager.hpp"
#include "game/foundation/object_pooler_game.hpp"

namespace {
// BringAlly: x from kBringMin to kBringMax (integers, both included) from the archer; summon and
// BringAlly: y from kAllyYMin to kAllyYMax.
constexpr int kBringMin = -11, kBringMax = -6;
constexpr float kAllyYMin = -5, kAllyYMax = -4;
constexpr float kSummonAhead = 1;
constexpr float kAllyZ = 1;
}  // namespace

// AllyList keeps an entry after its object is gone, so its size() can exceed the number of allies.
// Limits must compare against this count.
int PlayerManager::AllyCount() const {
  return static_cast<int>(std::count_if(AllyList.begin(), AllyList.end(), [](const auto& h) { return static_cast<bool>(h); }));
}

// The list, the limits and the bar are reset before the charge starts, because SoulChargeCoroutine
// reads all of them.
void PlayerManager::SoulInitialize() {
  AllyList.clear();
  SoulCur = 0;
  SoulMax = 100;
  AllyNumberMax = 7;
  SoulBar.Initialize(0, 100);
  if (Allycooltime_filter) Allycooltime_filter->SetFillAmount(0);
  StopAndGoIE_SoulCharge(SoulChargeCoroutine());
}

// Stopping the stored routine first keeps a single charge running. Two at once would both add to
// SoulCur and fill the gauge twice as fast.
void PlayerManager::StopAndGoIE_SoulCharge(engine::Routine r) {
  StopCoroutine(soulChargeIE);
  soulChargeIE = StartCoroutine(std::move(r));
}

// Runs one full cycle: empty the gauge, wait for room, fill it, then summon. With a maximum of 100
// and steps of 0.2 the fill takes about 500 ticks of 0.01 s, nominally 5 seconds. The next cycle
// is started by CostSoul, not by a loop here.
engine::Routine PlayerManager::SoulChargeCoroutine() {
  SoulCur = 0;
  SoulBarUpdate();
  // At the ally limit the gauge stays at 0 and starts to fill only when a place is free.
  co_await engine::WaitUntil([this] { return AllyCount() < AllyNumberMax; });
  while (SoulCur < SoulMax) {
    SoulCur += kSoulStep;
    SoulBarUpdate();
    co_await engine::WaitForSeconds(kSoulTick);
  }
  // A full gauge waits for a standing archer and a free ally instead of stopping for the battle.
  while (!(Stat.Hp_cur >= 1 && AllyCount() < AllyNumberMax && CreatAlly()))
    co_await engine::WaitForSeconds(kSummonRetry);
}

void PlayerManager::SoulBarUpdate() {
  // The last step can overshoot the maximum, so the value is clamped before it is drawn.
  if (SoulCur > SoulMax) SoulCur = SoulMax;
  SoulBar.UpdateBar(SoulCur, SoulMax);
}

// When the charge routine itself made the summon, the routine replaced here is the one that called
// CreatAlly. The true that CreatAlly then returns ends its retry loop.
void PlayerManager::CostSoul() {
  SoulCur = 0;
  SoulBarUpdate();
  StopAndGoIE_SoulCharge(SoulChargeCoroutine());
}

bool PlayerManager::CreatAlly() {
  ObjectPooler_Game* pool = ObjectPooler_Game::current;
  engine::GameObject* go = pool ? pool->GetPooledObject(kAllyKey) : nullptr;
  // Nothing has changed yet at this point, so the caller keeps a full gauge and can try again
  // later.
  if (!go) return false;
  // The 0.5 s sweep of the Allies button starts only once the pool has given an ally: with none to
  // give, no ally comes, and a sweep would show a summon cooldown for a summon that never happened.
  StartCoroutine(AllyMakeCoolTime(kAllySweepSeconds));
  go->SetActive(true);
  AllyList.emplace_back(go);
  if (AllyTransform) go->transform()->SetParent(AllyTransform->transform(), true);
  const engine::Vec3 at = transform()->position();
  // Position and scale follow the parenting, so the local scale of 0.5 is relative to the ally
  // parent.
  go->transform()->SetPosition({at.x + kSummonAhead, engine::Random::Range(kAllyYMin, kAllyYMax), kAllyZ});
  go->transform()->SetLocalScale({kAllyScale, kAllyScale, kAllyScale});
  // A pooled object may come back with these components from an earlier summon, so they are added
  // only when absent.
  auto* ally = go->GetComponent<AllyManager>();
  if (!ally) ally = go->AddComponent<AllyManager>();
  auto* fsm = go->GetComponent<FSM_Character>();
  if (!fsm) fsm = go->AddComponent<FSM_Character>();
  ally->AllySetting();
  fsm->StatSetting_FSM();
  if (WraithImg)
    if (auto* sr = go->GetComponentInChildren<engine::SpriteRenderer>(true)) sr->sprite = WraithImg->sprite;
  // A newcomer obeys the command already in force: after a retreat order it is mirrored and sent
  // back like the others.
  if (Ally_Front) {
    if (fsm->AniObj) fsm->AniObj->transform()->SetLocalScale({1, 1, 1});
  } else {
    if (fsm->AniObj) fsm->AniObj->transform()->SetLocalScale({-1, 1, 1});
    fsm->MoveBack();
  }
  CostSoul();
  return true;
}

engine::Routine PlayerManager::AllyMakeCoolTime(float time) {
  // The image can disappear while the routine is suspended, so the handle is tested again after
  // each frame. At 60 frames a second and 0.5 s, each frame adds about 0.033, which makes some 30
  // frames.
  engine::Handle<engine::Image> sweep = Allycooltime_filter;
  if (!sweep) co_return;
  sweep->SetFillAmount(0);
  float fill = 0;
  while (fill < 1) {
    co_await engine::NextFrame();
    if (!sweep) co_return;
    fill += engine::Time::deltaTime() / time;
    sweep->SetFillAmount(std::min(fill, 1.0f));
  }
  sweep->SetFillAmount(0);
}

void PlayerManager::WraithImgSetting() {
  if (!theDatabase || !theDatabase->BowData || !WraithImg) return;
  const int index = theDatabase->BowData->Index;
  // Indices up to 6 share the picture of the index six higher: 3 loads "9", while 9 also loads
  // "9".
  const int n = index > 6 ? index : index + 6;
  WraithImg->sprite = engine::Sprites()->Load("PetImage", std::to_string(n));
}

void PlayerManager::BringAlly() {
  const engine::Vec3 at = transform()->position();
  for (auto& a : AllyList) {
    if (!a) continue;
    // The integer Range leaves out its upper bound, hence the + 1. With the archer at x = -13,
    // allies land between -24 and -19.
    const float x = at.x + static_cast<float>(engine::Random::Range(kBringMin, kBringMax + 1));
    a->transform()->SetPosition({x, engine::Random::Range(kAllyYMin, kAllyYMax), kAllyZ});
  }
}

// Ally_Front outlasts the press, since CreatAlly reads it for allies that join later.
void PlayerManager::AllyControll_Btn() {
  if (Ally_Front) {
    if (WraithImg) WraithImg->transform()->SetLocalScale({-1, 1, 1});
    Ally_Front = false;
    AllyBack();
  } else {
    if (WraithImg) WraithImg->transform()->SetLocalScale({1, 1, 1});
    Ally_Front = true;
    Ally_Advance();
  }
}

void PlayerManager::AllyBack() {
  for (auto& a : AllyList) {
    if (!a) continue;
    auto* fsm = a->GetComponent<FSM_Character>();
    if (!fsm) continue;
    if (fsm->AniObj) fsm->AniObj->transform()->SetLocalScale({-1, 1, 1});
    fsm->MoveBack();
  }
}

void PlayerManager::Ally_Advance() {
  for (auto& a : AllyList) {
    if (!a) continue;
    auto* fsm = a->GetComponent<FSM_Character>();
    if (!fsm) continue;
    if (fsm->AniObj) fsm->AniObj->transform()->SetLocalScale({1, 1, 1});
    fsm->Move_Front();
  }
}

namespace {

// The shortest text that reads back as the same float: 37.4f shows "37.4", 100 shows "100".
std::string ShortestText(float v) {
  char buf[32];
  auto [end, ec] = std::to_chars(buf, buf + sizeof buf, v);
  // to_chars writes no terminating zero, so the string is cut at the end pointer it returns.
  return ec == std::errc() ? std::string(buf, end) : std::string("0");
}

}  // namespace

void PlayerManager::SoulUpdate() {
  if (SoulText) SoulText->text = ShortestText(SoulCur) + " / " + ShortestText(SoulMax);
}

// The same clamp as in SoulBarUpdate, but without redrawing the bar.
void PlayerManager::LimitSoul() {
  if (SoulCur > SoulMax) SoulCur = SoulMax;
}
