#pragma once
// The debug log (spdlog underneath, UTF-8). Tests capture it through LogCapture.
#include <spdlog/fmt/fmt.h>

#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

enum class LogLevel { Debug, Info, Warn, Error };

namespace detail {
void LogWrite(LogLevel level, std::string_view message);
}

template <typename... Args>
void LogDebug(fmt::format_string<Args...> f, Args&&... args) {
  detail::LogWrite(LogLevel::Debug, fmt::format(f, std::forward<Args>(args)...));
}
template <typename... Args>
void LogInfo(fmt::format_string<Args...> f, Args&&... args) {
  detail::LogWrite(LogLevel::Info, fmt::format(f, std::forward<Args>(args)...));
}
template <typename... Args>
void LogWarn(fmt::format_string<Args...> f, Args&&... args) {
  detail::LogWrite(LogLevel::Warn, fmt::format(f, std::forward<Args>(args)...));
}
template <typename... Args>
void LogError(fmt::format_string<Args...> f, Args&&... args) {
  detail::LogWrite(LogLevel::Error, fmt::format(f, std::forward<Args>(args)...));
}

struct LogLine {
  LogLevel level;
  std::string text;
};

// While alive, every log line is also kept here (for tests). Captures nest.
class LogCapture {
 public:
  LogCapture();
  ~LogCapture();
  LogCapture(const LogCapture&) = delete;
  LogCapture& operator=(const LogCapture&) = delete;
  std::vector<LogLine> lines() const;
  // True when some line contains the text.
  bool Contains(std::string_view text) const;
  size_t Count(std::string_view text) const;
  void Clear();

 private:
  friend void detail::LogWrite(LogLevel, std::string_view);
  mutable std::mutex mutex_;
  std::vector<LogLine> lines_;
};

// Lowest level written to the console (captures get every line). Default Info; QUIVER_LOG=debug|warn|error.
void SetConsoleLogLevel(LogLevel level);

}  // namespace engine
