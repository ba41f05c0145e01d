/*
 * Loads and shows adverts through the services' provider and passes each earned reward to the
 * feature that asked for it. Awake claims the single instance and reads the advert ids; Start adds
 * the listeners, asks for the first loads and begins the routine that renews them. A rewarded
 * video goes from ShowVideo through the provider's rewarded event to GiveReward, with `rwType`
 * holding the request and `shownFor_` the reward of the video on the screen. Interstitials are
 * paced by play time, while the banner is loaded and hidden again. The small behaviours at the end
 * tie banner calls and objects to their own object being shown or hidden.
 */
#include "game/lobby/ad_manager.hpp"

#include "engine/core/log.hpp"
#include "engine/services/services.hpp"
#include "game/battle/enemies/game_over_manager.hpp"
#include "game/collections/bow_inventory.hpp"
#include "game/collections/bow_merge_animation.hpp"
#include "game/collections/skin_inventory.hpp"
#include "game/foundation/data_base_manager.hpp"
#include "game/foundation/notices.hpp"
#include "game/foundation/persistent_singleton.hpp"
#include "game/foundation/save_n_load.hpp"
#include "game/lobby/gacha_box.hpp"
#include "game/lobby/selected_stage.hpp"
#include "game/lobby/shop_manager.hpp"

AdManager* AdManager::instance_ = nullptr;

namespace {

// Null when there are no services; callers check it and do nothing in that case.
engine::AdsProvider* Ads() {
  engine::Services* s = engine::Services::Find();
  return s ? &s->ads() : nullptr;
}

std::string Transl(int32_t id) { return GameText(id); }

// The advert cover speaks the player's language: its texts are handed in as each advert is shown,
// so a language switched since is followed.
void HandInOverlayTexts(engine::AdsProvider& ads) {
  ads.SetOverlayTexts(Transl(AdManager::kText_AdvertTitle), Transl(AdManager::kText_AdvertClose));
}

// The feature's object among the active objects of the scene.
template <typename T>
T* Shown() {
  return engine::FindObjectOfType<T>(false);
}

}  // namespace

AdManager* AdManager::Instance() { return instance_; }

AdManager::~AdManager() { ReleasePersistentInstance(instance_, this); }

void AdManager::Awake() {
  // A copy that fails to claim the instance leaves here without ids. Start tests the instance
  // again so such a copy adds no listeners and starts no second reload routine.
  if (!ClaimPersistentInstance(instance_, this)) return;
  const engine::ServiceSettings& s = engine::Services::Current().settings();
  bannerId_Android = s.bannerAdUnitId;
  RewardVideoId_Android = s.rewardedVideoAdUnitId;
  interstitialId_Android = s.interstitialAdUnitId;
}

void AdManager::OnDestroy() { ReleasePersistentInstance(instance_, this); }

void AdManager::Start() {
  if (instance_ != this) return;
  engine::AdsProvider* ads = Ads();
  if (!ads) return;
  // Guards against adding the listeners twice, which would run each handler twice for one event.
  if (!subscribed_) {
    subscribed_ = true;
    engine::Advert& rv = ads->rewardedVideo();
    rv.onAdLoaded.AddListener(this, [this] { HandleRewardBasedVideoLoaded(); });
    rv.onAdFailedToLoad.AddListener(this, [this](const std::string& m) { HandleRewardBasedVideoFailedToLoad(m); });
    rv.onAdOpening.AddListener(this, [this] { HandleRewardBasedVideoOpened(); });
    rv.onAdStarted.AddListener(this, [this] { HandleRewardBasedVideoStarted(); });
    rv.onAdRewarded.AddListener(this, [this](const engine::AdReward& r) { HandleRewardBasedVideoRewarded(r.type, r.amount); });
    rv.onAdClosed.AddListener(this, [this] { HandleRewardBasedVideoClosed(); });
    rv.onAdLeavingApplication.AddListener(this, [this] { HandleRewardBasedVideoLeftApplication(); });
    // A banner that loads after the hide routine ran must not stay on the screen either.
    ads->banner().onAdLoaded.AddListener(this, [this] { HandleOnAdLoaded(); });
    ads->banner().onAdFailedToLoad.AddListener(this, [this](const std::string& m) { HandleOnAdFailedToLoad(m); });
  }
  // The first loads are asked for here because ReloadRoutine waits its five seconds before its
  // first look.
  RequestRewardBasedVideo();
  RequestInterstitial();
  StartCoroutine(ReloadRoutine());
  RequestBanner();
}

