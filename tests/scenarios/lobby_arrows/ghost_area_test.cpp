// The lobby's ghosts fly where the player sees them: over a long stay in the lobby, with many ghosts
// spawned and left to drift out their lives, no ghost picture ever lies under a button drawn on the
// lobby (Stage, Boss, Missions, Coupon, Ranking, the shot button, the tab bar, the top bar, the
// board's controls) nor off the screen, in English and Korean. Pictures of the lobby with its
// ghosts: ghost_area_<en|ko>_lobby.png.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "engine/render/camera.hpp"
#include "engine/render/sprite_renderer.hpp"
#include "engine/ui/button.hpp"
#include "game/collections/arrow_ghost.hpp"
#include "scenarios/lobby_arrows/lobby_fixture.hpp"
#include "support/screen_check.hpp"

using namespace lobby_test;

namespace {

struct Shown {
  std::string path;
  engine::Rect rect;
};

bool Overlap(engine::Rect a, engine::Rect b) {
  return std::min(a.x + a.width, b.x + b.width) > std::max(a.x, b.x) &&
         std::min(a.y + a.height, b.y + b.height) > std::max(a.y, b.y);
}

// The screen rectangle (pixels, origin bottom-left) of a ghost's picture as drawn.
engine::Rect DrawnRect(const ArrowGhost& ghost) {
  const engine::Rect w = ghost.mySpriteRenderer->bounds();
  engine::Camera* cam = engine::Camera::main();
  const engine::Vec3 a = cam->WorldToScreenPoint({w.x, w.y, 0});
  const engine::Vec3 b = cam->WorldToScreenPoint({w.x + w.width, w.y + w.height, 0});
  return {std::min(a.x, b.x), std::min(a.y, b.y), std::abs(b.x - a.x), std::abs(b.y - a.y)};
}

class GhostArea : public LobbyTest, public ::testing::WithParamInterface<int32_t> {
 protected:
  void SetUp() override {
    Data d = LobbyRecord(4, {1, 1, 2, 3});
    d.ArrowBestLevel = 10;  // past the covers of the pet and special-power tabs: every lobby button shows
    for (size_t i = 0; i < 10 && i < d.newArrow.size(); ++i) d.newArrow[i] = 0;
    d.language = GetParam();
    Launch(d);
    if (g->Shows("AlarmManager/AlarmCanvas/ReviewObj")) {
      ASSERT_TRUE(g->Tap("AlarmManager/AlarmCanvas/ReviewObj/Window/Later"));
    }
  }

  // Every button the lobby shows, where it is drawn.
  std::vector<Shown> Buttons() {
    std::vector<Shown> out;
    for (auto* b : engine::FindObjectsOfType<engine::Button>()) {
      if (!b->gameObject()->activeInHierarchy()) continue;
      const engine::Rect r = game_test::ScreenRectOf(g->world(), b->gameObject());
      if (r.width > 0 && r.height > 0) out.push_back({game_test::PathOf(b->gameObject()), r});
    }
    return out;
  }

  std::vector<ArrowGhost*> LiveGhosts() {
    std::vector<ArrowGhost*> out;
    for (auto* ghost : engine::FindObjectsOfType<ArrowGhost>())
      if (ghost->gameObject()->activeInHierarchy() && ghost->mySpriteRenderer && ghost->mySpriteRenderer->sprite)
        out.push_back(ghost);
    return out;
  }
};

TEST_P(GhostArea, NoGhostEverFliesUnderALobbyButtonOrOffTheScreen) {
  const std::vector<Shown> buttons = Buttons();
  auto named = [&](const std::string& end) {
    return std::any_of(buttons.begin(), buttons.end(), [&](const Shown& s) {
      return s.path.size() >= end.size() && s.path.compare(s.path.size() - end.size(), end.size(), end) == 0;
    });
  };
  for (const char* b : {"StageButton", "BossButton", "MissionButton", "CouponButton", "RankingButton", "ShotButton"})
    ASSERT_TRUE(named(b)) << b << " is not among the lobby's buttons";

  // Ghosts come out; the picture shows the lobby with some of them.
  game_test::Shots shots(g->world(), game_test::ShotName("ghost_area", GetParam()));
  ASSERT_TRUE(shots.ok());
  ASSERT_TRUE(g->StepUntil([&] { return LiveGhosts().size() >= 3; }, 60 * 30));
  shots.Take("lobby", {"MainUI/LobbyCanvas/StageButton", "MainUI/LobbyCanvas/ShotButton"});

  // Five minutes of game time: a ghost every 1.7 s, each left to drift its whole life.
  const engine::Rect screen{0, 0, game_test::Picture::kWidth, game_test::Picture::kHeight};
  std::set<const ArrowGhost*> live;
  int spawned = 0;
  std::vector<std::string> faults;
  for (int frame = 0; frame < 60 * 300 && faults.size() < 5; ++frame) {
    g->step();
    std::set<const ArrowGhost*> now;
    for (ArrowGhost* ghost : LiveGhosts()) {
      now.insert(ghost);
      if (!live.count(ghost)) ++spawned;
      const engine::Rect r = DrawnRect(*ghost);
      if (r.x < screen.x || r.y < screen.y || r.x + r.width > screen.width || r.y + r.height > screen.height)
        faults.push_back("frame " + std::to_string(frame) + ": a ghost at x " + std::to_string(r.x) + ", y " +
                         std::to_string(r.y) + " is cut by the screen's edge");
      for (const Shown& b : buttons)
        if (Overlap(r, b.rect))
          faults.push_back("frame " + std::to_string(frame) + ": a ghost at x " + std::to_string(r.x) + ", y " +
                           std::to_string(r.y) + " lies under " + b.path);
    }
    // A ghost that went back to the pool and came out again counts as a new one.
    live = std::move(now);
  }
  EXPECT_TRUE(faults.empty()) << faults.front();
  EXPECT_GE(spawned, 150) << "a ghost every 1.7 s for five minutes";

  // The buttons still stand where they stood (nothing slid over the ghosts meanwhile).
  const std::vector<Shown> after = Buttons();
  ASSERT_EQ(after.size(), buttons.size());
  for (size_t i = 0; i < after.size(); ++i) {
    EXPECT_EQ(after[i].path, buttons[i].path);
    EXPECT_FLOAT_EQ(after[i].rect.x, buttons[i].rect.x) << after[i].path;
    EXPECT_FLOAT_EQ(after[i].rect.y, buttons[i].rect.y) << after[i].path;
  }
}

INSTANTIATE_TEST_SUITE_P(Languages, GhostArea, game_test::kLanguages, game_test::LanguageName);

}  // namespace
