/*
 * Shows adverts over the game: a banner, or a cover over the whole screen with a countdown and a
 * close button. Draw emits the passive parts directly as quads and text from the ads service's
 * current state, while Create builds the clickable parts as UI objects. Sync ties the two together
 * by showing those controls just while an advert is showing. It runs on the service's change event
 * as well as in Update, because updates stop while an advert holds the game.
 */
#include "engine/services/ad_overlay.hpp"

#include <spdlog/fmt/fmt.h>

#include <cmath>

#include "engine/services/services.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/canvas.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/rect_transform.hpp"
#include "engine/ui/text.hpp"

namespace engine {
namespace {

Vec2 BannerPixels(AdSize size) {
  switch (size) {
    case AdSize::Banner: return {320, 50};
    case AdSize::LargeBanner: return {320, 100};
    case AdSize::SmartBanner: return {AdOverlay::kScreenWidth, 50};
  }
  return {320, 50};
}

// Screen coordinates start at the bottom left with y upwards. The centre is kept half a banner
// away from the edges it touches, so a 320 × 50 banner at BottomLeft is centred on (160, 25).
Vec2 BannerCenter(AdPosition pos, Vec2 size) {
  const float w = AdOverlay::kScreenWidth, h = AdOverlay::kScreenHeight;
  const float left = size.x / 2, right = w - size.x / 2, midX = w / 2;
  const float top = h - size.y / 2, bottom = size.y / 2, midY = h / 2;
  switch (pos) {
    case AdPosition::Top: return {midX, top};
    case AdPosition::Bottom: return {midX, bottom};
    case AdPosition::TopLeft: return {left, top};
    case AdPosition::TopRight: return {right, top};
    case AdPosition::BottomLeft: return {left, bottom};
    case AdPosition::BottomRight: return {right, bottom};
    case AdPosition::Center: return {midX, midY};
  }
  return {right, top};
}

}  // namespace

AdOverlay* AdOverlay::Create() {
  GameObject* go = GameObject::Create("AdOverlay");
  DontDestroyOnLoad(go);
  auto* overlay = go->AddComponent<AdOverlay>();

  // Drawn above the cover's layer (screen canvases sort at 1000 + their order).
  GameObject* ui = GameObject::Create("AdControls", go->transform());
  RectTransform::Of(ui);
  auto* canvas = ui->AddComponent<Canvas>();
  canvas->renderMode = RenderMode::ScreenSpaceOverlay;
  // The canvas adds its base back when sorting, so subtracting it here lands the controls at
  // kSortLayer + 20, above the cover.
  canvas->sortingOrder = kSortLayer - Canvas::kScreenLayerBase + 20;
  GameObject* blocker = GameObject::Create("Blocker", ui->transform());
  RectTransform* br = RectTransform::Of(blocker);
  br->SetAnchors({0, 0}, {1, 1});
  br->SetSizeDelta({0, 0});
  auto* cover = blocker->AddComponent<Image>();
  // Invisible but still a raycast target: it takes the clicks that would otherwise reach the
  // game's buttons under the advert.
  cover->color = {0, 0, 0, 0};
  cover->raycastTarget = true;

  GameObject* close = GameObject::Create("Close", ui->transform());
  RectTransform* cr = RectTransform::Of(close);
  cr->SetSizeDelta({160, 64});
  // Measured from the screen's centre: the button is 160 × 64, so its right and top edges end 20
  // units from the screen's (100 - 80 and 52 - 32).
  cr->SetAnchoredPosition({kScreenWidth / 2 - 100, kScreenHeight / 2 - 52});
  auto* face = close->AddComponent<Image>();
  face->color = {0.92f, 0.92f, 0.95f, 1};
  face->raycastTarget = true;
  // The services are looked up at the click and not captured, so a click after they are gone does
  // nothing.
  close->AddComponent<Button>()->onClick.AddListener([] {
    if (Services* s = Services::Find()) s->ads().CloseShowing();
  });
  GameObject* label = GameObject::Create("Text", close->transform());
  RectTransform* lr = RectTransform::Of(label);
  lr->SetAnchors({0, 0}, {1, 1});
  lr->SetSizeDelta({0, 0});
  auto* text = label->AddComponent<Text>();
  text->text = Services::Current().ads().overlayCloseLabel();
  text->fontSize = 28;
  text->color = {0.05f, 0.05f, 0.08f, 1};
  text->alignment = TextAnchor::MiddleCenter;

  overlay->controls = ui;
  overlay->closeButton = close;
  overlay->closeText = text;
  ui->SetActive(false);
  // The world holds the game while the advert shows (no Update runs then): the controls follow the
  // advert as it opens and closes, whatever frame that is.
  Services::Current().ads().onShowingChanged.AddListener(overlay, [overlay](bool) { overlay->Sync(); });
  // An advert may already be showing when the overlay is made, and no change event would come for
  // it.
  overlay->Sync();
  return overlay;
}

// Can be called at any time and repeatedly: it compares before it writes, so text and active state
// are touched only when they differ. Without services it counts as not playing and hides the
// controls.
void AdOverlay::Sync() {
  Services* services = Services::Find();
  const bool playing = services && services->ads().showing();
  if (Text* t = closeText.get(); t && services && t->text != services->ads().overlayCloseLabel())
    t->text = services->ads().overlayCloseLabel();
  if (GameObject* c = controls.get(); c && c->activeSelf() != playing) c->SetActive(playing);
}

void AdOverlay::Update() { Sync(); }

// The second number of each sort key stacks the parts: banner 0, its label 1, cover 10, cover
// texts 11. A visible banner is therefore hidden by the cover, not skipped.
void AdOverlay::Draw(DrawList& list) {
  Services* services = Services::Find();
  if (!services) return;
  AdsProvider& ads = services->ads();

  const Advert& banner = ads.banner();
  if (banner.bannerVisible()) {
    Vec2 size = BannerPixels(banner.bannerSize());
    Vec2 center = BannerCenter(banner.bannerPosition(), size);
    QuadCommand q;
    q.center = center;
    q.size = size;
    q.color = {0.15f, 0.15f, 0.2f, 0.9f};
    list.Quad(DrawSpace::Screen, {kSortLayer, 0}, q);
    TextCommand t;
    t.text = ads.overlayLabel();
    // Quads are placed by their centre and text boxes by a corner, so half the size is taken off:
    // centre (160, 25) with size 320 × 50 gives a box starting at (0, 0).
    t.box = {center.x - size.x / 2, center.y - size.y / 2, size.x, size.y};
    t.fontSize = 20;
    list.Text(DrawSpace::Screen, {kSortLayer, 1}, t);
  }

  AdOverlayState state = ads.overlay();
  if (!state.visible) return;
  QuadCommand cover;
  cover.center = {kScreenWidth / 2, kScreenHeight / 2};
  cover.size = {kScreenWidth, kScreenHeight};
  cover.color = {0.03f, 0.03f, 0.05f, 1};  // opaque: an advert takes the whole screen
  list.Quad(DrawSpace::Screen, {kSortLayer, 10}, cover);
  TextCommand label;
  label.text = state.label;
  label.box = {0, kScreenHeight / 2, kScreenWidth, 120};
  label.fontSize = 72;
  label.bold = true;
  list.Text(DrawSpace::Screen, {kSortLayer, 11}, label);
  TextCommand countdown;
  // Rounds up, so 4.2 s left shows 5 and 0 appears only at the end. The small subtraction keeps
  // float noise from adding a second: 3.0000001 shows 3, not 4.
  countdown.text = fmt::format("{}", static_cast<int>(std::ceil(state.remainingSeconds - 1e-6)));
  countdown.box = {0, kScreenHeight / 2 - 100, kScreenWidth, 80};
  countdown.fontSize = 40;
  countdown.color = {0.8f, 0.8f, 0.8f, 1};
  list.Text(DrawSpace::Screen, {kSortLayer, 11}, countdown);
}

}  // namespace engine
