#pragma once
// CoinUI: the reward pop-up of a currency. RewardUp shows the pop-up with the currency's icon and
// "<name> x <count>", and credits the wallet; the pop-up is closed by its own button.
//
//   CoinUI* ui = engine::FindObjectOfType<CoinUI>(true);
//   if (ui) ui->RewardUp(RewardType::Soul, 25);  // "소울스톤 x 25", 25 soul stones credited
//
// A reward that is no currency only opens the pop-up with what it showed before, and credits nothing.
#include <cstdint>
#include <string>

#include "engine/core/object.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/text.hpp"
#include "game/foundation/enums.hpp"

class CoinManager;

class CoinUI : public engine::Behaviour {
 public:
  // The labels of the four currencies (the pop-up's own words, in either language).
  static constexpr const char* kLabel_Gold = "골드 x ";
  static constexpr const char* kLabel_Soul = "소울스톤 x ";
  static constexpr const char* kLabel_Dia = "다이아 x ";
  static constexpr const char* kLabel_Stone = "융합석 x ";

  CoinManager* theCoin = nullptr;
  // Scene values.
  engine::Handle<engine::GameObject> RewardUI;  // the pop-up
  engine::Handle<engine::Text> RewardCount;
  engine::Handle<engine::Image> RewardImg;

  void RewardUp(RewardType type, int64_t count);
  // The pop-up's close button.
  void Close();

  void Start() override;
};
