// The stat upgrades through the lobby: each kind of slot pays its price in its currency and writes
// its value; a short wallet, the top level, the capacity's board notices, and the saved levels
// reaching the blackboard at load without any panel being opened, and the lobby archer's reload
// reaching the archer itself.
#include <functional>

#include "game/collections/player_menu.hpp"
#include "game/collections/upgrade_model.hpp"
#include "game/collections/upgrade_slot.hpp"
#include "game/foundation/notices.hpp"
#include "scenarios/collections/collections_fixture.hpp"

using namespace collections_test;
using upgrades::Kind;

namespace {

// Takes the record by value, so a fixture can hand in one it has already shaped, such as
// Record(25), and get it back with only the three balances replaced. They are set high so that no
// price in these tests is refused for lack of money.
Data Rich(Data d = Record()) {
  d.TotalCoin = 10'000'000;
  d.TotalDia = 100'000;
  d.TotalSoul = 100'000;
  return d;
}

// The record has to be complete before LobbyGame is constructed, because the saved levels are
// applied at load. The second constructor adds no money, so a derived fixture that wants a full
// wallet wraps its own record in Rich.
class Upgrades : public LobbyGame {
 protected:
  Upgrades() : LobbyGame(Rich()) {}
  explicit Upgrades(Data d) : LobbyGame(std::move(d)) {}

  // n counts from 1, like the object names, while the saved lists count from 0. A missing object
  // or a missing component both give null.
  UpgradeSlot* Slot(const std::string& page, int n) {
    GameObject* go = g.Find(Panel("UpgradePanel/" + page + "/Slots/Slot" + std::to_string(n)));
    return go ? go->GetComponent<UpgradeSlot>() : nullptr;
  }
  // The child is a path below the slot, such as "UpgradeButton/Price". It must exist and carry a
  // Text, since nothing on the way is tested for null.
  std::string Label(UpgradeSlot* s, const char* child) {
    return s->gameObject()->transform()->Find(child)->gameObject()->GetComponent<engine::Text>()->text;
  }
  // The lobby button is pressed only while the panel is closed, so a loop can call this for page
  // after page. A failed ASSERT leaves only this helper; the calling test continues.
  void OpenPage(const std::string& page) {
    if (!g.Shows(Panel("UpgradePanel"))) {
      ASSERT_TRUE(Tap(InLobby("UpgradeButton")));
    }
    ASSERT_TRUE(Tap(Panel("UpgradePanel/" + page + "Tab")));
  }
  int64_t Balance(purchasing_type t) {
    switch (t) {
      case purchasing_type::useGold: return wallet().TotalCoin;
      case purchasing_type::useDia: return wallet().TotalDia;
      case purchasing_type::useSoul: return wallet().TotalSoul;
      default: return -1;
    }
  }
  using GameObject = engine::GameObject;
};

// One purchase to try. Both functions return double so that whole-number and float fields go
// through the same comparison, and the member pointer says which saved list the level must appear
// in.
struct UpgradeCase {
  const char* page;
  Kind kind;
  int slot;
  purchasing_type currency;
  std::function<double(const DataBaseManager&)> field;
  std::function<double(float)> effect;  // the field's value for a row value
  std::vector<int32_t> Data::*levels;
};

}  // namespace

