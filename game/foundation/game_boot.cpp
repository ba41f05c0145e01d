/*
 * Creates the persistent managers one after another when the start-up object wakes. Awake runs the
 * whole sequence through two forms of Make: one adds the component to a bare new object, the other
 * prefers a template and falls back to the first.
 */
#include "game/foundation/game_boot.hpp"

#include "engine/core/log.hpp"
#include "game/foundation/alarm_manager.hpp"
#include "game/foundation/coin_manager.hpp"
#include "game/foundation/data_base_manager.hpp"
#include "game/foundation/dont_destroy_managers.hpp"
#include "game/foundation/play_time.hpp"
#include "game/foundation/save_n_load.hpp"
#include "game/foundation/sound_manager.hpp"
#include "game/foundation/time_manager.hpp"
#include "game/foundation/useful_canvas.hpp"
#include "game/foundation/useful_manager.hpp"
#include "game/lobby/ad_manager.hpp"
#include "game/lobby/shop_manager.hpp"

namespace {
// Outside any build scope: the manager wakes here, before the next one exists.
template <typename T>
void Make(const char* name) {
  engine::GameObject::Create(name)->AddComponent<T>();
}

template <typename T>
void Make(const char* name, const GameBoot::Template& templ) {
  if (templ) {
    // The template has to bring the manager component itself: nothing is added here, and `name`
    // goes unused.
    engine::Instantiate(templ);
    return;
  }
  engine::LogWarn("GameBoot has no template for {}: it is made without its scene objects", name);
  Make<T>(name);
}
}  // namespace

void GameBoot::MakeSaveReaders() {
  // Names are taken from kSaveReaders by position, so a change of order there must be matched
  // here.
  Make<SaveNLoad>(kSaveReaders[0]);
  Make<CoinManager>(kSaveReaders[1]);
  Make<TimeManager>(kSaveReaders[2]);
  Make<PlayTime>(kSaveReaders[3]);
}

void GameBoot::Awake() {
  Make<DataBaseManager>("DataBaseManager");
  MakeSaveReaders();
  Make<UsefulManager>("UsefulManager", UsefulManagerTemplate);
  Make<SoundManager>("SoundManager");
  Make<AlarmManager>("AlarmManager", AlarmManagerTemplate);
  Make<UsefulCanvas>("UsefulCanvas", UsefulCanvasTemplate);
  Make<DontDestroyManagers>("DontDestroyManagers");
  Make<ShopManager>("ShopManager");
  Make<AdManager>("AdManager");
}
