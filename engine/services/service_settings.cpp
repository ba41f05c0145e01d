/*
 * Reads the settings text line by line into a copy of the base settings. Two tables tie each fixed
 * key to a member of ServiceSettings, so a loop over each table finds the field to fill, while
 * values under "game." go into a map unchecked. The first bad line ends the parse with an error
 * and the partly filled copy is dropped, so a caller gets either a whole set or none.
 */
#include "engine/services/service_settings.hpp"

#include <charconv>
#include <cmath>
#include <set>
#include <string>

#include <spdlog/fmt/fmt.h>

#include "engine/storage/data_folder.hpp"

namespace engine {
namespace {

constexpr size_t kMaxFileBytes = 64 * 1024;

std::string_view Trim(std::string_view s) {
  while (!s.empty() && (s.front() == ' ' || s.front() == '\t' || s.front() == '\r')) s.remove_prefix(1);
  while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r')) s.remove_suffix(1);
  return s;
}

// The pointer to member names the field to set, so a new text setting needs only its field and a
// row in kTextKeys.
struct TextKey {
  std::string_view key;
  std::string ServiceSettings::*field;
};
constexpr TextKey kTextKeys[] = {
    {"app.version", &ServiceSettings::appVersion},
    {"url.store_page", &ServiceSettings::storePageUrl},
    {"url.review", &ServiceSettings::reviewUrl},
    {"url.facebook", &ServiceSettings::facebookUrl},
    {"url.youtube", &ServiceSettings::youtubeUrl},
    {"url.instagram", &ServiceSettings::instagramUrl},
    {"ads.banner_id", &ServiceSettings::bannerAdUnitId},
    {"ads.rewarded_video_id", &ServiceSettings::rewardedVideoAdUnitId},
    {"ads.interstitial_id", &ServiceSettings::interstitialAdUnitId},
    {"leaderboard.best_arrow", &ServiceSettings::leaderboardBestArrow},
    {"leaderboard.last_stage", &ServiceSettings::leaderboardLastStage},
};

struct NumberKey {
  std::string_view key;
  double ServiceSettings::*field;
  // Both bounds are themselves allowed values.
  double min, max;
};
constexpr NumberKey kNumberKeys[] = {
    {"web.timeout_seconds", &ServiceSettings::webTimeoutSeconds, 0.1, 600},
    {"ads.play_seconds", &ServiceSettings::advertSeconds, 0, 600},
};

}  // namespace

std::string ServiceSettings::Game(std::string_view key, std::string_view fallback) const {
  // The map's std::less<> lets find take the string_view without building a string.
  auto it = game.find(key);
  return it == game.end() ? std::string(fallback) : it->second;
}

storage::Result<ServiceSettings> ServiceSettings::Parse(std::string_view text, const ServiceSettings& base) {
  ServiceSettings out = base;
  // Holds the keys of this text alone: overriding a value of base is fine, giving a key twice here
  // is an error.
  std::set<std::string, std::less<>> seen;
  int lineNo = 0;
  while (!text.empty()) {
    size_t nl = text.find('\n');
    std::string_view line = text.substr(0, nl);
    text = nl == std::string_view::npos ? std::string_view{} : text.substr(nl + 1);
    ++lineNo;
    line = Trim(line);
    // A '#' counts only at the start of a line; later on it is part of the value.
    if (line.empty() || line.front() == '#') continue;
    auto fail = [&](std::string why) {
      return storage::Result<ServiceSettings>::Error("services settings line " + std::to_string(lineNo) + ": " + why);
    };
    // Only the first '=' splits, so a value may hold more of them: "url.review = a?id=b" gives
    // "a?id=b".
    size_t eq = line.find('=');
    if (eq == std::string_view::npos) return fail("expected key = value");
    std::string_view key = Trim(line.substr(0, eq));
    std::string_view value = Trim(line.substr(eq + 1));
    if (key.empty()) return fail("empty key");
    if (!seen.insert(std::string(key)).second) return fail("key " + std::string(key) + " given twice");

    // A bare "game." has nothing after its 5-character prefix and falls through to the unknown-key
    // error.
    if (key.starts_with("game.") && key.size() > 5) {
      out.game[std::string(key.substr(5))] = std::string(value);
      continue;
    }
    bool known = false;
    for (const TextKey& k : kTextKeys) {
      if (k.key == key) {
        out.*k.field = std::string(value);
        known = true;
      }
    }
    for (const NumberKey& k : kNumberKeys) {
      if (k.key != key) continue;
      double v = 0;
      auto [end, ec] = std::from_chars(value.data(), value.data() + value.size(), v);
      // from_chars also reads "nan" and "inf"; nan compares false with both bounds, so isfinite
      // has to turn it away. The end check refuses "10s".
      if (ec != std::errc() || end != value.data() + value.size() || !std::isfinite(v) || v < k.min || v > k.max)
        return fail("key " + std::string(key) + " needs a number from " + fmt::format("{}", k.min) + " to " +
                    fmt::format("{}", k.max));
      out.*k.field = v;
      known = true;
    }
    if (!known) return fail("unknown key " + std::string(key));
  }
  return out;
}

storage::Result<ServiceSettings> ServiceSettings::LoadFile(const std::filesystem::path& file) {
  auto bytes = storage::DataFolder::ReadAll(file, kMaxFileBytes);
  if (!bytes) return bytes.status();
  std::string_view text(reinterpret_cast<const char*>(bytes->data()), bytes->size());
  return Parse(text);
}

}  // namespace engine
