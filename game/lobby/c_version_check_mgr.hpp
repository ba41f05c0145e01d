#pragma once
// CVersionCheckMgr: the lobby's version check. It shows the running version ("ver." + version),
// compares it with the version published on the app's store page, and shows the update pop-up when
// they differ; it also shows the offline notice while the device has no network.
//
// The store page is fetched off the frame (the engine's web client: libcurl on its own thread) and
// the routine only waits for it. The page is read up to kStorePageReadBytes: a larger page is not
// looked at and counts as a page without the version (nothing changes). The published version is
// the text after the marker "softwareVersion" and the next ">" (within 30 characters of the
// marker's start), blanks before it skipped, up to the next "<" or blank; it must equal the running
// version exactly. A page without the marker, with fewer than 30 characters from it, or without a
// ">" in them changes nothing. A failed fetch (no answer, a refused connection, a timeout, an error
// status) leaves the offline notice to the network state.
//
// The network watch shows the offline notice whenever the network goes and hides it when it comes
// back, for as long as the object lives.
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include "engine/core/object.hpp"
#include "engine/core/routine.hpp"
#include "engine/ui/text.hpp"

class CVersionCheckMgr : public engine::Behaviour {
 public:
  static constexpr size_t kStorePageReadBytes = size_t{1} << 20;  // 1 MiB
  static constexpr size_t kMarkerWindow = 30;
  static constexpr size_t kLongestVersion = 64;
  static constexpr const char* kMarker = "softwareVersion";

  engine::Handle<engine::GameObject> _transformPopup;          // the update pop-up
  engine::Handle<engine::GameObject> _WhenInternetUnConnect;   // the offline notice
  engine::Handle<engine::GameObject> _popupVersionCheckerPrefab;  // kept for the scene data; unused
  std::string url;                                             // the store page (a setting)
  engine::Handle<engine::Text> _textVersion;
  bool isSamePlayStoreVersion = false;
  bool isTestMode = false;

  ~CVersionCheckMgr() override;

  // The manager of the scene (cached), or null with a warning when there is none.
  static CVersionCheckMgr* GetInstance();

  // Runs the store check again.
  void Call_PlayStoreVersionCheck();
  // The update pop-up's button: the store page in the browser.
  void LinkToDownloadPage();
  // The part of `url` from the first "details" (empty when there is none).
  std::string _bundleIdentifier() const;

  // The published version on a page: nothing when the page holds no usable version (see above).
  static std::optional<std::string> PublishedVersion(std::string_view page);

  void Start() override;
  void OnDestroy() override;

 private:
  engine::Routine PlayStoreVersionCheck();
  engine::Routine NetworkWatch();
  void SetOffline(bool on);

  static CVersionCheckMgr* instance;
};
