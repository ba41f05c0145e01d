// Rewards of arrows past the capacity, and a level locked in the arrow book that neither a hand
// merge nor the automatic merger merges.
#include <filesystem>

#include "engine/storage/data_folder.hpp"
#include "engine/ui/rect_transform.hpp"
#include "game/collections/arrow_book_slot.hpp"
#include "game/collections/production/production_fixture.hpp"

using namespace production_test;

namespace {
class RewardsAndLocksTest : public ProductionTest {};
}  // namespace

// Three arrows fill a capacity of 3, so what the reward adds lies beyond it. Level 12 is unknown
// at first, which makes the first reward a discovery and the second a plain one.
TEST_F(RewardsAndLocksTest, RewardOnAFullBoardFindsTheLevelOnceAndLandsInsideTheBoard) {
  Boot({1, 1, 1}, 3, 1);
  const auto file = engine::storage::DataFolder::Path(SaveNLoad::kSaveFile);
  // Any earlier save is removed, so a file found after the reward was written by it.
  std::filesystem::remove(file);
  // The best level and the first achievement row are noted here because a rewarded level 12 must
  // leave both as they were.
  const int best = db().ArrowBestLevel;
  const int row0 = record().CurrentAchievementAmount[0];
  mng().RewardArrow(12, 3);
  EXPECT_EQ(BoardLevels(), (std::vector<int>{1, 1, 1, 12, 12, 12})) << "rewards pass the capacity";
  EXPECT_EQ(mng().RecordOfLevel(12)->newArrow, 0);
  EXPECT_TRUE(mng().NewArrowUI->activeSelf()) << "the discovery pop-up";
  EXPECT_FALSE(mng().RewardrrowUI->activeSelf());
  // The file was written at the discovery, with the arrows already on the board.
  auto bytes = engine::storage::DataFolder::ReadAll(file);
  ASSERT_TRUE(bytes);
  // The bytes are decoded into a fresh Data, so the checks see what the file holds and not the
  // live record.
  auto saved = DecodeData(*bytes, Data{});
  ASSERT_TRUE(saved);
  EXPECT_EQ(saved->MainArrowNumber.size(), 6u);
  EXPECT_EQ(saved->newArrow[11], 0);
  std::filesystem::remove(file);
  EXPECT_EQ(db().ArrowBestLevel, best);
  EXPECT_EQ(record().CurrentAchievementAmount[0], row0);
  EXPECT_TRUE(Notices::PendingPopups().empty()) << "no capacity notice";
  const engine::Rect area = board.board->GetComponent<engine::RectTransform>()->rect();
  // Arrows 3 to 5 are the rewarded ones; the first three were laid by Boot.
  for (size_t i = 3; i < 6; ++i) {
    const Vec3 p = mng().MainArrowList[i]->transform()->localPosition();
    // 110 * 0.7 / 2 = 38.5, so the centre must keep at least 38.5 from the left and right edges.
    // Vertically only the centre is checked.
    const float half = 110 * 0.7f / 2;  // half an arrow image, at the spawn scale
    EXPECT_GE(p.x - half, area.x) << i;
    EXPECT_LE(p.x + half, area.x + area.width) << i;
    EXPECT_GE(p.y, area.y);
    EXPECT_LE(p.y, area.y + area.height);
  }

  // A level already known shows the reward pop-up instead.
  mng().NewArrowUI->SetActive(false);
  mng().RewardArrow(12, 2);
  EXPECT_TRUE(mng().RewardrrowUI->activeSelf());
  EXPECT_EQ(mng().RewardArrowCount->text, "x 2");
  EXPECT_FALSE(std::filesystem::exists(file)) << "a known level writes no file";
}

// Four equal arrows of a found level would merge either way, so an unchanged board can be put down
// to the lock. The last step takes the lock off and expects a merge, which shows that the merger
// was really running.
TEST_F(RewardsAndLocksTest, LevelLockedInTheBookMergesNeitherByHandNorAutomatically) {
  Boot({3, 3, 3, 3}, 15, 5);
  GameObject* bookEntry = lobby.bookPanel->transform()->Find("Panel/Entries/Entry3")->gameObject();
  // The panel must be active and have had a step before its entries can be tapped.
  lobby.bookPanel->SetActive(true);
  h.step();
  // This tap only opens the dialog; the lock is set by Confirm.
  h.Tap(ScreenOf(bookEntry->transform()->Find("MergeLock")->gameObject()));
  ASSERT_TRUE(mng().MergeLockObjectUI->activeInHierarchy());
  EXPECT_EQ(mng().LockDescription->text, db().TranslateFunc(10131));
  h.Tap(ScreenOf(mng().MergeLockObjectUI->transform()->Find("Box/Confirm")->gameObject()));
  EXPECT_FALSE(mng().MergeLockObjectUI->activeInHierarchy());
  EXPECT_EQ(mng().RecordOfLevel(3)->MergeLocked, 1);
  // Level 3 is entry 2 of the record's list, which counts from 0.
  EXPECT_EQ(record().MergeLocked[2], 1) << "the lock is in the record";
  auto* entry = bookEntry->GetComponent<ArrowBookSlot>();
  EXPECT_TRUE(entry->MergeLockImg->activeSelf());
  EXPECT_FALSE(entry->MergeUnlockImg->activeSelf());
  // Asked again, the dialog tells that the level is locked, in the player's language; its cancel
  // leaves the lock on.
  const struct {
    GameLanguage language;
    const char* says;
  } kLocked[] = {{GameLanguage::English, "This level is locked and will not be merged."},
                 {GameLanguage::Korean, "잠긴 레벨의 화살은 합성되지 않습니다."}};
  // The language belongs to the persistent manager, so it is put back after the loop.
  const GameLanguage was = db().MyLangauage;
  for (const auto& c : kLocked) {
    db().MyLangauage = c.language;
    h.Tap(ScreenOf(bookEntry->transform()->Find("MergeLock")->gameObject()));
    ASSERT_TRUE(mng().MergeLockObjectUI->activeInHierarchy());
    EXPECT_EQ(mng().LockDescription->text, c.says);
    h.Tap(ScreenOf(mng().MergeLockObjectUI->transform()->Find("Box/Cancel")->gameObject()));
    EXPECT_FALSE(mng().MergeLockObjectUI->activeInHierarchy());
    EXPECT_EQ(mng().RecordOfLevel(3)->MergeLocked, 1);
  }
  db().MyLangauage = was;
  lobby.bookPanel->SetActive(false);

  // By hand.
  GameObject* mover = mng().MainArrowList[1].get();
  // Both points are taken before the drag, which moves the arrow.
  const Vec2 from = ScreenOf(mover), to = ScreenOf(mng().MainArrowList[0].get());
  h.Drag(from, to, 6);
  h.step(3);
  EXPECT_EQ(BoardLevels(), (std::vector<int>{3, 3, 3, 3}));
  // Automatically.
  db().AutoMergeTime = 1;
  mng().AutoMergeOnOff_Btn();
  // The same three seconds bring a merge once the level is unlocked below, so the wait here is
  // long enough to mean something.
  h.seconds(3);
  EXPECT_EQ(BoardLevels(), (std::vector<int>{3, 3, 3, 3}));

  // The lock survives a reload; unlocked, the merger takes the level up again.
  Reload();
  EXPECT_EQ(mng().RecordOfLevel(3)->MergeLocked, 1);
  mng().RecordOfLevel(3)->MergeLocked = 0;
  h.seconds(3);
  // A merge turns two arrows into one, so the count falls from 4 to 3 or lower. How far depends on
  // how many merges fit in the time, hence no exact number.
  EXPECT_LT(BoardLevels().size(), 4u);
}

