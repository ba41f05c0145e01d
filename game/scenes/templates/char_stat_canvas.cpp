/*
 * Turns a packaged path into a factory for one species' plate: the lookup only checks the path,
 * and an object is made each time the returned function is called.
 */
#include "game/scenes/templates/char_stat_canvas.hpp"

#include "engine/render/sprite_renderer.hpp"

namespace {

constexpr const char* kPrefix = "Canvases/Char_StatCanvas_";

engine::GameObject* Build(int species) {
  engine::GameObject* root = engine::GameObject::Create("Char_StatCanvas_" + std::to_string(species));
  engine::GameObject* plate = engine::GameObject::Create("Plate", root->transform());
  plate->transform()->SetLocalPosition({0, 0.6f, 0});
  auto* r = plate->AddComponent<engine::SpriteRenderer>();
  // Five plate colours, one per species, so two species side by side are told apart.
  static constexpr engine::Color kColours[kStatCanvasSpecies] = {
      {0.95f, 0.35f, 0.30f, 1}, {0.35f, 0.75f, 0.35f, 1}, {0.35f, 0.55f, 0.95f, 1},
      {0.95f, 0.80f, 0.25f, 1}, {0.70f, 0.45f, 0.90f, 1}};
  r->color = kColours[species];
  r->sortingLayerName = "Character";
  return root;
}

}  // namespace

std::function<engine::GameObject*()> StatCanvasTemplate(const std::string& path) {
  const std::string prefix = kPrefix;
  // Exactly one character may follow the prefix, so an ending of "_3" passes while "_12" is
  // refused by its length.
  if (path.size() != prefix.size() + 1 || path.compare(0, prefix.size(), prefix) != 0) return {};
  const int species = path.back() - '0';
  // Build indexes its colour table without a check, so endings such as "_5" or "_x" must stop
  // here.
  if (species < 0 || species >= kStatCanvasSpecies) return {};
  return [species] { return Build(species); };
}
