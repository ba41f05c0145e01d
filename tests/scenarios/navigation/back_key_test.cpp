// The back key: each press closes the panel whose layer is current, one layer a press, and
// toggles the exit dialog too; presses closer than 0.1 s toggle the dialog once.
#include "scenarios/navigation/nav_fixture.hpp"

using namespace nav_test;

namespace {

constexpr const char* kBook = "MainUI/ArrowBookCanvas";
constexpr const char* kDetail = "MainUI/ArrowBookCanvas/Panel/SelectArrowUI";

TEST_F(NavTest, TheBackKeyClosesLayerAfterLayerAndTogglesTheExitDialogOnEachPress) {
  Launch();
  TapLobby("ArrowBookButton");
  g->step();
  ASSERT_TRUE(g->Tap("MainUI/ArrowBookCanvas/Panel/Entries/Entry1"));
  g->step();
  ASSERT_TRUE(g->Shows(kDetail));
  EXPECT_EQ(UsefulManager::instance->Opened_UI_layerNumber, 2);

  Back();
  g->step(10);
  EXPECT_FALSE(g->Shows(kDetail)) << "the top layer closes";
  EXPECT_TRUE(g->Shows(kBook)) << "only one layer a press";
  EXPECT_EQ(UsefulManager::instance->Opened_UI_layerNumber, 1);
  EXPECT_TRUE(exitShown());

  Back();
  g->step(10);
  EXPECT_FALSE(g->Shows(kBook));
  EXPECT_EQ(UsefulManager::instance->Opened_UI_layerNumber, 0);
  EXPECT_FALSE(exitShown());
  EXPECT_TRUE(avatar()->activeSelf()) << "the archer is back when the book goes";

  Back();  // nothing left to close: the exit dialog alone
  g->step(10);
  EXPECT_TRUE(exitShown());
  Back();
  g->step(2);
  Back();  // 0.05 s after the last: ignored
  g->step(10);
  EXPECT_FALSE(exitShown()) << "two presses 0.05 s apart toggle it once";
}

}  // namespace
