#include "game/scenes/lobby_tutorial.hpp"

#include <vector>

#include "engine/render/sprite.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/rect_transform.hpp"
#include "game/lobby/tutorial_controls.hpp"
#include "game/lobby/tutorial_main.hpp"
#include "game/scenes/ui_kit.hpp"

using namespace engine;

namespace {
// Over every lobby panel and pop-up of the board (40), under the alarm canvas (100) that holds the
// tutorial's text box, so the text reads over the dimming.
constexpr int kOverlayOrder = 90;
// The dimming images reach this far past the frame on each side: past any screen edge.
constexpr float kReach = 4000;
constexpr Color kFrameColor{1, 0.85f, 0.2f, 1};
constexpr float kFrameLine = 6;
constexpr Vec2 kHandSize{64, 64};
// The pointer picture (Battle/GuideArrow) runs along its diagonal; its tip lies this far from the
// picture's middle along that line, in picture heights once the picture is turned upright.
constexpr float kHandTip = 58.0f / 128.0f;
// The tip lies this far past the middle of the control, away from the hand: a hand below a tab at
// the screen's bottom edge then stays whole on the screen.
constexpr float kHandTipPast = 18;
constexpr float kHandShadowScale = 1.3f;
constexpr Color kHandShadow{0, 0, 0, 0.7f};

// Lays the four dimming images around the frame's rectangle every frame: the frame's inside stays
// clear (a click there reaches the control under it), everything else is dimmed and takes the
// pointer.
class TutorialDimLayout : public Behaviour {
 public:
  Handle<GameObject> top, bottom, left, right;
  void LateUpdate() override {
    RectTransform* r = RectTransform::Of(gameObject());
    if (!r) return;
    const Vec2 s = r->sizeDelta();
    Place(top, {0, s.y / 2 + kReach / 2}, {s.x + 2 * kReach, kReach});
    Place(bottom, {0, -s.y / 2 - kReach / 2}, {s.x + 2 * kReach, kReach});
    Place(left, {-s.x / 2 - kReach / 2, 0}, {kReach, s.y});
    Place(right, {s.x / 2 + kReach / 2, 0}, {kReach, s.y});
  }

 private:
  static void Place(const Handle<GameObject>& go, Vec2 at, Vec2 size) {
    if (!go) return;
    RectTransform* r = RectTransform::Of(go.get());
    r->SetSizeDelta(size);
    r->SetAnchoredPosition(at);
  }
};
// A cover over a lobby button: it follows the button's place and size, and takes the pointer.
class ButtonCover : public Behaviour {
 public:
  Handle<GameObject> target;
  void LateUpdate() override {
    if (!target) return;
    RectTransform* src = RectTransform::Of(target.get());
    RectTransform* dst = RectTransform::Of(gameObject());
    if (!src || !dst) return;
    dst->SetSizeDelta({src->rect().width, src->rect().height});
    transform()->SetPosition(target->transform()->position());
  }
};

constexpr Color kCover{0.05f, 0.05f, 0.08f, 0.85f};

// Lobby buttons that come and go with the upper bar (the coupon and ranking buttons): hidden while
// the tutorial hides the bar, shown again with it.
class ShownWithUpperBar : public Behaviour {
 public:
  Handle<GameObject> bar;
  std::vector<Handle<GameObject>> buttons;
  void LateUpdate() override {
    if (!bar) return;
    const bool on = bar->activeSelf();
    for (const auto& b : buttons)
      if (b && b->activeSelf() != on) b->SetActive(on);
  }
};

// The cover lies in the button's own canvas, drawn just over the lobby's buttons, so that every
// panel opened over the lobby covers it as it covers the button.
void Cover(GameObject* mainUI, const char* name, const char* target) {
  Transform* t = mainUI->transform()->Find(target);
  if (!t || !t->parent()) return;
  GameObject* cover = ui_kit::Rect(t->parent()->gameObject(), name, {100, 100}, {0, 0});
  ui_kit::Fill(cover, kCover, true);
  cover->AddComponent<ButtonCover>()->target = t->gameObject();
  cover->SetActive(false);
}
}  // namespace

