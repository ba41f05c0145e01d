#pragma once
// The advert provider: a stand-in with the calls and events of a mobile advertising SDK. It serves a
// rewarded video, an interstitial and a banner. Every event reaches its callbacks on the main thread
// at a frame boundary (the start of a frame), never inside the call that caused it.
//
// What the adverts do is a policy that tests set:
//   Reward     the advert loads, plays for a while (frames or real seconds), rewards and closes
//   Skip       the advert loads and plays, then closes without a reward
//   FailToFill loading fails ("failed to load" with a message)
//   Delay(n)   as Reward, but loading takes n frames
//
// Timeline for a call made in frame F (events in this order within a frame):
//   Load            -> loaded / failed to load at frame F + loadFrames
//   Show (full screen) -> opened (+ started for a rewarded video, + left application when the policy
//                      says so) at F + 1; then, playFrames later or once playSeconds of real time have
//                      passed, rewarded (rewarded video with the Reward policy) and closed.
//   Close (the player closes it early) -> closed at F + 1, with no reward.
// Showing takes the loaded advert: it must be loaded again for the next show.
//
// While a full-screen advert plays, overlay() says so; AdOverlay draws it on the desktop. A
// full-screen advert takes the screen as a real one does: from Show until it closes the world holds
// the game (World::held: nothing of the game moves, and it resumes where it was), while the advert's
// own timeline, its cover and its Close button go on. Its play time is counted in real frame time
// of its own, since the world's clocks stand still while it holds.
#include <cstddef>
#include <deque>
#include <string>

#include "engine/services/service_event.hpp"

namespace engine {

class World;
class AdsProvider;

enum class AdFormat { RewardedVideo, Interstitial, Banner };
enum class AdOutcome { Reward, Skip, FailToFill };
enum class AdSize { Banner, LargeBanner, SmartBanner };
enum class AdPosition { Top, Bottom, TopLeft, TopRight, BottomLeft, BottomRight, Center };

const char* ToString(AdFormat f);

struct AdReward {
  std::string type = "Reward";
  double amount = 1;
};

struct AdPolicy {
  AdOutcome outcome = AdOutcome::Reward;
  int loadFrames = 1;         // frames from Load to its event; at least 1
  int playFrames = 0;         // > 0: a full-screen advert plays this many frames after it opens
  double playSeconds = 5;     // otherwise it plays this many seconds of real time
  bool leaveApplication = false;  // the player follows the advert's link while it plays
  AdReward reward;
  std::string failMessage = "No fill";

  static AdPolicy Reward(int playFrames = 0) {
    AdPolicy p;
    p.playFrames = playFrames;
    return p;
  }
  static AdPolicy Skip(int playFrames = 0) {
    AdPolicy p = Reward(playFrames);
    p.outcome = AdOutcome::Skip;
    return p;
  }
  static AdPolicy FailToFill(std::string message = "No fill") {
    AdPolicy p;
    p.outcome = AdOutcome::FailToFill;
    p.failMessage = std::move(message);
    return p;
  }
  static AdPolicy Delay(int loadFrames, int playFrames = 0) {
    AdPolicy p = Reward(playFrames);
    p.loadFrames = loadFrames;
    return p;
  }
};

enum class AdEventKind { Loaded, FailedToLoad, Opened, Started, Rewarded, Closed, LeftApplication };
const char* ToString(AdEventKind k);

// One delivered event, as the provider's history keeps it.
struct AdEventRecord {
  long long frame;
  AdFormat format;
  AdEventKind kind;
  bool operator==(const AdEventRecord&) const = default;
};

// One advert slot of a format. The events are those of the SDK's objects.
class Advert {
 public:
  ServiceEvent<> onAdLoaded;
  ServiceEvent<const std::string&> onAdFailedToLoad;  // the SDK's message
  ServiceEvent<> onAdOpening;
  ServiceEvent<> onAdStarted;                 // rewarded video only
  ServiceEvent<const AdReward&> onAdRewarded;  // rewarded video only
  ServiceEvent<> onAdClosed;
  ServiceEvent<> onAdLeavingApplication;

  AdFormat format() const { return format_; }
  const std::string& adUnitId() const { return adUnitId_; }

  // Starts loading with this unit id. Ignored while a load is under way.
  void Load(const std::string& adUnitId);
  // A banner with its size and place on the screen.
  void LoadBanner(const std::string& adUnitId, AdSize size, AdPosition position);
  bool isLoaded() const { return loaded_; }
  bool isLoading() const { return loading_; }

