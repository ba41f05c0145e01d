// The killshot streak and Fever at 60 frames a second, the Thunder volley, and the camera shake.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "game/battle/archer/field_fixture.hpp"

namespace {

using namespace field_test;

TEST(KillshotStreak, FiveInARowStartFeverFor129FramesAtSixtyFps) {
  Field f;
  for (int i = 1; i <= 4; ++i) f.bow->Killshot_Success();
  EXPECT_EQ(f.bow->KillshotCountText->text, "4 KILLSHOT");
  EXPECT_FALSE(f.bow->FeverTime);
  f.bow->Killshot_Success();
  EXPECT_TRUE(f.bow->FeverTime) << "the fifth starts Fever at once";
  EXPECT_FLOAT_EQ(f.bow->ReloadTime, 100);
  EXPECT_TRUE(f.bow->FeverbarObj->activeSelf());

  f.bow->Killshot_Success();  // a sixth during Fever: the number rises, no bar or text changes
  EXPECT_EQ(f.bow->KillshotCountFactor, 6);
  EXPECT_EQ(f.bow->KillshotCountText->text, "5 KILLSHOT");
  f.h.step(10);
  const float drained = f.bow->KillShotCountBar.fillImg->fillAmount();
  f.bow->Killshot_Fail();  // a body first during Fever: the number resets, the draining bar goes on
  EXPECT_EQ(f.bow->KillshotCountFactor, 0);
  EXPECT_EQ(f.bow->KillshotCountText->text, "5 KILLSHOT");
  EXPECT_FLOAT_EQ(f.bow->KillShotCountBar.fillImg->fillAmount(), drained);

  f.h.step(118);  // 128 frames after the start: 100 - 128 x 0.78 is still above 0
  EXPECT_TRUE(f.bow->FeverTime);
  f.h.step();
  EXPECT_FALSE(f.bow->FeverTime);
  EXPECT_FLOAT_EQ(f.bow->ReloadTime, f.db->PlayerReloadTime);
  EXPECT_EQ(f.bow->KillshotCountFactor, 0);
  EXPECT_EQ(f.bow->KillshotCountText->text, "");
  EXPECT_FALSE(f.bow->FeverbarObj->activeSelf());
  EXPECT_FALSE(f.bow->BuffObj->activeSelf());
}

TEST(KillshotStreak, ABattleStartsWithoutStreakOrFever) {
  Field f;
  for (int i = 0; i < 5; ++i) f.bow->Killshot_Success();
  f.h.step(20);
  f.Restart();
  EXPECT_EQ(f.bow->KillshotCountFactor, 0);
  EXPECT_FALSE(f.bow->FeverTime);
  EXPECT_FALSE(f.bow->FeverTwinkleObj->activeSelf());
  EXPECT_FLOAT_EQ(f.bow->ReloadTime, f.db->PlayerReloadTime);
}

// One physics step per frame, so the launch of each volley arrow can be read off its velocity.
FieldOptions OneStepPerFrame() {
  FieldOptions o;
  o.harness.frameTime = 0.02;
  return o;
}

TEST(ThunderVolley, SixFreeArrowsAtFixedAnglesOneEveryTwoHundredthsOfASecond) {
  Field f(OneStepPerFrame());
  f.bow->arrowCount = 0;
  f.bow->Arrow_cur = 0;
  f.bow->ReloadTime = 0;
  f.bow->Skill_ContinueArrow();
  EXPECT_TRUE(f.bow->thunder_skillShoot);
  f.bow->WhenMouseDown({5, 5});  // presses are ignored while it fires
  EXPECT_NE(f.bow->mousePos_init, Vec2(5, 5));

  // The first arrow leaves at once, then one after each 0.02 s (one frame here).
  std::vector<engine::GameObject*> order = f.LiveArrows();
  ASSERT_EQ(order.size(), 1u);
  for (int frame = 1; frame <= 5; ++frame) {
    f.h.step();
    std::vector<engine::GameObject*> now = f.LiveArrows();
    ASSERT_EQ(now.size(), static_cast<size_t>(frame + 1)) << "one arrow per 0.02 s";
    for (auto* go : now)
      if (std::find(order.begin(), order.end(), go) == order.end()) order.push_back(go);
  }
  f.h.step();  // the sixth arrow's first physics step
  const float bodies[] = {69, 66, 63, 60, 49, 40};
  const float powers[] = {75, 70, 65, 60, 54, 47};
  for (size_t i = 0; i < order.size(); ++i) {
    EXPECT_TRUE(order[i]->GetComponent<ArrowStat>()->ElectronicShot);
    // Arrow i has flown 6 - i steps: take gravity's share off to get its launch.
    const float steps = static_cast<float>(6 - i);
    const Vec2 v = order[i]->GetComponent<engine::Rigidbody2D>()->velocity() - kBattleGravity * (kBattlePhysicsStep * steps);
    EXPECT_NEAR(std::atan2(v.y, v.x) * engine::kRad2Deg, bodies[i], 1e-2) << "arrow " << i;
    EXPECT_NEAR(v.magnitude(), powers[i] * kShotSpeedPerPower, 1e-2) << "arrow " << i;
  }
  EXPECT_FLOAT_EQ(f.bow->Arrow_cur, 0) << "the volley costs nothing";
  EXPECT_EQ(f.bow->arrowCount, 0);
  f.h.step(3);
  EXPECT_TRUE(f.bow->skillOn);
  f.h.step();  // 0.1 s after the last arrow
  EXPECT_FALSE(f.bow->skillOn);
  EXPECT_FALSE(f.bow->thunder_skillShoot);
}

TEST(ThunderVolley, LeavingMidVolleyDoesNotLockTheBowInTheNextBattle) {
  Field f(OneStepPerFrame());
  f.bow->Skill_ContinueArrow();
  f.h.step(2);
  f.Restart();
  EXPECT_FALSE(f.bow->skillOn);
  EXPECT_FALSE(f.bow->thunder_skillShoot);
  f.h.step(30);
  f.bow->arrowCount = 3;
  const size_t before = f.LiveArrows().size();
  f.Shoot({3, 3});
  EXPECT_EQ(f.LiveArrows().size(), before + 1);
}

TEST(CameraShake, KicksAndComesBackRelativeToWhereTheCameraIs) {
  Field f;
  engine::Transform* cam = f.camera->transform();
  const Vec3 start = cam->position();
  f.bow->Killshot_Success();
  EXPECT_NEAR(cam->position().x, start.x + 0.13f, 1e-4);
  EXPECT_NEAR(f.camera->orthographicSize, 9.9f, 1e-5);
  f.h.step(2);  // 0.03 s
  EXPECT_EQ(cam->position(), start);
  EXPECT_FLOAT_EQ(f.camera->orthographicSize, 10);

  // Two killshots a frame apart: one shake that ends where it began.
  f.bow->Killshot_Success();
  f.h.step();
  f.bow->Killshot_Success();
  f.h.step(3);
  EXPECT_NEAR(cam->position().x, start.x, 1e-4);
  EXPECT_FLOAT_EQ(f.camera->orthographicSize, 10);

  // The camera follows the archer during the shake: the follow is kept.
  f.bow->Killshot_Success();
  cam->Translate({0.5f, 0, 0});
  f.h.step(3);
  EXPECT_NEAR(cam->position().x, start.x + 0.5f, 1e-4);
}

TEST(CameraShake, NeverCarriesTheCameraBetweenLobbyAndBattlefield) {
  Field f;
  engine::Transform* cam = f.camera->transform();
  f.bow->Killshot_Success();
  f.h.world().SetTimeScale(0);  // paused mid-shake ...
  f.h.step(3);
  cam->SetPosition({0, 0, -90});  // ... and back to the lobby
  f.root->SetActive(false);
  f.h.world().SetTimeScale(1);
  f.h.step(3);
  EXPECT_EQ(cam->position(), Vec3(0, 0, -90));
  EXPECT_FLOAT_EQ(f.camera->orthographicSize, 10);
}

}  // namespace
