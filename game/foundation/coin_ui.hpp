#pragma once
// CoinUI: the reward pop-up of a currency. RewardUp shows the pop-up with the currency's icon and
// "<name> x <count>" (the name in the player's language), and credits the wallet; the pop-up is closed by its own button.
//
//   CoinUI* ui = engine::FindObjectOfType<CoinUI>(true);
//   if (ui) ui->RewardUp(RewardType::Soul, 25);  // "Soul stones x 25" ("소울스톤 x 25"), 25 credited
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
  // The names of the four currencies (text ids; their Korean rows are the pop-up's own words, which
  // stand in when no table is loaded). The pop-up reads "<name> x <count>".
  static constexpr int32_t kText_Gold = 17203, kText_Soul = 17204, kText_Dia = 17205, kText_Stone = 17206;
  static constexpr const char* kLabel_Gold = "골드";
  static constexpr const char* kLabel_Soul = "소울스톤";
  static constexpr const char* kLabel_Dia = "다이아";
  static constexpr const char* kLabel_Stone = "융합석";
  // "<name> x <count>" in the player's language.
  static std::string RewardText(RewardType type, int64_t count);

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
