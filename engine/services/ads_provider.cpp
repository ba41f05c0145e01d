#include "engine/services/ads_provider.hpp"

#include <algorithm>

#include "engine/core/log.hpp"
#include "engine/core/world.hpp"

namespace engine {

const char* ToString(AdFormat f) {
  switch (f) {
    case AdFormat::RewardedVideo: return "rewarded video";
    case AdFormat::Interstitial: return "interstitial";
    case AdFormat::Banner: return "banner";
  }
  return "?";
}

const char* ToString(AdEventKind k) {
  switch (k) {
    case AdEventKind::Loaded: return "loaded";
    case AdEventKind::FailedToLoad: return "failed to load";
    case AdEventKind::Opened: return "opened";
    case AdEventKind::Started: return "started";
    case AdEventKind::Rewarded: return "rewarded";
    case AdEventKind::Closed: return "closed";
    case AdEventKind::LeftApplication: return "left application";
  }
  return "?";
}

// ---- Advert

void Advert::Load(const std::string& adUnitId) {
  if (loading_) {
    LogDebug("The {} advert is already loading", ToString(format_));
    return;
  }
  const AdPolicy& p = owner_->policy(format_);
  adUnitId_ = adUnitId;
  loaded_ = false;
  loading_ = true;
  // At least one frame passes before the result: Load in frame 10 with loadFrames 0 or 1 is due in
  // frame 11, with 5 in frame 15.
  loadDue_ = owner_->frame() + std::max(1, p.loadFrames);
  // The outcome is settled here, so a policy or network change during the wait does not affect
  // this load. An empty id wins over a lost network, and that over the policy.
  loadFails_ = true;
  if (adUnitId.empty())
    loadMessage_ = "Invalid ad unit id";
  else if (!owner_->reachable_)
    loadMessage_ = "Network error";
  else if (p.outcome == AdOutcome::FailToFill)
    loadMessage_ = p.failMessage;
  else
    loadFails_ = false;
}

void Advert::LoadBanner(const std::string& adUnitId, AdSize size, AdPosition position) {
  size_ = size;
  position_ = position;
  Load(adUnitId);
}

void Advert::Show() {
  if (format_ == AdFormat::Banner) {
    if (loaded_) visible_ = true;
    return;
  }
  if (!loaded_) {
    LogWarn("The {} advert is not loaded: nothing to show", ToString(format_));
    return;
  }
  // Covers both full-screen formats, so at most one plays at a time. The refused advert stays
  // loaded, but Show has to be called again.
  if (owner_->showing()) {
    LogWarn("An advert is already playing: the {} advert waits", ToString(format_));
    return;
  }
  loaded_ = false;
  playing_ = true;
  opened_ = false;
  closeEarly_ = false;
  openDue_ = owner_->frame() + 1;
  // A copy, so changing the policy during play alters neither the length nor the reward of this
  // show.
  play_ = owner_->policy(format_);
  owner_->NoteShowing();
}

void Advert::Close() {
  if (format_ == AdFormat::Banner || !playing_ || closeEarly_) return;
  closeEarly_ = true;
  closeAsked_ = owner_->frame();
}

void Advert::Hide() {
  if (format_ != AdFormat::Banner) {
    LogWarn("Only a banner can be hidden, not the {} advert", ToString(format_));
    return;
  }
  visible_ = false;
}

// A load under way is dropped too, without an event, because Tick looks at loadDue_ only while
// loading_ is set.
void Advert::Destroy() {
  loaded_ = false;
  loading_ = false;
  visible_ = false;
}

void Advert::Tick(long long frame, double realTime) {
  if (loading_ && frame >= loadDue_) {
    loading_ = false;
    if (loadFails_) {
      owner_->Record(format_, AdEventKind::FailedToLoad);
      // Copied because loading_ is already false: a callback may call Load again, which overwrites
      // loadMessage_.
      std::string message = loadMessage_;
      onAdFailedToLoad.Invoke(message);
    } else {
      loaded_ = true;
      visible_ = format_ == AdFormat::Banner;  // a banner shows itself once loaded
      owner_->Record(format_, AdEventKind::Loaded);
      onAdLoaded.Invoke();
    }
  }
  if (playing_ && !opened_ && frame >= openDue_) {
    opened_ = true;
    openedFrame_ = frame;
    openedTime_ = realTime;
    owner_->Record(format_, AdEventKind::Opened);
    onAdOpening.Invoke();
    if (format_ == AdFormat::RewardedVideo) {
      owner_->Record(format_, AdEventKind::Started);
      onAdStarted.Invoke();
    }
    if (play_.leaveApplication) {
      owner_->Record(format_, AdEventKind::LeftApplication);
      onAdLeavingApplication.Invoke();
    }
    return;  // closes at a later frame
  }
  // Tested before the normal end, so an early close wins over a reward due in the same frame. The
  // strict comparison puts the event in a later frame than the request.
  if (playing_ && closeEarly_ && frame > closeAsked_) {
    playing_ = false;
    opened_ = false;
    closeEarly_ = false;
    owner_->Record(format_, AdEventKind::Closed);
    owner_->NoteShowing();
    onAdClosed.Invoke();
    return;
  }
  if (!playing_ || !opened_ || frame <= openedFrame_) return;
  // Opened at frame 11 with playFrames 3, the advert ends at frame 14. In seconds, the tiny
  // tolerance keeps rounding in the summed frame times from costing an extra frame.
  bool over = play_.playFrames > 0 ? frame - openedFrame_ >= play_.playFrames
                                   : realTime - openedTime_ + 1e-9 >= play_.playSeconds;
  if (!over) return;
  if (format_ == AdFormat::RewardedVideo && play_.outcome == AdOutcome::Reward) {
    owner_->Record(format_, AdEventKind::Rewarded);
    AdReward reward = play_.reward;
    onAdRewarded.Invoke(reward);
  }
  // Cleared before onAdClosed, with NoteShowing run first as well, so a callback can show another
  // loaded advert at once.
  playing_ = false;
  opened_ = false;
  owner_->Record(format_, AdEventKind::Closed);
  owner_->NoteShowing();
  onAdClosed.Invoke();
}

// ---- AdsProvider

AdsProvider::AdsProvider(World& world) : world_(world) {}

Advert& AdsProvider::advert(AdFormat f) {
  switch (f) {
    case AdFormat::RewardedVideo: return rewarded_;
    case AdFormat::Interstitial: return interstitial_;
    case AdFormat::Banner: break;
  }
  return banner_;
}

void AdsProvider::SetPolicy(const AdPolicy& p) {
  for (AdPolicy& slot : policies_) slot = p;
}

void AdsProvider::SetPolicy(AdFormat f, const AdPolicy& p) { policies_[static_cast<int>(f)] = p; }

long long AdsProvider::frame() const { return world_.frameCount(); }

void AdsProvider::Record(AdFormat f, AdEventKind k) {
  LogDebug("Advert {}: {}", ToString(f), ToString(k));
  if (history_.size() >= kHistory) history_.pop_front();
  history_.push_back(AdEventRecord{frame(), f, k});
}

void AdsProvider::NoteShowing() {
  const bool now = showing();
  if (now == wasShowing_) return;
  // Stored before the callbacks run, so a nested change during Invoke is compared with the new
  // value.
  wasShowing_ = now;
  onShowingChanged.Invoke(now);
}

void AdsProvider::Tick() {
  long long f = frame();
  clock_ += world_.unscaledDeltaTime();
  double now = clock_;
  rewarded_.Tick(f, now);
  interstitial_.Tick(f, now);
  banner_.Tick(f, now);
}

void AdsProvider::CloseShowing() {
  if (rewarded_.playing()) rewarded_.Close();
  if (interstitial_.playing()) interstitial_.Close();
}

void AdsProvider::SetOverlayTexts(const std::string& label, const std::string& closeLabel) {
  if (!label.empty()) label_ = label;
  if (!closeLabel.empty()) closeLabel_ = closeLabel;
}

AdOverlayState AdsProvider::overlay() const {
  const Advert* a = rewarded_.playing() ? &rewarded_ : interstitial_.playing() ? &interstitial_ : nullptr;
  AdOverlayState s;
  s.label = label_;
  s.closeLabel = closeLabel_;
  if (!a) return s;
  s.visible = true;
  s.format = a->format();
  const AdPolicy& p = a->play_;
  // Frames are turned into seconds with the current frame time, or 1/60 s when that is zero. With
  // playFrames 300 and 60 frames played at 1/60 s, 240 frames remain, shown as 4 seconds.
  double dt = world_.unscaledDeltaTime() > 0 ? world_.unscaledDeltaTime() : 1.0 / 60.0;
  if (p.playFrames > 0) {
    long long played = a->opened_ ? frame() - a->openedFrame_ : 0;
    s.remainingSeconds = static_cast<double>(std::max<long long>(0, p.playFrames - played)) * dt;
  } else {
    double played = a->opened_ ? clock_ - a->openedTime_ : 0;
    s.remainingSeconds = std::max(0.0, p.playSeconds - played);
  }
  return s;
}

}  // namespace engine
