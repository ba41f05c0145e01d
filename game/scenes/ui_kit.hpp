#pragma once
// Small builders for the screens the scenes make in code: overlay canvases on the 1280x720 screen,
// panels, labels and buttons placed from the centre of their parent.
#include <functional>
#include <string>

#include "engine/core/math.hpp"
#include "engine/core/object.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/text.hpp"

namespace ui_kit {

// The palette of the start-up and lobby screens.
inline constexpr engine::Color kBackdrop{0.07f, 0.09f, 0.14f, 1};
inline constexpr engine::Color kPanel{0.13f, 0.16f, 0.24f, 0.96f};
inline constexpr engine::Color kButton{0.93f, 0.62f, 0.18f, 1};
inline constexpr engine::Color kButtonQuiet{0.30f, 0.36f, 0.50f, 1};
inline constexpr engine::Color kLabel{1, 1, 1, 1};
inline constexpr engine::Color kLabelDark{0.10f, 0.08f, 0.05f, 1};

// A root object with a screen-space overlay canvas; a higher order draws above.
engine::GameObject* Canvas(const std::string& name, int sortingOrder);
// A child object with a rectangle of `size` whose centre is `offset` from the parent's centre.
engine::GameObject* Rect(engine::GameObject* parent, const std::string& name, engine::Vec2 size,
                         engine::Vec2 offset = {});
// A child object stretched over its parent.
engine::GameObject* Stretch(engine::GameObject* parent, const std::string& name);
// A solid image on an object; it takes pointer hits only when asked (so labels and backdrops never
// hide the buttons).
engine::Image* Fill(engine::GameObject* go, engine::Color color, bool takesHits = false);
engine::GameObject* Panel(engine::GameObject* parent, const std::string& name, engine::Vec2 size,
                          engine::Vec2 offset, engine::Color color);
// Gives an object's image the lobby's window frame: the "Panel" sprite, sliced (rounded corners
// and a rim that keep their size however large the window), tinted with the image's colour.
engine::Image* Framed(engine::GameObject* go);
engine::Text* Label(engine::GameObject* parent, const std::string& name, const std::string& text, int fontSize,
                    engine::Vec2 size, engine::Vec2 offset, engine::Color color = kLabel);
// A button with a centred label; `onClick` runs on each click.
engine::Button* Button(engine::GameObject* parent, const std::string& name, const std::string& label,
                       engine::Vec2 size, engine::Vec2 offset, std::function<void()> onClick,
                       engine::Color color = kButton, engine::Color labelColor = kLabelDark);
// A camera that clears the screen, for the scenes that draw only UI.
engine::GameObject* PlainCamera();

}  // namespace ui_kit
