#pragma once
// SIGTERM and SIGINT as a request to quit: the runners (RunHeadless, RunWindowed) see the request
// at the next frame and quit the world the way the window's close does, so the game's quit handlers
// (the quit save) run before the process ends.
namespace engine {

// Installs the handlers (once; later calls do nothing). The handler only records the signal.
void CatchQuitSignals();
// The signal received since the handlers were installed, or 0.
int QuitSignalReceived();
// Forgets a received signal (tests).
void ResetQuitSignal();

}  // namespace engine
