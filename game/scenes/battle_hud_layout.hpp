#pragma once
// Where the battle screen's parts stand: canvas pixels of the 1280x720 screen, measured from its
// centre (x to the right, y up), each a centre and a size. The window shows the whole canvas
// letterboxed at any shape (4:3 gets bars above and below, 21:9 bars at the sides), so these places
// hold at every window shape; the fonts are large enough to read on a 4:3 window of 1024x768.
//
//   top:    loot plate | Time clock | killshot and Fever | stage and wave bar | pause | aim
//   middle: start banner, the weak-element warning under the top row, the boss's reward card
//   bottom: arrow icon, ammo gauge and shots, direction keys (left); the action strip (right)
//
// The bottom-right strip (x 60 to 640, y -360 to -190) belongs to the action buttons: the Guard
// button and the element skill, soul gauge and ally command buttons beside it. Nothing else of the
// HUD enters it.
#include "engine/core/math.hpp"

namespace battle_hud {

struct Place {
  engine::Vec2 centre;
  engine::Vec2 size;
};

// The action strip, kept free for the action buttons.
inline constexpr Place kActionStrip{{350, -275}, {580, 170}};
inline constexpr Place kGuardButton{{545, -265}, {130, 130}};
// Inside the Guard button (button-local): the word above, the cooldown digit below.
inline constexpr Place kGuardLabel{{0, 36}, {124, 44}};
inline constexpr Place kGuardDigit{{0, -20}, {124, 60}};

// Top row.
inline constexpr Place kLootPlate{{-485, 296}, {300, 124}};
inline constexpr Place kTimePlate{{-250, 310}, {130, 64}};
inline constexpr Place kKillshotPlate{{0, 300}, {280, 116}};
inline constexpr Place kStagePlate{{270, 310}, {240, 80}};
inline constexpr Place kPauseButton{{445, 318}, {90, 64}};
inline constexpr Place kAimButton{{565, 318}, {130, 64}};

// Inside the killshot plate (plate-local).
inline constexpr Place kKillshotBar{{0, 40}, {240, 14}};
inline constexpr Place kKillshotText{{0, 12}, {260, 36}};
inline constexpr Place kFeverBar{{0, -17}, {240, 10}};
inline constexpr Place kFeverText{{0, -40}, {160, 30}};

// Middle.
// The banner ends left of the wave base's element badge (x 295 to 335, y 45 to 85).
inline constexpr Place kBanner{{0, 110}, {560, 90}};
inline constexpr Place kInferiorWarning{{0, 200}, {640, 48}};
inline constexpr Place kRewardCard{{0, -40}, {150, 190}};
inline constexpr Place kNoArrowsWarning{{-300, -140}, {360, 48}};

// Bottom left.
inline constexpr Place kArrowIcon{{-580, -308}, {64, 64}};
inline constexpr Place kArrowGauge{{-340, -320}, {300, 22}};
inline constexpr Place kShotCount{{-340, -290}, {300, 12}};
inline constexpr Place kLeftKey{{-570, -226}, {100, 80}};
inline constexpr Place kRightKey{{-450, -226}, {100, 80}};

// Modal panels, in the middle of the screen, clear of the action strip; the Time clock stays in
// view above them.
inline constexpr Place kResultPanel{{0, 20}, {680, 400}};
inline constexpr Place kBossResultPanel{{0, 20}, {560, 360}};
inline constexpr Place kPausePanel{{0, 10}, {420, 380}};
inline constexpr Place kAimSettings{{0, 0}, {460, 340}};

// Canvas pixels from the bottom-left corner, for parts anchored there.
constexpr engine::Vec2 FromCorner(engine::Vec2 centred) { return {centred.x + 640, centred.y + 360}; }

}  // namespace battle_hud
