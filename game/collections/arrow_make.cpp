#include "game/collections/arrow_make.hpp"

#include <algorithm>
#include <string>

#include "engine/core/world.hpp"
#include "game/collections/arrow_manager.hpp"
#include "game/foundation/save_n_load.hpp"

void ArrowMake::Start() {
  if (engine::Text* t = ArrowCountText.get())
    t->text = std::to_string(Arrow_CurCount) + "/" + std::to_string(Arrow_MaxCount);
  StartFill();
}

void ArrowMake::OnEnable() {
  // Switching the lobby off for a battle, or the lobby tutorial hiding the button, stops the fill
  // routine and nothing else would start it again; Make_cur keeps the bar's progress. Before the
  // first Start there is nothing to restart (Start starts it).
  if (MakeFillCoroutineIE.valid() && Arrow_CurCount < Arrow_MaxCount) StartFill();
}

void ArrowMake::StartFill() {
  StopCoroutine(MakeFillCoroutineIE);
  MakeFillCoroutineIE = gameObject()->activeInHierarchy() ? StartCoroutine(MakeFill()) : engine::Routine();
}

engine::Routine ArrowMake::MakeFill() {
  while (Arrow_CurCount < Arrow_MaxCount) {
    Step();
    co_await engine::WaitForSeconds(waitTime);
  }
}

void ArrowMake::Step() {
  const SaveNLoad* save = SaveNLoad::instance;
  if (!save || save->myData.Tutorial_State < kTutorialDone) return;
  if (Make_cur < Make_time) {
    Make_cur = std::min(Make_cur + Make_time_lerp, Make_time);
    MakeBar.UpdateBar(Make_cur, Make_time);
  } else {
    ++Arrow_CurCount;
    if (engine::Text* t = ArrowCountText.get())
      t->text = std::to_string(Arrow_CurCount) + " / " + std::to_string(Arrow_MaxCount);
    Make_cur = 0;
    MakeBar.UpdateBar(Make_cur, Make_time);
  }
}

void ArrowMake::MakeArrowBtn() {
  ArrowManager* mng = ArrowManager::instance;
  if (Arrow_CurCount <= 0 || !mng || !mng->Check_notMax()) return;
  const bool wasFull = Arrow_CurCount >= Arrow_MaxCount;
  --Arrow_CurCount;
  if (engine::Text* t = ArrowCountText.get())
    t->text = std::to_string(Arrow_CurCount) + " / " + std::to_string(Arrow_MaxCount);
  mng->MakeArrow(1);
  if (wasFull) StartFill();
}
