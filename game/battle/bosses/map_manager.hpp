#pragma once
// MapManager: on the battlefield, it picks the backdrop set of a battle when the battlefield
// switches on: by stage (a set for every seven stages, repeating every 35) or by boss.
//
// The three arrays take the pictures mapName + "0", "1" and "2" of the folder "MapImage".
#include <string>
#include <vector>

#include "engine/core/object.hpp"
#include "engine/render/sprite_renderer.hpp"

class MapManager : public engine::Behaviour {
 public:
  static constexpr int kStagesPerMap = 7, kMaps = 5;

  std::vector<engine::Handle<engine::SpriteRenderer>> FrontGround, MidGround, BackGround;
  int mapCount = 0;
  std::string mapName = "map01_";

  // The set of a stage and of a boss.
  static int MapOfStage(int stage);
  static std::string MapNameOfBoss(int bossNumber);

  void OnEnable() override;
};
