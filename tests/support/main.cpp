#include <gtest/gtest.h>

#include "engine/ui/canvas.hpp"

int main(int argc, char** argv) {
  ::testing::InitGoogleTest(&argc, argv);
  engine::LayoutCheck::SetEnabled(true);
  return RUN_ALL_TESTS();
}