void BuildLobbyTutorial(GameObject* mainUI, GameObject* gameWindow) {
  if (!mainUI) return;
  auto* tut = mainUI->AddComponent<Tutorial_Main>();
  GameObject* canvas = ui_kit::Canvas("TutorialOverlay", kOverlayOrder);
  canvas->transform()->SetParent(mainUI->transform(), false);

  Cover(mainUI, "PetButtonCover", "TabCanvas/PetButton");
  Cover(mainUI, "SpecialPowerButtonCover", "TabCanvas/SpecialPowerButton");

  GameObject* frame = ui_kit::Rect(canvas, "TutTargeting", {200, 100}, {-1000, 0});
  auto* dim = frame->AddComponent<TutorialDimLayout>();
  const char* names[] = {"BlackTop", "BlackBottom", "BlackLeft", "BlackRight"};
  Handle<GameObject>* slots[] = {&dim->top, &dim->bottom, &dim->left, &dim->right};
  for (int i = 0; i < 4; ++i) {
    GameObject* b = ui_kit::Rect(frame, names[i], {10, 10});
    tut->Blacks.emplace_back(ui_kit::Fill(b, Tutorial_Main::kFollowDim, true));
    *slots[i] = b;
  }
  // The frame's outline: four thin bars along the inside edges (they take no pointer).
  const char* edges[] = {"EdgeTop", "EdgeBottom", "EdgeLeft", "EdgeRight"};
  for (int i = 0; i < 4; ++i) {
    GameObject* e = ui_kit::Rect(frame, edges[i], {kFrameLine, kFrameLine});
    RectTransform* r = RectTransform::Of(e);
    const bool horizontal = i < 2;
    const float side = (i % 2 == 0) ? 1.0f : 0.0f;
    if (horizontal) {
      r->SetAnchors({0, side}, {1, side});
      r->SetSizeDelta({0, kFrameLine});
    } else {
      r->SetAnchors({side == 1 ? 0.0f : 1.0f, 0}, {side == 1 ? 0.0f : 1.0f, 1});
      r->SetSizeDelta({kFrameLine, 0});
    }
    r->SetAnchoredPosition({0, 0});
    ui_kit::Fill(e, kFrameColor);
  }
  // The hand turns and mirrors about the middle of the frame (the tutorial's directions), so its
  // tip lies near there: the picture is turned to point straight up with its tip just above the
  // turning point, and each direction then only says on which side of the control the hand lies
  // (dir8 lower left, dir5 lower right, dir11 upper left, btm upper right), its tip always on the
  // control. A dark copy of the picture, a little larger, lies under it: the hand reads over the
  // light and orange buttons it points at as well as over the dimming.
  GameObject* handRoot = ui_kit::Rect(frame, "ClickMotion", kHandSize, {0, 0});
  const Vec2 handAt{0, kHandTipPast - kHandTip * kHandSize.y};
  GameObject* shadow = ui_kit::Rect(handRoot, "HandShadow", kHandSize * kHandShadowScale, handAt);
  GameObject* hand = ui_kit::Rect(handRoot, "Hand", kHandSize, handAt);
  for (GameObject* go : {shadow, hand}) {
    Image* img = ui_kit::Fill(go, go == hand ? kFrameColor : kHandShadow);
    img->sprite = Sprites()->Load("Battle", "GuideArrow");
    img->preserveAspect = true;
    go->transform()->SetLocalRotation(45);
  }
  tut->TutTargeting = frame;
  tut->clickMotion = handRoot;
  frame->SetActive(false);

  tutorial_controls::Bind(*tut, mainUI, gameWindow);

  auto* follow = mainUI->AddComponent<ShownWithUpperBar>();
  follow->bar = tut->UpperObject;
  for (const char* path : {"LobbyCanvas/CouponButton", "LobbyCanvas/RankingButton"})
    if (Transform* t = mainUI->transform()->Find(path)) follow->buttons.emplace_back(t->gameObject());
}
