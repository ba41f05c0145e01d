#pragma once
// Application services the game calls: its version, internet reachability, opening an address in
// the browser, quitting, and an identifier of this installation.
//
// Links open with `xdg-open <url>`, started directly (no shell: the address is one argument), and
// only http and https addresses are opened. Tests replace the opener with Application::SetUrlOpener
// so that no browser is ever started.
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "engine/services/services.hpp"

namespace engine {

struct Application {
  // The running version (the "app.version" setting).
  static std::string version();
  // A setting of the stand-in; reachable over a local network unless set otherwise.
  static NetworkReachability internetReachability();
  static void SetInternetReachability(NetworkReachability r);
  // Opens an http or https address in the browser; anything else is logged and refused.
  // Returns whether the address was handed over.
  static bool OpenURL(const std::string& url);
  // Replaces the browser (tests record what would open); null restores it.
  static void SetUrlOpener(UrlOpener opener);
  // Asks the current world to quit.
  static void Quit();
};

struct SystemInfo {
  // An identifier made for this game on this machine: 32 hex digits, random, made once and kept in
  // the data folder (never the machine's own id).
  static std::string deviceUniqueIdentifier();
};

// True for an address the browser may open: http:// or https:// with a host, no control characters.
bool IsBrowserUrl(std::string_view url);
// The command that opens an address: exactly {"xdg-open", url}.
std::vector<std::string> BrowserCommand(const std::string& url);
// Starts a program as a detached process (fork and execvp, no shell; argv[0] is looked up on PATH)
// and returns whether it started. It is not waited for.
bool RunDetached(const std::vector<std::string>& argv);
// RunDetached(BrowserCommand(url)). Does not check the address: OpenURL does.
bool LaunchBrowser(const std::string& url);
// The file in the data folder that keeps the identifier.
inline constexpr const char* kDeviceIdFile = "device_id";
// The identifier kept in `folder` (kDeviceIdFile), made and stored there when missing or damaged.
std::string DeviceIdentifierIn(const std::filesystem::path& folder);

}  // namespace engine
