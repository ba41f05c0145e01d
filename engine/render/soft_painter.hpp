#pragma once
// Composes sorted commands into a 1280×720 pixel buffer with pixman (engine-internal): the
// software path.
//
// Each command is first turned into rectangle composites on the calling thread (sprite pictures
// painted with cairo on first use, texts laid out, shapes rasterised into coverage masks); at the
// end of the frame those composites run in horizontal bands of the canvas on a few threads, in
// order, so the result is the same as drawing them one after the other.
//
// Sprite pictures are painted once per size (and per steady turn, in 2° steps, so turned vector art
// stays sharp; a sprite that keeps turning is sampled through a transform), trimmed of their clear
// margins; a colour tint is baked into a copy (tints are few and
// steady), an alpha fade goes through a constant mask; glyphs are 8-bit masks under a solid colour.
//
// The frame is composed into the painter's own buffer, or into pixels lent for each frame (a window's
// locked streaming texture: see LendCanvas), so that a window shows it without copying it first.
#include <pixman.h>

#include <condition_variable>
#include <cstdint>
#include <functional>
#include <mutex>
#include <thread>
#include <unordered_map>
#include <vector>

#include "engine/render/painter.hpp"
#include "engine/render/sprite.hpp"

namespace engine {

class PixmanPainter : public Painter {
 public:
  // bands: how many strips are composed at once (0: chosen from the machine, at most 4).
  explicit PixmanPainter(int bands = 0);
  ~PixmanPainter() override;
  PixmanPainter(const PixmanPainter&) = delete;
  PixmanPainter& operator=(const PixmanPainter&) = delete;

  void BeginFrame(Color clear) override;
  bool Draw(const DrawCommand& c, const CameraView& cam) override;
  void EndFrame() override;
  int textureCount() const override { return static_cast<int>(pictures_.size()); }
  int glyphCount() const override { return static_cast<int>(glyphs_.size()); }
  int texturesMadeThisFrame() const override { return madeThisFrame_; }

  // The painter's own canvas: opaque 0xAARRGGBB pixels, 1280 per row, from the top; it holds the
  // last frame composed there (not a frame composed into lent pixels).
  const uint32_t* pixels() const { return buffer_.data(); }
  int bands() const { return static_cast<int>(bands_.size()); }

  // Lent pixels: before composing a frame the painter asks `lock` for 1280×720 pixels (0xAARRGGBB,
  // rows `pitch` bytes apart from the top; `lock` says false to have this frame composed into the
  // own buffer instead) and calls `unlock` once they are written. Every pixel of the lent rows is
  // written each frame, the bytes past a row's 1280 pixels never: what the lent pixels held before
  // does not matter. Empty functions go back to the own buffer.
  using LockCanvas = std::function<bool(uint32_t*& pixels, int& pitch)>;
  using UnlockCanvas = std::function<void()>;
  void LendCanvas(LockCanvas lock, UnlockCanvas unlock);
  // Whether the last frame was composed into lent pixels (pixels() then holds an older one).
  bool lastFrameLent() const { return lastLent_; }

 private:
  static constexpr uint32_t kNoTint = 0xFFFFFFFFu;
  static constexpr float kAngleStep = 2;  // degrees
  static constexpr int kSteadyTurnFrames = 30;
  struct Key {
    const Sprite* sprite;
    int w, h;
    bool flipX, flipY;
    uint32_t tint;
    int angle;  // turned by angle × kAngleStep degrees
    bool operator==(const Key&) const = default;
  };
  struct KeyHash {
    size_t operator()(const Key& k) const;
  };
  // A sprite picture of full size fullW×fullH, kept as the part that has ink.
  struct Picture {
    pixman_image_t* image = nullptr;  // null: nothing drawn
    int srcW = 0, srcH = 0;            // the sprite's size in it (before turning)
    int fullW = 0, fullH = 0;          // the picture's size (the box of the turned sprite)
    int ox = 0, oy = 0, w = 0, h = 0;  // the kept part inside the full picture
    int angle = 0;                     // the turn painted into it
    long long lastUsed = 0;
  };
  struct Seen {
    long long lastFrame = -1;
    int frames = 0;
  };
  struct Glyph {
    pixman_image_t* mask = nullptr;
    int w = 0, h = 0;
  };
  // One rectangle composite: dest pixel (x, y) takes source (sx + x - x0, sy + y - y0) and mask
  // (mx + x - x0, my + y - y0).
  struct Op {
    pixman_image_t* src = nullptr;
    pixman_image_t* mask = nullptr;
    int sx = 0, sy = 0, mx = 0, my = 0;
    int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
  };
  struct Clip {
    bool on = false;
    int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
  };
  struct Band {
    int y0 = 0, y1 = 0;
    pixman_image_t* image = nullptr;  // its rows of the own buffer
    pixman_image_t* lent = nullptr;   // its rows of the lent pixels (kept while they stay the same)
    pixman_image_t* target = nullptr;  // where this frame goes: one of the two
  };

