/*
 * Routes each time query through one replaceable function, falling back to the system clock while
 * it is empty.
 */
#include "engine/core/clock.hpp"

namespace engine {
namespace {
std::function<WallClock::time_point()> g_override;
}
WallClock::time_point WallClock::Now() { return g_override ? g_override() : std::chrono::system_clock::now(); }
void WallClock::SetOverride(std::function<time_point()> f) { g_override = std::move(f); }
}  // namespace engine
