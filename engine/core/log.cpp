/*
 * Copies each log line to every live LogCapture, then prints it to stderr if its level reaches
 * g_consoleLevel. Captures enter themselves in g_captures when built and leave when destroyed.
 * g_capturesMutex guards that list and each capture's own mutex its lines; LogWrite takes them in
 * that order.
 */
#include "engine/core/log.hpp"

#include <spdlog/sinks/stdout_color_sinks.h>
#include <spdlog/spdlog.h>

#include <algorithm>
#include <cstdlib>

namespace engine {
namespace {
std::mutex g_capturesMutex;
std::vector<LogCapture*> g_captures;

LogLevel InitialLevel() {
  const char* env = std::getenv("QUIVER_LOG");
  std::string v = env ? env : "";
  // A level named here wins over QUIVER_TEST below.
  if (v == "debug") return LogLevel::Debug;
  if (v == "warn") return LogLevel::Warn;
  if (v == "error") return LogLevel::Error;
  // Tests keep the console quiet unless asked: captures still see everything.
  if (std::getenv("QUIVER_TEST")) return LogLevel::Warn;
  return LogLevel::Info;
}

spdlog::logger& Logger() {
  // Built on first use, so a line logged during static initialisation finds its logger ready.
  static std::shared_ptr<spdlog::logger> logger = [] {
    auto sink = std::make_shared<spdlog::sinks::stderr_color_sink_mt>();
    auto l = std::make_shared<spdlog::logger>("quiver", sink);
    l->set_pattern("[%H:%M:%S.%e] [%^%l%$] %v");
    // The logger lets everything through; LogWrite does the filtering.
    l->set_level(spdlog::level::trace);
    return l;
  }();
  return *logger;
}

LogLevel g_consoleLevel = InitialLevel();
}  // namespace

void SetConsoleLogLevel(LogLevel level) { g_consoleLevel = level; }

namespace detail {
void LogWrite(LogLevel level, std::string_view message) {
  {
    // Held for the whole loop: a capture's destructor waits for it, so no capture dies while being
    // written to.
    std::lock_guard lock(g_capturesMutex);
    for (LogCapture* c : g_captures) {
      std::lock_guard l2(c->mutex_);
      c->lines_.push_back({level, std::string(message)});
    }
  }
  if (level < g_consoleLevel) return;
  switch (level) {
    // The text is an argument, not the format, so braces in it print as they are.
    case LogLevel::Debug: Logger().debug("{}", message); break;
    case LogLevel::Info: Logger().info("{}", message); break;
    case LogLevel::Warn: Logger().warn("{}", message); break;
    case LogLevel::Error: Logger().error("{}", message); break;
  }
}
}  // namespace detail

LogCapture::LogCapture() {
  std::lock_guard lock(g_capturesMutex);
  g_captures.push_back(this);
}

LogCapture::~LogCapture() {
  std::lock_guard lock(g_capturesMutex);
  g_captures.erase(std::remove(g_captures.begin(), g_captures.end(), this), g_captures.end());
}

std::vector<LogLine> LogCapture::lines() const {
  std::lock_guard l(mutex_);
  return lines_;
}

bool LogCapture::Contains(std::string_view text) const { return Count(text) > 0; }

size_t LogCapture::Count(std::string_view text) const {
  std::lock_guard l(mutex_);
  // Counts lines, not occurrences: "a" in the line "banana" counts once. An empty text matches
  // every line.
  return static_cast<size_t>(std::count_if(lines_.begin(), lines_.end(),
                                           [&](const LogLine& line) { return line.text.find(text) != std::string::npos; }));
}

void LogCapture::Clear() {
  std::lock_guard l(mutex_);
  lines_.clear();
}

}  // namespace engine