Data* AdManager::Record() const { return SaveNLoad::instance ? &SaveNLoad::instance->myData : nullptr; }

bool AdManager::AdsRemoved() const {
  // Without a save record adverts count as not removed. ShowVideo tests `adsDelted` by itself, so
  // buyers of package 4 alone skip interstitials but still watch rewarded videos.
  const Data* d = Record();
  return d && (d->adsDelted || d->PurchasingCount_Package_4 != 0);
}

// ---------------------------------------------------------------- loading

void AdManager::RequestRewardBasedVideo() {
  // A load already under way is left to finish, so this may be called as often as needed.
  if (engine::AdsProvider* ads = Ads(); ads && !ads->rewardedVideo().isLoading()) ads->rewardedVideo().Load(RewardVideoId_Android);
}

void AdManager::RequestInterstitial() {
  if (engine::AdsProvider* ads = Ads(); ads && !ads->interstitial().isLoading()) ads->interstitial().Load(interstitialId_Android);
}

engine::Routine AdManager::ReloadRoutine() {
  for (;;) {
    // The wait stands first so that each pass gives up control, including those that `continue`
    // without a provider.
    co_await engine::WaitForSeconds(kReloadSeconds);
    engine::AdsProvider* ads = Ads();
    if (!ads) continue;
    // An advert that is ready or on the screen is left alone. After a failed load or a finished
    // show neither holds, so the next pass asks for a new one.
    if (!ads->rewardedVideo().isLoaded() && !ads->rewardedVideo().playing()) RequestRewardBasedVideo();
    if (!ads->interstitial().isLoaded() && !ads->interstitial().playing()) RequestInterstitial();
  }
}

// ---------------------------------------------------------------- rewarded video

void AdManager::ShowVideo() {
  // The order of the tests matters: the offline test comes before the ad-free one, so a player
  // with adverts removed also gets no reward while offline. `rwType` must be set before the call.
  engine::Services* services = engine::Services::Find();
  if (!services) return;
  if (services->reachability() == engine::NetworkReachability::NotReachable) {
    // Nothing is granted and the request stays.
    const bool noticed = WhenInternetUnConnect && WhenInternetUnConnect();
    if (!noticed) Notices::Toast(Transl(kText_Offline));
    return;
  }
  // No video is shown here, so the reward is paid straight from `rwType`, which GiveReward clears.
  if (const Data* d = Record(); d && d->adsDelted) {
    Notices::Popup(Transl(kText_AdsRemoved));
    GiveReward();
    return;
  }
  engine::Advert& rv = services->ads().rewardedVideo();
  if (rv.isLoaded()) {
    // Noted before Show, since the rewarded event pays from this copy. If a feature changes
    // `rwType` while a video for AD_Dia10 plays, AD_Dia10 is still what gets paid.
    shownFor_ = rwType;
    HandInOverlayTexts(services->ads());
    rv.Show();
    return;
  }
  // None loaded: a load starts; the player presses again.
  RequestRewardBasedVideo();
}

void AdManager::GiveReward() {
  // Copied and cleared before the feature is called: a second call then grants nothing, and a new
  // request made by the feature during its grant is not wiped out afterwards.
  const rewardType_AD reward = rwType;
  rwType = rewardType_AD::Default;
  switch (reward) {
    case rewardType_AD::AD_Dia10:
    case rewardType_AD::AD_WeaponBox_Better_2:
      // The shop serves two rewards through one method, so it is told which one was earned.
      if (ShopManager::instance) ShopManager::instance->AdCard_VIDEO_WATCHED(reward);
      break;
    case rewardType_AD::RewardMultifly_Victory:
      if (GameOverManager::instance) GameOverManager::instance->AD_reward_done_VICTORY();
      break;
    case rewardType_AD::RewardMultifly_Defeat:
      if (GameOverManager::instance) GameOverManager::instance->AD_reward_done_LOSE();
      break;
    case rewardType_AD::AD_fusion_probabillity_Up:
      if (BowInventory::instance) BowInventory::instance->PERCENT_UP_VIDEO_WATCHED();
      break;
    case rewardType_AD::AD_devilsfruit:
      // The panel is looked up when the reward arrives and must be active then. `rwType` is
      // already cleared, so a later call does not try this grant again.
      if (SelectedStage* s = Shown<SelectedStage>()) {
        s->AtkUp_VIDEO_WATCHED();
      } else {
        engine::LogWarn("An attack-buff advert was watched with no stage panel shown; nothing is given");
      }
      break;
    case rewardType_AD::AD_10BOX:
      if (GachaBox* g = Shown<GachaBox>()) {
        g->RewardBox_VIDEO_WATCHED();
      } else {
        engine::LogWarn("A box advert was watched with no box page shown; nothing is given");
      }
      break;
    case rewardType_AD::AD_10BOX_RoyalBox:
      if (GachaBox* g = Shown<GachaBox>()) {
        g->RewardBox_VIDEO_WATCHED_RoyalBox();
      } else {
        engine::LogWarn("A box advert was watched with no box page shown; nothing is given");
      }
      break;
    case rewardType_AD::AD_Combistone:
      // Two screens can take this reward. An active GachaBox comes first, and the merge screen is
      // asked only when there is none.
      if (GachaBox* g = Shown<GachaBox>()) {
        g->RewardBox_VIDEO_WATCHED_stone();
      } else if (BowCombinationSlot_OnDisable* c = Shown<BowCombinationSlot_OnDisable>()) {
        c->RewardBox_VIDEO_WATCHED_stone();
      }
      break;
    case rewardType_AD::AD_Costume:
      if (SkinInventory* s = Shown<SkinInventory>()) {
        s->Costume_VIDEO_WATCHED();
      } else {
        engine::LogWarn("A skin advert was watched with no skin panel shown; nothing is given");
      }
      break;
    // Default ends here, which makes GiveReward harmless when no request is pending.
    default: break;
  }
}

