#pragma once
// What the bot does in the lobby, one entry per lobby feature, tried in order each time the bot is
// free to act: the first entry that acts ends the turn. A new lobby panel teaches the bot by adding
// its entry to the list in lobby_steps.cpp.
#include <vector>

#include "game/bot/bot_view.hpp"

struct LobbyStep {
  const char* name;
  // Acts (taps something) and returns true, or returns false when there is nothing to do for it.
  bool (*act)(BotView& view);
  // Also while the lobby tutorial leads: notices and windows that cover what it points at, or that
  // it waits to see closed.
  bool duringTutorial = false;
};

const std::vector<LobbyStep>& LobbySteps();

// The upgrading player's list (PlayerBotOptions::upgrade): the same steps, and before the panels
// are closed, the cheaper of Attack and HP bought while the gold lasts, the owned bow that deals
// the next stage's enemies the most (its element against theirs) equipped, and the first boss of
// the boss list that is open and ready fought (before the next stage) once the arrows are in
// their slots.
const std::vector<LobbyStep>& UpgradingLobbySteps();

// The upgrading list's boss step: the first boss of the boss list that is open and ready, fought
// once the arrows are in their slots.
bool FightBossStep(BotView& view);