TEST_F(RewardsAndLocksTest, BookEntriesShowCoversAndLocksAndThePanelToggleSlidesTheControls) {
  // Set before Boot, which leaves MergeLocked alone, so that the scene is built with the lock
  // already in the record. Entry 9 is level 10.
  record().MergeLocked[9] = 1;  // level 10, never found, locked
  Boot({1, 2}, 15, 2);
  lobby.bookPanel->SetActive(true);
  h.step();
  auto entry = [&](int level) {
    return lobby.bookPanel->transform()->Find("Panel/Entries/Entry" + std::to_string(level))->gameObject()->GetComponent<ArrowBookSlot>();
  };
  // Boot marks levels 1 and 2 found, so entry 2 shows its open side and entry 10 its cover.
  ArrowBookSlot* found = entry(2);
  EXPECT_TRUE(found->UnlockImg->activeSelf());
  EXPECT_FALSE(found->LockImg->activeSelf());
  EXPECT_EQ(found->ArrowName->text, "2. " + db().TranslateFunc(mng().RecordOfLevel(2)->translateName));
  ArrowBookSlot* hidden = entry(10);
  EXPECT_TRUE(hidden->LockImg->activeSelf());
  EXPECT_FALSE(hidden->UnlockImg->activeSelf());
  EXPECT_TRUE(hidden->MergeLockImg->activeSelf()) << "an undiscovered level's lock still shows";

  h.Tap(ScreenOf(found->gameObject()));
  ASSERT_TRUE(mng().SelectArrowUI->activeInHierarchy());
  EXPECT_EQ(mng().SelectArrowAtk->text, db().TranslateFunc(10037) + " : " + std::to_string(mng().RecordOfLevel(2)->ArrowAtk));
  lobby.bookPanel->SetActive(false);

  // The panel toggle: the panel that holds the board (the board, its slots and controls) slides out
  // past the screen's right edge and comes back; the toggle stays where it is.
  auto x = [](GameObject* go) { return go->GetComponent<engine::RectTransform>()->anchoredPosition().x; };
  GameObject* equip = board.autoEquipButton->gameObject();
  GameObject* slot = board.slots[0];
  // Starting positions are noted before the first tap: the slide is measured as a difference from
  // them, and the way back must end on them.
  const float home = x(equip), boardHome = x(board.board), slotHome = x(slot), toggleHome = x(lobby.boxToggle);
  h.Tap(ScreenOf(lobby.boxToggle));
  // One second has to cover the whole slide; the return gets the same.
  h.seconds(1);
  for (GameObject* go : {equip, board.board, slot})
    EXPECT_GT(x(go) - (go == equip ? home : go == slot ? slotHome : boardHome), 580) << go->name << " slides away";
  // Half the scaled width is taken off the centre, which gives the board's left edge: even that
  // must lie beyond 1280.
  EXPECT_GT(ScreenOf(board.board).x - arrow_board_layout::kBoardSize.x * arrow_board_layout::kBoardScale / 2, 1280)
      << "the board is off the screen";
  EXPECT_FLOAT_EQ(x(lobby.boxToggle), toggleHome);
  h.Tap(ScreenOf(lobby.boxToggle));
  h.seconds(1);
  // Equal within float rounding, so a slide that stopped short or drifted on the way back would
  // fail.
  EXPECT_FLOAT_EQ(x(equip), home);
  EXPECT_FLOAT_EQ(x(board.board), boardHome);
  EXPECT_FLOAT_EQ(x(slot), slotHome);
  EXPECT_EQ(lobby.boxToggle->GetComponentInChildren<engine::Text>(true)->text, db().TranslateFunc(16214))
      << "labelled as the arrow board";
  EXPECT_EQ(db().TranslateFunc(16214), "ARROW BOARD");
}
