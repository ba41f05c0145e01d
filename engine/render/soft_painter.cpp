/*
 * Paints the canvas in software with pixman, in two stages. Arriving commands are turned into a
 * queue of composites, made of a source image, an optional coverage mask and a rectangle, and the
 * canvas is not touched. EndFrame then picks a lent canvas or the painter's own buffer and lets
 * the calling thread and the workers replay the whole queue in order, one horizontal band apiece.
 * Caches are filled while queueing and read while the bands run, so images that the queue points
 * to must stay alive and unchanged until the workers are done; releasing and eviction come after
 * that.
 */
#include "engine/render/soft_painter.hpp"

#include <SDL_ttf.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>

#include "engine/core/log.hpp"
#include "engine/render/generated_sprites.hpp"
#include "engine/render/pixman_api.hpp"
#include "engine/render/sprite_art.hpp"
#include "engine/render/text.hpp"

namespace engine {
namespace {

using paint::Bucket;
using paint::kEvictAfterFrames;
using paint::kH;
using paint::kMaxTexture;
using paint::kW;
using paint::Place;
using paint::ToTarget;
using paint::UnitScale;

constexpr int kCanvasW = Screen::kLogicalWidth;
constexpr int kCanvasH = Screen::kLogicalHeight;

const pix::Api& P() { return pix::Get(); }

uint16_t To16(float v) { return static_cast<uint16_t>(std::lround(std::clamp(v, 0.f, 1.f) * 65535)); }
uint8_t To8(float v) { return static_cast<uint8_t>(std::lround(std::clamp(v, 0.f, 1.f) * 255)); }

// Pixman's colours hold channels already multiplied by alpha: red at half alpha, (1, 0, 0, 0.5),
// becomes (0.5, 0, 0, 0.5).
Color Premultiply(Color c) {
  const float a = std::clamp(c.a, 0.f, 1.f);
  return {c.r * a, c.g * a, c.b * a, a};
}

pixman_fixed_t Fixed(float v) { return pixman_double_to_fixed(static_cast<double>(v)); }

pixman_triangle_t Triangle(Vec2 a, Vec2 b, Vec2 c) {
  return {{Fixed(a.x), Fixed(a.y)}, {Fixed(b.x), Fixed(b.y)}, {Fixed(c.x), Fixed(c.y)}};
}

// Appends a filled circle as a fan of triangles.
void AddDisc(std::vector<pixman_triangle_t>& tris, Vec2 c, float r) {
  // More corners for larger discs, within limits: a radius of 2 gives 3, raised to 8; 10 gives 15;
  // 40 gives 60, cut to 32.
  const int n = std::clamp(static_cast<int>(r * 1.5f), 8, 32);
  Vec2 prev{c.x + r, c.y};
  for (int i = 1; i <= n; ++i) {
    const float a = 2 * kPi * static_cast<float>(i) / static_cast<float>(n);
    const Vec2 p{c.x + r * std::cos(a), c.y + r * std::sin(a)};
    tris.push_back(Triangle(c, prev, p));
    prev = p;
  }
}

// An affine map from canvas pixels to a picture's pixels: the inverse of placing a w×h quad of
// the picture (full size fullW×fullH, kept part from ox, oy) at `c`, turned by `deg`.
pixman_transform_t PictureTransform(Vec2 c, float w, float h, float deg, int fullW, int fullH, int ox, int oy) {
  // The steps are: take the centre c away, turn back by deg, scale to the picture and add the
  // picture's own centre less the kept part's corner. With deg 0, w 50 and fullW 100, a point 10
  // right of c lands at 50 + 20 - ox. Neither w nor h may be 0.
  const double cs = std::cos(deg * kDeg2Rad), sn = std::sin(deg * kDeg2Rad);
  const double sx = fullW / static_cast<double>(w), sy = fullH / static_cast<double>(h);
  pixman_f_transform ft;
  ft.m[0][0] = cs * sx;
  ft.m[0][1] = -sn * sx;
  ft.m[0][2] = (-cs * c.x + sn * c.y) * sx + fullW / 2.0 - ox;
  ft.m[1][0] = sn * sy;
  ft.m[1][1] = cs * sy;
  ft.m[1][2] = (-sn * c.x - cs * c.y) * sy + fullH / 2.0 - oy;
  ft.m[2][0] = 0;
  ft.m[2][1] = 0;
  ft.m[2][2] = 1;
  pixman_transform_t t;
  P().transform_from_pixman_f_transform(&t, &ft);
  return t;
}

// The environment variable beats the argument, and a value that is not a number reads as 0 and so
// picks the automatic count: a quarter of the hardware threads, from 1 to 4. Sixteen threads give
// 4, and an unknown count, reported as 0, gives 1.
int ChooseBands(int asked) {
  if (const char* env = std::getenv("QUIVER_RENDER_BANDS")) asked = std::atoi(env);
  if (asked > 0) return std::clamp(asked, 1, 16);
  const unsigned hw = std::thread::hardware_concurrency();
  return std::clamp(static_cast<int>(hw / 4), 1, 4);
}

}  // namespace

size_t PixmanPainter::KeyHash::operator()(const Key& k) const {
  // splitmix64 over the fields
  auto mix = [](uint64_t x) {
    x += 0x9E3779B97F4A7C15ull;
    x = (x ^ (x >> 30)) * 0xBF58476D1CE4E5B9ull;
    x = (x ^ (x >> 27)) * 0x94D049BB133111EBull;
    return x ^ (x >> 31);
  };
  uint64_t h = mix(reinterpret_cast<uintptr_t>(k.sprite));
  h = mix(h ^ ((static_cast<uint64_t>(k.w) << 32) | static_cast<uint32_t>(k.h)));
  h = mix(h ^ ((static_cast<uint64_t>(k.tint) << 32) | (static_cast<uint64_t>(k.angle) << 2) | (k.flipX ? 1u : 0u) | (k.flipY ? 2u : 0u)));
  return static_cast<size_t>(h);
}

PixmanPainter::PixmanPainter(int bands) : buffer_(static_cast<size_t>(kCanvasW) * kCanvasH, 0xFF000000u) {
  scratch_ = P().image_create_bits(PIXMAN_a8r8g8b8, 1, 1, nullptr, 0);
  const int n = ChooseBands(bands);
  for (int i = 0; i < n; ++i) {
    Band b;
    // Multiplying before dividing makes neighbours share a boundary and the last band end at
    // kCanvasH. With 720 rows and 7 bands the first two are rows 0 to 101 and 102 to 204.
    b.y0 = kCanvasH * i / n;
    b.y1 = kCanvasH * (i + 1) / n;
    // The image draws right into buffer_, so buffer_ must not be resized or moved while the bands
    // exist.
    b.image = P().image_create_bits(PIXMAN_a8r8g8b8, kCanvasW, b.y1 - b.y0, buffer_.data() + static_cast<size_t>(b.y0) * kCanvasW,
                                    kCanvasW * 4);
    bands_.push_back(b);
  }
  // Started after the loop, as workers index bands_ and it must not grow under them. Band 0 has no
  // worker: the thread that calls EndFrame paints it.
  for (size_t i = 1; i < bands_.size(); ++i) workers_.emplace_back([this, i] { Worker(i); });
}

PixmanPainter::~PixmanPainter() {
  {
    std::lock_guard<std::mutex> lock(mutex_);
    // Set under the mutex so that a worker about to sleep cannot miss it.
    stop_ = true;
  }
  wake_.notify_all();
  for (auto& t : workers_) t.join();
  for (pixman_image_t* t : temporaries_) P().image_unref(t);
  for (auto& [k, p] : pictures_)
    if (p.image) P().image_unref(p.image);
  for (auto& [k, g] : glyphs_)
    if (g.mask) P().image_unref(g.mask);
  for (auto& [k, s] : solids_) P().image_unref(s);
  DropLent();
  for (Band& b : bands_) P().image_unref(b.image);
  P().image_unref(scratch_);
}

// Views built on the former lender's pixels are dropped at once. EndFrame chooses the band targets
// afresh, so nothing draws to the dropped ones.
void PixmanPainter::LendCanvas(LockCanvas lock, UnlockCanvas unlock) {
  lock_ = std::move(lock);
  unlock_ = std::move(unlock);
  DropLent();
}

void PixmanPainter::DropLent() {
  for (Band& b : bands_) {
    if (b.lent) P().image_unref(b.lent);
    b.lent = nullptr;
  }
  lentPixels_ = nullptr;
  lentPitch_ = 0;
}

// Decides where this frame goes and points the band targets there. True means the canvas is still
// locked and the caller has to unlock it once the bands are finished.
bool PixmanPainter::TargetLent() {
  uint32_t* px = nullptr;
  int pitch = 0;
  bool lent = lock_ && lock_(px, pitch);
  // A row must hold kCanvasW four-byte pixels, and pixman steps by whole 32-bit words, so the
  // pitch must divide by 4. A refused canvas is unlocked here because the caller sees false and
  // will not do it.
  if (lent && (!px || pitch < kCanvasW * 4 || pitch % 4 != 0)) {
    LogError("The lent canvas is unusable (pitch {}): the frame goes to the painter's own buffer", pitch);
    if (unlock_) unlock_();
    lent = false;
  }
  if (lent && (px != lentPixels_ || pitch != lentPitch_)) {
    DropLent();
    for (Band& b : bands_) {
      auto* rows = reinterpret_cast<uint32_t*>(reinterpret_cast<char*>(px) + static_cast<ptrdiff_t>(b.y0) * pitch);
      b.lent = P().image_create_bits(PIXMAN_a8r8g8b8, kCanvasW, b.y1 - b.y0, rows, pitch);
    }
    lentPixels_ = px;
    lentPitch_ = pitch;
  }
  for (Band& b : bands_) b.target = lent ? b.lent : b.image;
  return lent;
}

// Pixman works out an image's internal state on its first use after a change and writes it into
// the image. Drawing one pixel here makes that happen on the queueing thread, so the band threads
// that later share the image just read it. Call it after the pixels, transform and filter are set.
void PixmanPainter::Settle(pixman_image_t* image) {
  P().image_composite32(PIXMAN_OP_OVER, image, nullptr, scratch_, 0, 0, 0, 0, 0, 0, 1, 1);
}

// Nothing is cleared yet: the colour is kept, with full alpha, for the bands to fill with when
// they run.
void PixmanPainter::BeginFrame(Color clear) {
  ++frame_;
  madeThisFrame_ = 0;
  clear_ = {To16(clear.r), To16(clear.g), To16(clear.b), 0xFFFF};
  ops_.clear();
}

// ---------------------------------------------------------------- pictures, glyphs, colours

PixmanPainter::Picture* PixmanPainter::Base(const Sprite* s, int w, int h, bool flipX, bool flipY, int angle) {
  // This picture is keyed without a tint; tinted copies are made from it in PictureFor. Map
  // elements do not move on a rehash, so the pointer returned holds until EndFrame evicts the
  // entry.
  const Key key{s, w, h, flipX, flipY, kNoTint, angle};
  auto it = pictures_.find(key);
  if (it != pictures_.end()) return &it->second;
  const SpritePicture pic = PaintSpritePicture(*s, w, h, flipX, flipY, static_cast<float>(angle) * kAngleStep);
  const std::vector<uint32_t>& px = pic.pixels;
  ++madeThisFrame_;
  if (s->textureId < 0) const_cast<Sprite*>(s)->textureId = static_cast<int>(pictures_.size());
  Picture p;
  p.srcW = w;
  p.srcH = h;
  p.angle = angle;
  p.fullW = pic.width;
  p.fullH = pic.height;
  const int W = pic.width, H = pic.height;
  // Starts as an empty box, inverted, so the first pixel with alpha sets all four sides. If none
  // has alpha, x1 stays -1 and the picture is cached without an image, which callers have to check
  // for.
  int x0 = W, y0 = H, x1 = -1, y1 = -1;
  for (int y = 0; y < H; ++y)
    for (int x = 0; x < W; ++x)
      if (px[static_cast<size_t>(y) * W + x] >> 24) {
        x0 = std::min(x0, x), x1 = std::max(x1, x), y0 = std::min(y0, y), y1 = std::max(y1, y);
      }
  if (x1 >= x0) {
    p.ox = x0, p.oy = y0, p.w = x1 - x0 + 1, p.h = y1 - y0 + 1;
    p.image = P().image_create_bits(PIXMAN_a8r8g8b8, p.w, p.h, nullptr, 0);
    auto* dst = reinterpret_cast<uint8_t*>(P().image_get_data(p.image));
    const int stride = P().image_get_stride(p.image);
    for (int y = 0; y < p.h; ++y)
      std::memcpy(dst + static_cast<ptrdiff_t>(y) * stride, &px[static_cast<size_t>(y + y0) * W + x0], static_cast<size_t>(p.w) * 4);
    Settle(p.image);
  }
  p.lastUsed = frame_;
  // Upright untinted pictures alone are counted, and EndFrame takes them off by the same test.
  if (angle == 0) ++perSprite_[s];
  return &pictures_.emplace(key, p).first->second;
}

// Returns a picture that may differ from the request: its srcW, srcH and angle say what was
// delivered, and the caller makes up the rest by scaling or turning. The pointer is not null, but
// its image is when the sprite painted nothing visible.
PixmanPainter::Picture* PixmanPainter::PictureFor(const Sprite* s, int w, int h, bool flipX, bool flipY, uint32_t tint,
                                                  int angle) {
  w = std::clamp(w, 1, kMaxTexture);
  h = std::clamp(h, 1, kMaxTexture);
  const Key wanted{s, w, h, flipX, flipY, tint, angle};
  if (auto hit = pictures_.find(wanted); hit != pictures_.end()) {
    hit->second.lastUsed = frame_;
    return &hit->second;
  }
  // The size: exact once asked for on three frames (or the sprite's first), else a bucket.
  Key size{s, w, h, flipX, flipY, kNoTint, 0};
  // Counted without tint or turn, so a sprite that changes colour or spins at one size still earns
  // its exact picture.
  Seen& seen = seen_[size];
  if (seen.lastFrame != frame_) {
    seen.lastFrame = frame_;
    ++seen.frames;
  }
  if (perSprite_.count(s) && seen.frames < 3) size.w = Bucket(w), size.h = Bucket(h);
  // A turn is painted in once it has held for half a second on end (a sprite at rest at an angle);
  // one that keeps turning, however slowly, is drawn through a transform.
  if (angle != 0) {
    Seen& turn = seen_[Key{s, size.w, size.h, flipX, flipY, kNoTint, angle}];
    if (turn.lastFrame != frame_) {
      // Counts frames in a row: drawn at one step on frames 50, 51 and 53 the count goes 1, 2, 1.
      turn.frames = turn.lastFrame == frame_ - 1 ? turn.frames + 1 : 1;
      turn.lastFrame = frame_;
    }
    if (turn.frames < kSteadyTurnFrames) angle = 0;
  }
  Picture* base = Base(s, size.w, size.h, flipX, flipY, angle);
  base->lastUsed = frame_;
  if (tint == kNoTint || !base->image) return base;
  const Key key{s, size.w, size.h, flipX, flipY, tint, angle};
  auto it = pictures_.find(key);
  if (it == pictures_.end()) {
    // A copy with the colour multiplied in (premultiplied pixels stay premultiplied).
    Picture p = *base;
    // The copied struct still points to the base's image, so it gets an image of its own. The copy
    // therefore lives on if the base is evicted first.
    p.image = P().image_create_bits(PIXMAN_a8r8g8b8, p.w, p.h, nullptr, 0);
    const uint32_t tr = (tint >> 10) & 31, tg = (tint >> 5) & 31, tb = tint & 31;
    const auto* src = reinterpret_cast<const uint8_t*>(P().image_get_data(base->image));
    auto* dst = reinterpret_cast<uint8_t*>(P().image_get_data(p.image));
    const int ss = P().image_get_stride(base->image), ds = P().image_get_stride(p.image);
    for (int y = 0; y < p.h; ++y) {
      const auto* a = reinterpret_cast<const uint32_t*>(src + static_cast<ptrdiff_t>(y) * ss);
      auto* b = reinterpret_cast<uint32_t*>(dst + static_cast<ptrdiff_t>(y) * ds);
      for (int x = 0; x < p.w; ++x) {
        const uint32_t v = a[x];
        // Tint channels run from 0 to 31, so 31 leaves a value as it is and 200 at tint 16 gives
        // 3200 / 31 = 103. Scaling down keeps channels from exceeding alpha.
        const uint32_t r = ((v >> 16) & 0xFF) * tr / 31, g = ((v >> 8) & 0xFF) * tg / 31, bl = (v & 0xFF) * tb / 31;
        b[x] = (v & 0xFF000000u) | (r << 16) | (g << 8) | bl;
      }
    }
    Settle(p.image);
    it = pictures_.emplace(key, p).first;
  }
  it->second.lastUsed = frame_;
  return &it->second;
}

// Takes a premultiplied colour and returns a one-colour image that the cache owns. The image is
// built from the 8-bit key, not from pm, so colours that share a key look the same whichever came
// first.
pixman_image_t* PixmanPainter::Solid(Color pm) {
  const uint32_t key = (static_cast<uint32_t>(To8(pm.a)) << 24) | (static_cast<uint32_t>(To8(pm.r)) << 16) |
                       (static_cast<uint32_t>(To8(pm.g)) << 8) | To8(pm.b);
  auto it = solids_.find(key);
  if (it != solids_.end()) return it->second;
  pixman_color_t c{static_cast<uint16_t>(((key >> 16) & 0xFF) * 257), static_cast<uint16_t>(((key >> 8) & 0xFF) * 257),
                   static_cast<uint16_t>((key & 0xFF) * 257), static_cast<uint16_t>((key >> 24) * 257)};
  pixman_image_t* img = P().image_create_solid_fill(&c);
  Settle(img);
  return solids_.emplace(key, img).first->second;
}

// Renders the glyph in white and keeps just its alpha as an 8-bit coverage mask, so one mask
// serves whatever the colour; DrawText supplies the colour as a solid source.
const PixmanPainter::Glyph* PixmanPainter::GlyphFor(int px, bool bold, int outline, char32_t cp) {
  const uint64_t key = (static_cast<uint64_t>(px) << 44) | (static_cast<uint64_t>(outline & 0xFF) << 36) |
                       (static_cast<uint64_t>(bold) << 32) | cp;
  auto it = glyphs_.find(key);
  if (it != glyphs_.end()) return it->second.mask ? &it->second : nullptr;
  Glyph g;
  if (TTF_Font* f = TextRenderer::Get().Face(px, bold, outline)) {
    if (SDL_Surface* surf = TTF_RenderGlyph32_Blended(f, cp, SDL_Color{255, 255, 255, 255})) {
      if (surf->w > 0 && surf->h > 0 && surf->format->BytesPerPixel == 4) {
        g.w = surf->w;
        g.h = surf->h;
        g.mask = P().image_create_bits(PIXMAN_a8, g.w, g.h, nullptr, 0);
        auto* dst = reinterpret_cast<uint8_t*>(P().image_get_data(g.mask));
        const int ds = P().image_get_stride(g.mask);
        const Uint32 amask = surf->format->Amask;
        const int ashift = surf->format->Ashift;
        for (int y = 0; y < g.h; ++y) {
          const auto* row = reinterpret_cast<const Uint32*>(static_cast<const uint8_t*>(surf->pixels) + y * surf->pitch);
          for (int x = 0; x < g.w; ++x) dst[y * ds + x] = static_cast<uint8_t>((row[x] & amask) >> ashift);
        }
        Settle(g.mask);
      }
      SDL_FreeSurface(surf);
    }
  }
  it = glyphs_.emplace(key, g).first;
  return it->second.mask ? &it->second : nullptr;
}

// ---------------------------------------------------------------- queueing composites

PixmanPainter::Clip PixmanPainter::ClipOf(const DrawCommand& c, const CameraView& cam, bool clip, const Rect& r) const {
  Clip out;
  if (!clip) return out;
  const Vec2 a = ToTarget({r.x, r.y + r.height}, c.space, cam);
  const float k = UnitScale(c.space, cam);
  out.on = true;
  out.x0 = static_cast<int>(std::floor(a.x));
  out.y0 = static_cast<int>(std::floor(a.y));
  out.x1 = out.x0 + static_cast<int>(std::ceil(r.width * k));
  out.y1 = out.y0 + static_cast<int>(std::ceil(r.height * k));
  return out;
}

// Trims the composite to the canvas and clip_, and queues it if something is left. The queue's
// order is the paint order.
bool PixmanPainter::Push(Op op) {
  int bx0 = 0, by0 = 0, bx1 = kCanvasW, by1 = kCanvasH;
  if (clip_.on) bx0 = std::max(bx0, clip_.x0), by0 = std::max(by0, clip_.y0), bx1 = std::min(bx1, clip_.x1), by1 = std::min(by1, clip_.y1);
  const int x0 = std::max(op.x0, bx0), y0 = std::max(op.y0, by0), x1 = std::min(op.x1, bx1), y1 = std::min(op.y1, by1);
  if (x1 <= x0 || y1 <= y0) return false;
  const int dx = x0 - op.x0, dy = y0 - op.y0;
  // Source and mask origins move with the trimmed corner, or the image would slide: an op from x
  // -5 with sx 0 becomes one from x 0 with sx 5.
  op.sx += dx, op.sy += dy, op.mx += dx, op.my += dy;
  op.x0 = x0, op.y0 = y0, op.x1 = x1, op.y1 = y1;
  ops_.push_back(op);
  return true;
}

// Rasterises tris_ into one mask the size of their box and queues src through it. srcAbsolute says
// that src carries a transform from canvas pixels; otherwise src is a solid colour, where the
// origin does not matter.
bool PixmanPainter::PushTriangles(pixman_image_t* src, pixman_image_t* fade, bool srcAbsolute) {
  if (tris_.empty()) return false;
  double bx0 = 1e9, by0 = 1e9, bx1 = -1e9, by1 = -1e9;
  for (const pixman_triangle_t& t : tris_)
    for (const pixman_point_fixed_t& p : {t.p1, t.p2, t.p3}) {
      const double x = pixman_fixed_to_double(p.x), y = pixman_fixed_to_double(p.y);
      bx0 = std::min(bx0, x), by0 = std::min(by0, y), bx1 = std::max(bx1, x), by1 = std::max(by1, y);
    }
  int mx = std::max(0, static_cast<int>(std::floor(bx0))), my = std::max(0, static_cast<int>(std::floor(by0)));
  int mx1 = std::min(kCanvasW, static_cast<int>(std::ceil(bx1)) + 1), my1 = std::min(kCanvasH, static_cast<int>(std::ceil(by1)) + 1);
  if (clip_.on) mx = std::max(mx, clip_.x0), my = std::max(my, clip_.y0), mx1 = std::min(mx1, clip_.x1), my1 = std::min(my1, clip_.y1);
  if (mx1 <= mx || my1 <= my) return false;
  // The shape as a coverage mask (with the fade in it), placed where it lies on the canvas.
  pixman_image_t* shape = P().image_create_bits(PIXMAN_a8, mx1 - mx, my1 - my, nullptr, 0);
  // The offset moves canvas coordinates to the mask's corner. Coverage adds up and stops at full,
  // so overlapping triangles do not paint a translucent colour twice.
  P().add_triangles(shape, -mx, -my, static_cast<int>(tris_.size()), tris_.data());
  if (fade) P().image_composite32(PIXMAN_OP_IN, fade, nullptr, shape, 0, 0, 0, 0, 0, 0, mx1 - mx, my1 - my);
  Settle(shape);
  // The bands read the mask after this returns, so it is released in EndFrame.
  temporaries_.push_back(shape);
  Op op;
  op.src = src;
  op.mask = shape;
  op.sx = srcAbsolute ? mx : 0;
  op.sy = srcAbsolute ? my : 0;
  op.x0 = mx, op.y0 = my, op.x1 = mx1, op.y1 = my1;
  return Push(op);
}

bool PixmanPainter::Draw(const DrawCommand& c, const CameraView& cam) {
  // Drops the last command's clip; lines do not set one of their own.
  clip_ = {};
  switch (c.kind) {
    case DrawCommand::Kind::Quad: return DrawQuad(c, cam);
    case DrawCommand::Kind::Line: return DrawLine(c, cam);
    case DrawCommand::Kind::Text: return DrawText(c, cam);
  }
  return false;
}

// Tries the plain ways first: a solid fill, a sliced sprite, a pixel-for-pixel copy, and last a
// sampled view through a transform. True says that the quad passed the culling, not that something
// was queued.
bool PixmanPainter::DrawQuad(const DrawCommand& c, const CameraView& cam) {
  const QuadCommand& q = c.quad;
  const float k = UnitScale(c.space, cam);
  const Vec2 ctr = ToTarget(q.center, c.space, cam);
  const float w = q.size.x * k, h = q.size.y * k;
  const float alpha = std::clamp(q.color.a, 0.f, 1.f);
  if (w < 0.5f || h < 0.5f || alpha < 1.f / 512) return false;
  const bool turned = q.rotation != 0;
  const float reach = turned ? 0.5f * (w + h) : 0;
  const float rx = turned ? reach : w / 2, ry = turned ? reach : h / 2;
  if (ctr.x + rx < 0 || ctr.x - rx > kW || ctr.y + ry < 0 || ctr.y - ry > kH) return false;
  const float fill = q.fill == FillMethod::None ? 1.f : std::clamp(q.fillAmount, 0.f, 1.f);
  if (fill <= 0) return false;
  const bool whole = q.fill == FillMethod::None || fill >= 1;
  const bool bar = whole || q.fill == FillMethod::Horizontal || q.fill == FillMethod::Vertical;
  // Fills run in the quad's own frame, before mirroring: a mirrored bar fills from its other side.
  const bool endH = q.fillFromEnd != q.flipX, endV = q.fillFromEnd != q.flipY;
  clip_ = ClipOf(c, cam, q.clip, q.clipRect);

  // Size and corner are rounded apart, so a quad that moves by fractions keeps its pixel size and
  // with it its cached picture.
  const int iw = static_cast<int>(std::lround(w)), ih = static_cast<int>(std::lround(h));
  const int dx = static_cast<int>(std::lround(ctr.x - w / 2)), dy = static_cast<int>(std::lround(ctr.y - h / 2));
  // The part of an axis-aligned quad that a bar fill shows, in its pixels.
  int cx0 = 0, cy0 = 0, cx1 = iw, cy1 = ih;
  if (q.fill == FillMethod::Horizontal && fill < 1) {
    const int keep = static_cast<int>(std::lround(iw * fill));
    if (endH) cx0 = iw - keep;
    else cx1 = keep;
  } else if (q.fill == FillMethod::Vertical && fill < 1) {
    const int keep = static_cast<int>(std::lround(ih * fill));
    if (endV) cy1 = keep;
    else cy0 = ih - keep;
  }
  auto fanTriangles = [&](float deg) {
    const float cs = std::cos(deg * kDeg2Rad), sn = std::sin(deg * kDeg2Rad);
    const std::vector<Vec2> fan = paint::QuadFan(q);
    tris_.clear();
    const Vec2 o = Place(ctr, fan[0].x * w, fan[0].y * h, cs, sn);
    for (size_t i = 1; i + 1 < fan.size(); ++i)
      tris_.push_back(Triangle(o, Place(ctr, fan[i].x * w, fan[i].y * h, cs, sn), Place(ctr, fan[i + 1].x * w, fan[i + 1].y * h, cs, sn)));
  };

  if (!q.sprite) {
    pixman_image_t* solid = Solid(Premultiply(q.color));
    if (!turned && bar) {
      Op op;
      op.src = solid;
      op.x0 = dx + cx0, op.y0 = dy + cy0, op.x1 = dx + cx1, op.y1 = dy + cy1;
      Push(op);
    } else {
      fanTriangles(q.rotation);
      PushTriangles(solid, nullptr, false);
    }
    return true;
  }

  const bool white = q.color.r >= 0.998f && q.color.g >= 0.998f && q.color.b >= 0.998f;
  // Five bits a channel, red on top: 0.5 gives 15.5, stored as 16. Fewer distinct tints mean fewer
  // tinted copies in the cache.
  const uint32_t tint = white ? kNoTint
                              : (static_cast<uint32_t>(std::lround(std::clamp(q.color.r, 0.f, 1.f) * 31)) << 10) |
                                    (static_cast<uint32_t>(std::lround(std::clamp(q.color.g, 0.f, 1.f) * 31)) << 5) |
                                    static_cast<uint32_t>(std::lround(std::clamp(q.color.b, 0.f, 1.f) * 31));
  if (paint::SliceLayout slices; paint::SliceQuad(q, ctr, w, h, k, slices)) {
    DrawSliced(q, slices, ctr, w, h, tint, alpha < 0.998f ? Solid({alpha, alpha, alpha, alpha}) : nullptr);
    return true;
  }
  // A turned sprite that shows whole is painted turned (in steps of kAngleStep degrees).
  int angle = 0;
  if (turned && whole) {
    const int steps = static_cast<int>(360 / kAngleStep);
    // The remainder keeps its sign in C++, so a turn of -1 step is moved up to steps - 1.
    angle = static_cast<int>(std::lround(q.rotation / kAngleStep)) % steps;
    if (angle < 0) angle += steps;
  }
  Picture* p = PictureFor(q.sprite, iw, ih, q.flipX, q.flipY, tint, angle);
  if (!p->image) return true;
  // PictureFor may have given the upright picture because the turn is not steady yet, so the angle
  // is read back.
  angle = p->angle;
  // True when nothing of the turn is left to do, which includes a rotation under half a step that
  // rounded to 0.
  const bool painted = !turned || (whole && (angle != 0 || std::fabs(q.rotation) < kAngleStep / 2));
  pixman_image_t* fade = alpha < 0.998f ? Solid({alpha, alpha, alpha, alpha}) : nullptr;

  if (painted && bar && p->srcW == iw && p->srcH == ih) {
    // Pixel for pixel: the fast path.
    int x0 = p->ox, y0 = p->oy, x1 = p->ox + p->w, y1 = p->oy + p->h;
    int px0 = dx, py0 = dy;
    if (angle == 0) {
      x0 = std::max(cx0, x0), y0 = std::max(cy0, y0), x1 = std::min(cx1, x1), y1 = std::min(cy1, y1);
    } else {
      // A turned picture may be larger than the quad, so it is placed by its centre; its fill is
      // whole, so there is no bar to cut.
      px0 = static_cast<int>(std::lround(ctr.x - p->fullW / 2.f));
      py0 = static_cast<int>(std::lround(ctr.y - p->fullH / 2.f));
    }
    if (x1 <= x0 || y1 <= y0) return true;
    Op op;
    op.src = p->image;
    op.mask = fade;
    op.sx = x0 - p->ox, op.sy = y0 - p->oy;
    op.x0 = px0 + x0, op.y0 = py0 + y0, op.x1 = px0 + x1, op.y1 = py0 + y1;
    Push(op);
    return true;
  }

  // Scaled, or a turned bar or radial fill: sample the picture through the inverse placement, from
  // a view of it that carries the transform (the picture itself is shared by the band threads).
  const float kx = static_cast<float>(iw) / static_cast<float>(p->srcW), ky = static_cast<float>(ih) / static_cast<float>(p->srcH);
  const float rest = angle != 0 ? 0.f : q.rotation;  // the turn not painted into the picture
  const float bw = angle != 0 ? p->fullW * kx : w, bh = angle != 0 ? p->fullH * ky : h;
  const pixman_transform_t t = PictureTransform(ctr, bw, bh, rest, p->fullW, p->fullH, p->ox, p->oy);
  // The view borrows the picture's pixels, so it must be released before the picture is. EndFrame
  // keeps that order: temporaries first, then eviction.
  pixman_image_t* view = P().image_create_bits(PIXMAN_a8r8g8b8, p->w, p->h, P().image_get_data(p->image), P().image_get_stride(p->image));
  P().image_set_transform(view, &t);
  P().image_set_filter(view, PIXMAN_FILTER_BILINEAR, nullptr, 0);
  Settle(view);
  temporaries_.push_back(view);
  if (whole) {
    // The whole picture: over the box it covers (it is clear outside itself).
    const float cs = std::cos(rest * kDeg2Rad), sn = std::sin(rest * kDeg2Rad);
    // Half the sides of the upright box round the turned quad: 100x20 at 90 degrees gives ex 10
    // and ey 50.
    const float ex = 0.5f * (std::fabs(bw * cs) + std::fabs(bh * sn)), ey = 0.5f * (std::fabs(bw * sn) + std::fabs(bh * cs));
    Op op;
    op.src = view;
    op.mask = fade;
    op.x0 = static_cast<int>(std::floor(ctr.x - ex)), op.y0 = static_cast<int>(std::floor(ctr.y - ey));
    op.x1 = static_cast<int>(std::ceil(ctr.x + ex)), op.y1 = static_cast<int>(std::ceil(ctr.y + ey));
    // The view's transform starts from canvas pixels, so the source origin is the canvas position.
    op.sx = op.x0, op.sy = op.y0;
    Push(op);
  } else if (!turned) {
    Op op;
    op.src = view;
    op.mask = fade;
    op.x0 = dx + cx0, op.y0 = dy + cy0, op.x1 = dx + cx1, op.y1 = dy + cy1;
    op.sx = op.x0, op.sy = op.y0;
    Push(op);
  } else {
    fanTriangles(q.rotation);
    PushTriangles(view, fade, true);
  }
  return true;
}

// Draws a sliced sprite either piece by piece or, once its size has settled, from one composed
// picture. A turned quad or a picture of a borrowed size goes straight to pieces.
void PixmanPainter::DrawSliced(const QuadCommand& q, const paint::SliceLayout& slices, Vec2 ctr, float w, float h,
                               uint32_t tint, pixman_image_t* fade) {
  Picture* p = PictureFor(q.sprite, slices.pictureW, slices.pictureH, q.flipX, q.flipY, tint, 0);
  if (!p->image) return;
  const bool turned = q.rotation != 0;
  const float cs = std::cos(q.rotation * kDeg2Rad), sn = std::sin(q.rotation * kDeg2Rad);
  const Vec2 tl = turned ? Place(ctr, -w / 2, h / 2, cs, sn) : Vec2{ctr.x - w / 2, ctr.y - h / 2};
  const bool exact = p->srcW == slices.pictureW && p->srcH == slices.pictureH;
  if (turned || !exact) {
    SlicePieces(q, slices, p, tl, w, h, ctr, fade, nullptr);
    return;
  }
  // A sliced quad that keeps its size (a window) is composed once into a picture of that size and
  // then drawn pixel for pixel, as a simple one is; one whose size keeps changing is drawn in pieces.
  if (slices.count == 0) return;
  float x0 = slices.pieces[0].x0, y0 = slices.pieces[0].y0, x1 = slices.pieces[0].x1, y1 = slices.pieces[0].y1;
  for (int n = 1; n < slices.count; ++n) {
    const paint::SlicePiece& s = slices.pieces[n];
    x0 = std::min(x0, s.x0), y0 = std::min(y0, s.y0), x1 = std::max(x1, s.x1), y1 = std::max(y1, s.y1);
  }
  const int dx = static_cast<int>(std::lround(tl.x + x0)), dy = static_cast<int>(std::lround(tl.y + y0));
  const int iw = static_cast<int>(std::lround(tl.x + x1)) - dx, ih = static_cast<int>(std::lround(tl.y + y1)) - dy;
  if (iw <= 0 || ih <= 0 || iw > kMaxTexture || ih > kMaxTexture) {
    SlicePieces(q, slices, p, tl, w, h, ctr, fade, nullptr);
    return;
  }
  // Told apart from the sprite's own pictures by a negative turn that carries the picture size
  // the pieces come from and whether the middle is drawn.
  const int mark = -1 - (((slices.pictureW << 12) | slices.pictureH) * 2 + (q.sliceCenter ? 1 : 0));
  const Key key{q.sprite, iw, ih, q.flipX, q.flipY, tint, mark};
  auto it = pictures_.find(key);
  if (it == pictures_.end()) {
    Seen& seen = seen_[key];
    if (seen.lastFrame != frame_) {
      seen.lastFrame = frame_;
      ++seen.frames;
    }
    if (seen.frames < 3) {
      SlicePieces(q, slices, p, tl, w, h, ctr, fade, nullptr);
      return;
    }
    Picture c;
    c.image = P().image_create_bits(PIXMAN_a8r8g8b8, iw, ih, nullptr, 0);
    c.srcW = c.fullW = c.w = iw;
    c.srcH = c.fullH = c.h = ih;
    c.angle = mark;
    // The corner is made relative to dx, dy so that the pieces land at the image's origin. The
    // fade is left out here and applied as a mask when drawing, so one picture serves whatever the
    // alpha.
    SlicePieces(q, slices, p, {tl.x - static_cast<float>(dx), tl.y - static_cast<float>(dy)}, w, h, ctr, nullptr, c.image);
    Settle(c.image);
    ++madeThisFrame_;
    it = pictures_.emplace(key, c).first;
  }
  it->second.lastUsed = frame_;
  p->lastUsed = frame_;
  Op op;
  op.src = it->second.image;
  op.mask = fade;
  op.x0 = dx, op.y0 = dy, op.x1 = dx + iw, op.y1 = dy + ih;
  Push(op);
}

// Draws the pieces from picture p, either queued for the canvas or, when into is given, composed
// into that image straight away. tl is the quad's top-left corner, already turned if the quad is.
void PixmanPainter::SlicePieces(const QuadCommand& q, const paint::SliceLayout& slices, Picture* p, Vec2 tl, float w,
                                float h, Vec2 ctr, pixman_image_t* fade, pixman_image_t* into) {
  // A size asked for only lately may come as a picture of a nearby size: pieces scale to it.
  const float kx = static_cast<float>(p->srcW) / static_cast<float>(slices.pictureW);
  const float ky = static_cast<float>(p->srcH) / static_cast<float>(slices.pictureH);
  const bool turned = q.rotation != 0;
  const float cs = std::cos(q.rotation * kDeg2Rad), sn = std::sin(q.rotation * kDeg2Rad);
  // Onto the canvas, or at once into `into` (pixels from the quad's top-left pixel).
  auto emit = [&](const Op& op) {
    if (!into) {
      Push(op);
      return;
    }
    P().image_composite32(PIXMAN_OP_SRC, op.src, nullptr, into, op.sx, op.sy, 0, 0, op.x0, op.y0, op.x1 - op.x0, op.y1 - op.y0);
  };
  for (int n = 0; n < slices.count; ++n) {
    const paint::SlicePiece& s = slices.pieces[n];
    const float u0 = s.u0 * kx, u1 = s.u1 * kx, v0 = s.v0 * ky, v1 = s.v1 * ky;
    if (!turned) {
      // Edges are rounded, not widths, so two pieces that share an edge meet without a gap or
      // overlap.
      const int x0 = static_cast<int>(std::lround(tl.x + s.x0)), x1 = static_cast<int>(std::lround(tl.x + s.x1));
      const int y0 = static_cast<int>(std::lround(tl.y + s.y0)), y1 = static_cast<int>(std::lround(tl.y + s.y1));
      if (x1 <= x0 || y1 <= y0) continue;
      if (kx == 1 && ky == 1 && u1 - u0 == static_cast<float>(x1 - x0) && v1 - v0 == static_cast<float>(y1 - y0)) {
        // A piece at its own size (the corners): pixel for pixel, from the part of the picture
        // that has ink.
        const int a0 = std::max(static_cast<int>(u0), p->ox), a1 = std::min(static_cast<int>(u1), p->ox + p->w);
        const int b0 = std::max(static_cast<int>(v0), p->oy), b1 = std::min(static_cast<int>(v1), p->oy + p->h);
        if (a1 <= a0 || b1 <= b0) continue;
        Op op;
        op.src = p->image;
        op.mask = fade;
        op.sx = a0 - p->ox, op.sy = b0 - p->oy;
        // Skips forward by the clear margin: with u0 48 and ox 50, a0 is 50 and the piece starts 2
        // pixels further right.
        op.x0 = x0 + a0 - static_cast<int>(u0), op.y0 = y0 + b0 - static_cast<int>(v0);
        op.x1 = op.x0 + (a1 - a0), op.y1 = op.y0 + (b1 - b0);
        emit(op);
        continue;
      }
    }
    // Stretched (or turned): canvas pixels -> the piece's place in the quad -> the picture.
    const double su = (u1 - u0) / static_cast<double>(s.x1 - s.x0), sv = (v1 - v0) / static_cast<double>(s.y1 - s.y0);
    pixman_f_transform ft;
    ft.m[0][0] = su * cs;
    ft.m[0][1] = -su * sn;
    // Undoes the move to tl and the turn, steps to the piece's own corner, scales, and adds that
    // corner's place in the cropped picture.
    ft.m[0][2] = u0 - p->ox - su * (s.x0 + tl.x * cs - tl.y * sn);
    ft.m[1][0] = sv * sn;
    ft.m[1][1] = sv * cs;
    ft.m[1][2] = v0 - p->oy - sv * (s.y0 + tl.x * sn + tl.y * cs);
    ft.m[2][0] = 0;
    ft.m[2][1] = 0;
    ft.m[2][2] = 1;
    pixman_transform_t t;
    P().transform_from_pixman_f_transform(&t, &ft);
    pixman_image_t* view = P().image_create_bits(PIXMAN_a8r8g8b8, p->w, p->h, P().image_get_data(p->image), P().image_get_stride(p->image));
    P().image_set_transform(view, &t);
    P().image_set_filter(view, PIXMAN_FILTER_BILINEAR, nullptr, 0);
    Settle(view);
    temporaries_.push_back(view);
    if (!turned) {
      Op op;
      op.src = view;
      op.mask = fade;
      op.x0 = static_cast<int>(std::lround(tl.x + s.x0)), op.y0 = static_cast<int>(std::lround(tl.y + s.y0));
      op.x1 = static_cast<int>(std::lround(tl.x + s.x1)), op.y1 = static_cast<int>(std::lround(tl.y + s.y1));
      op.sx = op.x0, op.sy = op.y0;
      emit(op);
    } else {
      auto at = [&](float x, float y) { return Place(ctr, x - w / 2, h / 2 - y, cs, sn); };
      tris_.clear();
      tris_.push_back(Triangle(at(s.x0, s.y0), at(s.x1, s.y0), at(s.x1, s.y1)));
      tris_.push_back(Triangle(at(s.x0, s.y0), at(s.x1, s.y1), at(s.x0, s.y1)));
      // The turned case is reached with into null alone, since DrawSliced composes upright quads
      // only.
      PushTriangles(view, fade, true);
    }
  }
}

// Gathers the whole line into tris_ and paints it as one shape, so joints and overlapping dots of
// a translucent line do not darken. Returns false as well when the shape falls outside the canvas.
bool PixmanPainter::DrawLine(const DrawCommand& c, const CameraView& cam) {
  const LineCommand& l = c.line;
  if (l.points.size() < 2 || l.color.a <= 0) return false;
  const float k = UnitScale(c.space, cam);
  const float width = std::max(1.f, l.width * k);
  std::vector<Vec2> pts;
  pts.reserve(l.points.size());
  float minX = 1e9f, minY = 1e9f, maxX = -1e9f, maxY = -1e9f;
  for (const Vec2& p : l.points) {
    const Vec2 t = ToTarget(p, c.space, cam);
    pts.push_back(t);
    minX = std::min(minX, t.x), maxX = std::max(maxX, t.x), minY = std::min(minY, t.y), maxY = std::max(maxY, t.y);
  }
  if (maxX + width < 0 || minX - width > kW || maxY + width < 0 || minY - width > kH) return false;
  tris_.clear();
  if (l.dotted) {
    const float spacing = std::max(2.f, l.dotSpacing * k);
    float carry = 0;  // distance to the next dot along the path
    for (size_t i = 0; i + 1 < pts.size(); ++i) {
      const Vec2 a = pts[i], b = pts[i + 1];
      const float len = Vec2::Distance(a, b);
      float at = carry;
      while (at <= len) {
        AddDisc(tris_, len > 0 ? Vec2::Lerp(a, b, at / len) : a, width / 2);
        at += spacing;
      }
      carry = at - len;
    }
  } else {
    for (size_t i = 0; i + 1 < pts.size(); ++i) {
      const Vec2 a = pts[i], b = pts[i + 1];
      const Vec2 d = (b - a).normalized();
      if (d.x == 0 && d.y == 0) continue;
      const Vec2 n{-d.y * width / 2, d.x * width / 2};
      tris_.push_back(Triangle(a + n, b + n, b - n));
      tris_.push_back(Triangle(a + n, b - n, a - n));
    }
    if (width >= 3)  // round joints and ends
      for (const Vec2& p : pts) AddDisc(tris_, p, width / 2);
  }
  return PushTriangles(Solid(Premultiply(l.color)), nullptr, false);
}

bool PixmanPainter::DrawText(const DrawCommand& c, const CameraView& cam) {
  const TextCommand& t = c.text;
  if (t.text.empty() || t.color.a <= 0) return false;
  const float unit = UnitScale(c.space, cam);
  const float k = c.space == DrawSpace::World ? unit / 100.f : 1.f;  // font sizes: hundredths of a unit
  const float px = t.fontSize * k;
  if (px < 2) return false;
  const Vec2 tl = ToTarget({t.box.x, t.box.y + t.box.height}, c.space, cam);
  const Vec2 boxSize{t.box.width * unit, t.box.height * unit};
  TextStyle style;
  style.fontSize = px;
  style.align = t.align;
  style.wrap = t.wrap;
  style.richText = t.richText;
  style.bold = t.bold;
  style.color = t.color;
  const TextLayout layout = TextRenderer::Get().Layout(t.text, style, boxSize);
  if (layout.glyphs.empty()) return false;
  if (t.rotation == 0) {
    const float x0 = tl.x + layout.originX, y0 = tl.y + layout.originY;
    if (x0 + layout.width < 0 || x0 > kW || y0 + layout.height < 0 || y0 > kH) return false;
  }
  clip_ = ClipOf(c, cam, t.clip, t.clipRect);
  const float cs = std::cos(t.rotation * kDeg2Rad), sn = std::sin(t.rotation * kDeg2Rad);
  const Vec2 pivot{tl.x + boxSize.x / 2, tl.y + boxSize.y / 2};
  auto pass = [&](int outline, Vec2 offset, const Color* tint) {
    for (const PlacedGlyph& g : layout.glyphs) {
      const Glyph* gl = GlyphFor(layout.pixelSize, g.bold, outline, g.codepoint);
      if (!gl) continue;
      const Color col = tint ? Color{tint->r, tint->g, tint->b, tint->a * g.color.a} : g.color;
      if (col.a <= 0) continue;
      float x = tl.x + g.x - static_cast<float>(outline) + offset.x, y = tl.y + g.top - static_cast<float>(outline) + offset.y;
      if (t.rotation != 0) {  // turned texts move their glyphs round the box's centre
        const Vec2 p = Place(pivot, x + gl->w / 2.f - pivot.x, pivot.y - (y + gl->h / 2.f), cs, sn);
        x = p.x - gl->w / 2.f;
        y = p.y - gl->h / 2.f;
      }
      Op op;
      op.src = Solid(Premultiply(col));
      op.mask = gl->mask;
      op.x0 = static_cast<int>(std::lround(x)), op.y0 = static_cast<int>(std::lround(y));
      op.x1 = op.x0 + gl->w, op.y1 = op.y0 + gl->h;
      Push(op);
    }
  };
  // Queue order is paint order: shadow below, then outline, then the text.
  if (t.shadowOffset.x != 0 || t.shadowOffset.y != 0) pass(0, {t.shadowOffset.x * k, -t.shadowOffset.y * k}, &t.shadowColor);
  if (t.outlineWidth > 0) pass(std::clamp(static_cast<int>(std::lround(t.outlineWidth * k)), 1, 16), {0, 0}, &t.outlineColor);
  pass(0, {0, 0}, nullptr);
  return true;
}

// ---------------------------------------------------------------- composing

void PixmanPainter::RunBand(size_t i) {
  // Runs on a worker or on the EndFrame thread. It reads shared images and writes to its own rows
  // alone, so bands need no lock among themselves.
  const Band& b = bands_[i];
  pixman_rectangle16_t all{0, 0, static_cast<uint16_t>(kCanvasW), static_cast<uint16_t>(b.y1 - b.y0)};
  // The clear writes every pixel of the band: lent pixels hold anything before it.
  P().image_fill_rectangles(PIXMAN_OP_SRC, b.target, &clear_, 1, &all);
  for (const Op& op : ops_) {
    const int y0 = std::max(op.y0, b.y0), y1 = std::min(op.y1, b.y1);
    if (y1 <= y0) continue;
    // For a band from row 180 and an op over rows 170 to 199, y0 is 180 and off is 10: source and
    // mask start 10 rows down, and the target row is 0 within the band.
    const int off = y0 - op.y0;
    P().image_composite32(PIXMAN_OP_OVER, op.src, op.mask, b.target, op.sx, op.sy + off, op.mx, op.my + off, op.x0, y0 - b.y0,
                          op.x1 - op.x0, y1 - y0);
  }
}

// Sleeps until generation_ moves, paints its band outside the lock, then reports. EndFrame waits
// for the reports before it starts another generation, so a worker cannot miss one.
void PixmanPainter::Worker(size_t i) {
  long long seen = 0;
  for (;;) {
    {
      std::unique_lock<std::mutex> lock(mutex_);
      wake_.wait(lock, [&] { return stop_ || generation_ != seen; });
      if (stop_) return;
      seen = generation_;
    }
    RunBand(i);
    {
      std::lock_guard<std::mutex> lock(mutex_);
      if (--pending_ == 0) done_.notify_one();
    }
  }
}

void PixmanPainter::EndFrame() {
  // Must come before the workers are woken, as they read the band targets.
  const bool lent = TargetLent();
  if (!workers_.empty()) {
    {
      std::lock_guard<std::mutex> lock(mutex_);
      // Changing the generation and the count under the mutex also makes the queue and targets
      // written before visible to the workers.
      ++generation_;
      pending_ = static_cast<int>(workers_.size());
    }
    wake_.notify_all();
  }
  RunBand(0);
  if (!workers_.empty()) {
    std::unique_lock<std::mutex> lock(mutex_);
    done_.wait(lock, [&] { return pending_ == 0; });
  }
  lastLent_ = lent;
  // Unlocked after the wait, when no band writes to the lent pixels.
  if (lent && unlock_) unlock_();
  ops_.clear();
  for (pixman_image_t* t : temporaries_) P().image_unref(t);
  temporaries_.clear();

  if (frame_ % 120 != 0) return;
  for (auto it = pictures_.begin(); it != pictures_.end();) {
    if (frame_ - it->second.lastUsed > kEvictAfterFrames) {
      if (it->second.image) P().image_unref(it->second.image);
      // The same test as in Base, so tinted, turned and composed pictures leave the count alone.
      // At 0 the sprite is dropped, and its next size gets an exact picture at once.
      if (it->first.tint == kNoTint && it->first.angle == 0 && --perSprite_[it->first.sprite] <= 0)
        perSprite_.erase(it->first.sprite);
      it = pictures_.erase(it);
    } else {
      ++it;
    }
  }
  for (auto it = seen_.begin(); it != seen_.end();)
    it = frame_ - it->second.lastFrame > kEvictAfterFrames ? seen_.erase(it) : std::next(it);
  // Solids carry no age, so past 512 the lot is dropped. The queue is already empty here, so
  // nothing still points to them.
  if (solids_.size() > 512) {
    for (auto& [k, s] : solids_) P().image_unref(s);
    solids_.clear();
  }
}

}  // namespace engine
