// Special powers: the rolls with scripted draws, the three ways to pay for one on the panel, and
// what the panel refuses before it charges.
#include <cmath>
#include <deque>
#include <filesystem>

#include "engine/storage/data_folder.hpp"
#include "engine/ui/event_system.hpp"
#include "engine/ui/toggle.hpp"
#include "game/collections/arrow_upgrade_slot.hpp"
#include "game/collections/production/production_fixture.hpp"
#include "game/collections/selected_arrow_slot.hpp"

using namespace production_test;

namespace {

// Feeds the random generator from queues so that the result of a power roll is known in advance,
// then buys rolls through the panel's buttons or its methods. A paid roll goes from the button to
// the confirm dialog, takes 50 diamonds, and changes the arrow's record and the save record; a
// royal roll first stops at a choice between the old power and the new. The scripts depend on the
// order in which the panel draws, so changing that order breaks the expected numbers. The last
// tests cover repaired values, unlocking entries and translated notices.
class PowersTest : public ProductionTest {
 public:
  // Integer and float draws are queued apart, so a script fixes the order within each kind but not
  // how the two interleave.
  std::deque<int> ints;
  std::deque<float> floats;
  ArrowUpgradeManager& powers() { return *lobby.powers; }
  Arrow& rec(int level) { return *mng().RecordOfLevel(level); }
  int64_t& dia() { return CoinManager::instance->TotalDia; }

  void Script(std::deque<int> i, std::deque<float> f) {
    ints = std::move(i);
    floats = std::move(f);
    // The sources read the fixture's queues at each draw, and an empty queue answers with the
    // lower bound, so a script may leave out draws whose value does not matter.
    engine::Random::SetIntSource([this](int lo, int hi) {
      if (ints.empty()) return lo;
      const int v = ints.front();
      ints.pop_front();
      // The integer upper bound is exclusive, so the value is held to hi - 1, while a float may
      // reach its upper bound.
      return std::clamp(v, lo, hi - 1);
    });
    engine::Random::SetFloatSource([this](float lo, float hi) {
      if (floats.empty()) return lo;
      const float v = floats.front();
      floats.pop_front();
      return std::clamp(v, lo, hi);
    });
  }
  void TapUi(const std::string& path) {
    GameObject* go = lobby.powerPanel->transform()->Find(path) ? lobby.powerPanel->transform()->Find(path)->gameObject()
                                                                : nullptr;
    ASSERT_NE(go, nullptr) << path;
    // The panel may have been opened since the last layout, and the tap needs current rectangles
    // to hit the middle of the control.
    engine::EventSystem::Of(h.world()).LayoutAll();
    const engine::Rect r = engine::RectTransform::Of(go)->worldRect();
    h.Tap({r.x + r.width / 2, r.y + r.height / 2});
  }
  // Opens the panel (the lobby's arrow tab does that in the whole lobby; the navigation scenarios
  // tap it) and picks the entry of `level`.
  void OpenAndPick(int level) {
    lobby.powerPanel->SetActive(true);
    h.step();
    ASSERT_TRUE(lobby.powerPanel->activeInHierarchy());
    TapUi("Panel/Entries/Entry" + std::to_string(level));
    ASSERT_EQ(powers().SelectedArrow, &rec(level));
  }
};

}  // namespace

TEST_F(PowersTest, ChosenKnockbackRollsItsBandRoundsHalvesToEvenAndIsPaidAndSaved) {
  Boot({1}, 15, 5);
  dia() = 120;
  // Pins the Unique band to 1.0 up to 2.0, so the scripted 1.25 lies inside it whatever the
  // lobby's own bounds are.
  powers().KnockBack._Unique = 1.0f;
  powers().KnockBack._Epic = 2.0f;
  OpenAndPick(3);
  const auto file = engine::storage::DataFolder::Path(SaveNLoad::kSaveFile);
  std::filesystem::remove(file);
  Script({40, 50}, {1.25f, 17.5f});  // degree band and value, then the chance's
  TapUi("Panel/PowerBtn2");
  ASSERT_TRUE(powers().ConfirmUI->activeInHierarchy());
  EXPECT_EQ(powers().ConfirmUI_text->text, db().TranslateFunc(10252));
  TapUi("Panel/ConfirmUI/Box/Confirm");
  EXPECT_FALSE(powers().ConfirmUI->activeInHierarchy());
  EXPECT_EQ(rec(3).specialPower, SpecialPower::Knockback);
  // The degree is rounded in tenths, and 1.25 is exact in binary, so this is a true tie; rounding
  // halves up would give 1.3.
  EXPECT_FLOAT_EQ(rec(3).SpecialDegree, 1.2f) << "12.5 rounds to the even 12";
  EXPECT_FLOAT_EQ(rec(3).ActivePercent, 18) << "17.5 rounds to the even 18";
  EXPECT_EQ(dia(), 70);
  EXPECT_EQ(powers().CardSlot->DegreeGrade->text, powers().GradeName(2)) << "Unique";
  EXPECT_EQ(record().specialPower[2], static_cast<int>(SpecialPower::Knockback));
  EXPECT_FLOAT_EQ(record().SpecialDegree[2], 1.2f);
  EXPECT_TRUE(std::filesystem::exists(file)) << "the confirm writes the file";
}

