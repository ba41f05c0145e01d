#include <CLI/CLI.hpp>

#include "engine/core/log.hpp"
#include "engine/core/world.hpp"

int main(int argc, char** argv) {
  CLI::App app{"Quiver: a 2D archery defence game"};
  bool headless = false;
  long long frames = -1;
  unsigned long long seed = 0;
  std::string dataDir;
  app.add_flag("--headless", headless, "No window or audio; fixed 1/60 s frames as fast as possible");
  app.add_option("--frames", frames, "Stop after N frames");
  app.add_option("--seed", seed, "Seed of the random source");
  app.add_option("--data-dir", dataDir, "Folder for the save files");
  CLI11_PARSE(app, argc, argv);
  engine::World world;
  for (long long i = 0; frames < 0 || i < frames; ++i) world.Step(1.0 / 60.0);
  return 0;
}
