/*
 * Switches an object off and straight back on within one call.
 */
#include "game/foundation/widgets/test_a.hpp"

void TEST_A::SFASDFA(engine::GameObject* go) {
  if (!go) return;
  go->SetActive(false);
  go->SetActive(true);
}
