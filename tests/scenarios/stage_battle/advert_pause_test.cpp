// A full-screen advert holds the battle: after Retry or Next the paced interstitial opens over the
// stage that has just started, and while it shows nothing of the battle moves (the enemies, the
// archer's HP, the Time clock, game time); once it closes the battle goes on from where it was.
#include <ostream>
#include <string>
#include <vector>

#include "stage_fixture.hpp"

#include "engine/services/services.hpp"
#include "game/battle/archer/player_manager.hpp"
#include "game/battle/enemies/enemy_character.hpp"
#include "game/foundation/play_time.hpp"
#include "game/lobby/ad_manager.hpp"

using namespace engine;

namespace {

// What a player sees move in a battle.
struct BattleMoment {
  std::vector<Vec3> enemies;
  float archerHp = 0;
  std::string clock;
  double gameTime = 0;
  BattleState state = BattleState::Ready;
  int32_t wave = 0;
  bool operator==(const BattleMoment&) const = default;
};

std::string Describe(const BattleMoment& m) {
  std::string s = "state " + std::to_string(static_cast<int>(m.state)) + ", wave " + std::to_string(m.wave) +
                  ", HP " + std::to_string(m.archerHp) + ", clock '" + m.clock + "', time " +
                  std::to_string(m.gameTime) + ", enemies";
  for (const Vec3& p : m.enemies) s += " (" + std::to_string(p.x) + ", " + std::to_string(p.y) + ")";
  return s;
}

void PrintTo(const BattleMoment& m, std::ostream* os) { *os << Describe(m); }

class AdvertPause : public StageBattle {
 protected:
  BattleMoment Now() {
    BattleMoment m;
    for (EnemyCharacter* e : FindObjectsOfType<EnemyCharacter>()) m.enemies.push_back(e->transform()->position());
    if (PlayerManager* p = PlayerManager::instance) m.archerHp = static_cast<float>(p->Stat.Hp_cur);
    if (GameOverManager* o = over(); o && o->TimeCount) m.clock = o->TimeCount->text;
    m.gameTime = g.world().time();
    m.state = campaign::State();
    m.wave = director->WaveNumber;
    return m;
  }
};

TEST_F(AdvertPause, TheInterstitialAfterRetryOrNextHoldsTheBattleUntilItCloses) {
  struct Case {
    const char* name;
    const char* button;  // on the victory panel; null: the advert opens in the middle of a battle
  };
  const Case cases[] = {
      {"Retry", "GameWindow/Battlefield/ResultUI/VictoryUI/Retry"},
      {"Next", "GameWindow/Battlefield/ResultUI/VictoryUI/Next"},
      {"in a battle", nullptr},
  };
  static Pet noPet;
  db->PetData = &noPet;
  AdsProvider& ads = Services::Current().ads();
  for (const Case& tc : cases) {
    SCOPED_TRACE(tc.name);
    db->MyLastStage = 2;
    ASSERT_TRUE(campaign::StartStage(1, StageMode::Time));
    ASSERT_TRUE(g.StepUntil([] { return campaign::State() == BattleState::Battle; }, 120));
    PlayerManager::instance->AllyNumberMax = 0;
    ads.SetPolicy(AdPolicy{});  // plays 5 s, then closes
    ads.interstitial().Load("battle");
    ASSERT_TRUE(g.StepUntil([&] { return ads.interstitial().isLoaded(); }, 10));
    if (tc.button) {
      over()->victory();
      g.harness().seconds(1.1);
      // Past 1,200 s of play every request shows a loaded interstitial.
      PlayTime::instance->TimeCount = record().TimeCount = 1300;
      ASSERT_TRUE(g.Tap(tc.button));
    } else {
      ASSERT_TRUE(g.StepUntil([] { return !FindObjectsOfType<EnemyCharacter>().empty(); }, 60 * 20));
      g.harness().seconds(1);
      AdManager::Instance()->Show_InterstitialVideo();
      g.step();
    }
    ASSERT_TRUE(ads.showing()) << "the interstitial opened";
    const BattleMoment held = Now();
    int frames = 0;
    while (ads.showing() && frames < 60 * 10) {
      g.step();
      ++frames;
      if (!ads.showing()) break;
      ASSERT_EQ(Now(), held) << "moved under the advert after " << frames << " frames";
    }
    EXPECT_GE(frames, 60 * 5 - 2) << "the advert played its 5 s";
    ASSERT_FALSE(ads.showing());
    // Play goes on from where it was: the battle runs and its enemies walk.
    ASSERT_TRUE(g.StepUntil([] { return campaign::State() == BattleState::Battle; }, 60 * 5));
    ASSERT_TRUE(g.StepUntil([] { return !FindObjectsOfType<EnemyCharacter>().empty(); }, 60 * 20));
    const BattleMoment before = Now();
    g.harness().seconds(1);
    const BattleMoment after = Now();
    EXPECT_GT(after.gameTime, before.gameTime);
    EXPECT_NE(after.enemies, before.enemies) << "the enemies walk again";
    over()->victory();
    g.harness().seconds(1.1);
    ASSERT_TRUE(g.Tap("GameWindow/Battlefield/ResultUI/VictoryUI/Return"));
    g.step(2);
  }
}

}  // namespace
