/*
 * Routes clipboard reads and writes through one process-wide pair of callbacks; each direction
 * falls back separately to a string kept in the process when its own callback is empty, and
 * nothing here locks that shared state.
 */
#include "engine/input/clipboard.hpp"

namespace engine {

namespace {
struct Backend {
  std::function<std::string()> get;
  std::function<void(const std::string&)> set;
  std::string local;
};
Backend& TheBackend() {
  static Backend b;
  return b;
}
}  // namespace

std::string Clipboard::Get() {
  Backend& b = TheBackend();
  return b.get ? b.get() : b.local;
}

void Clipboard::Set(const std::string& text) {
  Backend& b = TheBackend();
  if (b.set)
    b.set(text);
  else
    b.local = text;
}

void Clipboard::SetBackend(std::function<std::string()> get, std::function<void(const std::string&)> set) {
  Backend& b = TheBackend();
  b.get = std::move(get);
  b.set = std::move(set);
}

}  // namespace engine
