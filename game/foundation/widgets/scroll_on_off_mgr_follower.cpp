/*
 * Passes trigger overlaps on to the culler: entering shows the window of entries around this
 * number, and leaving hides that same window.
 */
#include "game/foundation/widgets/scroll_on_off_mgr_follower.hpp"

#include "engine/physics/collider_2d.hpp"
#include "game/foundation/widgets/scroll_on_off_mgr.hpp"

namespace {
// Gives null for a collider without the tag; the culler itself may sit on a parent of the tagged
// object.
ScrollOnOff_Mgr* CullerOf(engine::Collider2D* other) {
  if (!other || !other->gameObject()->CompareTag("UIcheck")) return nullptr;
  return other->gameObject()->GetComponentInParent<ScrollOnOff_Mgr>();
}
}  // namespace

void ScrollOnOff_Mgr_Follower::OnTriggerEnter2D(engine::Collider2D* other) {
  if (auto* m = CullerOf(other)) m->GetNumberOn(number);
}

void ScrollOnOff_Mgr_Follower::OnTriggerExit2D(engine::Collider2D* other) {
  if (auto* m = CullerOf(other)) m->GetNumberOff(number);
}
