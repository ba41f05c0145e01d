#pragma once
// What the bot sees of the screen: whether a widget shows, where its centre is on the screen, and
// whether a tap there would reach it (nothing covering it). Taps go through the bot's hand.
#include <optional>
#include <set>
#include <string>

#include "engine/core/math.hpp"
#include "engine/core/object.hpp"
#include "engine/core/world.hpp"
#include "game/bot/bot_finder.hpp"
#include "game/bot/bot_hand.hpp"

class BotView {
 public:
  BotView(engine::World& world, BotHand& hand) : world_(world), hand_(hand), finder_(world) {}

  engine::World& world() { return world_; }
  BotHand& hand() { return hand_; }
  // The bot's kept look-ups (bot_finder.hpp).
  BotFinder& finder() { return finder_; }

  // The object at that path when it is active in the hierarchy, else null.
  engine::GameObject* Shown(const std::string& path) { return engine::GameObject::Find(path); }
  // A child (by path below it) of `parent` when it is active in the hierarchy.
  static engine::GameObject* ShownChild(engine::GameObject* parent, const std::string& path);
  // The screen point (pixels, origin bottom-left) of a UI object's centre.
  std::optional<engine::Vec2> ScreenCentre(engine::GameObject* go);

  // Taps the centre of a shown widget that takes the tap there (the topmost object under the point
  // is the widget or one of its children; a button must be interactable). False, with a line on
  // the console the first time, when something covers it.
  bool Tap(engine::GameObject* widget);
  bool Tap(const std::string& path) { return Tap(Shown(path)); }
  // Where a UI object (of an overlay or a world canvas) appears on the screen.
  std::optional<engine::Vec2> OnScreen(engine::GameObject* go);
  // The point where a shown widget takes a tap (its centre, nothing covering it), else nothing.
  std::optional<engine::Vec2> Reach(engine::GameObject* widget);

 private:
  engine::World& world_;
  BotHand& hand_;
  BotFinder finder_;
  std::set<std::string> reported_;
};
