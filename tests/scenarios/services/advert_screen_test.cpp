// The stand-in advert in both languages: an opaque cover over the whole lobby, on top of everything
// (the version text and the lobby's controls are hidden under it), with its title and its close
// button in the player's language; pictures under the build tree's screenshots folder.
#include <gtest/gtest.h>

#include <string>

#include "engine/services/ad_overlay.hpp"
#include "engine/services/services.hpp"
#include "engine/ui/rect_transform.hpp"
#include "engine/ui/text.hpp"
#include "game/foundation/data_base_manager.hpp"
#include "game/lobby/ad_manager.hpp"
#include "support/game_harness.hpp"
#include "support/screen_check.hpp"

using namespace engine;

namespace {

constexpr uint32_t kCover = 0xFF08080D;  // the cover's (0.03, 0.03, 0.05)

class AdvertScreen : public ::testing::TestWithParam<int32_t> {};

TEST_P(AdvertScreen, TheAdvertCoversTheWholeScreenInThePlayersLanguage) {
  Data d = game_test::PlayedRecord(4);
  d.language = GetParam();
  game_test::GameHarness g({.saveFile = d});
  ASSERT_TRUE(g.StepToLobby());
  AdOverlay* overlay = AdOverlay::Create();
  g.harness().seconds(1.2);  // the lobby's fade-in
  game_test::Shots shots(g.world(), game_test::ShotName("advert", GetParam()));
  ASSERT_TRUE(shots.ok());
  const game_test::Picture lobby = shots.Take("lobby");
  GameObject* version = g.Find("MainUI/ServicesCanvas/VersionText");
  ASSERT_NE(version, nullptr);
  ASSERT_TRUE(version->activeInHierarchy());
  const Rect versionRect = game_test::ScreenRectOf(g.world(), version);
  ASSERT_GE(lobby.ColoursIn(versionRect), 3) << "the lobby shows its version text";

  AdsProvider& ads = Services::Current().ads();
  ads.SetPolicy(AdPolicy::Reward(600));
  ads.interstitial().Load("lobby");
  ASSERT_TRUE(g.StepUntil([&] { return ads.interstitial().isLoaded(); }, 10));
  AdManager::Instance()->Show_InterstitialVideo();
  g.step(3);
  ASSERT_TRUE(ads.showing());
  const game_test::Picture shown = shots.Take("interstitial", {"AdOverlay/AdControls/Close"});

  // The texts are the game's, in the player's language.
  const std::string title = DataBaseManager::instance->TranslateFunc(AdManager::kText_AdvertTitle);
  const std::string close = DataBaseManager::instance->TranslateFunc(AdManager::kText_AdvertClose);
  EXPECT_EQ(title, GetParam() == 1 ? "광고" : "Advert");
  EXPECT_EQ(close, GetParam() == 1 ? "닫기" : "Close");
  EXPECT_EQ(ads.overlay().label, title);
  ASSERT_TRUE(overlay->closeText);
  EXPECT_EQ(overlay->closeText->text, close);

  // Nothing of the lobby shows through: away from the cover's own title, countdown and button,
  // every pixel is the cover's colour; the version text's place included.
  const Rect closeRect = game_test::ScreenRectOf(g.world(), overlay->closeButton.get());
  const Rect texts{0, 720.f / 2 - 100, 1280, 220};  // the title and the countdown, across the middle
  int seen = 0, other = 0;
  for (int y = 0; y < game_test::Picture::kHeight; ++y)
    for (int x = 0; x < game_test::Picture::kWidth; ++x) {
      const Vec2 p{x + 0.5f, y + 0.5f};
      if (closeRect.Contains(p) || texts.Contains(p)) continue;
      ++seen;
      other += (shown.At(x, y) | 0xFF000000u) != kCover;
    }
  EXPECT_GT(seen, 1280 * 400);
  EXPECT_EQ(other, 0) << "pixels of the lobby show through the advert, or are drawn over it";
  EXPECT_FLOAT_EQ(shown.ShareOf(versionRect, kCover, 0), 1.0f) << "the version text is drawn over the advert";
  // The title and the button are drawn: glyphs in their places.
  EXPECT_GE(shown.ColoursIn({0, 720.f / 2, 1280, 120}), 3) << "no title";
  EXPECT_GE(shown.ColoursIn(closeRect), 3) << "no close button";

  ASSERT_TRUE(g.Tap("AdOverlay/AdControls/Close"));
  g.step(2);
  EXPECT_FALSE(ads.showing());
  const game_test::Picture after = shots.Take("closed");
  EXPECT_GE(after.ColoursIn(versionRect), 3) << "the lobby is back";
}

INSTANTIATE_TEST_SUITE_P(Languages, AdvertScreen, game_test::kLanguages, game_test::LanguageName);

}  // namespace
