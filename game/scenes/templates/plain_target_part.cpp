/*
 * Narrows trigger contacts down to objects tagged as arrows that carry an ArrowStat, and passes
 * them to the PlainTarget above with the collider touched.
 */
#include "game/scenes/templates/plain_target_part.hpp"

#include "game/battle/archer/arrow_stat.hpp"
#include "game/scenes/templates/plain_target.hpp"

void PlainTargetPart::OnTriggerEnter2D(engine::Collider2D* other) {
  if (!other || !other->gameObject()->CompareTag("Arrow")) return;
  auto* arrow = other->GetComponent<ArrowStat>();
  auto* target = gameObject()->GetComponentInParent<PlainTarget>();
  if (arrow && target) target->Judge(arrow, head, GetComponent<engine::Collider2D>());
}
