#pragma once
// AdManager: the game's one door to the advertising SDK (the services' advert provider).
//
// A feature that pays for watching a video sets the pending reward `rwType` and calls ShowVideo;
// when the video was watched to its end the SDK's rewarded event runs GiveReward, which hands the
// grant to the feature that asked and resets the request. A video closed early, or none loaded,
// grants nothing. After-battle screens ask for a paced interstitial (Show_Interstitial_CountAds):
// none up to 600 s of play, every third request up to 1,200 s, then every request. The banner is
// loaded and kept hidden. `Data.adsDelted` switches interstitials off and turns every rewarded video
// into an immediate reward; a non-zero `Data.PurchasingCount_Package_4` also switches interstitials
// off.
//
// The manager lives for the whole run (a later copy destroys itself).
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "engine/core/object.hpp"
#include "engine/core/routine.hpp"
#include "engine/ui/image.hpp"
#include "game/foundation/enums.hpp"

namespace engine {
class Advert;
}
struct Data;

class AdManager : public engine::Behaviour {
 public:
  static constexpr int32_t kFreeSeconds = 600;     // no interstitial up to this much play
  static constexpr int32_t kSparseSeconds = 1200;  // every third request up to this much
  static constexpr int kSparsePeriod = 3;
  static constexpr float kReloadSeconds = 5;
  static constexpr float kBannerHideSeconds = 0.1f;
  static constexpr int32_t kBannerStage = 16;  // AdOpenCondition: the last stage above this
  // Text ids.
  static constexpr int32_t kText_AdsRemoved = 12069;
  static constexpr int32_t kText_Offline = 17000;
  static constexpr int32_t kText_AdvertTitle = 17033;  // the advert cover's title
  static constexpr int32_t kText_AdvertClose = 17034;  // its close button

  static AdManager* Instance();

  rewardType_AD rwType = rewardType_AD::Default;  // the pending reward
  std::string bannerId_Android, RewardVideoId_Android, interstitialId_Android;
  std::string screenId;
  float time_rw_goldbomb = 0;
  int32_t level_rw_goldbomb = 0;
  bool bannerHiding = false;
  int CountBattleScene = 0;  // interstitial requests counted since the last one shown; not saved
  int32_t adfree = 0;

  // The offline notice of the version check; when it is not set (or returns false) a toast says
  // the game is offline.
  static inline std::function<bool()> WhenInternetUnConnect;

  ~AdManager() override;

  void ShowVideo();
  void GiveReward();
  void Show_Interstitial_CountAds();
  void Show_InterstitialVideo();
  void RequestRewardBasedVideo();
  void RequestInterstitial();
  void RequestBanner();
  void HideBanner();
  void ShowBanner();
  void ShowBannerDelay();
  bool AdOpenCondition() const;

  // SDK events.
  void HandleRewardBasedVideoLoaded();
  void HandleRewardBasedVideoFailedToLoad(const std::string& message);
  void HandleRewardBasedVideoOpened();
  void HandleRewardBasedVideoStarted();
  void HandleRewardBasedVideoRewarded(const std::string& type, double amount);
  void HandleRewardBasedVideoClosed();
  void HandleRewardBasedVideoLeftApplication();
  void HandleOnAdLoaded();
  void HandleOnAdFailedToLoad(const std::string& message);
  void HandleOnAdOpened();

  // The interstitial period at `timeCount` seconds of play: 0 (none), 3 or 1.
  static int InterstitialPeriod(int32_t timeCount);
  // Interstitials shown by this manager (tests and the debug log).
  int InterstitialsShown() const { return interstitialsShown_; }

  void Awake() override;
  void Start() override;
  void OnDestroy() override;

 private:
  static AdManager* instance_;
  Data* Record() const;
  bool AdsRemoved() const;
  engine::Routine ReloadRoutine();
  engine::Routine HideBannerRoutine();
  engine::Routine ShowBannerDelayRoutine();
  // The video on the screen was asked for this reward; its rewarded event pays this one.
  rewardType_AD shownFor_ = rewardType_AD::Default;
  int interstitialsShown_ = 0;
  bool subscribed_ = false;
  engine::Routine hide_;
};

// Hides the banner while its object is shown, lets it back (ShowBanner) when hidden.
class AdBannerOnOff : public engine::Behaviour {
 public:
  void OnEnable() override;
  void OnDisable() override;
};

// Shows `AdControllerobj` with its own object, hides it with it.
class AdBannerController : public engine::Behaviour {
 public:
  engine::Handle<engine::GameObject> AdControllerobj;
  void OnEnable() override;
  void OnDisable() override;
};

// A countdown bar: full when shown, emptied by frame time over `startTime` seconds; when empty it
// hides every object of `offObject`.
class AdHurryFillBar : public engine::Behaviour {
 public:
  float startTime = 3.7f;
  engine::Handle<engine::Image> fillImg;
  std::vector<engine::Handle<engine::GameObject>> offObject;
  void OnEnable() override;

 private:
  engine::Routine Fill();
};
