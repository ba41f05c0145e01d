/*
 * Keeps the local player's sign-in state and best score per leaderboard. Activation reads the
 * store file once into best_; after that the map is what counts, and the whole file is rewritten
 * from it when an accepted report raises an entry. The outcome of a sign-in is decided when it is
 * asked for but takes effect in a callback posted for the next frame, so a score reported in
 * between is refused unless the player was signed in already.
 */
#include "engine/services/game_services.hpp"

#include <charconv>
#include <span>

#include "engine/core/log.hpp"
#include "engine/services/services.hpp"
#include "engine/storage/data_folder.hpp"

namespace engine {

namespace {
// Control characters are refused because tab and line breaks separate the fields and lines of the
// store; an id that passes reads back as the same id.
bool CleanId(std::string_view id) {
  if (id.empty() || id.size() > 256) return false;
  // The cast matters where char is signed: bytes from 0x80 up, as in UTF-8 text, would be negative
  // there and count as below 0x20.
  for (char c : id)
    if (static_cast<unsigned char>(c) < 0x20 || c == 0x7f) return false;
  return true;
}
}  // namespace

std::map<std::string, long long> GameServices::ParseStore(std::string_view text, std::vector<std::string>* problems) {
  std::map<std::string, long long> out;
  int lineNo = 0;
  while (!text.empty()) {
    size_t nl = text.find('\n');
    std::string_view line = text.substr(0, nl);
    // Without a last newline the rest is one line and text becomes empty, which ends the loop;
    // npos + 1 would wrap to 0 and read the same line for ever.
    text = nl == std::string_view::npos ? std::string_view{} : text.substr(nl + 1);
    ++lineNo;
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    if (line.empty()) continue;
    size_t tab = line.find('\t');
    long long score = 0;
    bool ok = tab != std::string_view::npos && CleanId(line.substr(0, tab));
    if (ok) {
      std::string_view num = line.substr(tab + 1);
      auto [end, ec] = std::from_chars(num.data(), num.data() + num.size(), score);
      // The number must run to the end of the line: "12x" stops early, and an empty or overflowing
      // number sets ec, so each is a damaged line.
      ok = ec == std::errc() && end == num.data() + num.size();
    }
    if (!ok) {
      if (problems) problems->push_back("line " + std::to_string(lineNo) + " is not \"id<TAB>score\"");
      continue;
    }
    std::string id(line.substr(0, tab));
    auto it = out.find(id);
    // For a repeated id the higher score stays, whatever the order: 5, then 9, then 7 gives 9.
    if (it == out.end() || score > it->second) out[id] = score;
  }
  return out;
}

void GameServices::LoadStore() {
  if (storeLoaded_) return;
  // Set before the read, so a failed read is not tried again by a later activation.
  storeLoaded_ = true;
  const auto path = storage::DataFolder::Path(kStoreFile);
  if (storage::DataFolder::Look(path).presence == storage::DataFolder::Presence::Absent) return;
  auto bytes = storage::DataFolder::ReadAll(path, kStoreMaxBytes);
  if (!bytes) {
    LogWarn("Game services: the leaderboard store is not read ({}); it starts empty", bytes.error());
    return;
  }
  std::vector<std::string> problems;
  best_ = ParseStore(std::string_view(reinterpret_cast<const char*>(bytes->data()), bytes->size()), &problems);
  for (const std::string& p : problems) LogWarn("Game services: leaderboard store {}: {}; left out", path.string(), p);
}

void GameServices::WriteStore() const {
  std::string text;
  for (const auto& [id, score] : best_) text += id + "\t" + std::to_string(score) + "\n";
  const auto path = storage::DataFolder::Path(kStoreFile);
  auto s = storage::DataFolder::EnsureDir(path.parent_path());
  if (s) s = storage::DataFolder::WriteAtomic(path, std::span(reinterpret_cast<const uint8_t*>(text.data()), text.size()));
  if (!s) LogWarn("Game services: the leaderboard store is not written: {}", s.error());
}

void GameServices::SetSignInPolicy(SignInPolicy p) {
  policy_ = p;
  if (p == SignInPolicy::AlreadySignedIn && activated_) authenticated_ = true;
}

void GameServices::Activate(bool debugLog) {
  debugLog_ = debugLog || debugLog_;
  if (!activated_) LogInfo("Game services activated");
  activated_ = true;
  LoadStore();
  if (policy_ == SignInPolicy::AlreadySignedIn) authenticated_ = true;
}

void GameServices::Authenticate(std::function<void(bool)> done) {
  ++authenticateCalls_;
  bool success = false;
  if (!activated_) {
    LogWarn("Game services: sign-in before activation");
  } else {
    // A player who is signed in already succeeds even under Fail.
    success = authenticated_ || policy_ != SignInPolicy::Fail;
  }
  services_.Post(1, [this, success, done = std::move(done)] {
    // Set before done runs, so the callback can report scores at once.
    if (success) authenticated_ = true;
    if (debugLog_) LogDebug("Game services: sign-in {}", success ? "succeeded" : "failed");
    if (done) done(success);
  });
}

void GameServices::ReportScore(const std::string& leaderboardId, long long score, std::function<void(bool)> done) {
  bool accepted = activated_ && authenticated_ && CleanId(leaderboardId);
  if (!accepted)
    LogWarn("Game services: score {} to leaderboard '{}' not accepted ({})", score, leaderboardId,
            !activated_ ? "not activated" : !authenticated_ ? "not signed in" : "no leaderboard id");
  else if (debugLog_)
    LogDebug("Game services: score {} to leaderboard {}", score, leaderboardId);
  reports_.push_back(ScoreReport{leaderboardId, score, accepted, services_.frame()});
  if (accepted) {
    auto it = best_.find(leaderboardId);
    // A first score is a best even at zero or below; with a best of 40, another 40 writes nothing
    // and 41 rewrites the file.
    if (it == best_.end() || score > it->second) {
      best_[leaderboardId] = score;
      WriteStore();
    }
  }
  // done hears whether the report was accepted, not whether it raised the best or reached the
  // file.
  if (done) services_.Post(1, [accepted, done = std::move(done)] { done(accepted); });
}

std::optional<long long> GameServices::bestScore(const std::string& leaderboardId) const {
  auto it = best_.find(leaderboardId);
  if (it == best_.end()) return std::nullopt;
  return it->second;
}

void GameServices::ShowLeaderboardUI() {
  if (!authenticated_) {
    LogWarn("Game services: the leaderboard screen needs a signed-in player");
    return;
  }
  ++leaderboardShown_;
  LogInfo("Game services: leaderboard screen shown");
  onLeaderboardUI.Invoke();
}

void GameServices::ShowAchievementsUI() {
  if (!authenticated_) {
    LogWarn("Game services: the achievements screen needs a signed-in player");
    return;
  }
  ++achievementsShown_;
  LogInfo("Game services: achievements screen shown");
  onAchievementsUI.Invoke();
}

}  // namespace engine
