#include "game/scenes/templates/useful_manager.hpp"

#include "engine/core/log.hpp"
#include "engine/render/sprite.hpp"
#include "game/foundation/useful_manager.hpp"
#include "game/scenes/templates/ui_parts.hpp"

namespace useful_icons {
// Each icon is a sprite some packaged folder already holds: boxes from "Chest", currencies from
// "Icon", bows by the first bow of each grade (six per grade), elements by their skill badges.
const std::vector<IconRef>& RewardNames() {
  static const std::vector<IconRef> names = {
      {"Chest", "WraithBox"},      {"Chest", "GoldBox"},        {"BowImage", "WeaponBow0_0"},
      {"BowImage", "WeaponBow0_6"}, {"BowImage", "WeaponBow0_12"}, {"BowImage", "WeaponBow0_18"},
      {"BowImage", "WeaponBow0_24"}, {"BowImage", "WeaponBow0_30"}, {"Icon", "Coin"},
      {"Icon", "Dia"},              {"Icon", "Soul"},             {"Icon", "CombiStone"},
  };
  return names;
}
const std::vector<IconRef>& CoinNames() {
  static const std::vector<IconRef> names = {
      {"Icon", "Gem"}, {"Icon", "Coin"}, {"Icon", "Dia"}, {"Icon", "Soul"}, {"Icon", "Ad"}};
  return names;
}
const std::vector<IconRef>& ElementNames() {
  static const std::vector<IconRef> names = {{"BowImage", "qqqSkillBtns_6"},  {"BowImage", "qqqSkillBtns_7"},
                                             {"BowImage", "qqqSkillBtns_8"},  {"BowImage", "qqqSkillBtns_9"},
                                             {"BowImage", "qqqSkillBtns_10"}, {"BowImage", "qqqSkillBtns_11"}};
  return names;
}
}  // namespace useful_icons

namespace {
std::vector<const engine::Sprite*> Load(const std::vector<useful_icons::IconRef>& refs) {
  std::vector<const engine::Sprite*> out;
  for (const auto& r : refs) {
    const engine::Sprite* s = engine::Sprites()->Load(r.folder, r.name);
    if (!s) engine::LogWarn("icon {}/{} is in no sprite folder", r.folder, r.name);
    out.push_back(s);
  }
  return out;
}
}  // namespace

engine::GameObject* UsefulManagerObject() {
  ui_parts::BuildScope scope;
  engine::GameObject* root = engine::GameObject::Create("UsefulManager");
  auto* um = root->AddComponent<UsefulManager>();
  // The battle bow starts in pull mode: drawn back like a bow or a slingshot, the arrow flies away
  // from the drag. The aim settings of the battle switch it.
  um->AimDirection_PULL = true;
  um->rewarImgs = Load(useful_icons::RewardNames());
  um->coinImgs = Load(useful_icons::CoinNames());
  um->ElementTypeImgs = Load(useful_icons::ElementNames());
  um->Rw_ArrowImg = engine::Sprites()->Load("ArrowImage", "Arrows0_0");
  return root;
}
