/*
 * Moves a new save from tutorial state 0 to 1, setting the save record and the database's copy
 * together before saving.
 */
#include "game/scenes/stand_ins/lobby_tutorial_stand_in.hpp"

#include "engine/core/log.hpp"
#include "game/foundation/data_base_manager.hpp"
#include "game/foundation/save_n_load.hpp"

void LobbyTutorialStandIn::Start() {
  SaveNLoad* save = SaveNLoad::instance;
  DataBaseManager* db = DataBaseManager::instance;
  if (!save || !db) {
    engine::LogError("The lobby tutorial has no save record to move on");
    return;
  }
  // Later loads stop here, so progress is neither set back nor saved again.
  if (save->myData.Tutorial_State > 0) return;
  save->myData.Tutorial_State = 1;
  db->Tutorial_State = 1;
  save->CallSave();
}