TEST_F(PowersTest, RollsAtTheirEdges) {
  Boot({1}, 15, 5);
  ArrowUpgradeManager& p = powers();
  p.Penetrate._Mythic = 5;
  p.Penetrate._Max = 6;
  // 97 falls in the Mythic band; the queue is then empty, so any further draw gives its lower
  // bound, here 5.
  Script({97}, {});
  EXPECT_EQ(p.Random_Penetrate(), 5) << "Penetrate_Max is never drawn";
  // A grade's bound is part of that grade; grades count from 0 for Normal to 5 for Mythic.
  EXPECT_EQ(ArrowUpgradeManager::Grade(p.ActivePercent._Legend, p.ActivePercent), 4) << "exactly Legend is Legend";
  EXPECT_EQ(ArrowUpgradeManager::Grade(p.ActivePercent._Rare - 0.01f, p.ActivePercent), 0);
  // Equal bounds give the lower bound, for floats and for counts.
  p.Explosion = {30, 30, 30, 30, 30, 30, 30};
  p.Penetrate = {3, 3, 3, 3, 3, 3, 3};
  // Empty functions take the scripted sources away, so the loop runs on unscripted draws and the
  // equal bounds have to settle the result alone.
  engine::Random::SetIntSource({});
  engine::Random::SetFloatSource({});
  for (int i = 0; i < 20; ++i) {
    EXPECT_FLOAT_EQ(p.Random_Explosion(), 30);
    EXPECT_EQ(p.Random_Penetrate(), 3);
  }
}

TEST_F(PowersTest, RoyalRollKeptOrTaken) {
  Boot({1}, 15, 5);
  dia() = 200;
  rec(2).specialPower = SpecialPower::Ice;
  rec(2).SpecialDegree = 1.5f;
  rec(2).ActivePercent = 12;
  OpenAndPick(2);
  // The power (Explosion) is drawn when the dialog opens; then the band draws, value draws.
  Script({1, 97, 0}, {65.4f, 7});
  // In the script 1 is the power, 97 the Mythic degree band and 0 the lowest band for the chance.
  // The degree 65.4 becomes 65, because an explosion's degree is rounded to a whole number.
  TapUi("Panel/RoyalBtn");
  TapUi("Panel/ConfirmUI/Box/Confirm");
  ASSERT_TRUE(powers().SpecialpowerSelectUI->activeInHierarchy());
  EXPECT_EQ(dia(), 150);
  EXPECT_EQ(powers().tmpPower, 1);
  EXPECT_FLOAT_EQ(powers().tmpDegree, 65);
  EXPECT_FLOAT_EQ(powers().tmpPercent, 7);
  EXPECT_NE(powers().NewSpecialPowerDegree->text.find(powers().GradeName(5)), std::string::npos) << "Mythic";
  TapUi("Panel/SpecialpowerSelectUI/Box/Keep");
  EXPECT_FALSE(powers().SpecialpowerSelectUI->activeInHierarchy());
  EXPECT_EQ(rec(2).specialPower, SpecialPower::Ice) << "the old power is kept, the diamonds stay spent";
  EXPECT_FLOAT_EQ(rec(2).SpecialDegree, 1.5f);
  EXPECT_EQ(dia(), 150);

  Script({3, 50, 50}, {2.04f, 17});
  TapUi("Panel/RoyalBtn");
  TapUi("Panel/ConfirmUI/Box/Confirm");
  TapUi("Panel/SpecialpowerSelectUI/Box/Take");
  // The new power is Ice like the old one, so the degree, up from 1.5, and the chance show that
  // the roll was taken. 2.04 becomes 2.0, as Ice keeps one decimal.
  EXPECT_EQ(rec(2).specialPower, SpecialPower::Ice);
  EXPECT_FLOAT_EQ(rec(2).SpecialDegree, 2.0f);
  EXPECT_FLOAT_EQ(rec(2).ActivePercent, 17);
  EXPECT_EQ(dia(), 100);
  EXPECT_FLOAT_EQ(record().SpecialDegree[1], 2.0f);
}

