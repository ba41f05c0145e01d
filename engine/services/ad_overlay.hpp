#pragma once
// What the desktop shows for the stand-in adverts: while a full-screen advert plays, an opaque dark
// cover over the whole screen with its title and the seconds left; a visible banner as a labelled
// strip at its place. Screen space: 1280 x 720 logical pixels, origin bottom-left, above everything
// else. While a full-screen advert plays, a canvas above the cover takes every pointer hit (nothing
// under the advert can be pressed) and offers a close button at the top right: closing before the
// end closes the advert without its reward. The title and the button's text are the game's, in the
// player's language (AdsProvider::SetOverlayTexts); the engine's defaults are English.
#include "engine/core/object.hpp"
#include "engine/render/draw_list.hpp"
#include "engine/ui/text.hpp"

namespace engine {

class AdOverlay : public Behaviour, public Drawable {
 public:
  static constexpr float kScreenWidth = 1280;
  static constexpr float kScreenHeight = 720;
  // Sorting layer far above the game's own layers, so the cover hides the whole game.
  static constexpr int kSortLayer = 1 << 20;

  void Draw(DrawList& list) override;
  void Update() override;

  // The canvas over the cover (shown only while a full-screen advert plays) and its close button.
  Handle<GameObject> controls;
  Handle<GameObject> closeButton;
  Handle<Text> closeText;

  // Shows the controls while a full-screen advert plays (and only then) and gives the button its text.
  void Sync();

  // A persistent object that carries the overlay.
  static AdOverlay* Create();
};

}  // namespace engine
