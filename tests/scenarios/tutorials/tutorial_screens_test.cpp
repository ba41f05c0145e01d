// The tutorials' screens as the player sees them, in both languages: the battle tutorial opens with
// no empty banner plate; the lobby tutorial's text box stays clear of the tip box and of every
// control it frames, and the hand's tip lies on each framed control. Pictures for the eye:
// tutorial_start_<lang>_*, tutorial_lobby_<lang>_* (QUIVER_SCREENSHOT / build/<preset>/screenshots).
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "engine/ui/canvas.hpp"
#include "engine/ui/rect_transform.hpp"
#include "game/battle/enemies/battle_manager.hpp"
#include "game/lobby/tip_text_object.hpp"
#include "lobby_tutorial_play.hpp"
#include "support/screen_check.hpp"

using namespace tutorial_play;
using game_test::GameHarness;
using game_test::Picture;

namespace {

class TutorialScreens : public ::testing::TestWithParam<int32_t> {};

int Channel(uint32_t argb, int shift) { return static_cast<int>((argb >> shift) & 0xFF); }

// The share of the rectangle's pixels (screen, origin bottom-left) that are dark: the banner's
// plate over the tutorial's sky.
float DarkShare(const Picture& p, engine::Rect r) {
  int dark = 0, all = 0;
  for (int y = static_cast<int>(r.y) + 2; y < static_cast<int>(r.y + r.height) - 2; ++y)
    for (int x = static_cast<int>(r.x) + 2; x < static_cast<int>(r.x + r.width) - 2; ++x) {
      const uint32_t c = p.At(x, y);
      ++all;
      if (Channel(c, 16) < 80 && Channel(c, 8) < 80 && Channel(c, 0) < 100) ++dark;
    }
  return all ? static_cast<float>(dark) / all : 0;
}

bool Overlap(const engine::Rect& a, const engine::Rect& b) {
  return a.x < b.x + b.width && b.x < a.x + a.width && a.y < b.y + b.height && b.y < a.y + a.height;
}
std::string Str(const engine::Rect& r) {
  return "(" + std::to_string(static_cast<int>(r.x)) + "," + std::to_string(static_cast<int>(r.y)) + " " +
         std::to_string(static_cast<int>(r.width)) + "x" + std::to_string(static_cast<int>(r.height)) + ")";
}

// The hand's picture (Battle/GuideArrow) is a pointer along its rising diagonal: its tip lies at
// (105, 23) of the 128-pixel picture (from the top left). Where that tip is drawn on the screen,
// and where the picture's middle is.
struct HandOnScreen {
  engine::Vec2 tip, middle, tail;
};
std::optional<HandOnScreen> HandTip(Tutorial_Main* t) {
  if (!t || !t->clickMotion || !t->clickMotion->activeInHierarchy()) return std::nullopt;
  engine::Transform* handT = t->clickMotion->transform()->Find("Hand");
  if (!handT) return std::nullopt;
  engine::RectTransform* hand = engine::RectTransform::Of(handT->gameObject());
  engine::Vec3 c[4];  // bottom left, top left, top right, bottom right
  hand->GetWorldCorners(c);
  auto at = [&](float u, float v) {
    const engine::Vec3 w = c[0] + (c[3] - c[0]) * u + (c[1] - c[0]) * v;
    engine::Vec2 s;
    engine::RectTransformUtility::WorldToScreenPoint(hand, w, &s);
    return s;
  };
  // The tail's end lies at (26, 102).
  return HandOnScreen{at(105.0f / 128, 1 - 23.0f / 128), at(0.5f, 0.5f), at(26.0f / 128, 1 - 102.0f / 128)};
}

// Watches every frame of the lobby tutorial: while the frame lies on the screen the hand's tip is
// on it (the frame is sized like the control it frames), the text box covers neither the frame,
// the hand, the tip box, the open window's close (or back) button and title, nor a balance, and no
// text of the box is cut off. Each kind of fault is noted once, with the text then shown.
struct LobbyWatch {
  std::vector<std::string> faults;
  std::set<std::string> kinds;
  int framedFrames = 0;
  // The windows' buttons and titles and the balances of the lobby, found once; checked while shown.
  std::vector<engine::GameObject*> mustShow;
  // Frames the box showed while one of them showed too (so that the check saw something).
  int checkedFrames = 0;
  void Note(const std::string& kind, const std::string& what) {
    if (kinds.insert(kind).second) faults.push_back(what + " (text \"" + LobbyText() + "\")");
  }
};

// What the player must see beside the tutorial's box: a window's close or back button and its
// title (a child of a window: a panel named so, or one that takes half the screen or so; and the
// crafting window's "Materials"), and every balance (a currency counter, a wallet line).
std::vector<engine::GameObject*> MustShow(engine::World& w, engine::GameObject* root) {
  std::vector<engine::GameObject*> out;
  std::vector<engine::Transform*> open = {root->transform()};
  const float screen = static_cast<float>(Picture::kWidth) * Picture::kHeight;
  while (!open.empty()) {
    engine::Transform* t = open.back();
    open.pop_back();
    const std::string& n = t->gameObject()->name;
    const bool balance = n == "Wallet" || (n.size() > 7 && n.substr(n.size() - 7) == "Counter");
    bool windowPart = n == "MaterialsTitle";
    const bool button = t->gameObject()->GetComponent<engine::Button>() != nullptr;
    if ((n == "Title" || ((n == "Close" || n == "Back") && button)) && t->parent()) {
      engine::GameObject* parent = t->parent()->gameObject();
      engine::RectTransform* pr = engine::RectTransform::Of(parent);
      windowPart = parent->name == "Window" || (pr && pr->rect().width * pr->rect().height >= 0.45f * screen);
    }
    if (balance || windowPart) {
      out.push_back(t->gameObject());
      continue;
    }
    for (engine::Transform* c : t->children()) open.push_back(c);
  }
  (void)w;
  return out;
}

class LobbyWatcher : public engine::Behaviour {
 public:
  std::shared_ptr<LobbyWatch> watch;
  void LateUpdate() override {
    Tutorial_Main* t = Lobby();
    AlarmManager* a = AlarmManager::instance;
    if (!t || !a || !a->TutorialText) return;
    engine::World& w = engine::World::Current();
    engine::GameObject* box = a->TutorialText->transform()->parent()->gameObject();
    const bool boxShown = box->activeInHierarchy();
    const engine::Rect boxRect = game_test::ScreenRectOf(w, box);
    if (boxShown) {
      bool checked = false;
      for (engine::GameObject* go : watch->mustShow) {
        if (!go->activeInHierarchy()) continue;
        const engine::Rect r = game_test::ScreenRectOf(w, go);
        if (r.width <= 0 || r.height <= 0 || !engine::Rect{0, 0, Picture::kWidth, Picture::kHeight}.Contains(r.center())) continue;
        checked = true;
        if (Overlap(boxRect, r))
          watch->Note("keep:" + game_test::PathOf(go) + LobbyText(),
                      "the text box " + Str(boxRect) + " lies over " + game_test::PathOf(go) + " " + Str(r));
      }
      if (checked) ++watch->checkedFrames;
      if (auto* tips = engine::FindObjectOfType<TipTextObject>(true); tips && tips->tipBox && tips->tipBox->activeInHierarchy()) {
        const engine::Rect tipRect = game_test::ScreenRectOf(w, tips->tipBox.get());
        if (Overlap(boxRect, tipRect)) watch->Note("tips", "the text box " + Str(boxRect) + " lies over the tip box " + Str(tipRect));
      }
      for (const std::string& cut : game_test::ClippedTexts(box)) watch->Note("clipped:" + cut, "cut off: " + cut);
    }
    if (!t->TutTargeting || !t->TutTargeting->activeInHierarchy()) return;
    const engine::Rect frame = game_test::ScreenRectOf(w, t->TutTargeting.get());
    if (frame.width <= 0 || !engine::Rect{0, 0, Picture::kWidth, Picture::kHeight}.Contains(frame.center())) return;
    ++watch->framedFrames;
    if (boxShown && Overlap(boxRect, frame))
      watch->Note("box:" + Str(frame), "the text box " + Str(boxRect) + " lies over the frame " + Str(frame));
    auto hand = HandTip(t);
    if (!hand) return;
    if (boxShown)
      for (engine::Vec2 p : {hand->tip, hand->middle, hand->tail})
        if (boxRect.Contains(p)) watch->Note("boxhand:" + Str(frame), "the text box " + Str(boxRect) + " lies over the hand by " + Str(frame));
    if (!frame.Contains(hand->tip))
      watch->Note("hand:" + Str(frame), "the hand's tip at " + std::to_string(static_cast<int>(hand->tip.x)) + "," +
                                            std::to_string(static_cast<int>(hand->tip.y)) + " is off the frame " + Str(frame));
    if (!engine::Rect{0, 0, Picture::kWidth, Picture::kHeight}.Contains(hand->tail))
      watch->Note("tail:" + Str(frame), "the hand by the frame " + Str(frame) + " runs off the screen to " +
                                            std::to_string(static_cast<int>(hand->tail.x)) + "," +
                                            std::to_string(static_cast<int>(hand->tail.y)));
  }
};

}  // namespace