  // Full screen: plays the loaded advert (logs and does nothing when none is loaded or another
  // advert is playing). Banner: makes the loaded banner visible.
  void Show();
  // Full screen: the player closes the playing advert before its end: it closes at the next frame
  // boundary without a reward. Nothing when none is playing.
  void Close();
  // Banner only: hides it (it stays loaded).
  void Hide();
  // Drops the loaded advert (a banner disappears). A playing advert plays on.
  void Destroy();

  bool playing() const { return playing_; }  // from Show until closed
  bool bannerVisible() const { return format_ == AdFormat::Banner && loaded_ && visible_; }
  AdSize bannerSize() const { return size_; }
  AdPosition bannerPosition() const { return position_; }

 private:
  friend class AdsProvider;
  Advert(AdsProvider* owner, AdFormat format) : owner_(owner), format_(format) {}
  void Tick(long long frame, double realTime);

  AdsProvider* owner_;
  AdFormat format_;
  std::string adUnitId_;
  AdSize size_ = AdSize::Banner;
  AdPosition position_ = AdPosition::TopRight;
  bool loading_ = false;
  long long loadDue_ = 0;
  bool loadFails_ = false;
  std::string loadMessage_;
  bool loaded_ = false;
  bool visible_ = false;

  bool playing_ = false;
  bool opened_ = false;
  bool closeEarly_ = false;
  long long closeAsked_ = 0;
  long long openDue_ = 0;
  long long openedFrame_ = 0;
  double openedTime_ = 0;
  AdPolicy play_;  // the policy in force when Show was called
};

struct AdOverlayState {
  bool visible = false;        // a full-screen advert is playing
  AdFormat format = AdFormat::Interstitial;
  double remainingSeconds = 0;
  std::string label = "Advert";       // the cover's title
  std::string closeLabel = "Close";   // its close button
};

class AdsProvider {
 public:
  explicit AdsProvider(World& world);
  AdsProvider(const AdsProvider&) = delete;
  AdsProvider& operator=(const AdsProvider&) = delete;

  Advert& rewardedVideo() { return rewarded_; }
  Advert& interstitial() { return interstitial_; }
  Advert& banner() { return banner_; }
  Advert& advert(AdFormat f);

  // The policy of every format, or of one.
  void SetPolicy(const AdPolicy& p);
  void SetPolicy(AdFormat f, const AdPolicy& p);
  const AdPolicy& policy(AdFormat f) const { return policies_[static_cast<int>(f)]; }

  // When false, every load fails with a network error (set from the internet reachability).
  void SetNetworkReachable(bool reachable) { reachable_ = reachable; }

  bool showing() const { return rewarded_.playing() || interstitial_.playing(); }
  // Raised (at once, not at a frame boundary: it is the provider's own) whenever showing() changes:
  // true from the Show that starts a full-screen advert, false as it closes.
  ServiceEvent<bool> onShowingChanged;
  // Real seconds counted by the provider (every frame's real time, held frames included).
  double clock() const { return clock_; }
  // Closes the full-screen advert that plays (the overlay's close button).
  void CloseShowing();
  AdOverlayState overlay() const;
  // The overlay's two texts, in the player's language: the game hands them in (the defaults are
  // the English words). An empty text keeps the one before.
  void SetOverlayTexts(const std::string& label, const std::string& closeLabel);
  const std::string& overlayLabel() const { return label_; }
  const std::string& overlayCloseLabel() const { return closeLabel_; }

  // The last events delivered (at most kHistory), oldest first.
  static constexpr size_t kHistory = 256;
  const std::deque<AdEventRecord>& history() const { return history_; }
  void ClearHistory() { history_.clear(); }

  // Delivers the events due in this frame; the services call it at the start of every frame.
  void Tick();

 private:
  friend class Advert;
  long long frame() const;
  void Record(AdFormat f, AdEventKind k);
  void NoteShowing();

  World& world_;
  Advert rewarded_{this, AdFormat::RewardedVideo};
  Advert interstitial_{this, AdFormat::Interstitial};
  Advert banner_{this, AdFormat::Banner};
  AdPolicy policies_[3];
  bool reachable_ = true;
  std::deque<AdEventRecord> history_;
  double clock_ = 0;
  std::string label_ = "Advert", closeLabel_ = "Close";
  bool wasShowing_ = false;
};

}  // namespace engine
