#pragma once
// Draws sorted commands onto an SDL renderer whose target is the 1280×720 logical canvas
// (engine-internal). Sprite pictures become textures at the size they are drawn (painted again
// with cairo for a new size, so vector art stays sharp); glyphs are cached per face and size.
#include <SDL.h>

#include <cstdint>
#include <unordered_map>
#include <vector>

#include "engine/render/painter.hpp"
#include "engine/render/sprite.hpp"

struct _TTF_Font;

namespace engine {

class SdlPainter : public Painter {
 public:
  explicit SdlPainter(SDL_Renderer* r);
  ~SdlPainter();
  SdlPainter(const SdlPainter&) = delete;
  SdlPainter& operator=(const SdlPainter&) = delete;

  void BeginFrame(Color clear) override;
  bool Draw(const DrawCommand& c, const CameraView& cam) override;
  void EndFrame() override;

  int textureCount() const override { return static_cast<int>(sprites_.size()); }
  int glyphCount() const override { return static_cast<int>(glyphs_.size()); }
  int texturesMadeThisFrame() const override { return madeThisFrame_; }

 private:
  struct SpriteKey {
    const Sprite* sprite;
    int w, h;
    bool flipX, flipY;
    bool operator==(const SpriteKey&) const = default;
  };
  struct SpriteKeyHash {
    size_t operator()(const SpriteKey& k) const;
  };
  struct CachedTexture {
    SDL_Texture* tex = nullptr;
    long long lastUsed = 0;
  };
  struct SizeSeen {
    long long lastFrame = -1;
    int frames = 0;
  };
  struct Glyph {
    SDL_Texture* tex = nullptr;
    int w = 0, h = 0, dx = 0;
  };

  SDL_Texture* SpriteTexture(const Sprite* s, int w, int h, bool flipX, bool flipY, int& tw, int& th);
  SDL_Texture* MakeTexture(const Sprite* s, int w, int h, bool flipX, bool flipY);
  const Glyph* GlyphFor(int px, bool bold, int outline, char32_t cp);
  bool DrawQuad(const DrawCommand& c, const CameraView& cam);
  bool DrawSliced(const QuadCommand& q, const paint::SliceLayout& slices, Vec2 ctr, float w, float h);
  bool DrawLine(const DrawCommand& c, const CameraView& cam);
  bool DrawText(const DrawCommand& c, const CameraView& cam);
  void Disc(float x, float y, float d, Color color);
  void SetClip(const DrawCommand& c, const CameraView& cam, bool clip, const Rect& r);

  SDL_Renderer* r_;
  bool software_ = false;
  long long frame_ = 0;
  int madeThisFrame_ = 0;
  std::unordered_map<SpriteKey, CachedTexture, SpriteKeyHash> sprites_;
  std::unordered_map<SpriteKey, SizeSeen, SpriteKeyHash> seen_;
  std::unordered_map<const Sprite*, int> spriteTextures_;  // textures per sprite
  std::unordered_map<uint64_t, Glyph> glyphs_;
  std::vector<SDL_Vertex> verts_;
  std::vector<int> indices_;
};

}  // namespace engine
