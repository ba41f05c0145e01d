#include "game/foundation/game_boot.hpp"

#include "engine/core/log.hpp"
#include "game/foundation/coin_manager.hpp"
#include "game/foundation/data_base_manager.hpp"
#include "game/foundation/dont_destroy_managers.hpp"
#include "game/foundation/play_time.hpp"
#include "game/foundation/save_n_load.hpp"
#include "game/foundation/time_manager.hpp"
#include "game/foundation/useful_canvas.hpp"

namespace {
template <typename T>
void Make(const char* name) {
  // Outside any build scope: the manager wakes here, before the next one exists.
  engine::GameObject::Create(name)->AddComponent<T>();
}
}  // namespace

void GameBoot::Awake() {
  Make<DataBaseManager>("DataBaseManager");
  Make<SaveNLoad>("SaveNLoad");
  Make<CoinManager>("CoinManager");
  Make<TimeManager>("TimeManager");
  Make<PlayTime>("PlayTime");
  // TODO(globals): UsefulManager here, once it is built.
  // TODO(sound, alarms): SoundManager and AlarmManager here, once they are built.
  if (UsefulCanvasTemplate) {
    engine::Instantiate(UsefulCanvasTemplate);
  } else {
    engine::LogError("GameBoot has no fade canvas template: the scenes will have no fade covers");
  }
  Make<DontDestroyManagers>("DontDestroyManagers");
}
