#pragma once
// The UsefulManager object with its icon arrays filled from the sprite library:
//   reward icons (rewarImgs), price icons (coinImgs), element icons (ElementTypeImgs), in the
//   index orders UsefulManager's look-ups use, each taken from the folder that draws it; the basic
//   arrow's icon is the first arrow of "ArrowImage". A name the library lacks leaves a null entry.
#include <string>
#include <vector>

#include "engine/core/object.hpp"

namespace useful_icons {
struct IconRef {
  std::string folder;
  std::string name;
};
// rewarImgs: 0 WraithBox, 1 GoldBox, 2..7 Normal..Mythic bow, 8 gold, 9 diamond, 10 soul stone,
// 11 combination stone.
const std::vector<IconRef>& RewardNames();
// coinImgs: 0 cash, 1 gold, 2 diamond, 3 soul stone, 4 advert.
const std::vector<IconRef>& CoinNames();
// ElementTypeImgs: Fire, Wood, Earth, Thunder, Ice, Wind.
const std::vector<IconRef>& ElementNames();
}  // namespace useful_icons

engine::GameObject* UsefulManagerObject();
