#pragma once
// The drawing subsystem. Each frame, in the drawing phase, it asks every live, active and enabled
// Drawable behaviour (in creation order) for its commands, sorts them (world space first, by
// sorting layer, order, depth and submission; then screen space by layer, order and submission)
// and, when a drawing target is attached (a window or an off-screen canvas), draws them through
// the main camera onto the 1280×720 canvas. The drawables are the world's list of Drawable
// behaviours (kept as they come and go, in creation order, which breaks ties in the draw order).
// With no target attached (headless, between screenshots) a frame gathers nothing, unless a test
// asks for the list with SetCollectWithoutTarget(true) or calls Collect() itself.
#include <cstdint>
#include <filesystem>
#include <memory>
#include <vector>

#include "engine/core/world.hpp"
#include "engine/render/camera.hpp"
#include "engine/render/draw_list.hpp"

struct SDL_Renderer;

namespace engine {

class Painter;
class PixmanPainter;

// Orders commands for drawing (stable: equal keys keep submission order).
void SortDrawCommands(const DrawList& list, std::vector<const DrawCommand*>& order);

struct RenderStats {
  int commands = 0;   // commands gathered this frame
  int drawn = 0;      // commands that reached the target
  int culled = 0;     // outside the canvas
  int textures = 0;   // sprite textures alive
  int glyphs = 0;     // glyph textures alive
  int texturesMade = 0;  // sprite textures painted this frame
  double collectMs = 0;  // asking the drawables and sorting
  double drawMs = 0;     // drawing onto the target
};

class Renderer : public Subsystem {
 public:
  explicit Renderer(World& world);
  ~Renderer() override;
  Renderer(const Renderer&) = delete;
  Renderer& operator=(const Renderer&) = delete;

  void Render() override;
  // Gathers and sorts this frame's commands without drawing them.
  void Collect();

  // Whether frames gather their commands when there is no drawing target (tests that read them).
  void SetCollectWithoutTarget(bool on) { collectWithoutTarget_ = on; }
  const DrawList& drawList() const { return list_; }
  const std::vector<const DrawCommand*>& drawOrder() const { return order_; }
  const RenderStats& stats() const { return stats_; }
  // The camera used this frame (the main camera), if any.
  bool hasCamera() const { return hasCamera_; }
  const CameraView& cameraView() const { return view_; }
  Color clearColor() const { return clear_; }

  // Draws through an SDL renderer whose current target is the logical canvas (GPU renderers);
  // null detaches (its textures go).
  void AttachTarget(SDL_Renderer* renderer);
  // Composes into a 1280×720 pixel buffer of its own (the software path: SDL's software renderer
  // and off-screen canvases). False when that is not possible (pixman missing).
  bool AttachSoftware();
  void Detach();
  bool hasTarget() const { return painter_ != nullptr; }
  // The software canvas (opaque 0xAARRGGBB, 1280 per row from the top), or null.
  const uint32_t* pixels() const;
  // The software painter while attached (a window lends it its streaming texture), or null.
  PixmanPainter* softwarePainter() const { return soft_; }
  // Frames drawn onto the target so far.
  long long framesDrawn() const { return framesDrawn_; }
  // Draws the sorted commands again onto the attached target (the runner uses it after a resize).
  void Redraw();

 private:
  World& world_;
  DrawList list_;
  std::vector<const DrawCommand*> order_;
  RenderStats stats_;
  CameraView view_;
  bool hasCamera_ = false;
  bool warnedNoCamera_ = false;
  bool collectWithoutTarget_ = false;
  Color clear_ = Color::black();
  std::unique_ptr<Painter> painter_;
  PixmanPainter* soft_ = nullptr;
  long long framesDrawn_ = 0;
};

// The renderer of a world, made on first use.
Renderer& EnsureRenderer(World& world);

}  // namespace engine
