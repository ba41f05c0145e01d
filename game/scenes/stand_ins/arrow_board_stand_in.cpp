/*
 * Both the sort and the slot filling go through handles, so an object that has gone is tolerated:
 * a dead arrow counts as level 0 and sorts behind those of level 1 and up, and a dead slot is
 * skipped.
 */
#include "game/scenes/stand_ins/arrow_board_stand_in.hpp"

#include <algorithm>

#include "game/foundation/data_base_manager.hpp"

int32_t BoardArrowLevel(const engine::Handle<engine::GameObject>& arrow) {
  engine::GameObject* go = arrow.get();
  BoardArrowStandIn* a = go ? go->GetComponent<BoardArrowStandIn>() : nullptr;
  return a ? a->ArrowNumber : 0;
}

void ArrowManagerStandIn::ArrowNumberArray_Down() {
  std::stable_sort(MainArrowList.begin(), MainArrowList.end(),
                   [](const auto& a, const auto& b) { return BoardArrowLevel(a) > BoardArrowLevel(b); });
}

void ArrowManagerStandIn::Awake() {
  DataBaseManager* db = DataBaseManager::instance;
  Arrow* first = (db && !db->ArrowList.empty()) ? db->ArrowList.front().get() : nullptr;
  for (auto& h : slots) {
    engine::GameObject* slot = h.get();
    auto* s = slot ? slot->GetComponent<ArrowSlotStandIn>() : nullptr;
    // A record already set is kept; without a database or with an empty ArrowList, first is null
    // and the slot stays empty.
    if (s && !s->theArrow) s->theArrow = first;
  }
}
