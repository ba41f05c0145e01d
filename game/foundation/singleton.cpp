#include "game/foundation/singleton.hpp"

#include <cxxabi.h>

#include <cstdlib>
#include <memory>

// The class name without its namespaces, as the log line names it ("PlayerManager").
std::string ReadableTypeName(const std::type_info& t) {
  int status = 0;
  std::unique_ptr<char, void (*)(void*)> demangled(abi::__cxa_demangle(t.name(), nullptr, nullptr, &status), std::free);
  std::string name = (status == 0 && demangled) ? demangled.get() : t.name();
  size_t colon = name.rfind("::");
  return colon == std::string::npos ? name : name.substr(colon + 2);
}

