/*
 * Gives the marker widget its one action, a debug log line.
 */
#include "game/foundation/widgets/prototype_widgets.hpp"

#include "engine/core/log.hpp"

void TEST_B::OnEnable() { engine::LogDebug("{}", kMarker); }
