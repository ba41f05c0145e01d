/*
 * Creates the rectangles, images, labels and buttons that the UI templates are put together from.
 * The larger builders rest on the smaller: MakeButton combines Box, AddImage and AddLabel, and
 * AddLabel may call Fill for a child of its own.
 */
#include "game/scenes/templates/ui_parts.hpp"

#include "engine/core/world.hpp"
#include "engine/ui/rect_transform.hpp"

namespace ui_parts {

using namespace engine;

// Begin and end both ask for the current world, so it must stay the same while the scope lives.
BuildScope::BuildScope() { World::Current().BeginBuild(); }
BuildScope::~BuildScope() { World::Current().EndBuild(); }

GameObject* Box(GameObject* parent, const char* name, Vec2 size, Vec2 offset) {
  GameObject* go = GameObject::Create(name, parent ? parent->transform() : nullptr);
  RectTransform* rt = RectTransform::Of(go);
  rt->SetSizeDelta(size);
  rt->SetAnchoredPosition(offset);
  return go;
}

GameObject* Fill(GameObject* parent, const char* name) {
  GameObject* go = GameObject::Create(name, parent ? parent->transform() : nullptr);
  RectTransform* rt = RectTransform::Of(go);
  // Anchored to the parent's corners, a size delta of zero means exactly the parent's size, even
  // when that changes.
  rt->SetAnchors({0, 0}, {1, 1});
  rt->SetSizeDelta({0, 0});
  rt->SetAnchoredPosition({0, 0});
  return go;
}

Image* AddImage(GameObject* go, Color c, bool takesHits) {
  auto* img = go->AddComponent<Image>();
  img->color = c;
  img->raycastTarget = takesHits;
  return img;
}

Text* AddLabel(GameObject* go, const std::string& text, int fontSize, TextAnchor align) {
  // An object that already has a graphic keeps it, and the text goes on a stretched child; the
  // returned Text may therefore not sit on `go`.
  GameObject* host = go->GetComponent<Graphic>() ? Fill(go, "Text") : go;
  auto* t = host->AddComponent<Text>();
  t->text = text;
  t->fontSize = fontSize;
  t->alignment = align;
  // Lets clicks through to whatever lies behind the words, such as a button's image.
  t->raycastTarget = false;
  return t;
}

Button* MakeButton(GameObject* parent, const char* name, const std::string& label, Vec2 size, Vec2 offset,
                   std::function<void()> onClick) {
  GameObject* go = Box(parent, name, size, offset);
  AddImage(go, {0.93f, 0.78f, 0.35f, 1});  // the game's gold buttons: they read as pressable on slate
  auto* b = go->AddComponent<Button>();
  b->onClick.AddListener(std::move(onClick));
  Text* t = AddLabel(go, label, 26);
  t->color = {0.15f, 0.1f, 0.05f, 1};
  return b;
}

}  // namespace ui_parts
