#pragma once
// The text clipboard. The window installs the system's (SDL); without a window (headless runs,
// tests) it is a clipboard inside the process.
#include <functional>
#include <string>

namespace engine {

struct Clipboard {
  static std::string Get();
  static void Set(const std::string& text);
  // The system's clipboard; both null: the one inside the process again.
  static void SetBackend(std::function<std::string()> get, std::function<void(const std::string&)> set);
};

}  // namespace engine
