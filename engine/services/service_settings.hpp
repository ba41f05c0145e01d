#pragma once
// Settings of the outside services: the addresses that open in the browser or are fetched, the
// advert unit ids, the leaderboard ids and the version string. The build ships them in
// data/services.cfg, a small "key = value" file; the defaults below are the same placeholders.
//
//   # comment
//   url.store_page = https://play.google.com/store/apps/details?id=com.example.quiver
//
// Keys are the names in the table in service_settings.cpp. Keys under "game." are kept as they are
// for the game's own settings (read them with `game`). Anything else is an error, so a misspelt key
// is caught when the file is read rather than silently ignored.
#include <filesystem>
#include <map>
#include <string>
#include <string_view>

#include "engine/storage/result.hpp"

namespace engine {

struct ServiceSettings {
  // The running version, shown as "ver." + version and compared with the store page's.
  std::string appVersion = "1.0.0";

  // The store page: fetched by the version check, opened by the update and "review" links.
  std::string storePageUrl = "https://play.google.com/store/apps/details?id=com.example.quiver";
  // Where the review prompt and unknown link keys lead.
  std::string reviewUrl = "https://play.google.com/store/apps/details?id=com.example.quiver";
  std::string facebookUrl = "https://www.example.com/quiver/facebook";
  std::string youtubeUrl = "https://www.example.com/quiver/video";
  std::string instagramUrl = "https://www.example.com/quiver/photos";

  // Advert unit ids, handed to the advert provider as they are.
  std::string bannerAdUnitId = "quiver-banner-placeholder";
  std::string rewardedVideoAdUnitId = "quiver-rewarded-video-placeholder";
  std::string interstitialAdUnitId = "quiver-interstitial-placeholder";

  // Leaderboard ids of the game services.
  std::string leaderboardBestArrow = "quiver-leaderboard-best-arrow-placeholder";
  std::string leaderboardLastStage = "quiver-leaderboard-last-stage-placeholder";

  // How long a web fetch may take in all.
  double webTimeoutSeconds = 10;
  // How long the desktop stand-in advert plays (real seconds) before it closes.
  double advertSeconds = 5;

  // "game.*" keys, without the prefix.
  std::map<std::string, std::string, std::less<>> game;
  // A game key's value, or `fallback` when the file has none.
  std::string Game(std::string_view key, std::string_view fallback = {}) const;

  // Reads "key = value" lines over `base`: keys not in the text keep their value in `base`.
  // Fails (naming the line) on a line without '=', an unknown or repeated key, or a bad number.
  static storage::Result<ServiceSettings> Parse(std::string_view text, const ServiceSettings& base);
  static storage::Result<ServiceSettings> Parse(std::string_view text) { return Parse(text, ServiceSettings{}); }
  static storage::Result<ServiceSettings> LoadFile(const std::filesystem::path& file);
};

}  // namespace engine
