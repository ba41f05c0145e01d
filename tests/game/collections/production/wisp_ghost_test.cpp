// Wisps and ghosts with the real physics: a wisp flies through standing ghosts to the lobby's left
// wall and becomes a board arrow of the summed levels, capped at 24 and at one above the best level.
#include "game/collections/production/production_fixture.hpp"
#include "game/foundation/pooling_number.hpp"

using namespace production_test;

namespace {

constexpr Vec3 kFrom{-9.5f, -3, 0};
constexpr Vec2 kLeft{-1, 0};
// Ghosts stand at x = -11, -12.1, -13.2 and so on, at the same height as kFrom, so a wisp fired
// left from there meets them one after another.
Vec3 GhostAt(size_t i) { return {-11.f - 1.1f * static_cast<float>(i), -3, 0}; }

// `made` is the smallest of the ghosts' sum, best + 1 and 24. Best 7 with ghosts 5 and 4 sums to 9
// and gives 8; best 24 with six ghosts of 5 sums to 30 and gives 24.
struct CapCase {
  int best;
  std::vector<int> ghosts;
  int made;  // 0: nothing made
};

class WispTest : public ProductionTest {};

}  // namespace

TEST_F(WispTest, LevelOfTheArrowAtTheWallIsCappedAndEveryGhostPays) {
  const std::vector<CapCase> cases{
      {7, {5, 4}, 8},
      {24, {5, 5, 5, 5, 5, 5}, 24},
      {3, {1}, 1},
      {3, {}, 0},
  };
  for (const CapCase& c : cases) {
    SCOPED_TRACE("best " + std::to_string(c.best) + ", " + std::to_string(c.ghosts.size()) + " ghosts");
    Boot({1}, 30, 24);
    StopGhosts();
    // Written after Boot, so that the case's own value is in force when the wisp lands.
    db().ArrowBestLevel = c.best;
    // The managers outlive the scene, so kills and coins carry over from case to case and are
    // compared as differences.
    const int kills = db().GhostKillCount;
    const int64_t coins = CoinManager::instance->TotalCoin;
    const int64_t gold = CoinManager::instance->StageGoldCheck();
    // With a payment of 0 the coin check below would hold even if no ghost paid.
    ASSERT_GT(gold, 0);
    // Set beforehand so that both outcomes can be seen: a hit clears it, a wisp without hits
    // leaves it.
    mng().CoinAni->SetBool("Charge", true);
    std::vector<ArrowGhost*> ghosts;
    for (size_t i = 0; i < c.ghosts.size(); ++i) ghosts.push_back(PlaceGhost(c.ghosts[i], GhostAt(i)));
    h.step();
    Arrow_Main* wisp = Fire(kFrom, kLeft);
    h.step(20);

    EXPECT_FALSE(wisp->gameObject()->activeSelf()) << "the wall ends the flight";
    const int n = static_cast<int>(c.ghosts.size());
    EXPECT_EQ(db().GhostKillCount, kills + n);
    // Two ghosts pay twice the stage's gold, whatever the level cap did to the arrow.
    EXPECT_EQ(CoinManager::instance->TotalCoin, coins + n * gold);
    EXPECT_EQ(record().CurrentAchievementAmount[ArrowGhost::kMissionRow_GhostKills], db().GhostKillCount);
    for (ArrowGhost* g : ghosts) EXPECT_FALSE(g->gameObject()->activeSelf()) << "a hit ghost goes back to the pool";
    if (c.made) {
      EXPECT_EQ(BoardLevels(), (std::vector<int>{1, c.made}));
      EXPECT_FALSE(mng().CoinAni->GetBool("Charge"));
    } else {
      EXPECT_EQ(BoardLevels(), std::vector<int>{1});
      EXPECT_TRUE(mng().CoinAni->GetBool("Charge")) << "a wisp that hit nothing leaves the gold animator alone";
    }
  }
}

TEST_F(WispTest, ANewLevelIsFoundOnlyOnceItsArrowLiesOnTheBoard) {
  Boot({1}, 30, 1);
  StopGhosts();
  ASSERT_EQ(mng().RecordOfLevel(2)->newArrow, 1);
  // No free board arrow: the pool may not grow and every copy is taken.
  ObjectPooler* pool = ObjectPooler::current;
  // Growth is switched off first; otherwise the loop that takes the spare arrows would keep
  // getting new ones and never end.
  for (ObjectPoolItem& item : pool->itemsToPool)
    if (item.key == ArrowManager::kPoolKey_Arrow) item.willGrow = false;
  while (GameObject* spare = pool->GetPooledObject(ArrowManager::kPoolKey_Arrow)) spare->SetActive(true);
  PlaceGhost(2, GhostAt(0));
  h.step();
  Fire(kFrom, kLeft);
  h.step(20);
  EXPECT_EQ(BoardLevels(), std::vector<int>{1});
  // The ghost was hit, but the level counts as found only with an arrow on the board, so the
  // record and the best level stay put.
  EXPECT_EQ(mng().RecordOfLevel(2)->newArrow, 1) << "no arrow, no discovery";
  EXPECT_EQ(db().ArrowBestLevel, 1);
  EXPECT_EQ(record().newArrow[1], 1);
}

TEST_F(WispTest, AFullBoardShowsOneNoticeAndMakesNothing) {
  Boot({1, 1, 1}, 3, 1);
  StopGhosts();
  PlaceGhost(2, GhostAt(0));
  h.step();
  // Counted just before the shot, so that only a notice from this flight makes the difference.
  const size_t before = Notices::PendingPopups().size();
  Fire(kFrom, kLeft);
  h.step(20);
  EXPECT_EQ(Notices::PendingPopups().size(), before + 1) << "one capacity notice";
  EXPECT_EQ(BoardLevels(), (std::vector<int>{1, 1, 1}));
  EXPECT_EQ(mng().RecordOfLevel(2)->newArrow, 1);
  for (auto* t : engine::FindObjectsOfType<PoolingNumber>(true))
    if (t->number == ArrowManager::kPoolKey_Card) {
      EXPECT_FALSE(t->gameObject()->activeInHierarchy()) << "the card is refused";
    }
}

TEST_F(WispTest, GhostsAndWispsThatMeetNothingGoBackToThePool) {
  Boot({1}, 30);
  StopGhosts();
  ArrowGhost* ghost = PlaceGhost(1, {-8, 5, 0});
  Arrow_Main* wisp = Fire({60, 30, 0}, {1, 0});  // outside the lobby's walls
  // The ghost is checked 0.2 s before its waiting time ends and again 0.2 s after it. The wisp
  // must already be gone at the first check, so its life is the shorter one.
  h.seconds(ArrowGhost{}.waittime - 0.2);
  EXPECT_TRUE(ghost->gameObject()->activeSelf());
  EXPECT_FALSE(wisp->gameObject()->activeSelf()) << "a wisp lives " << Arrow_Main::kLifetimeSeconds << " s";
  h.seconds(0.4);
  EXPECT_FALSE(ghost->gameObject()->activeSelf());
  EXPECT_TRUE(mng().GhostList.empty());
}