TEST_F(Upgrades, EachKindPaysItsPriceAndWritesItsValue) {
  // Each slot appears once, so no case starts from a level that another case raised. The expected
  // values are computed in float and only then widened, which lets the loop compare them exactly.
  const UpgradeCase cases[] = {
      {"ArcherPage", Kind::Fight, 1, purchasing_type::useGold, [](auto& d) { return double(d.Atk); },
       [](float w) { return double(upgrades::Whole(w)); }, &Data::SlotLevel_Fight},
      {"ArcherPage", Kind::Fight, 3, purchasing_type::useGold, [](auto& d) { return d.CriticalPercent; },
       [](float w) { return w; }, &Data::SlotLevel_Fight},
      {"ArcherPage", Kind::Fight, 5, purchasing_type::useDia, [](auto& d) { return d.PlayerReloadTime; },
       [](float w) { return upgrades::ReloadFrom(w, 0.33f); }, &Data::SlotLevel_Fight},
      {"AllyPage", Kind::Ally, 1, purchasing_type::useGold, [](auto& d) { return double(d.Ally_Atk); },
       [](float w) { return double(upgrades::Whole(w)); }, &Data::SlotLevel_Wraith},
      {"AllyPage", Kind::Ally, 4, purchasing_type::useGold, [](auto& d) { return d.Ally_CriticalDmg; },
       [](float w) { return w; }, &Data::SlotLevel_Wraith},
      {"ItemPage", Kind::Item, 1, purchasing_type::useGold, [](auto& d) { return d.ArrowHavingMaxCount; },
       [](float w) { return w; }, &Data::SlotLevel_Item},
      {"ItemPage", Kind::Item, 2, purchasing_type::useDia, [](auto& d) { return d.GhostShot_ReloadTime; },
       [](float w) { return upgrades::ReloadFrom(w, 0.2f); }, &Data::SlotLevel_Item},
      {"ItemPage", Kind::Item, 3, purchasing_type::useSoul, [](auto& d) { return d.rotationSpeed; },
       [](float w) { return upgrades::ReloadFrom(w, 0.8f); }, &Data::SlotLevel_Item},
      {"ItemPage", Kind::Item, 5, purchasing_type::useDia, [](auto& d) { return d.GhostMakeTime; },
       [](float w) { return upgrades::GhostMakeTimeFrom(w); }, &Data::SlotLevel_Item},
      {"ItemPage", Kind::Item, 7, purchasing_type::useSoul, [](auto& d) { return d.AppearPercent_Ghost3; },
       [](float w) { return w; }, &Data::SlotLevel_Item},
      {"ItemPage", Kind::Item, 10, purchasing_type::useDia, [](auto& d) { return d.AutoMergeTime; },
       [](float w) { return 1.0f / w; }, &Data::SlotLevel_Item},
  };
  for (const UpgradeCase& c : cases) {
    SCOPED_TRACE(testing::Message() << c.page << " slot " << c.slot);
    OpenPage(c.page);
    UpgradeSlot* s = Slot(c.page, c.slot);
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->PriceType, c.currency);
    const int32_t level = s->level();
    // The rows are looked up before the press, at the old level: the current row holds the price
    // to pay, the next row the value to expect. Looked up afterwards, both would be one level too
    // far on.
    const upgrades::SlotRows rows = upgrades::FindRows(*db, c.kind, c.slot, level);
    ASSERT_TRUE(rows.upgradable());
    EXPECT_EQ(Label(s, "UpgradeButton/Price"), std::to_string(rows.current->price));
    // Read afresh for each case, since several cases spend from the same balance.
    const int64_t before = Balance(c.currency);

    ASSERT_TRUE(Tap(Panel(std::string("UpgradePanel/") + c.page + "/Slots/Slot" + std::to_string(c.slot) +
                          "/UpgradeButton")));
    EXPECT_EQ(Balance(c.currency), before - rows.current->price);
    EXPECT_EQ(s->level(), level + 1);
    EXPECT_EQ(Label(s, "Level"), "Lv. " + std::to_string(level + 1));
    EXPECT_EQ(c.field(*db), c.effect(rows.next->value));
    // at() throws when the index lies outside the saved list, so a list that is too short fails
    // the test instead of reading past its end.
    const size_t index = static_cast<size_t>(s->catalogueIndex());
    EXPECT_EQ((record().*c.levels).at(index), level + 1) << "the saved list is rewritten";
    EXPECT_TRUE(g.Shows(Panel(std::string("UpgradePanel/") + c.page + "/Slots/Slot" + std::to_string(c.slot) +
                              "/UpgradeEffect")));
  }
  // The archer page's totals follow.
  OpenPage("ArcherPage");
  // The last case left the item page open, hence the switch back before this text is read.
  EXPECT_EQ(g.Find(Panel("UpgradePanel/ArcherPage/TotalHp"))->GetComponent<engine::Text>()->text,
            std::to_string(db->PlayerHp));
}

namespace {
class PoorUpgrades : public Upgrades {
 protected:
  // The lambda runs at once, because the record must be finished before the base constructor
  // receives it. Only the diamonds are lowered.
  PoorUpgrades() : Upgrades([] {
    Data d = Record();
    d.TotalDia = 3;  // the reload slot asks 10
    return d;
  }()) {}
};
}  // namespace

TEST_F(PoorUpgrades, AShortWalletKeepsTheLevelAndStillRewritesTheList) {
  OpenPage("ArcherPage");
  UpgradeSlot* s = Slot("ArcherPage", 5);
  const int32_t level = s->level();
  const float reload = db->PlayerReloadTime;
  // Slot 5 is element 4 of the list. If the refused press skipped the rewrite, 77 would still be
  // there at the last check.
  record().SlotLevel_Fight[4] = 77;  // anything: the press rewrites the list from the catalogue
  // Cleared first, so a toast found later can only come from this press.
  Notices::Reset();
  ASSERT_TRUE(Tap(Panel("UpgradePanel/ArcherPage/Slots/Slot5/UpgradeButton")));
  EXPECT_EQ(s->level(), level);
  EXPECT_EQ(db->PlayerReloadTime, reload);
  EXPECT_EQ(wallet().TotalDia, 3);
  EXPECT_FALSE(Notices::LastToast().empty()) << "the wallet's not-enough notice";
  EXPECT_EQ(record().SlotLevel_Fight[4], level);
}

namespace {
class FullBoard : public Upgrades {
 protected:
  // 25 arrows on the board and 5 equipped: 30, the largest capacity.
  FullBoard() : Upgrades(Rich(Record(25))) {}
};
}  // namespace

