#include "game/scenes/templates/canvas_bar.hpp"

#include "engine/render/sorting_layers.hpp"
#include "engine/ui/canvas.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/rect_transform.hpp"
#include "game/foundation/canvas_setting.hpp"
#include "game/scenes/templates/ui_parts.hpp"

namespace {
// Why these: the canvas is laid out in hundredths of a world unit, so text sizes match the
// floating texts' size 20; the bar is one world unit wide and an eighth high, about a fighter's width.
constexpr float kCanvasScale = 0.01f;
// The battlefield's layer of effects, drawn over the "Character" layer of the figures.
constexpr const char* kBarLayer = "Effect";
constexpr float kBarWidth = 100;
constexpr float kBarHeight = 12;
// The trailing bar shows the damage just taken in a light colour behind the fill.
constexpr engine::Color kBackColor{0.1f, 0.1f, 0.1f, 0.85f};
constexpr engine::Color kEffectColor{1.0f, 0.93f, 0.75f, 1};

engine::Image* FilledBar(engine::GameObject* parent, const char* name, engine::Color c) {
  using namespace engine;
  GameObject* go = GameObject::Create(name, parent->transform());
  RectTransform::Of(go)->SetSizeDelta({kBarWidth, kBarHeight});
  auto* img = go->AddComponent<Image>();
  img->type = Image::Type::Filled;
  img->fillMethod = Image::FillMethod::Horizontal;
  img->fillOrigin = Image::Left;
  img->color = c;
  img->raycastTarget = false;
  return img;
}
}  // namespace

engine::GameObject* Canvas_Bar() {
  ui_parts::BuildScope scope;
  using namespace engine;
  GameObject* root = GameObject::Create("Canvas_Bar");
  RectTransform::Of(root)->SetSizeDelta({kBarWidth, 40});
  root->transform()->SetLocalScale({kCanvasScale, kCanvasScale, 1});
  auto* canvas = root->AddComponent<Canvas>();
  canvas->renderMode = RenderMode::WorldSpace;
  // Over the fighters' pictures: a large figure (a boss) never hides its own bar.
  if (SortingLayers::Exists(kBarLayer)) canvas->sortingLayer = SortingLayers::IndexOf(kBarLayer);

  GameObject* bar = GameObject::Create("HpBar", root->transform());
  RectTransform::Of(bar)->SetSizeDelta({kBarWidth, kBarHeight});
  auto* back = bar->AddComponent<Image>();
  back->color = kBackColor;
  back->raycastTarget = false;
  Image* effect = FilledBar(bar, "EffectFill", kEffectColor);
  Image* fill = FilledBar(bar, "Fill", Color::white());  // the fighter tints it

  GameObject* floating = GameObject::Create("FloatingTf", root->transform());
  RectTransform::Of(floating)->SetSizeDelta({0, 0});

  auto* setting = root->AddComponent<CanvasSetting>();
  setting->HpBarObj = bar;
  setting->EffecImgFill = effect;
  setting->HpbarFill = fill;
  setting->FloatingTf = floating;
  return root;
}
