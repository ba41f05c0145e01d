#pragma once
// The player-information panel of the lobby: play statistics on the left, combat stats on the
// right, each line "label : value"; at the bottom the identifier made for this game on this
// machine. Redrawn whenever the panel opens.
#include <string>

#include "engine/core/object.hpp"
#include "engine/ui/text.hpp"

class DataBaseManager;
class PlayTime;
class TimeManager;

class MyInfo : public engine::Behaviour {
 public:
  DataBaseManager* theDB = nullptr;
  PlayTime* thePlayTime = nullptr;
  TimeManager* theTimeMng = nullptr;
  engine::Handle<engine::Text> LeftSideInfo;
  engine::Handle<engine::Text> RightSideInfo;
  engine::Handle<engine::Text> btmText;
  std::string string_times;  // text 10191, the word after a count of times
  std::string userAddress;   // the identifier shown at the bottom

  void DisplayInfo();
  std::string Transl(int id);
  void UserAddress();

  // The two columns as DisplayInfo writes them.
  std::string LeftText();
  std::string RightText();

  void Awake() override;
  void OnEnable() override;
};