  Picture* PictureFor(const Sprite* s, int w, int h, bool flipX, bool flipY, uint32_t tint, int angle);
  Picture* Base(const Sprite* s, int w, int h, bool flipX, bool flipY, int angle);
  const Glyph* GlyphFor(int px, bool bold, int outline, char32_t cp);
  pixman_image_t* Solid(Color premultiplied);
  // Makes an image safe to share between the band threads (pixman settles an image's state on
  // its first use).
  void Settle(pixman_image_t* image);
  // Queues a composite, cut to the canvas and the clip; false when nothing of it remains.
  bool Push(Op op);
  // A coverage mask of triangles (canvas pixels), placed as an op with `src` sampled at canvas
  // coordinates; false when empty.
  bool PushTriangles(pixman_image_t* src, pixman_image_t* fade, bool srcAbsolute);
  bool DrawQuad(const DrawCommand& c, const CameraView& cam);
  void DrawSliced(const QuadCommand& q, const paint::SliceLayout& slices, Vec2 ctr, float w, float h, uint32_t tint,
                  pixman_image_t* fade);
  // The pieces of a sliced quad whose top-left corner is at `tl`: queued on the canvas, or (unturned)
  // composed at once into `into`.
  void SlicePieces(const QuadCommand& q, const paint::SliceLayout& slices, Picture* p, Vec2 tl, float w, float h, Vec2 ctr,
                   pixman_image_t* fade, pixman_image_t* into);
  bool DrawLine(const DrawCommand& c, const CameraView& cam);
  bool DrawText(const DrawCommand& c, const CameraView& cam);
  Clip ClipOf(const DrawCommand& c, const CameraView& cam, bool clip, const Rect& r) const;
  void RunBand(size_t band);
  void Worker(size_t band);
  // Points every band at the lent pixels (true), or at the own buffer when none are lent (false).
  bool TargetLent();
  void DropLent();

  std::vector<uint32_t> buffer_;
  pixman_image_t* scratch_ = nullptr;  // a 1×1 target for Settle
  long long frame_ = 0;
  int madeThisFrame_ = 0;
  pixman_color_t clear_{};
  Clip clip_;
  std::vector<Op> ops_;
  std::vector<pixman_image_t*> temporaries_;  // made for this frame only
  std::unordered_map<Key, Picture, KeyHash> pictures_;
  std::unordered_map<Key, Seen, KeyHash> seen_;
  std::unordered_map<const Sprite*, int> perSprite_;
  std::unordered_map<uint64_t, Glyph> glyphs_;
  std::unordered_map<uint32_t, pixman_image_t*> solids_;
  std::vector<pixman_triangle_t> tris_;

  std::vector<Band> bands_;
  LockCanvas lock_;
  UnlockCanvas unlock_;
  uint32_t* lentPixels_ = nullptr;
  int lentPitch_ = 0;
  bool lastLent_ = false;
  std::vector<std::thread> workers_;
  std::mutex mutex_;
  std::condition_variable wake_, done_;
  long long generation_ = 0;
  int pending_ = 0;
  bool stop_ = false;
};

}  // namespace engine
