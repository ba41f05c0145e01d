#include "game/bot/bot_finder.hpp"

BotFinder::BotFinder(engine::World& world) : world_(world) {
  // The counter outlives the finder: the world keeps the call.
  world_.sceneLoaded.push_back([loads = loads_](const engine::SceneInfo&) { ++*loads; });
}

engine::Behaviour* BotFinder::Newest() const { return world_.newestBehaviour(); }

engine::GameObject* BotFinder::Find(std::string_view path) { return engine::GameObject::Find(path); }
