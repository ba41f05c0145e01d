/*
 * Registers Active_False under its name at construction, so callers that hold only the string can
 * reach it.
 */
#include "game/foundation/widgets/actve_script.hpp"

Actve_Script::Actve_Script() { DefineMethod("Active_False", [this] { Active_False(); }); }

void Actve_Script::Active_False() { gameObject()->SetActive(false); }
