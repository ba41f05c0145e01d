/*
 * Records SIGTERM or SIGINT in an atomic for other code to poll, since very little may be done
 * inside a signal handler.
 */
#include "engine/render/quit_signals.hpp"

#include <signal.h>

#include <atomic>
#include <cstring>

namespace engine {
namespace {
std::atomic<int> g_signal{0};
std::atomic<bool> g_installed{false};

void OnSignal(int sig) { g_signal.store(sig, std::memory_order_relaxed); }
}  // namespace

void CatchQuitSignals() {
  if (g_installed.exchange(true)) return;
  struct sigaction sa;
  std::memset(&sa, 0, sizeof sa);
  sa.sa_handler = OnSignal;
  sigemptyset(&sa.sa_mask);
  // With SA_RESTART, many system calls interrupted by the signal resume instead of failing with
  // EINTR.
  sa.sa_flags = SA_RESTART;
  sigaction(SIGTERM, &sa, nullptr);
  sigaction(SIGINT, &sa, nullptr);
}

int QuitSignalReceived() { return g_signal.load(std::memory_order_relaxed); }

void ResetQuitSignal() { g_signal.store(0, std::memory_order_relaxed); }

}  // namespace engine
