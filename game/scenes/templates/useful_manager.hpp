#pragma once
// The UsefulManager object with its icon arrays filled from the sprite library:
//   folder "UIIcons": reward icons (rewarImgs), price icons (coinImgs), element icons
//   (ElementTypeImgs), in the index orders UsefulManager's look-ups use; the basic arrow's icon is
//   the first arrow of "ArrowImage". A name the library lacks leaves a null entry.
#include <string>
#include <vector>

#include "engine/core/object.hpp"

namespace useful_icons {
inline constexpr const char* kFolder = "UIIcons";
// rewarImgs: 0 WraithBox, 1 GoldBox, 2..7 Normal..Mythic bow, 8 gold, 9 diamond, 10 soul stone,
// 11 combination stone.
const std::vector<std::string>& RewardNames();
// coinImgs: 0 cash, 1 gold, 2 diamond, 3 soul stone, 4 advert.
const std::vector<std::string>& CoinNames();
// ElementTypeImgs: Fire, Wood, Earth, Thunder, Ice, Wind.
const std::vector<std::string>& ElementNames();
}  // namespace useful_icons

engine::GameObject* UsefulManagerObject();
