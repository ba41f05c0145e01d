#include "game/scenes/templates/useful_manager.hpp"

#include "engine/render/sprite.hpp"
#include "game/foundation/useful_manager.hpp"
#include "game/scenes/templates/ui_parts.hpp"

namespace useful_icons {
const std::vector<std::string>& RewardNames() {
  static const std::vector<std::string> names = {
      "reward_WraithBox", "reward_GoldBox",   "reward_NormalBow", "reward_RareBow",
      "reward_UniqueBow", "reward_EpicBow",   "reward_LegendBow", "reward_MythicBow",
      "reward_Gold",      "reward_Diamond",   "reward_SoulStone", "reward_CombiStone",
  };
  return names;
}
const std::vector<std::string>& CoinNames() {
  static const std::vector<std::string> names = {"price_Cash", "price_Gold", "price_Diamond", "price_SoulStone",
                                                 "price_Advert"};
  return names;
}
const std::vector<std::string>& ElementNames() {
  static const std::vector<std::string> names = {"element_Fire", "element_Wood", "element_Earth",
                                                 "element_Thunder", "element_Ice", "element_Wind"};
  return names;
}
}  // namespace useful_icons

namespace {
std::vector<const engine::Sprite*> Load(const std::vector<std::string>& names) {
  std::vector<const engine::Sprite*> out;
  for (const std::string& n : names) out.push_back(engine::Sprites()->Load(useful_icons::kFolder, n));
  return out;
}
}  // namespace

engine::GameObject* UsefulManagerObject() {
  ui_parts::BuildScope scope;
  engine::GameObject* root = engine::GameObject::Create("UsefulManager");
  auto* um = root->AddComponent<UsefulManager>();
  um->rewarImgs = Load(useful_icons::RewardNames());
  um->coinImgs = Load(useful_icons::CoinNames());
  um->ElementTypeImgs = Load(useful_icons::ElementNames());
  um->Rw_ArrowImg = engine::Sprites()->Load("ArrowImage", "Arrows0_0");
  return root;
}
