/*
 * Turns the world's drawables into a sorted command list and plays that list to a painter. Render
 * runs Collect, which fills list_, order_ and the camera state, and then Redraw, which reads them;
 * Redraw can therefore run again alone to repeat the last collected frame. One painter at most is
 * attached at a time, and both attach calls drop the previous one first.
 */
#include "engine/render/renderer.hpp"

#include <algorithm>
#include <chrono>

#include "engine/core/log.hpp"
#include "engine/render/pixman_api.hpp"
#include "engine/render/sdl_painter.hpp"
#include "engine/render/soft_painter.hpp"
#include "engine/render/text_metrics.hpp"

namespace engine {

void SortDrawCommands(const DrawList& list, std::vector<const DrawCommand*>& order) {
  order.clear();
  order.reserve(list.size());
  // The order holds pointers into the list, so it is valid only until the list is cleared or
  // changed.
  for (const DrawCommand& c : list.commands()) order.push_back(&c);
  std::stable_sort(order.begin(), order.end(), [](const DrawCommand* a, const DrawCommand* b) {
    if (a->space != b->space) return a->space == DrawSpace::World;
    if (a->sort.layer != b->sort.layer) return a->sort.layer < b->sort.layer;
    if (a->sort.order != b->sort.order) return a->sort.order < b->sort.order;
    // Greater depth is drawn first, so smaller depth ends up on top. Screen-space commands skip
    // this test and fall through to the sequence.
    if (a->space == DrawSpace::World && a->depth != b->depth) return a->depth > b->depth;
    return a->sequence < b->sequence;
  });
}

Renderer::Renderer(World& world) : world_(world) {}
Renderer::~Renderer() = default;

void Renderer::Collect() {
  list_.Clear();
  const detail::TypeList& drawables = world_.BehavioursOfType(detail::TypeSlot<Drawable>(), &detail::CastTo<Drawable>);
  for (size_t i = 0; i < drawables.items.size(); ++i)
    if (drawables.items[i]->isActiveAndEnabled()) static_cast<Drawable*>(drawables.as[i])->Draw(list_);
  SortDrawCommands(list_, order_);
  stats_.commands = static_cast<int>(list_.size());

  Camera* cam = Camera::main();
  hasCamera_ = cam != nullptr;
  if (cam) {
    view_ = cam->view();
    clear_ = cam->backgroundColor;
    warnedNoCamera_ = false;
  } else {
    // view_ keeps its old value here, so hasCamera_ must be checked before it is used.
    clear_ = Color::black();
    const bool anyWorld = std::any_of(order_.begin(), order_.end(), [](const DrawCommand* c) { return c->space == DrawSpace::World; });
    if (anyWorld && !warnedNoCamera_) {
      LogWarn("No enabled camera: world-space drawing is skipped");
      // Limits the warning to one per spell without a camera; finding a camera arms it again.
      warnedNoCamera_ = true;
    }
  }
}

void Renderer::Render() {
  // Nothing to draw onto and nobody reading the list: the frame costs nothing here.
  if (!painter_ && !collectWithoutTarget_) return;
  using Clock = std::chrono::steady_clock;
  const auto t0 = Clock::now();
  Collect();
  const auto t1 = Clock::now();
  Redraw();
  const auto t2 = Clock::now();
  stats_.collectMs = std::chrono::duration<double, std::milli>(t1 - t0).count();
  stats_.drawMs = std::chrono::duration<double, std::milli>(t2 - t1).count();
}

void Renderer::Redraw() {
  if (!painter_) return;
  painter_->BeginFrame(clear_);
  stats_.drawn = stats_.culled = 0;
  for (const DrawCommand* c : order_) {
    // Commands skipped here count as neither drawn nor culled, so the two can add up to less than
    // stats_.commands.
    if (c->space == DrawSpace::World && !hasCamera_) continue;
    if (painter_->Draw(*c, view_)) ++stats_.drawn;
    else ++stats_.culled;
  }
  painter_->EndFrame();
  ++framesDrawn_;
  stats_.textures = painter_->textureCount();
  stats_.glyphs = painter_->glyphCount();
  stats_.texturesMade = painter_->texturesMadeThisFrame();
}

void Renderer::AttachTarget(SDL_Renderer* renderer) {
  Detach();
  if (!renderer) return;
  painter_ = std::make_unique<SdlPainter>(renderer);
  InstallTextMetrics();
}

bool Renderer::AttachSoftware() {
  Detach();
  // The old painter is already gone at this point, so a false return leaves no target attached.
  if (!pix::Available()) return false;
  auto p = std::make_unique<PixmanPainter>();
  // A second, non-owning pointer to the painter that painter_ owns; Detach clears both together so
  // that it cannot dangle.
  soft_ = p.get();
  painter_ = std::move(p);
  InstallTextMetrics();
  return true;
}

void Renderer::Detach() {
  painter_.reset();
  soft_ = nullptr;
}

const uint32_t* Renderer::pixels() const { return soft_ ? soft_->pixels() : nullptr; }

Renderer& EnsureRenderer(World& world) {
  if (Renderer* r = world.GetSubsystem<Renderer>()) return *r;
  return *world.EmplaceSubsystem<Renderer>(world);
}

}  // namespace engine
