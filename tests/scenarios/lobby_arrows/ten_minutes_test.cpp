// Ten minutes of game time in the lobby with the automatic maker on and the archer shooting at the
// ghosts (a tap every 45 frames, and one whenever the arrow points at a ghost), as a player leaves
// it: the pools never grow past what they made at the start, the board fills to its capacity and
// stops there, and the file holds every level found.
#include <filesystem>
#include <map>

#include "engine/storage/data_folder.hpp"
#include "game/bot/ghost_aim.hpp"
#include "game/collections/arrow_ghost.hpp"
#include "game/collections/player_menu.hpp"
#include "game/foundation/object_pooler.hpp"
#include "game/foundation/pooling_number.hpp"
#include "scenarios/lobby_arrows/lobby_fixture.hpp"

using namespace lobby_test;

namespace {
std::map<int, int> CopiesByKey() {
  std::map<int, int> out;
  for (const auto& h : ObjectPooler::current->pooledObjects)
    if (h)
      if (auto* n = h->GetComponent<PoolingNumber>()) ++out[n->number];
  return out;
}
}  // namespace

TEST_F(LobbyTest, TenMinutesWithTheAutomaticMakerAndTheArcher) {
  Launch(LobbyRecord(4, {1, 1, 1, 1, 1}));
  const std::map<int, int> atStart = CopiesByKey();
  const int capacity = db().ArrowHavingMaxCount;
  TapBoard("AutoMakeBtn");
  ASSERT_TRUE(mng().AutomakeOnOff);

  Player_Menu& archer = *engine::FindObjectsOfType<Player_Menu>().at(0);
  GhostAim aim;
  size_t mostGhosts = 0;
  int shots = 0, firstFull = -1;
  for (int frame = 0; frame < 60 * 600; ++frame) {
    if (frame % 45 == 0) {
      GameObject* popup = g->Find("PopupAlarm");
      if (popup && popup->activeInHierarchy()) {
        g->harness().Tap(ScreenOf(popup->transform()->Find("Window/Close")->gameObject()));
      } else {
        TapLobby("ShotButton");
        ++shots;
      }
    } else if (archer.ani && archer.ani->GetInteger("state") == Player_Menu::kStateShooting && archer.arrowCount > 0 &&
               aim.Aligned(archer, mng(), frame)) {
      // Between those taps, a shot whenever the arrow points at a ghost, as a player shoots.
      TapLobby("ShotButton");
      ++shots;
    }
    g->step();
    mostGhosts = std::max(mostGhosts, mng().GhostList.size());
    ASSERT_LE(mng().ArrowCount(), capacity) << "frame " << frame;
    if (firstFull < 0 && mng().ArrowCount() == capacity) firstFull = frame;
  }
  EXPECT_EQ(mng().ArrowCount(), capacity) << "the board fills and stops";
  EXPECT_GE(firstFull, 0);
  EXPECT_GT(db().GhostKillCount, 0) << "the wisps met ghosts";
  EXPECT_LE(mostGhosts, 5u) << "a ghost lives 6 s, one comes every 1.7 s";
  EXPECT_EQ(CopiesByKey(), atStart) << "no pool grew";

  // The file: written at each first discovery; it knows every level the records know.
  const auto bytes = engine::storage::DataFolder::ReadAll(engine::storage::DataFolder::Path(SaveNLoad::kSaveFile));
  ASSERT_TRUE(bytes);
  const auto saved = DecodeData(*bytes, Data{});
  ASSERT_TRUE(saved);
  ASSERT_EQ(record().newArrow.at(1), 0) << "the wisps found level 2";
  EXPECT_EQ(saved->newArrow, record().newArrow);
  EXPECT_LE(saved->MainArrowNumber.size() + saved->EquipArrowNumber.size(), static_cast<size_t>(capacity));
  EXPECT_TRUE(std::filesystem::exists(engine::storage::DataFolder::Path(SaveNLoad::kBackup5mFile)))
      << "the five-minute backup";
}
