#pragma once
// Where the end of a battle reaches the lobby's features: the missions and the adverts.
//
// Each call does the part of the feature that the battle's result needs, on the blackboard and the
// save record in memory, until the lobby feature that owns it takes the call over.
#include <cstdint>
#include <functional>

class DataBaseManager;

namespace battle_results {

inline constexpr int32_t kLastStage = 150;
// Play time (seconds) below which no interstitial is shown, and below which only every third
// request shows one.
inline constexpr int32_t kInterstitialFreeSeconds = 600;
inline constexpr int32_t kInterstitialSparseSeconds = 1200;
inline constexpr int kInterstitialSparseEvery = 3;

// The mission rows: last stage (row 1), monster kills (4) and killshots (5) take the blackboard's
// counters, which reach the save record with them.
void FeedMissions(DataBaseManager& db, bool lastStage);

// A rewarded advert; `reward` runs when it was watched. Nothing happens when none is loaded.
void ShowRewardedVideo(std::function<void()> reward);
// The paced interstitial: none up to 600 s of play, every third request up to 1,200 s, then each.
void Show_Interstitial_CountAds();
// Whether the request numbered `request` (from 1) at `playSeconds` of play shows an advert.
bool InterstitialDue(int32_t playSeconds, int request);
// Requests counted so far in this run (tests).
int InterstitialRequests();

}  // namespace battle_results
