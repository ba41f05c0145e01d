#include <gtest/gtest.h>

#include <cstdlib>

#include "engine/ui/canvas.hpp"

int main(int argc, char** argv) {
  // A test binary run by hand, not by ctest, is still a test run: its services stay on this machine
  // (a value that is already set, by ctest or by hand, is kept).
  ::setenv("QUIVER_TEST", "1", /*overwrite=*/0);
  ::testing::InitGoogleTest(&argc, argv);
  engine::LayoutCheck::SetEnabled(true);
  return RUN_ALL_TESTS();
}