TEST_F(PowersTest, NothingIsPaidForARollThatCannotHappen) {
  Boot({1}, 15, 5);
  dia() = 100;
  ArrowUpgradeManager& p = powers();
  p.SelectedArrow = nullptr;
  p.SpecialUpgradeConfirmUI_ON(1);
  p.SelectedSlotUpgrade();
  EXPECT_EQ(dia(), 100) << "no arrow selected";
  p.SelectedArrow = &rec(1);
  p.SpecialUpgradeConfirmUI_ON(7);
  p.SelectedSlotUpgrade();
  EXPECT_EQ(dia(), 100) << "no such power";
  EXPECT_EQ(rec(1).specialPower, SpecialPower::Default);
  p.SpecialUpgradeConfirmUI_ON(ArrowUpgradeManager::kSelect_Royal);
  // Clearing the selection between the dialog and the confirm must turn the confirm into a
  // refusal, with no charge and no choice window.
  p.SelectNumber = 0;
  p.ConfirmRandomUpgrade_Royal();
  EXPECT_EQ(dia(), 100);
  EXPECT_FALSE(p.SpecialpowerSelectUI->activeInHierarchy());

  // Too few diamonds: nothing rolled, the dialog closes and the file is written.
  dia() = 10;
  const auto file = engine::storage::DataFolder::Path(SaveNLoad::kSaveFile);
  std::filesystem::remove(file);
  p.SpecialUpgradeConfirmUI_ON(ArrowUpgradeManager::kSelect_Random);
  p.ConfirmRandomUpgrade();
  EXPECT_EQ(dia(), 10);
  EXPECT_EQ(rec(1).specialPower, SpecialPower::Default);
  EXPECT_FALSE(p.ConfirmUI->activeInHierarchy());
  EXPECT_TRUE(std::filesystem::exists(file));
}

TEST_F(PowersTest, SavedPowersOutsideTheirRangeAreReadSafely) {
  Data& d = record();
  // The record is edited before the boot, which reads it. Index 0 is level 1: 9 is lowered to 4,
  // -2 is raised to 0, and the NaN degree becomes 0, while level 4 holds valid values that must
  // come through unchanged.
  d.specialPower[0] = 9;
  d.specialPower[1] = -2;
  d.SpecialDegree[2] = std::nanf("");
  d.specialPower[3] = 3;
  d.SpecialDegree[3] = 2.5f;
  Boot({1}, 15, 5);
  h.step();
  EXPECT_EQ(rec(1).specialPower, SpecialPower::Penetrate);
  EXPECT_EQ(rec(2).specialPower, SpecialPower::Default);
  EXPECT_EQ(rec(3).SpecialDegree, 0);
  EXPECT_EQ(rec(4).specialPower, SpecialPower::Ice);
  EXPECT_FLOAT_EQ(rec(4).SpecialDegree, 2.5f);
  EXPECT_EQ(record().specialPower[0], 4) << "the repaired values go back into the record";
  EXPECT_TRUE(h.log().Contains("outside 0 to 4"));
}

TEST_F(PowersTest, ADiscoveryOpensTheLevelsEntry) {
  Boot({1}, 15, 1);
  h.step();
  // Index 1 is the entry of level 2, which this boot leaves undiscovered.
  ArrowUpgradeSlot* entry = powers().slots.at(1).get();
  EXPECT_TRUE(entry->LockPanel->activeSelf());
  EXPECT_FALSE(entry->thisToggle->interactable);
  mng().RewardArrow(2, 1);
  // No frame passes between the reward and these checks, so the entry has to open within the call.
  EXPECT_FALSE(entry->LockPanel->activeSelf());
  EXPECT_TRUE(entry->OpenPanel->activeSelf());
  EXPECT_TRUE(entry->thisToggle->interactable);
}

namespace {

// The panel's two notices, as the player reads them in each language: the ranges of the four
// powers and of the activation chance, then the grade names in their colours.
TEST_F(PowersTest, TheRangeAndGradeNoticesReadInBothLanguages) {
  struct Case {
    GameLanguage language;
    const char *ranges, *grades;
  } const cases[] = {
      {GameLanguage::English,
       "Special power ranges\nExplosion: 10% ~ 70% splash damage\nKnockback: 0.5m ~ 3.5m\nFreeze: 0.5s ~ 3.5s\n"
       "Penetrate: 1 ~ 7 enemies\n\nActivation chance: 5~35%",
       "Grades: <color=#5050ABFF>Normal</color> <color=#B3640B>Rare</color> <color=#B200FF>Unique</color> "
       "<color=#008CFF>Epic</color> <color=#4EFFA7>Legend</color> <color=#FF3C00>Mythic</color>"},
      {GameLanguage::Korean,
       "특수 능력 범위\n폭발: 10% ~ 70% 범위 피해\n넉백: 0.5m ~ 3.5m\n빙결: 0.5초 ~ 3.5초\n관통: 1 ~ 7명\n\n발동 확률: 5~35%",
       "등급: <color=#5050ABFF>일반</color> <color=#B3640B>희귀</color> <color=#B200FF>유니크</color> "
       "<color=#008CFF>영웅</color> <color=#4EFFA7>전설</color> <color=#FF3C00>신화</color>"},
  };
  Boot({1}, 15, 5);
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.language));
    db().MyLangauage = c.language;
    Reload();  // a language switch loads the lobby again
    // Read through the lobby again after each reload, since a reference taken earlier could belong
    // to the old scene's panel.
    EXPECT_EQ(lobby.powers->DegreeNoticeText->text, c.ranges);
    EXPECT_EQ(lobby.powers->GradeNoticeText->text, c.grades);
  }
}

}  // namespace
