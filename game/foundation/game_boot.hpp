#pragma once
// GameBoot: the start-up object of the ready scene. When it wakes it creates the persistent
// managers, one root object each, in the order in which their creation steps read each other:
//
//   1. DataBaseManager   builds every table
//   2. SaveNLoad         reads the save record (or builds a new game from the tables) and hands
//                        the tutorial state to DataBaseManager
//   3. CoinManager, TimeManager, PlayTime   copy their values from the save record
//      UsefulManager     caches DataBaseManager
//   4. the managers that need no other: SoundManager, AlarmManager, UsefulCanvas, DontDestroyManagers
//
// Each manager wakes fully before the next is made. A manager that already exists (the ready scene
// loaded a second time) is made again only to destroy itself at once, doing none of its set-up.
#include <functional>

#include "engine/core/object.hpp"

class GameBoot : public engine::Behaviour {
 public:
  using Template = std::function<engine::GameObject*()>;

  // The templates of the managers that carry scene data (icons, notice panels, fade covers). A
  // manager without one is made bare.
  Template UsefulManagerTemplate;
  Template AlarmManagerTemplate;
  Template UsefulCanvasTemplate;

  void Awake() override;

  // Step 2 and the readers of step 3: the save record is read and its values handed out (also
  // what a test of the load alone makes, in this order).
  static constexpr const char* kSaveReaders[] = {"SaveNLoad", "CoinManager", "TimeManager", "PlayTime"};
  static void MakeSaveReaders();
};
