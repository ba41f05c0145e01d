/*
 * Stacks small steps into UI objects: Canvas makes a root, Rect and Stretch hang rectangles under
 * a parent, and Fill, Label, Panel and Button put something visible on them. The new objects
 * belong to the scene at once, and the returned pointer is there for further tuning. Except in
 * Framed, the object passed in must not be null.
 */
#include "game/scenes/ui_kit.hpp"

#include "engine/render/camera.hpp"
#include "engine/render/sprite.hpp"
#include "engine/ui/canvas.hpp"
#include "engine/ui/rect_transform.hpp"

namespace ui_kit {

using namespace engine;

GameObject* Canvas(const std::string& name, int sortingOrder) {
  GameObject* go = GameObject::Create(name);
  // Called for its effect: it gives the new object its rectangle.
  RectTransform::Of(go);
  // Needs the engine:: prefix, because plain Canvas names this function here.
  auto* c = go->AddComponent<engine::Canvas>();
  c->renderMode = RenderMode::ScreenSpaceOverlay;
  c->sortingOrder = sortingOrder;
  return go;
}

GameObject* Rect(GameObject* parent, const std::string& name, Vec2 size, Vec2 offset) {
  GameObject* go = GameObject::Create(name, parent->transform());
  RectTransform* r = RectTransform::Of(go);
  r->SetSizeDelta(size);
  r->SetAnchoredPosition(offset);
  return go;
}

GameObject* Stretch(GameObject* parent, const std::string& name) {
  GameObject* go = GameObject::Create(name, parent->transform());
  RectTransform* r = RectTransform::Of(go);
  // With the anchors on the parent's opposite corners, the size delta is the difference from the
  // parent's size: zero gives exactly that size, and it follows later changes.
  r->SetAnchors({0, 0}, {1, 1});
  r->SetSizeDelta({0, 0});
  r->SetAnchoredPosition({0, 0});
  return go;
}

Image* Fill(GameObject* go, Color color, bool takesHits) {
  auto* img = go->AddComponent<Image>();
  img->color = color;
  img->raycastTarget = takesHits;
  return img;
}

GameObject* Panel(GameObject* parent, const std::string& name, Vec2 size, Vec2 offset, Color color) {
  GameObject* go = Rect(parent, name, size, offset);
  Fill(go, color);
  return go;
}

Image* Framed(GameObject* go) {
  // Call Fill first: a null object, or one without an Image, comes back as null and nothing
  // changes.
  Image* img = go ? go->GetComponent<Image>() : nullptr;
  if (!img) return nullptr;
  img->sprite = Sprites()->Load("UI", "Panel");
  img->type = Image::Type::Sliced;
  return img;
}

Text* Label(GameObject* parent, const std::string& name, const std::string& text, int fontSize, Vec2 size,
            Vec2 offset, Color color) {
  GameObject* go = Rect(parent, name, size, offset);
  auto* t = go->AddComponent<engine::Text>();
  t->text = text;
  t->fontSize = fontSize;
  t->color = color;
  t->alignment = TextAnchor::MiddleCenter;
  return t;
}

engine::Button* Button(GameObject* parent, const std::string& name, const std::string& label, Vec2 size,
                       Vec2 offset, std::function<void()> onClick, Color color, Color labelColor) {
  GameObject* go = Rect(parent, name, size, offset);
  // The image is the button's click area, so it must take hits, unlike a plain Fill.
  Fill(go, color, true);
  auto* b = go->AddComponent<engine::Button>();
  b->onClick.AddListener(std::move(onClick));
  GameObject* text = Stretch(go, "Text");
  auto* t = text->AddComponent<engine::Text>();
  t->text = label;
  // The font follows the height alone, rounded down: a button 84 high gets 37 (37.8 cut). A long
  // label needs a wider button.
  t->fontSize = static_cast<int>(size.y * 0.45f);
  t->color = labelColor;
  t->alignment = TextAnchor::MiddleCenter;
  return b;
}

GameObject* PlainCamera() {
  GameObject* go = GameObject::Create("Main Camera");
  go->tag = "MainCamera";
  // Stands back from the z 0 plane, so that whatever lies there is in front of the camera.
  go->transform()->SetPosition({0, 0, -10});
  auto* cam = go->AddComponent<Camera>();
  cam->backgroundColor = kBackdrop;
  return go;
}

}  // namespace ui_kit
