#pragma once
// Small builders shared by the UI templates: panels, labels and buttons placed in their parent's
// rectangle.
#include <functional>
#include <string>

#include "engine/core/math.hpp"
#include "engine/core/object.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/text.hpp"

namespace ui_parts {

// Held while a template builds its tree: Awake and OnEnable of the new components wait until the
// whole tree and its fields are in place, whether or not the caller went through Instantiate.
class BuildScope {
 public:
  BuildScope();
  ~BuildScope();
  BuildScope(const BuildScope&) = delete;
  BuildScope& operator=(const BuildScope&) = delete;
};

// A rectangle of `size` centred at `offset` from the parent's centre.
engine::GameObject* Box(engine::GameObject* parent, const char* name, engine::Vec2 size, engine::Vec2 offset = {});
// Stretched over the whole parent.
engine::GameObject* Fill(engine::GameObject* parent, const char* name);
engine::Image* AddImage(engine::GameObject* go, engine::Color c, bool takesHits = true);
// A label over the whole of `go` (or a new child of that size).
engine::Text* AddLabel(engine::GameObject* go, const std::string& text, int fontSize,
                       engine::TextAnchor align = engine::TextAnchor::MiddleCenter);
// A button with a label; `onClick` runs on a click.
engine::Button* MakeButton(engine::GameObject* parent, const char* name, const std::string& label, engine::Vec2 size,
                           engine::Vec2 offset, std::function<void()> onClick);

}  // namespace ui_parts