void AdManager::HandleRewardBasedVideoLoaded() { engine::LogDebug("HandleRewardBasedVideoLoaded event received"); }

void AdManager::HandleRewardBasedVideoFailedToLoad(const std::string& message) {
  engine::LogDebug("HandleRewardBasedVideoFailedToLoad event received with message: {}", message);
}

void AdManager::HandleRewardBasedVideoOpened() { engine::LogDebug("HandleRewardBasedVideoOpened event received"); }
void AdManager::HandleRewardBasedVideoStarted() { engine::LogDebug("HandleRewardBasedVideoStarted event received"); }

void AdManager::HandleRewardBasedVideoRewarded(const std::string& type, double amount) {
  // The provider's type and amount go to the log only; what is granted depends on `shownFor_`.
  engine::LogDebug("HandleRewardBasedVideoRewarded event received for {} {}", amount, type);
  // The reward belongs to the request the video was shown for.
  rwType = shownFor_;
  // Cleared so that a repeated event for the same video finds Default and grants nothing.
  shownFor_ = rewardType_AD::Default;
  GiveReward();
}

// `shownFor_` is left as it is, so a rewarded event that comes after the close still pays. After a
// video closed early the value stays until the next one shown replaces it.
void AdManager::HandleRewardBasedVideoClosed() { engine::LogDebug("HandleRewardBasedVideoClosed event received"); }
void AdManager::HandleRewardBasedVideoLeftApplication() { engine::LogDebug("HandleRewardBasedVideoLeftApplication event received"); }

// ---------------------------------------------------------------- interstitial

int AdManager::InterstitialPeriod(int32_t timeCount) {
  // Both limits belong to the lower band: 600 s gives 0, 601 s and 1,200 s give 3, and 1,201 s
  // gives 1.
  if (timeCount <= kFreeSeconds) return 0;
  if (timeCount <= kSparseSeconds) return kSparsePeriod;
  return 1;
}

void AdManager::Show_Interstitial_CountAds() {
  if (AdsRemoved()) return;
  const Data* d = Record();
  // Without a record the play time counts as 0, which means no interstitial.
  const int period = InterstitialPeriod(d ? d->TimeCount : 0);
  if (period == 0) return;
  engine::AdsProvider* ads = Ads();
  if (!ads) return;
  // Tested before counting, so a turn is not used up on an advert that cannot be shown. With a
  // period of 3, two counted requests pass and the third shows.
  if (!ads->interstitial().isLoaded()) {
    RequestInterstitial();  // this request is not counted
    return;
  }
  // At least the period: a count left at 2 when the period drops from 3 to 1 still shows.
  if (++CountBattleScene >= period) {
    CountBattleScene = 0;
    Show_InterstitialVideo();
  }
}

void AdManager::Show_InterstitialVideo() {
  // Tests neither for removed adverts nor for the pacing; Show_Interstitial_CountAds does both
  // before it calls this.
  engine::AdsProvider* ads = Ads();
  if (!ads) return;
  if (ads->interstitial().isLoaded()) {
    HandInOverlayTexts(*ads);
    ads->interstitial().Show();
    ++interstitialsShown_;
  } else {
    RequestInterstitial();
  }
}

