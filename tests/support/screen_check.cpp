/*
 * Judges a UI panel in two ways: by geometry and ray casts on the live world, and by the pixels of
 * an off-screen picture. Both rest on ScreenRectOf, which lays the canvases out and maps an
 * object's rectangle to screen pixels with the origin at the bottom left. The list-returning
 * checks walk the components under a root and return one line of text per problem, so an empty
 * list is a pass. Shots steps one frame with an off-screen canvas alive, stores the PNG, then
 * combines the pixel checks, the ray cast and ClippedTexts for each path it is given.
 */
#include "support/screen_check.hpp"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <set>

#include <gtest/gtest.h>

#include "engine/render/window.hpp"
#include "engine/ui/canvas.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/event_system.hpp"
#include "engine/ui/graphic.hpp"
#include "engine/ui/rect_transform.hpp"
#include "engine/ui/scroll_rect.hpp"
#include "engine/ui/selectable.hpp"
#include "engine/ui/text.hpp"

namespace game_test {

// Climbs from the object to its root, putting each name in front. A null object gives an empty
// string, so callers may pass one straight into a message.
std::string PathOf(const engine::GameObject* go) {
  std::string path;
  for (const engine::Transform* t = go ? go->transform() : nullptr; t; t = t->parent())
    path = path.empty() ? t->gameObject()->name : t->gameObject()->name + "/" + path;
  return path;
}

// Empty when the object is null, has no RectTransform or canvas, or a corner cannot be mapped to
// the screen. Callers take a zero size to mean "no place on the screen".
engine::Rect ScreenRectOf(engine::World& world, engine::GameObject* go) {
  if (!go) return {};
  engine::EventSystem::Of(world).LayoutAll();
  engine::RectTransform* rt = go->GetComponent<engine::RectTransform>();
  engine::Canvas* canvas = rt ? rt->canvas() : nullptr;
  if (!canvas) return {};
  const engine::Rect r = rt->worldRect();
  engine::Vec2 a, b;
  if (!canvas->WorldToScreen({r.x, r.y}, &a) || !canvas->WorldToScreen({r.x + r.width, r.y + r.height}, &b)) return {};
  // The two mapped corners may come out in either order, so the minimum and the absolute
  // difference keep the size from going negative.
  return {std::min(a.x, b.x), std::min(a.y, b.y), std::fabs(b.x - a.x), std::fabs(b.y - a.y)};
}

std::optional<engine::Vec2> ScreenCentreOf(engine::World& world, engine::GameObject* go) {
  const engine::Rect r = ScreenRectOf(world, go);
  // Only a rectangle with neither width nor height is refused; one that is flat in a single
  // direction still has a usable centre.
  if (r.width <= 0 && r.height <= 0) return std::nullopt;
  return r.center();
}

namespace {
// Whether the point lies inside the viewport of every scroll view above the control.
bool InsideItsScrollViews(engine::World& world, engine::GameObject* control, engine::Vec2 p) {
  // The climb starts at the parent, so a scroll view on the control itself does not count. With
  // nested scroll views the point must lie in all their viewports.
  for (engine::Transform* t = control->transform()->parent(); t; t = t->parent()) {
    auto* scroll = t->gameObject()->GetComponent<engine::ScrollRect>();
    if (!scroll) continue;
    // A scroll view without a viewport clips to its own object's rectangle.
    engine::GameObject* view = scroll->viewport ? scroll->viewport->gameObject() : t->gameObject();
    if (!ScreenRectOf(world, view).Contains(p)) return false;
  }
  return true;
}
// Whether `above` is drawn after `below`: on a root canvas drawn later, or later in the hierarchy of
// the same one (a hit that lets the pointer through its own panel's backdrop may lie underneath).
bool DrawnOver(engine::EventSystem& events, engine::GameObject* above, engine::GameObject* below) {
  engine::RectTransform* a = above->GetComponent<engine::RectTransform>();
  engine::RectTransform* b = below->GetComponent<engine::RectTransform>();
  engine::Canvas* ca = a && a->canvas() ? a->canvas()->rootCanvas() : nullptr;
  engine::Canvas* cb = b && b->canvas() ? b->canvas()->rootCanvas() : nullptr;
  if (!ca || !cb) return false;
  if (ca != cb) {
    // The list runs from the topmost canvas down, so whichever of the two turns up first is the
    // one drawn over the other.
    for (engine::Canvas* c : events.CanvasesTopFirst()) {
      if (c == ca) return true;
      if (c == cb) return false;
    }
    return false;
  }
  // The same canvas: depth first, parents before children.
  std::vector<const engine::Transform*> pa, pb;
  // Both chains are built root first, so the first place where they differ is where the branches
  // part. For Root/A/X and Root/B/Y that is index 1, and the sibling order of A and B decides,
  // whatever the depth of X and Y.
  for (const engine::Transform* t = above->transform(); t; t = t->parent()) pa.insert(pa.begin(), t);
  for (const engine::Transform* t = below->transform(); t; t = t->parent()) pb.insert(pb.begin(), t);
  size_t i = 0;
  while (i < pa.size() && i < pb.size() && pa[i] == pb[i]) ++i;
  // This also covers the same object passed twice: both chains end together and the answer is
  // false.
  if (i == pa.size()) return false;  // `above` is an ancestor of `below`: drawn first
  if (i == pb.size()) return true;   // a child of `below`
  return pa[i]->GetSiblingIndex() > pb[i]->GetSiblingIndex();
}

}  // namespace

// A closed or null root is itself reported as a problem, so a test cannot pass because its panel
// never opened. CoveredTexts returns an empty list in that case.
std::vector<std::string> UnreachableControls(engine::World& world, engine::GameObject* root, int* checked) {
  std::vector<std::string> out;
  if (checked) *checked = 0;
  if (!root || !root->activeInHierarchy()) {
    out.push_back(PathOf(root) + ": not open");
    return out;
  }
  engine::EventSystem& events = engine::EventSystem::Of(world);
  events.LayoutAll();
  std::set<engine::GameObject*> seen;
  for (engine::Selectable* s : root->GetComponentsInChildren<engine::Selectable>()) {
    engine::GameObject* go = s->gameObject();
    // The insert comes last, so only an enabled, interactable component marks its object as seen.
    // An object with two such components is tried once.
    if (!s->isActiveAndEnabled() || !s->IsInteractable() || !seen.insert(go).second) continue;
    // A control whose own picture was told to let the pointer through is switched off for taps (a
    // mission not yet reached, behind its cover).
    if (auto* own = go->GetComponent<engine::Graphic>(); own && !own->raycastTarget) continue;
    const std::optional<engine::Vec2> p = ScreenCentreOf(world, go);
    if (!p) {
      out.push_back(PathOf(go) + ": has no place on the screen");
      continue;
    }
    if (!InsideItsScrollViews(world, go, *p)) continue;  // scrolled out of view
    // Counted before the screen test, so a control outside the screen is included, while one with
    // no place or scrolled out of view is not.
    if (checked) ++*checked;
    const std::string where = " at (" + std::to_string(static_cast<int>(p->x)) + ", " +
                              std::to_string(static_cast<int>(p->y)) + ")";
    if (p->x < 0 || p->y < 0 || p->x > engine::Canvas::kWidth || p->y > engine::Canvas::kHeight) {
      out.push_back(PathOf(go) + where + ": outside the screen");
      continue;
    }
    engine::GameObject* top = events.RaycastTop(*p);
    bool reaches = false;
    // The ray usually hits the deepest graphic, such as a button's label, so the climb from the
    // hit up to the control counts that as reaching it.
    for (engine::Transform* t = top ? top->transform() : nullptr; t && !reaches; t = t->parent())
      reaches = t->gameObject() == go;
    if (!reaches) out.push_back(PathOf(go) + where + ": a tap reaches " + (top ? PathOf(top) : std::string("nothing")));
  }
  return out;
}

std::vector<std::string> CoveredTexts(engine::World& world, engine::GameObject* root) {
  std::vector<std::string> out;
  if (!root || !root->activeInHierarchy()) return out;
  engine::EventSystem& events = engine::EventSystem::Of(world);
  events.LayoutAll();
  for (engine::Text* t : root->GetComponentsInChildren<engine::Text>()) {
    // Tags are stripped first, so a text made only of markup counts as empty. Fully transparent
    // text cannot be covered either.
    if (!t->isActiveAndEnabled() || engine::Text::StripTags(t->text).empty() || t->color.a <= 0) continue;
    const std::optional<engine::Vec2> p = ScreenCentreOf(world, t->gameObject());
    if (!p || !InsideItsScrollViews(world, t->gameObject(), *p)) continue;
    const std::string what = PathOf(t->gameObject()) + " \"" + engine::Text::StripTags(t->text) + "\" at (" +
                             std::to_string(static_cast<int>(p->x)) + ", " + std::to_string(static_cast<int>(p->y)) + ")";
    if (p->x < 0 || p->y < 0 || p->x > engine::Canvas::kWidth || p->y > engine::Canvas::kHeight) {
      out.push_back(what + ": outside the screen");
      continue;
    }
    engine::GameObject* top = events.RaycastTop(*p);
    if (!top) continue;  // nothing that takes the pointer there, so nothing of another panel either
    bool own = false;
    for (engine::Transform* x = top->transform(); x && !own; x = x->parent()) own = x->gameObject() == root;
    // The ray cast sees only what takes the pointer, so its top hit may lie behind the text.
    // DrawnOver drops those hits and keeps the ones painted later.
    if (!own && DrawnOver(events, top, t->gameObject())) out.push_back(what + ": under " + PathOf(top));
  }
  return out;
}

uint32_t Picture::At(int x, int yFromBottom) const {
  // Rows are stored top first while callers count from the bottom: y 0 is row 719 and y 719 is row
  // 0. Points outside the picture, or a picture with too few pixels, read as 0.
  const int row = kHeight - 1 - yFromBottom;
  if (x < 0 || x >= kWidth || row < 0 || row >= kHeight || pixels.size() < static_cast<size_t>(kWidth * kHeight)) return 0;
  return pixels[static_cast<size_t>(row) * kWidth + static_cast<size_t>(x)];
}

namespace {
// Visits only pixels that lie wholly inside the rectangle, clamped to the picture. With x 10.4 and
// width 5 the start rounds up to 11 and the end, 15.4, is cut to 15, which is excluded: columns 11
// to 14.
template <typename F>
void EachPixel(const Picture& pic, engine::Rect r, F f) {
  const int x0 = std::max(0, static_cast<int>(std::ceil(r.x))), y0 = std::max(0, static_cast<int>(std::ceil(r.y)));
  const int x1 = std::min(Picture::kWidth, static_cast<int>(r.x + r.width));
  const int y1 = std::min(Picture::kHeight, static_cast<int>(r.y + r.height));
  for (int y = y0; y < y1; ++y)
    for (int x = x0; x < x1; ++x) f(pic.At(x, y));
}
int Channel(uint32_t c, int shift) { return static_cast<int>((c >> shift) & 0xFF); }
}  // namespace

int Picture::ColoursIn(engine::Rect r) const {
  std::set<uint32_t> colours;
  // The mask drops alpha and the low four bits of each channel. 0x12 and 0x1F both become 0x10,
  // but 0x1F and 0x20 still count as two.
  EachPixel(*this, r, [&](uint32_t c) { colours.insert(c & 0xF0F0F0); });  // near shades count once
  return static_cast<int>(colours.size());
}

// All three colour channels must be within the tolerance, and alpha is ignored. At 24, a channel
// of 100 matches 124 but not 125. A rectangle that holds no pixels gives 0.
float Picture::ShareOf(engine::Rect r, uint32_t argb, int tolerance) const {
  int all = 0, close = 0;
  EachPixel(*this, r, [&](uint32_t c) {
    ++all;
    bool near = true;
    for (int shift : {0, 8, 16}) near = near && std::abs(Channel(c, shift) - Channel(argb, shift)) <= tolerance;
    if (near) ++close;
  });
  return all ? static_cast<float>(close) / static_cast<float>(all) : 0;
}

std::vector<std::string> ClippedTexts(engine::GameObject* root) {
  std::vector<std::string> out;
  if (!root) return out;
  for (engine::Text* t : root->GetComponentsInChildren<engine::Text>()) {
    if (!t->isActiveAndEnabled() || engine::Text::StripTags(t->text).empty()) continue;
    engine::RectTransform* rt = t->gameObject()->GetComponent<engine::RectTransform>();
    if (!rt) continue;
    const engine::Vec2 size = rt->size();
    if (size.x <= 0 || size.y <= 0) continue;  // sized by a layout or left to overflow
    const bool wraps = t->horizontalOverflow == engine::HorizontalWrapMode::Wrap;
    const bool truncates = t->verticalOverflow == engine::VerticalWrapMode::Truncate;
    // A pixel or two of rounding is no clipping.
    constexpr float kSlack = 2;
    // A text that wraps and is cut at its bottom loses its last lines; one that overflows is drawn whole.
    if (!wraps || !truncates || t->preferredHeight() <= size.y + kSlack) continue;
    // Reached only beyond the slack: in a box 40 high, a preferred height of 42 passes and 43 is
    // reported.
    out.push_back(PathOf(t->gameObject()) + " \"" + engine::Text::StripTags(t->text) + "\": needs " +
                  std::to_string(static_cast<int>(t->preferredHeight())) + " px of height, has " +
                  std::to_string(static_cast<int>(size.y)));
  }
  return out;
}

std::string ScreenshotFolder() {
#ifdef QUIVER_BUILD_DIR
  std::filesystem::path dir = std::filesystem::path(QUIVER_BUILD_DIR) / "screenshots";
#else
  std::filesystem::path dir = std::filesystem::temp_directory_path() / "quiver-screenshots";
#endif
  // With an error code the call does not throw. If the folder cannot be made, the failure shows up
  // when Take writes its file.
  std::error_code ec;
  std::filesystem::create_directories(dir, ec);
  return dir.string();
}

// Owns the off-screen drawing for as long as it lives. Defined here, it keeps the engine's window
// header out of the test header.
struct Shots::Canvas {
  explicit Canvas(engine::World& w) : offscreen(w) {}
  engine::OffscreenCanvas offscreen;
};

Shots::Shots(engine::World& world, std::string prefix) : world_(world), prefix_(std::move(prefix)) {}

Shots::~Shots() = default;

// Opens an off-screen canvas just for the question and closes it again; no frame is stepped.
bool Shots::ok() const { return Canvas(world_).offscreen.ok(); }

Picture Shots::Take(const std::string& name, const std::vector<std::string>& shown) {
  // The off-screen canvas draws only the frame it is there for: a test that plays minutes of game
  // between its pictures does not pay for drawing them.
  Picture pic;
  {
    Canvas canvas(world_);
    // The step must run while the canvas exists, and the pixels must be read before it closes.
    // Each picture therefore moves the game on by one frame.
    world_.Step(kFrameTime);
    pic.pixels = canvas.offscreen.Pixels();
  }
  const std::string file = ScreenshotFolder() + "/" + prefix_ + "_" + name + ".png";
  EXPECT_TRUE(engine::WritePng(file, pic.pixels, Picture::kWidth, Picture::kHeight)) << file;
  EXPECT_GE(pic.ColoursIn({0, 0, Picture::kWidth, Picture::kHeight}), 8) << file << " is blank";
  // A fatal assertion inside ExpectDrawn leaves only that call, so the remaining paths are still
  // checked.
  for (const std::string& path : shown) ExpectDrawn(pic, path);
  return pic;
}

// The rectangle and ray cast come from the world as it is now, the colours from the picture. For a
// picture taken earlier, the object must not have moved since.
void Shots::ExpectDrawn(const Picture& pic, const std::string& path) {
  SCOPED_TRACE(prefix_ + ": " + path);
  engine::GameObject* go = engine::GameObject::Find(path);
  ASSERT_TRUE(go && go->activeInHierarchy()) << "not shown";
  const engine::Rect r = ScreenRectOf(world_, go);
  ASSERT_GT(r.width * r.height, 0) << "no place on the screen";
  const engine::Rect screen{0, 0, Picture::kWidth, Picture::kHeight};
  EXPECT_TRUE(screen.Contains(r.center())) << "its centre is off the screen";
  EXPECT_GE(pic.ColoursIn(r), 3) << "nothing is drawn where it lies";
  // A control with a plain face (no picture) shows that face's colour, as it is painted (with its
  // button tint), over a good part of its rectangle; a label and an icon cover the rest.
  const auto* face = go->GetComponent<engine::Image>();
  if (go->GetComponent<engine::Selectable>() && face && !face->sprite) {
    const engine::Color c = face->PaintColor(1);
    // A more transparent face would mix with what lies beneath it, so its own colour could not be
    // expected in the pixels.
    if (c.a >= 0.95f) {
      // Rounds to the nearest step: 0.5 becomes 127.5 and then 128. Clamping first keeps a tint
      // above 1 from spilling into the next channel.
      auto byte = [](float v) { return static_cast<uint32_t>(std::lround(std::clamp(v, 0.f, 1.f) * 255)); };
      const uint32_t argb = 0xFF000000u | byte(c.r) << 16 | byte(c.g) << 8 | byte(c.b);
      EXPECT_GE(pic.ShareOf(r, argb, 24), 0.25f)
          << "its face's colour (" << std::hex << argb << ") is not where it lies (at its centre: "
          << pic.At(static_cast<int>(r.center().x), static_cast<int>(r.center().y)) << std::dec
          << "): covered, dimmed or not drawn";
    }
  }
  // A control is the topmost thing at its centre: nothing of another panel is drawn over it.
  if (go->GetComponent<engine::Selectable>()) {
    engine::GameObject* top = engine::EventSystem::Of(world_).RaycastTop(r.center());
    bool reaches = false;
    for (engine::Transform* t = top ? top->transform() : nullptr; t && !reaches; t = t->parent()) reaches = t->gameObject() == go;
    EXPECT_TRUE(reaches) << "something lies over it: " << (top ? PathOf(top) : std::string("nothing"));
  }
  const std::vector<std::string> cut = ClippedTexts(go);
  std::string list;
  for (const std::string& c : cut) list += "\n  " + c;
  EXPECT_TRUE(cut.empty()) << cut.size() << " texts cut off:" << list;
}

// Both extents must be positive before they are multiplied, or two rectangles apart in both
// directions would give a positive area. Spans 0 to 10 and 6 to 16 overlap by 4.
float OverlapArea(engine::Rect a, engine::Rect b) {
  const float w = std::min(a.x + a.width, b.x + b.width) - std::max(a.x, b.x);
  const float h = std::min(a.y + a.height, b.y + b.height) - std::max(a.y, b.y);
  return w > 0 && h > 0 ? w * h : 0;
}

// The slack applies at each edge: with outer.x at 10, an inner.x of 9.5 passes and 9.4 does not.
bool Inside(engine::Rect inner, engine::Rect outer) {
  constexpr float kSlack = 0.5f;
  return inner.x >= outer.x - kSlack && inner.y >= outer.y - kSlack && inner.x + inner.width <= outer.x + outer.width + kSlack &&
         inner.y + inner.height <= outer.y + outer.height + kSlack;
}

// For x 10, width 20 and inset 2, columns 12 to 27 are compared. Alpha is ignored, and points
// outside the picture read 0 in both, so they never differ. An inset of half the size or more
// leaves nothing to compare.
int Differing(const Picture& a, const Picture& b, engine::Rect r, int inset) {
  int n = 0;
  for (int y = static_cast<int>(r.y) + inset; y < static_cast<int>(r.y + r.height) - inset; ++y)
    for (int x = static_cast<int>(r.x) + inset; x < static_cast<int>(r.x + r.width) - inset; ++x)
      if ((a.At(x, y) & 0xFFFFFF) != (b.At(x, y) & 0xFFFFFF)) ++n;
  return n;
}

// Every digit in the text is joined, whatever stands between: "3/10" gives 310, and a minus sign
// is dropped. A null label gives -1, and a number too large for stoll throws.
int64_t Shown(const engine::Text* t) {
  std::string digits;
  for (char c : t ? t->text : std::string())
    if (c >= '0' && c <= '9') digits += c;
  return digits.empty() ? -1 : std::stoll(digits);
}

}  // namespace game_test