TEST_P(TutorialScreens, TheBattleTutorialShowsNoEmptyBannerPlate) {
  const int32_t language = GetParam();
  GameHarness g;
  game_test::Shots shots(g.world(), game_test::ShotName("tutorial_start", language));
  ASSERT_TRUE(shots.ok());
  ToBattleTutorial(g, language);
  BattleManager* bm = BattleManager::instance;
  ASSERT_TRUE(bm && bm->StartText);
  // The banner is shown at the start as in every battle, alone on the screen at first.
  ASSERT_TRUE(bm->StartText->activeInHierarchy());
  const engine::Rect banner = game_test::ScreenRectOf(g.world(), bm->StartText.get());
  ASSERT_GT(banner.width, 0);
  EXPECT_LT(DarkShare(shots.Take("alone"), banner), 0.05f) << "no plate where the banner lies " << Str(banner);

  // Then under the first text: no plate below the text box either.
  ASSERT_TRUE(g.StepUntil([] { return HintText() == Say(12047); }, 60));
  ASSERT_TRUE(bm->StartText->activeInHierarchy());
  const engine::Rect box = game_test::ScreenRectOf(g.world(), Manager()->TutorialText->transform()->parent()->gameObject());
  const engine::Rect below{banner.x, banner.y, banner.width, std::min(banner.height, box.y - banner.y)};
  ASSERT_GT(below.height, 10) << "the banner " << Str(banner) << " reaches out under the text box " << Str(box);
  EXPECT_LT(DarkShare(shots.Take("text", {game_test::PathOf(Manager()->TutorialText->gameObject())}), below), 0.05f)
      << "no plate under the text box";
  ASSERT_TRUE(g.StepUntil([bm] { return !bm->StartText->activeInHierarchy(); }, 60 * 3)) << "the banner is hidden again";
}