// ---------------------------------------------------------------- banner

void AdManager::RequestBanner() {
  engine::AdsProvider* ads = Ads();
  if (!ads) return;
  ads->banner().LoadBanner(bannerId_Android, engine::AdSize::Banner, engine::AdPosition::TopRight);
  // Starts the hide routine right after the load request. A banner that arrives later than its
  // short wait is hidden by HandleOnAdLoaded.
  HideBanner();
}

void AdManager::HideBanner() {
  if (!gameObject()->activeInHierarchy()) return;
  // An earlier hide is stopped so that only the newest clears `bannerHiding`. If a second began
  // 0.06 s after the first, the first would clear the flag at 0.1 s while the second still waited
  // until 0.16 s.
  if (hide_.valid()) StopCoroutine(hide_);
  hide_ = StartCoroutine(HideBannerRoutine());
}

engine::Routine AdManager::HideBannerRoutine() {
  // While this is set ShowBanner returns at once, so a show request cannot cut into a hide still
  // in progress.
  bannerHiding = true;
  co_await engine::WaitForSeconds(kBannerHideSeconds);
  if (engine::AdsProvider* ads = Ads()) ads->banner().Hide();
  bannerHiding = false;
}

void AdManager::HandleOnAdLoaded() {
  if (engine::AdsProvider* ads = Ads()) ads->banner().Hide();
}

void AdManager::HandleOnAdFailedToLoad(const std::string& message) {
  engine::LogDebug("HandleFailedToReceiveAd event received with message: {}", message);
}

void AdManager::HandleOnAdOpened() { engine::LogDebug("HandleAdOpened event received"); }

bool AdManager::AdOpenCondition() const {
  const Data* d = Record();
  // Strictly above the limit: a last stage of 16 is refused and 17 passes. Without a record the
  // answer is no.
  return d && d->MyLastStage > kBannerStage;
}

void AdManager::ShowBanner() {
  // The banner stays hidden in this game: the call only notes that it could be shown.
  if (AdsRemoved() || !AdOpenCondition() || bannerHiding) return;
  engine::LogDebug("The banner could be shown now; it stays hidden");
}

void AdManager::ShowBannerDelay() {
  if (gameObject()->activeInHierarchy()) StartCoroutine(ShowBannerDelayRoutine());
}

engine::Routine AdManager::ShowBannerDelayRoutine() {
  // Waits for as long as the stage condition fails. ShowBanner then makes its own tests, as
  // adverts may have been removed or a hide begun in the meantime.
  co_await engine::WaitUntil([this] { return AdOpenCondition(); });
  ShowBanner();
}

// ---------------------------------------------------------------- small scene behaviours

void AdBannerOnOff::OnEnable() {
  // The manager may be absent, for instance when a scene is taken down, so both calls look it up
  // afresh.
  if (AdManager* m = AdManager::Instance()) m->HideBanner();
}

void AdBannerOnOff::OnDisable() {
  if (AdManager* m = AdManager::Instance()) m->ShowBanner();
}

void AdBannerController::OnEnable() {
  if (engine::GameObject* g = AdControllerobj.get()) g->SetActive(true);
}

void AdBannerController::OnDisable() {
  if (engine::GameObject* g = AdControllerobj.get()) g->SetActive(false);
}

void AdHurryFillBar::OnEnable() {
  // Refilled on each showing, as Fill counts down from whatever amount the image holds.
  if (engine::Image* img = fillImg.get()) img->SetFillAmount(1);
  StartCoroutine(Fill());
}

engine::Routine AdHurryFillBar::Fill() {
  for (;;) {
    // Fetched anew each frame because the image may go while the routine waits. In that case the
    // routine ends without hiding the objects in `offObject`.
    engine::Image* img = fillImg.get();
    if (!img) co_return;
    if (img->fillAmount() <= 0) break;
    // Each frame takes off its share of the whole time: with 3.7 s, a frame of 0.037 s removes
    // 0.01. A `startTime` of zero or less is replaced by one second, which avoids a division by
    // zero or a bar that grows.
    img->SetFillAmount(img->fillAmount() - world().deltaTime() / (startTime > 0 ? startTime : 1.0f));
    co_await engine::NextFrame();
  }
  // Reached only through the `break` above, once the bar is empty. Objects that no longer exist
  // are skipped.
  for (const auto& h : offObject)
    if (engine::GameObject* g = h.get()) g->SetActive(false);
}
