/*
 * Draws quads, lines and text straight onto an SDL renderer in the order the commands arrive,
 * between a BeginFrame that clears and an EndFrame that, on every 120th frame, frees sprite
 * textures left unused. Sprites pass through a cache keyed by size and mirroring, which may hand
 * back a texture of a nearby size; glyphs are cached in white and stay until the destructor.
 * Cached textures are shared, so tint and alpha are set on them again before a draw. The vertex
 * and index buffers are scratch space, emptied before use, and a clip set for one command is
 * lifted before the next.
 */
#include "engine/render/sdl_painter.hpp"

#include <SDL_ttf.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>

#include "engine/core/log.hpp"
#include "engine/render/generated_sprites.hpp"
#include "engine/render/screen.hpp"
#include "engine/render/sprite_art.hpp"
#include "engine/render/text.hpp"

namespace engine {
namespace {

using paint::Bucket;
using paint::kEvictAfterFrames;
using paint::kH;
using paint::kMaxTexture;
using paint::kW;
using paint::ToTarget;
using paint::UnitScale;

Uint8 ToByte(float v) { return static_cast<Uint8>(std::lround(std::clamp(v, 0.f, 1.f) * 255)); }
SDL_Color ToSdl(Color c) { return {ToByte(c.r), ToByte(c.g), ToByte(c.b), ToByte(c.a)}; }
SDL_FPoint Place(Vec2 c, float ox, float oy, float cs, float sn) {
  const Vec2 p = paint::Place(c, ox, oy, cs, sn);
  return {p.x, p.y};
}

}  // namespace

// Folds the pointer, the size spread by two large primes, and the mirror bits at positions 1 and 2
// into one value. Keys that collide are told apart by SpriteKey's own equality, so this affects
// speed and not results.
size_t SdlPainter::SpriteKeyHash::operator()(const SpriteKey& k) const {
  size_t h = std::hash<const void*>()(k.sprite);
  h ^= (static_cast<size_t>(k.w) * 73856093u) ^ (static_cast<size_t>(k.h) * 19349663u);
  h ^= (static_cast<size_t>(k.flipX) << 1) ^ (static_cast<size_t>(k.flipY) << 2);
  return h;
}

// The renderer is borrowed: the destructor destroys the cached textures but leaves the renderer
// alone, so it has to outlive the painter.
SdlPainter::SdlPainter(SDL_Renderer* r) : r_(r) {
  SDL_RendererInfo info;
  if (SDL_GetRendererInfo(r_, &info) == 0 && info.name) software_ = std::strcmp(info.name, "software") == 0;
  // Solid fills and untextured geometry blend by the renderer's mode, while textures carry their
  // own; without this, translucent colours would overwrite what lies below.
  SDL_SetRenderDrawBlendMode(r_, SDL_BLENDMODE_BLEND);
}

SdlPainter::~SdlPainter() {
  for (auto& [k, t] : sprites_) SDL_DestroyTexture(t.tex);
  for (auto& [k, g] : glyphs_)
    if (g.tex) SDL_DestroyTexture(g.tex);
}

void SdlPainter::BeginFrame(Color clear) {
  ++frame_;
  madeThisFrame_ = 0;
  SDL_SetRenderDrawColor(r_, ToByte(clear.r), ToByte(clear.g), ToByte(clear.b), 255);
  SDL_RenderClear(r_);
}

void SdlPainter::EndFrame() {
  if (frame_ % 120 != 0) return;
  for (auto it = sprites_.begin(); it != sprites_.end();) {
    if (frame_ - it->second.lastUsed > kEvictAfterFrames) {
      SDL_DestroyTexture(it->second.tex);
      // Uses the key before the entry is erased. Once a sprite has no texture left its count goes
      // too, so the next size asked for counts as its first and gets an exact texture.
      if (--spriteTextures_[it->first.sprite] <= 0) spriteTextures_.erase(it->first.sprite);
      it = sprites_.erase(it);
    } else {
      ++it;
    }
  }
  for (auto it = seen_.begin(); it != seen_.end();)
    it = frame_ - it->second.lastFrame > kEvictAfterFrames ? seen_.erase(it) : std::next(it);
}

// Paints the sprite at w×h with mirroring already applied, uploads it and books it in the
// per-sprite count. The caller puts the result in the cache, and a failure is not stored, so a
// later request tries again.
SDL_Texture* SdlPainter::MakeTexture(const Sprite* s, int w, int h, bool flipX, bool flipY) {
  std::vector<uint32_t> px = RenderSpritePixels(*s, w, h, flipX, flipY);
  SDL_Texture* tex = SDL_CreateTexture(r_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC, w, h);
  if (!tex) {
    LogError("Could not make a texture of {}x{} for {}/{}: {}", w, h, s->folder, s->name, SDL_GetError());
    return nullptr;
  }
  SDL_UpdateTexture(tex, nullptr, px.data(), w * 4);
  SDL_SetTextureBlendMode(tex, SDL_BLENDMODE_BLEND);
  SDL_SetTextureScaleMode(tex, software_ ? SDL_ScaleModeNearest : SDL_ScaleModeLinear);
  ++madeThisFrame_;
  ++spriteTextures_[s];
  if (s->textureId < 0) const_cast<Sprite*>(s)->textureId = static_cast<int>(sprites_.size());
  return tex;
}

// Returns a texture that the cache owns and reports its true size in tw and th, which may differ
// from the size asked for, so source rectangles must be measured with those. On failure it returns
// null and leaves tw and th untouched.
SDL_Texture* SdlPainter::SpriteTexture(const Sprite* s, int w, int h, bool flipX, bool flipY, int& tw, int& th) {
  w = std::clamp(w, 1, kMaxTexture);
  h = std::clamp(h, 1, kMaxTexture);
  const SpriteKey exact{s, w, h, flipX, flipY};
  if (auto it = sprites_.find(exact); it != sprites_.end()) {
    it->second.lastUsed = frame_;
    tw = w, th = h;
    return it->second.tex;
  }
  // A size seen on three frames (or the sprite's first size) gets a texture of its own; a size
  // that keeps changing borrows the nearest quarter-octave texture, scaled.
  SizeSeen& seen = seen_[exact];
  // Counts frames, not draws: five sprites of this size in one frame add one. The frames need not
  // follow one another.
  if (seen.lastFrame != frame_) {
    seen.lastFrame = frame_;
    ++seen.frames;
  }
  SpriteKey key = exact;
  // Say a sprite has its 100x40 texture and is now drawn at 101x40: its first two frames borrow
  // the bucketed size, and the third finds frames at 3 and makes 101x40.
  if (spriteTextures_.count(s) && seen.frames < 3) key = {s, Bucket(w), Bucket(h), flipX, flipY};
  auto it = sprites_.find(key);
  if (it == sprites_.end()) {
    SDL_Texture* tex = MakeTexture(s, key.w, key.h, flipX, flipY);
    if (!tex) return nullptr;
    it = sprites_.emplace(key, CachedTexture{tex, frame_}).first;
  }
  it->second.lastUsed = frame_;
  tw = key.w, th = key.h;
  return it->second.tex;
}

// Looks up or renders one glyph in white. The pointer stays good until the painter is destroyed,
// since map elements do not move on a rehash and no glyph is erased before then.
const SdlPainter::Glyph* SdlPainter::GlyphFor(int px, bool bold, int outline, char32_t cp) {
  // The code point fills bits 0 to 31, bold is bit 32, the outline takes bits 36 to 43 and the
  // pixel size starts at bit 44, so the fields do not overlap.
  const uint64_t key = (static_cast<uint64_t>(px) << 44) | (static_cast<uint64_t>(outline & 0xFF) << 36) |
                       (static_cast<uint64_t>(bold) << 32) | cp;
  auto it = glyphs_.find(key);
  if (it != glyphs_.end()) return it->second.tex ? &it->second : nullptr;
  Glyph g;
  if (TTF_Font* f = TextRenderer::Get().Face(px, bold, outline)) {
    if (SDL_Surface* surf = TTF_RenderGlyph32_Blended(f, cp, SDL_Color{255, 255, 255, 255})) {
      g.tex = SDL_CreateTextureFromSurface(r_, surf);
      g.w = surf->w;
      g.h = surf->h;
      // An outlined glyph grows by the outline on its left too, so it is drawn that much further
      // left; DrawText makes the same correction for the top.
      g.dx = -outline;
      SDL_FreeSurface(surf);
      if (g.tex) {
        SDL_SetTextureBlendMode(g.tex, SDL_BLENDMODE_BLEND);
        SDL_SetTextureScaleMode(g.tex, software_ ? SDL_ScaleModeNearest : SDL_ScaleModeLinear);
      }
    }
  }
  // Stored even when rendering failed: the null texture then marks the glyph as not drawable and
  // spares another attempt.
  it = glyphs_.emplace(key, g).first;
  return it->second.tex ? &it->second : nullptr;
}

// Sets the renderer's clip, which stays on until the caller lifts it, so a caller must not return
// early after this.
void SdlPainter::SetClip(const DrawCommand& c, const CameraView& cam, bool clip, const Rect& r) {
  if (!clip) return;
  // Commands measure y upwards and the canvas downwards, so the corner that becomes the top left
  // is (x, y + height).
  const Vec2 a = ToTarget({r.x, r.y + r.height}, c.space, cam);
  const float k = UnitScale(c.space, cam);
  SDL_Rect rect{static_cast<int>(std::floor(a.x)), static_cast<int>(std::floor(a.y)),
                static_cast<int>(std::ceil(r.width * k)), static_cast<int>(std::ceil(r.height * k))};
  SDL_RenderSetClipRect(r_, &rect);
}

bool SdlPainter::Draw(const DrawCommand& c, const CameraView& cam) {
  switch (c.kind) {
    case DrawCommand::Kind::Quad: return DrawQuad(c, cam);
    case DrawCommand::Kind::Line: return DrawLine(c, cam);
    case DrawCommand::Kind::Text: return DrawText(c, cam);
  }
  return false;
}

bool SdlPainter::DrawQuad(const DrawCommand& c, const CameraView& cam) {
  const QuadCommand& q = c.quad;
  const float k = UnitScale(c.space, cam);
  const Vec2 ctr = ToTarget(q.center, c.space, cam);
  const float w = q.size.x * k, h = q.size.y * k;
  const Uint8 alpha = ToByte(q.color.a);
  if (w < 0.5f || h < 0.5f || alpha == 0) return false;
  // Half of w + h is at least half the diagonal, so it bounds the quad at whatever angle: for
  // 30x40 it is 35, while the corners lie 25 from the centre.
  const float reach = q.rotation == 0 ? 0 : 0.5f * (w + h);
  const float rx = q.rotation == 0 ? w / 2 : reach, ry = q.rotation == 0 ? h / 2 : reach;
  if (ctr.x + rx < 0 || ctr.x - rx > kW || ctr.y + ry < 0 || ctr.y - ry > kH) return false;
  const float fill = q.fill == FillMethod::None ? 1.f : std::clamp(q.fillAmount, 0.f, 1.f);
  if (fill <= 0) return false;
  if (paint::SliceLayout slices; q.sprite && paint::SliceQuad(q, ctr, w, h, k, slices)) {
    SetClip(c, cam, q.clip, q.clipRect);
    const bool drawn = DrawSliced(q, slices, ctr, w, h);
    if (q.clip) SDL_RenderSetClipRect(r_, nullptr);
    return drawn;
  }

  SDL_Texture* tex = nullptr;
  int tw = 0, th = 0;
  if (q.sprite) {
    tex = SpriteTexture(q.sprite, static_cast<int>(std::lround(w)), static_cast<int>(std::lround(h)), q.flipX, q.flipY, tw, th);
    if (!tex) return false;
    SDL_SetTextureColorMod(tex, ToByte(q.color.r), ToByte(q.color.g), ToByte(q.color.b));
    SDL_SetTextureAlphaMod(tex, alpha);
  }
  SetClip(c, cam, q.clip, q.clipRect);
  const SDL_Color col = ToSdl(q.color);
  const bool axisAligned = q.rotation == 0;

  // Fills run in the quad's own frame, before mirroring: a mirrored bar fills from its other side.
  const bool endH = q.fillFromEnd != q.flipX, endV = q.fillFromEnd != q.flipY;
  if (axisAligned && (q.fill == FillMethod::None || q.fill == FillMethod::Horizontal || q.fill == FillMethod::Vertical)) {
    SDL_FRect dst{ctr.x - w / 2, ctr.y - h / 2, w, h};
    SDL_Rect src{0, 0, tw, th};
    // The source is cut in texture pixels and the target in canvas pixels. With tw 100, w 50 and
    // fill 0.25 the source is 25 wide and the target 12.5; filling from the end moves src.x to 75
    // and dst.x by 37.5.
    if (q.fill == FillMethod::Horizontal && fill < 1) {
      const int sw = static_cast<int>(std::lround(tw * fill));
      if (endH) {
        src.x = tw - sw;
        dst.x += w * (1 - fill);
      }
      src.w = sw;
      dst.w = w * fill;
    } else if (q.fill == FillMethod::Vertical && fill < 1) {
      const int sh = static_cast<int>(std::lround(th * fill));
      if (!endV) {  // from the bottom up
        src.y = th - sh;
        dst.y += h * (1 - fill);
      }
      src.h = sh;
      dst.h = h * fill;
    }
    if (tex) {
      if (src.w > 0 && src.h > 0) SDL_RenderCopyF(r_, tex, &src, &dst);
    } else {
      SDL_SetRenderDrawColor(r_, col.r, col.g, col.b, col.a);
      SDL_RenderFillRectF(r_, &dst);
    }
  } else if (tex && q.fill == FillMethod::None) {
    SDL_FRect dst{ctr.x - w / 2, ctr.y - h / 2, w, h};
    // SDL turns clockwise and commands turn counter-clockwise, hence the minus sign. Mirroring is
    // already painted into the texture, so SDL must not flip it again.
    SDL_RenderCopyExF(r_, tex, nullptr, &dst, -q.rotation, nullptr, SDL_FLIP_NONE);
  } else {
    // Rotated solid quads, rotated bar fills and radial fills, as triangles.
    const float cs = std::cos(q.rotation * kDeg2Rad), sn = std::sin(q.rotation * kDeg2Rad);
    const std::vector<Vec2> poly = paint::QuadFan(q);
    verts_.clear();
    indices_.clear();
    for (const Vec2& p : poly) {
      SDL_Vertex v;
      v.position = Place(ctr, p.x * w, p.y * h, cs, sn);
      v.color = tex ? SDL_Color{255, 255, 255, 255} : col;
      v.tex_coord = {p.x + 0.5f, 0.5f - p.y};
      verts_.push_back(v);
    }
    for (size_t i = 1; i + 1 < poly.size(); ++i) {
      indices_.push_back(0);
      indices_.push_back(static_cast<int>(i));
      indices_.push_back(static_cast<int>(i + 1));
    }
    if (tex) {
      // Geometry takes the tint from the vertices.
      for (auto& v : verts_) v.color = col;
      SDL_SetTextureColorMod(tex, 255, 255, 255);
      SDL_SetTextureAlphaMod(tex, 255);
    }
    SDL_RenderGeometry(r_, tex, verts_.data(), static_cast<int>(verts_.size()), indices_.data(), static_cast<int>(indices_.size()));
  }
  if (q.clip) SDL_RenderSetClipRect(r_, nullptr);
  return true;
}

bool SdlPainter::DrawSliced(const QuadCommand& q, const paint::SliceLayout& slices, Vec2 ctr, float w, float h) {
  int tw = 0, th = 0;
  SDL_Texture* tex = SpriteTexture(q.sprite, slices.pictureW, slices.pictureH, q.flipX, q.flipY, tw, th);
  if (!tex) return false;
  // Geometry takes the tint from the vertices.
  SDL_SetTextureColorMod(tex, 255, 255, 255);
  SDL_SetTextureAlphaMod(tex, 255);
  const SDL_Color col = ToSdl(q.color);
  const float cs = std::cos(q.rotation * kDeg2Rad), sn = std::sin(q.rotation * kDeg2Rad);
  const float pw = static_cast<float>(slices.pictureW), ph = static_cast<float>(slices.pictureH);
  verts_.clear();
  indices_.clear();
  for (int n = 0; n < slices.count; ++n) {
    const paint::SlicePiece& p = slices.pieces[n];
    const int base = static_cast<int>(verts_.size());
    for (const auto& [x, y, u, v] : {std::array{p.x0, p.y0, p.u0, p.v0}, std::array{p.x1, p.y0, p.u1, p.v0},
                                     std::array{p.x1, p.y1, p.u1, p.v1}, std::array{p.x0, p.y1, p.u0, p.v1}}) {
      SDL_Vertex vert;
      vert.position = Place(ctr, x - w / 2, h / 2 - y, cs, sn);
      vert.color = col;
      // Divided by the layout's picture size, not by tw and th: the result is a fraction, so 16 of
      // 64 is 0.25 on a texture of a nearby size as well.
      vert.tex_coord = {u / pw, v / ph};
      verts_.push_back(vert);
    }
    for (int i : {0, 1, 2, 0, 2, 3}) indices_.push_back(base + i);
  }
  if (verts_.empty()) return false;
  SDL_RenderGeometry(r_, tex, verts_.data(), static_cast<int>(verts_.size()), indices_.data(), static_cast<int>(indices_.size()));
  return true;
}

void SdlPainter::Disc(float x, float y, float d, Color color) {
  int tw = 0, th = 0;
  const int size = std::max(1, static_cast<int>(std::lround(d)));
  SDL_Texture* tex = SpriteTexture(GetBuiltinSprite(BuiltinSprite::Disc), size, size, false, false, tw, th);
  if (!tex) return;
  SDL_SetTextureColorMod(tex, ToByte(color.r), ToByte(color.g), ToByte(color.b));
  SDL_SetTextureAlphaMod(tex, ToByte(color.a));
  SDL_FRect dst{x - d / 2, y - d / 2, d, d};
  SDL_RenderCopyF(r_, tex, nullptr, &dst);
}

bool SdlPainter::DrawLine(const DrawCommand& c, const CameraView& cam) {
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

  if (l.dotted) {
    // The floor of 2 keeps the loop below moving forward even when the spacing is 0.
    const float spacing = std::max(2.f, l.dotSpacing * k);
    float carry = 0;  // distance to the next dot along the path
    for (size_t i = 0; i + 1 < pts.size(); ++i) {
      const Vec2 a = pts[i], b = pts[i + 1];
      const float len = Vec2::Distance(a, b);
      float at = carry;
      while (at <= len) {
        const Vec2 p = len > 0 ? Vec2::Lerp(a, b, at / len) : a;
        Disc(p.x, p.y, width, l.color);
        at += spacing;
      }
      // With spacing 10 and two segments of 25, dots fall at 0, 10 and 20, then carry is 30 - 25 =
      // 5 and the next segment starts at 5. A segment shorter than carry gets no dot and just
      // shortens it.
      carry = at - len;
    }
    return true;
  }
  const SDL_Color col = ToSdl(l.color);
  verts_.clear();
  indices_.clear();
  for (size_t i = 0; i + 1 < pts.size(); ++i) {
    const Vec2 a = pts[i], b = pts[i + 1];
    const Vec2 d = (b - a).normalized();
    if (d.x == 0 && d.y == 0) continue;
    const Vec2 n{-d.y * width / 2, d.x * width / 2};
    const int base = static_cast<int>(verts_.size());
    for (Vec2 p : {a + n, b + n, b - n, a - n}) verts_.push_back(SDL_Vertex{{p.x, p.y}, col, {0, 0}});
    for (int j : {0, 1, 2, 0, 2, 3}) indices_.push_back(base + j);
  }
  if (!verts_.empty())
    SDL_RenderGeometry(r_, nullptr, verts_.data(), static_cast<int>(verts_.size()), indices_.data(), static_cast<int>(indices_.size()));
  // Round joints and ends on thick lines.
  if (width >= 3)
    for (const Vec2& p : pts) Disc(p.x, p.y, width, l.color);
  return true;
}

bool SdlPainter::DrawText(const DrawCommand& c, const CameraView& cam) {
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
  TextRenderer& tr = TextRenderer::Get();
  const TextLayout layout = tr.Layout(t.text, style, boxSize);
  if (layout.glyphs.empty()) return false;
  // The layout box is not turned, so this test holds for upright text alone; turned text skips it.
  if (t.rotation == 0) {
    const float x0 = tl.x + layout.originX, y0 = tl.y + layout.originY;
    if (x0 + layout.width < 0 || x0 > kW || y0 + layout.height < 0 || y0 > kH) return false;
  }
  SetClip(c, cam, t.clip, t.clipRect);
  const float cs = std::cos(t.rotation * kDeg2Rad), sn = std::sin(t.rotation * kDeg2Rad);
  const Vec2 pivot{tl.x + boxSize.x / 2, tl.y + boxSize.y / 2};

  // Draws the whole text once. With a tint, that colour replaces the glyph's own but its alpha is
  // multiplied by the glyph's, so shadow and outline fade with the text.
  auto pass = [&](int outline, Vec2 offset, const Color* tint) {
    for (const PlacedGlyph& g : layout.glyphs) {
      const Glyph* gl = GlyphFor(layout.pixelSize, g.bold, outline, g.codepoint);
      if (!gl) continue;
      const Color col = tint ? Color{tint->r, tint->g, tint->b, tint->a * g.color.a} : g.color;
      SDL_SetTextureColorMod(gl->tex, ToByte(col.r), ToByte(col.g), ToByte(col.b));
      SDL_SetTextureAlphaMod(gl->tex, ToByte(col.a));
      SDL_FRect dst{tl.x + g.x + gl->dx + offset.x, tl.y + g.top - outline + offset.y, static_cast<float>(gl->w),
                    static_cast<float>(gl->h)};
      if (t.rotation == 0) {
        SDL_RenderCopyF(r_, gl->tex, nullptr, &dst);
      } else {
        // The glyph's centre is swung round the box's centre and the glyph is then turned about
        // its own centre, which together turn the text as one piece.
        const float ox = dst.x + dst.w / 2 - pivot.x, oy = pivot.y - (dst.y + dst.h / 2);
        const SDL_FPoint p = Place(pivot, ox, oy, cs, sn);
        dst.x = p.x - dst.w / 2;
        dst.y = p.y - dst.h / 2;
        SDL_RenderCopyExF(r_, gl->tex, nullptr, &dst, -t.rotation, nullptr, SDL_FLIP_NONE);
      }
    }
  };
  // Later passes cover earlier ones, so the order must be shadow, outline, text. The offset's y is
  // negated because the canvas counts downwards.
  if (t.shadowOffset.x != 0 || t.shadowOffset.y != 0)
    pass(0, {t.shadowOffset.x * k, -t.shadowOffset.y * k}, &t.shadowColor);
  if (t.outlineWidth > 0) {
    const int o = std::max(1, static_cast<int>(std::lround(t.outlineWidth * k)));
    pass(std::min(o, 16), {0, 0}, &t.outlineColor);
  }
  pass(0, {0, 0}, nullptr);
  if (t.clip) SDL_RenderSetClipRect(r_, nullptr);
  return true;
}

}  // namespace engine
