#pragma once
// GachaBox: the box page. It sells boxes at its own prices without confirmation and offers three
// rewarded adverts with cooldowns: ten bow boxes (1,200 s), ten diamond boxes (1,200 s) and 30
// combination stones (300 s, the cooldown the crafting panel's advert shares).
#include <cstdint>

#include "engine/core/object.hpp"
#include "engine/core/routine.hpp"
#include "engine/ui/text.hpp"
#include "game/foundation/enums.hpp"

class GachaBox : public engine::Behaviour {
 public:
  static constexpr int32_t kBoxCooldown = 1200;
  static constexpr int32_t kStoneCooldown = 300;
  static constexpr int kAdvertBoxes = 10;
  static constexpr int64_t kAdvertStones = 30;
  static constexpr float kRewardDelay = 0.05f;
  static constexpr int32_t kText_BoxReady = 20191, kText_StoneReady = 20192;

  // One advert's countdown.
  struct Countdown {
    bool AD_possible = false;
    int32_t TimeInt = 0;
    int32_t minute = 0, second = 0;
    engine::Handle<engine::Text> TimecountText;
  };
  Countdown box, royalBox, stone;  // _ (ten bow boxes), _RoyalBox, _stone

  void Gacha_Soul_1();
  void Gacha_Soul_11();
  void Gacha_Dia_1();
  void Gacha_Dia_11();

  void AD_btn();
  void AD_btn_royalbox();
  void AD_btn_stone();
  void RewardBox_VIDEO_WATCHED();
  void RewardBox_VIDEO_WATCHED_RoyalBox();
  void RewardBox_VIDEO_WATCHED_stone();

  void OnEnable() override;

 private:
  enum class Which { Box, RoyalBox, Stone };
  Countdown& Of(Which w);
  static int32_t Cooldown(Which w);
  void StopAndGoIE(Which w);
  void Ask(Which w, rewardType_AD reward);
  engine::Routine Count(Which w);
  engine::Routine Delay_WraithBox();
  engine::Routine Delay_RoyalBox();
  engine::Routine routines_[3];
};