TEST_F(FullBoard, CapacityRisesFrom15To30WithTheBoardsNotices) {
  ArrowManager* board = ArrowManager::instance;
  ASSERT_NE(board, nullptr);
  ASSERT_EQ(board->ArrowCount(), 30);
  // The board starts with 30 arrows against a capacity of 15, so the room check fails from the
  // beginning and only its message changes with the capacity.
  EXPECT_EQ(db->ArrowHavingMaxCount, 15);
  Notices::Reset();
  EXPECT_FALSE(board->Check_notMax());
  EXPECT_EQ(Notices::LastPopup(), db->TranslateFunc(ArrowManager::kText_BoardFull)) << "raise the capacity";

  OpenPage("ItemPage");
  const std::string button = Panel("UpgradePanel/ItemPage/Slots/Slot1/UpgradeButton");
  // Fifteen presses, one arrow of capacity each, from 16 up to 30.
  for (int capacity = 16; capacity <= 30; ++capacity) {
    ASSERT_TRUE(Tap(button));
    EXPECT_EQ(db->ArrowHavingMaxCount, capacity);
    EXPECT_EQ(board->ArrowHaveCountText->text, "30 / " + std::to_string(capacity)) << "redrawn at once";
  }
  UpgradeSlot* s = Slot("ItemPage", 1);
  EXPECT_EQ(Label(s, "UpgradeButton/Price"), "Max");
  EXPECT_FALSE(s->UpgradePossible);
  const int64_t gold = wallet().TotalCoin;
  // The tap itself must still land; the unchanged gold and capacity show that it bought nothing.
  ASSERT_TRUE(Tap(button));
  EXPECT_EQ(wallet().TotalCoin, gold) << "the top level ignores presses";
  EXPECT_EQ(db->ArrowHavingMaxCount, 30);

  Notices::Reset();
  // 30 arrows against 30 is still full, but the capacity can rise no further, so the same call now
  // gives the other text.
  EXPECT_FALSE(board->Check_notMax());
  EXPECT_EQ(Notices::LastPopup(), db->TranslateFunc(ArrowManager::kText_BoardFullAtMax)) << "merge to make room";
}

namespace {
class SavedLevels : public Upgrades {
 protected:
  // Element n belongs to slot n + 1: Fight[4] is the archer's reload slot and Item[9] the auto
  // merge slot.
  SavedLevels() : Upgrades([] {
    Data d = Record();
    d.SlotLevel_Fight[0] = 5;
    d.SlotLevel_Fight[4] = 10;
    d.SlotLevel_Wraith[1] = 4;
    d.SlotLevel_Item[0] = 15;
    d.SlotLevel_Item[9] = 99;  // past the table: the highest row
    return d;
  }()) {}
};
}  // namespace

TEST_F(SavedLevels, ReachTheBlackboardAtLoadWithNoPanelOpened) {
  // With the panel closed, the values below can only have come from the load.
  EXPECT_FALSE(g.Shows(Panel("UpgradePanel")));
  EXPECT_EQ(db->Atk, upgrades::Whole(upgrades::FindRows(*db, Kind::Fight, 1, 5).current->value));
  // 0.33 raised by half: 0.33 x 1.5 = 0.495.
  EXPECT_EQ(db->PlayerReloadTime, 0.495f);
  EXPECT_EQ(db->Ally_Hp, upgrades::Whole(upgrades::FindRows(*db, Kind::Ally, 2, 4).current->value));
  EXPECT_EQ(db->ArrowHavingMaxCount, 30);
  EXPECT_EQ(db->AutoMergeTime, 1.0f / 1.0f) << "auto merge at its top row";
  EXPECT_EQ(ArrowManager::instance->ArrowHaveCountText->text, "13 / 30");
  EXPECT_TRUE(g.log().Contains("no row for level 99"));
}

TEST_F(Upgrades, TheReloadBoughtForTheLobbyArcherIsTheReloadItsBarFillsWith) {
  Player_Menu* archer = engine::FindObjectOfType<Player_Menu>();
  ASSERT_NE(archer, nullptr);
  OpenPage("ItemPage");
  const int64_t dia = wallet().TotalDia;
  for (int i = 0; i < 3; ++i)
    ASSERT_TRUE(Tap(Panel("UpgradePanel/ItemPage/Slots/Slot2/UpgradeButton")));
  EXPECT_EQ(wallet().TotalDia, dia - 30) << "5 + 10 + 15 diamonds";
  EXPECT_EQ(db->GhostShot_ReloadTime, upgrades::ReloadFrom(15, 0.2f));

  // The bar is far from full: ten frames add ten times the new reload.
  ASSERT_LT(archer->Arrow_cur, 30.f);
  // Taken after the last purchase, so no frame at an older reload is counted.
  const float before = archer->Arrow_cur;
  g.step(10);
  // 0.2 raised by 15 percent is 0.23 a frame, 2.3 over the ten frames. The tolerance covers the
  // rounding of repeated float additions.
  EXPECT_NEAR(archer->Arrow_cur - before, 10 * 0.23f, 1e-4f);
}