namespace {
// The battle tutorial played, and the lobby after it watched on every frame; null when no lobby came.
std::shared_ptr<LobbyWatch> ToWatchedLobby(GameHarness& g, int32_t language) {
  PlayBattleTutorial(g, language);
  if (!Lobby()) return nullptr;
  auto watch = std::make_shared<LobbyWatch>();
  watch->mustShow = MustShow(g.world(), Lobby()->gameObject());
  Lobby()->gameObject()->AddComponent<LobbyWatcher>()->watch = watch;
  return watch;
}
}  // namespace

TEST_P(TutorialScreens, TheFirstLobbyStepSaysToFireWhenTheArrowPointsAtAGhost) {
  const int32_t language = GetParam();
  GameHarness g;
  game_test::Shots shots(g.world(), game_test::ShotName("tutorial_lobby", language));
  ASSERT_TRUE(shots.ok());
  auto watch = ToWatchedLobby(g, language);
  ASSERT_NE(watch, nullptr);
  const std::string box = "AlarmManager/AlarmCanvas/TutorialBox";

  // The first step: the texts that say when to fire, beside the tip box.
  ASSERT_TRUE(Read(g, 12000, 2));
  ASSERT_TRUE(Read(g, 12001, 2));
  ASSERT_TRUE(g.StepUntil([] { return LobbyText() == Say(12002); }, 60));
  // The tip box fades in and out: the picture is taken while it shows.
  TipTextObject* tips = engine::FindObjectOfType<TipTextObject>(true);
  ASSERT_NE(tips, nullptr);
  auto* fade = tips->tipBox ? tips->tipBox->GetComponent<engine::CanvasGroup>() : nullptr;
  ASSERT_NE(fade, nullptr);
  ASSERT_TRUE(g.StepUntil([fade] { return fade->alpha > 0.95f; }, 60 * 20)) << "a tip shows";
  ASSERT_EQ(LobbyText(), Say(12002)) << "the text waits for two taps";
  shots.Take("when_to_fire", {box, "MainUI/LobbyCanvas/Tips/TipBox/Text"});
  ASSERT_TRUE(Read(g, 12002, 2));
  ASSERT_TRUE(g.StepUntil([] { return LobbyText() == Say(12003); }, 60));
  g.step(5);
  shots.Take("shoot_three", {box, "MainUI/LobbyCanvas/ShotButton"});

  // Both texts name the fire button by the label it carries and say to wait for the arrow before
  // pressing it.
  const engine::GameObject* caption = g.Find("MainUI/LobbyCanvas/ShotButton/Text");
  ASSERT_NE(caption, nullptr);
  const std::string label = caption->GetComponent<engine::Text>()->text;
  EXPECT_EQ(label, Say(16204));
  struct Words {
    const char *arrow, *wait;
  };
  const Words words = language == 1 ? Words{"화살표", "기다렸다가"} : Words{"arrow", "Wait until"};
  for (int id : {12002, 12003}) {
    const std::string text = Say(id);
    SCOPED_TRACE(text);
    const size_t wait = text.find(words.wait), press = text.find(label);
    EXPECT_NE(text.find(words.arrow), std::string::npos) << "speaks of the arrow";
    ASSERT_NE(wait, std::string::npos) << "says to wait for it";
    ASSERT_NE(press, std::string::npos) << "names the button \"" << label << "\"";
    EXPECT_LT(wait, press) << "the press comes after the wait";
  }

  for (const std::string& f : watch->faults) ADD_FAILURE() << f;
}

