#include "game/bot/bot_finder.hpp"

BotFinder::BotFinder(engine::World& world) : world_(world) {
  // The counter outlives the finder: the world keeps the call.
  world_.sceneLoaded.push_back([loads = loads_](const engine::SceneInfo&) { ++*loads; });
}

engine::Behaviour* BotFinder::Newest() const {
  engine::Behaviour* last = nullptr;
  for (engine::Behaviour* b : world_.behaviours()) last = b;
  return last;
}

void BotFinder::ScanRoots() {
  roots_.clear();
  for (engine::GameObject* r : world_.roots()) roots_[r->name].emplace_back(r);
  rootsLoads_ = loads();
  rootsFrame_ = frame();
}

const BotFinder::Roots& BotFinder::RootsNamed(std::string_view name) {
  auto stale = [&] {
    if (rootsLoads_ != loads() || frame() - rootsFrame_ >= kRootScanFrames) return true;
    auto it = roots_.find(name);
    if (it == roots_.end()) return false;
    for (const auto& h : it->second) {
      engine::GameObject* r = h.get();
      if (!r || r->transform()->parent() || r->name != name) return true;
    }
    return false;
  };
  if (stale()) ScanRoots();
  auto it = roots_.find(name);
  return it == roots_.end() ? noRoots_ : it->second;
}

engine::GameObject* BotFinder::Find(std::string_view path) {
  // As GameObject::Find reads a path: the first root of that name (in creation order) under which
  // the rest of the path leads to an active object.
  if (path.find('/') == std::string_view::npos) return engine::GameObject::Find(path);
  if (path.front() == '/') path.remove_prefix(1);
  const size_t slash = path.find('/');
  const std::string_view first = path.substr(0, slash);
  for (const auto& h : RootsNamed(first)) {
    engine::GameObject* r = h.get();
    if (!r) continue;
    engine::Transform* t = slash == std::string_view::npos ? r->transform() : r->transform()->Find(path.substr(slash + 1));
    if (t && t->gameObject()->activeInHierarchy()) return t->gameObject();
  }
  return nullptr;
}
