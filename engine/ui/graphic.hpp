#pragma once
// The base of everything a canvas draws: a colour, whether it takes pointer hits, and the colour
// that the widgets multiply in (button tints, a toggle's checkmark).
#include "engine/core/math.hpp"
#include "engine/core/object.hpp"
#include "engine/render/draw_list.hpp"
#include "engine/ui/canvas.hpp"
#include "engine/ui/rect_transform.hpp"

namespace engine {

class RectTransform;

// Where and how one graphic is drawn this frame.
struct GraphicPaint {
  DrawList* list = nullptr;
  DrawSpace space = DrawSpace::Screen;
  SortKey sort;
  ui_detail::Affine m;  // the graphic's local space -> draw space
  float alpha = 1;      // canvas groups
  bool clip = false;
  Rect clipRect;
  float fontScale = 1;  // TextCommand font units per canvas unit (100 per world unit in world space)
  float depth = 0;      // world space: the canvas's z, so it sorts among sprites of the same key
  bool contrastRim = false;  // an effect copy that contrasts each text run (Shadow::contrastRim)
};

class Graphic : public Behaviour {
 public:
  Color color = Color::white();
  bool raycastTarget = true;

  RectTransform* rectTransform() const;
  Canvas* canvas() const;

  // The renderer colour multiplied into `color` when drawn. Changes take effect at once (the
  // duration is accepted for familiarity and not animated).
  Color canvasRendererColor() const { return rendererColor_; }
  void CrossFadeColor(Color target, float duration, bool ignoreTimeScale, bool useAlpha);
  void CrossFadeAlpha(float alpha, float duration, bool ignoreTimeScale);

  // The colour a paint uses: color x renderer colour, alpha x the canvas groups.
  Color PaintColor(float groupAlpha) const;

  // Adds this graphic's commands, moved by `offset` local units; with `effectColor` set, in that
  // colour (shadows and outlines).
  virtual void Paint(const GraphicPaint& p, Vec2 offset, const Color* effectColor) const = 0;
  // Whether a point in local space hits this graphic (its rectangle by default).
  virtual bool Raycast(Vec2 local) const;

  void Awake() override;

 private:
  Color rendererColor_ = Color::white();
  mutable Handle<RectTransform> rect_;
};

namespace ui_detail {
// Fills centre, size, rotation and flips of a quad that covers `local` under `m`.
void PlaceQuad(const Affine& m, Rect local, QuadCommand& q);
Color Multiply(Color a, Color b);
}  // namespace ui_detail

}  // namespace engine