TEST_P(TutorialScreens, TheLobbyTutorialPointsAtEachFramedControlAndItsTextsStayClear) {
  const int32_t language = GetParam();
  GameHarness g;
  game_test::Shots shots(g.world(), game_test::ShotName("tutorial_lobby", language));
  ASSERT_TRUE(shots.ok());
  auto watch = ToWatchedLobby(g, language);
  ASSERT_NE(watch, nullptr);

  // Every control the tutorial points at: a picture, and the hand's tip drawn on the control.
  struct Unhook {
    ~Unhook() { OnPointed() = nullptr; }
  } unhook;
  OnPointed() = [&](const std::string& path) {
    const std::string name = path.substr(path.rfind('/') + 1);
    const Picture pic = shots.Take("hand_" + name);
    const engine::Rect control = game_test::ScreenRectOf(g.world(), g.Find(path));
    auto hand = HandTip(Lobby());
    ASSERT_TRUE(hand.has_value()) << path << ": no hand";
    EXPECT_TRUE(control.Contains(hand->tip)) << path << " " << Str(control) << ": the hand's tip is at " << hand->tip.x
                                             << "," << hand->tip.y;
    // A little behind the tip, towards the picture's middle, the hand is drawn in its own colour.
    const engine::Vec2 d = hand->middle - hand->tip;
    const float len = std::max(1.0f, std::hypot(d.x, d.y));
    const engine::Vec2 in = hand->tip + d * (6 / len);
    const uint32_t c = pic.At(static_cast<int>(in.x), static_cast<int>(in.y));
    EXPECT_TRUE(Channel(c, 16) > 0xC0 && Channel(c, 8) > 0x90 && Channel(c, 0) < 0x90)
        << path << ": the picture at the hand's tip " << in.x << "," << in.y << " is " << std::hex << c;
  };
  // A picture of every text, the box drawn whole where it lies.
  struct UnhookRead {
    ~UnhookRead() { OnRead() = nullptr; }
  } unhookRead;
  OnRead() = [&](int id) {
    // The first text comes while the lobby fades in (its picture is the first step's own).
    if (id != 12000) shots.Take("text_" + std::to_string(id), {"AlarmManager/AlarmCanvas/TutorialBox"});
  };
  PlayTheArrows(g);
  PlayTheFirstStage(g);
  ASSERT_TRUE(g.StepUntil([] { return LobbyText() == Say(12015); }, 60));
  PlayTheBowAndTheShop(g);
  EXPECT_GT(watch->framedFrames, 0);
  EXPECT_GT(watch->checkedFrames, 0) << "no window or balance showed beside the box";
  for (const std::string& f : watch->faults) ADD_FAILURE() << f;
}

INSTANTIATE_TEST_SUITE_P(Languages, TutorialScreens, game_test::kLanguages, game_test::LanguageName);
