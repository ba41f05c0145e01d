/*
 * Answers the game's questions about version, network and installation, and opens web addresses
 * through a detached process. OpenURL filters the address with IsBrowserUrl, then prefers an
 * opener that was set, then refuses under tests, and only then goes through LaunchBrowser to
 * RunDetached. Version and reachability fall back to defaults when Services::Find gives none. The
 * device identifier comes from the world's cache, else from its file, else it is made new and
 * stored.
 */
#include "engine/services/application.hpp"

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <random>

#include "engine/core/log.hpp"
#include "engine/storage/data_folder.hpp"

namespace engine {
namespace {

constexpr size_t kDeviceIdDigits = 32;

// An address fit for a log line: control characters shown as '?', long ones cut.
std::string Printable(std::string_view s) {
  std::string out(s.substr(0, 200));
  // The unsigned cast matters where char is signed: without it the bytes of UTF-8 letters would be
  // negative and turn into '?' too.
  for (char& c : out)
    if (static_cast<unsigned char>(c) < 0x20 || c == 0x7f) c = '?';
  if (s.size() > 200) out += "...";
  return out;
}

bool StartsWithNoCase(std::string_view s, std::string_view prefix) {
  if (s.size() < prefix.size()) return false;
  for (size_t i = 0; i < prefix.size(); ++i) {
    char c = s[i];
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    if (c != prefix[i]) return false;
  }
  return true;
}

bool IsDeviceId(std::string_view s) {
  return s.size() == kDeviceIdDigits &&
         std::all_of(s.begin(), s.end(), [](char c) { return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'); });
}

std::string NewDeviceId() {
  std::random_device rd;
  static constexpr char kHex[] = "0123456789abcdef";
  std::string id;
  for (int i = 0; i < 4; ++i) {
    uint32_t v = rd();
    // Eight hex digits per 32-bit value, lowest four bits first: 0x1234abcd gives "dcba4321". Four
    // values make the 32 digits IsDeviceId asks for.
    for (int n = 0; n < 8; ++n) id += kHex[(v >> (n * 4)) & 0xf];
  }
  return id;
}

// Asks for the services only when a world exists; DeviceIdentifierIn also works without one, just
// without the cache.
Services* ServicesOfWorld() { return World::current() ? &Services::Current() : nullptr; }

}  // namespace

std::string Application::version() {
  if (Services* s = Services::Find()) return s->settings().appVersion;
  return ServiceSettings{}.appVersion;
}

NetworkReachability Application::internetReachability() {
  if (Services* s = Services::Find()) return s->reachability();
  return NetworkReachability::ReachableViaLocalAreaNetwork;
}

void Application::SetInternetReachability(NetworkReachability r) { Services::Current().setReachability(r); }

void Application::SetUrlOpener(UrlOpener opener) { Services::Current().setUrlOpener(std::move(opener)); }

bool Application::OpenURL(const std::string& url) {
  if (!IsBrowserUrl(url)) {
    LogWarn("Not opening '{}': only http and https addresses open in the browser", Printable(url));
    return false;
  }
  Services* s = Services::Find();
  // The address check comes first, so a replaced opener also sees only accepted addresses.
  if (s && s->urlOpener()) return s->urlOpener()(url);
  if (RunningUnderTests()) {
    LogInfo("Tests open no browser (would open {})", Printable(url));
    return false;
  }
  LogInfo("Opening {} in the browser", Printable(url));
  return LaunchBrowser(url);
}

void Application::Quit() {
  if (World* w = World::current())
    w->Quit();
  else
    LogWarn("Quit asked for with no world running");
}

bool IsBrowserUrl(std::string_view url) {
  size_t rest;
  if (StartsWithNoCase(url, "https://"))
    rest = 8;
  else if (StartsWithNoCase(url, "http://"))
    rest = 7;
  else
    return false;
  if (url.size() <= rest || url[rest] == '/' || url[rest] == '?' || url[rest] == '#') return false;
  return std::none_of(url.begin(), url.end(), [](char c) { return static_cast<unsigned char>(c) < 0x20 || c == 0x7f; });
}

std::vector<std::string> BrowserCommand(const std::string& url) { return {"xdg-open", url}; }

bool LaunchBrowser(const std::string& url) { return RunDetached(BrowserCommand(url)); }

bool RunDetached(const std::vector<std::string>& command) {
  if (command.empty()) return false;
  // Everything the children use is made before fork: between fork and exec only plain system calls.
  std::vector<char*> argv;
  // These pointers borrow the strings of command, so command must not change before exec has used
  // them.
  for (const std::string& a : command) argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);
  int report[2];  // the grandchild writes errno here when exec fails; closes on a successful exec
  if (::pipe2(report, O_CLOEXEC) != 0) {
    LogWarn("Could not start {}: {}", command[0], std::strerror(errno));
    return false;
  }
  // Two forks: the program's process belongs to init, so it leaves no zombie and we never wait on it.
  pid_t child = ::fork();
  if (child < 0) {
    // Saved because close may change errno before the message is built.
    int err = errno;
    ::close(report[0]);
    ::close(report[1]);
    LogWarn("Could not start {}: {}", command[0], std::strerror(err));
    return false;
  }
  // The child only forks again and exits, so the waitpid below returns quickly while the
  // grandchild carries on. Exit code 1 reports a failed second fork.
  if (child == 0) {
    ::close(report[0]);
    pid_t grandchild = ::fork();
    if (grandchild == 0) {
      ::setsid();
      int null = ::open("/dev/null", O_RDWR);
      if (null >= 0) {
        ::dup2(null, STDIN_FILENO);
        ::dup2(null, STDOUT_FILENO);
        // A number of 2 or less means null itself landed on a standard stream and must stay open.
        if (null > STDERR_FILENO) ::close(null);
      }
      ::execvp(argv[0], argv.data());
      int err = errno;
      ssize_t ignored = ::write(report[1], &err, sizeof err);
      (void)ignored;
      ::_exit(127);
    }
    ::_exit(grandchild < 0 ? 1 : 0);
  }
  ::close(report[1]);
  int status = 0;
  while (::waitpid(child, &status, 0) < 0 && errno == EINTR) {
  }
  // The read blocks until exec succeeds or fails: success closes the last write end and gives 0
  // bytes, failure delivers the errno. The parent had to close its own write end first, or the end
  // of the pipe would never come.
  int execErr = 0;
  ssize_t n;
  do {
    n = ::read(report[0], &execErr, sizeof execErr);
  } while (n < 0 && errno == EINTR);
  ::close(report[0]);
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
    LogWarn("Could not start {}: fork failed", command[0]);
    return false;
  }
  if (n == static_cast<ssize_t>(sizeof execErr)) {
    LogWarn("Could not start {}: {}", command[0], std::strerror(execErr));
    return false;
  }
  return true;
}

std::string SystemInfo::deviceUniqueIdentifier() { return DeviceIdentifierIn(storage::DataFolder::Root()); }

std::string DeviceIdentifierIn(const std::filesystem::path& folder) {
  Services* s = ServicesOfWorld();
  // A cached identifier answers first, so it stays the same within a world even when the file
  // could not be written.
  if (s) {
    if (auto it = s->deviceIds().find(folder); it != s->deviceIds().end()) return it->second;
  }
  const std::filesystem::path file = folder / kDeviceIdFile;
  std::string id;
  if (auto bytes = storage::DataFolder::ReadAll(file, 256)) {
    std::string text(bytes->begin(), bytes->end());
    while (!text.empty() && (text.back() == '\n' || text.back() == '\r' || text.back() == ' ')) text.pop_back();
    if (IsDeviceId(text))
      id = text;
    else
      LogWarn("The device identifier in {} is damaged: making a new one", file.string());
  }
  if (id.empty()) {
    id = NewDeviceId();
    std::string line = id + "\n";
    // A failed write does not reach the caller: the new identifier is still returned, and cached
    // if there is a world.
    storage::Status st = storage::DataFolder::EnsureDir(folder);
    // Through the one temporary name "device_id.tmp": the folder's lock keeps a second copy of the game
    // out, and a killed write's leftover is replaced by the next write, so no start has to list the
    // data folder (which may hold many of the player's own files) to find it.
    if (st)
      st = storage::DataFolder::WriteAtomic(file, {reinterpret_cast<const uint8_t*>(line.data()), line.size()},
                                            storage::DataFolder::TemporaryName::Fixed);
    if (!st) LogWarn("The device identifier is kept for this run only: {}", st.error());
  }
  if (s) s->deviceIds()[folder] = id;
  return id;
}

}  // namespace engine
