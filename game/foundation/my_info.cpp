/*
 * Builds the texts of the information panel and writes them out whenever it is enabled.
 * DisplayInfo drives the work: LeftText and RightText gather values from the managers, with each
 * label looked up by number through Transl, and the device identifier goes below them. Awake
 * caches the managers and the word that several counts share. The builders fall back on the static
 * instances where a cached pointer is null.
 */
#include "game/foundation/my_info.hpp"

#include <spdlog/fmt/fmt.h>

#include "engine/core/log.hpp"
#include "engine/services/application.hpp"
#include "game/foundation/data_base_manager.hpp"
#include "game/foundation/play_time.hpp"
#include "game/foundation/time_manager.hpp"
#include "game/foundation/useful_manager.hpp"

void MyInfo::Awake() {
  theDB = DataBaseManager::instance;
  thePlayTime = PlayTime::instance;
  theTimeMng = TimeManager::instance;
  string_times = Transl(10191);
}

void MyInfo::OnEnable() { DisplayInfo(); }

std::string MyInfo::Transl(int id) {
  // The cached pointer wins; the instance serves when Awake found no manager. With neither, the
  // text is empty.
  DataBaseManager* db = theDB ? theDB : DataBaseManager::instance;
  return db ? db->TranslateFunc(id) : std::string();
}

void MyInfo::UserAddress() { userAddress = engine::SystemInfo::deviceUniqueIdentifier(); }

std::string MyInfo::LeftText() {
  DataBaseManager* db = theDB ? theDB : DataBaseManager::instance;
  // The same line break that opens a filled column, so the caller can assign the result without a
  // special case.
  if (!db) return "\n";
  TimeManager* tm = theTimeMng ? theTimeMng : TimeManager::instance;
  PlayTime* pt = thePlayTime ? thePlayTime : PlayTime::instance;
  std::string seconds = UsefulManager::instance ? UsefulManager::instance->display_seconds : Transl(10193);
  std::string firstDate = tm ? tm->FirstDate : std::string();
  int days = tm ? tm->CheckTimeCal() : 0;
  int played = pt ? pt->TimeCount : 0;

  std::string s = "\n";
  // Appends to s by reference, so the order of the calls below is the order of the rows.
  auto line = [&](int label, const std::string& value) { s += Transl(label) + " : " + value + "\n"; };
  line(10071, firstDate);
  // The unit follows the number directly: 90 with the word "s" reads "90s".
  line(10072, fmt::format("{}{}", played, seconds));
  line(10073, fmt::format("{}", days));
  line(10074, fmt::format("{} . {}", db->BestArrowLevel_UserInfo, db->BestArrowName));
  line(10075, fmt::format("{}", db->MyLastStage));
  // An English count and its word read apart ("40 times"); a Korean counter attaches to its number
  // ("40회"). The words carry no space of their own: the mission rows put one before them.
  const char* gap = db->MyLangauage == GameLanguage::Korean ? "" : " ";
  auto counted = [&](int32_t n, const std::string& word) { return fmt::format("{}{}{}", n, gap, word); };
  line(10076, counted(db->MergeCount, string_times));
  line(10077, counted(db->CombinationCount, string_times));
  line(10078, counted(db->MonsterKillCount, Transl(10194)));
  line(10079, counted(db->KillShotCount, string_times));
  return s;
}

std::string MyInfo::RightText() {
  DataBaseManager* db = theDB ? theDB : DataBaseManager::instance;
  if (!db) return "\n";
  std::string s = "\n";
  // BowDmg 30, Atk 12 and Skin_TotalWraithPower 5 read "42 (5%)": the percentage is printed beside
  // the sum, not applied to it.
  s += Transl(10080) + " : " + fmt::format("{} ({}%)\n", db->BowDmg + db->Atk, db->Skin_TotalWraithPower);
  s += Transl(10081) + " : " + fmt::format("{}\n", db->PlayerHp);
  s += Transl(10082) + " : " + fmt::format("{}%\n", db->CriticalPercent);
  s += Transl(10083) + " : " + fmt::format("{}%\n", db->CriticalDmg);
  s += Transl(10084) + " : " + fmt::format("{}\n", db->ArrowHavingMaxCount);
  return s;
}

void MyInfo::DisplayInfo() {
  if (!theDB && !DataBaseManager::instance) engine::LogWarn("MyInfo: no DataBaseManager to show");
  // Each handle is tested separately, so a text that is not there leaves the others still written.
  if (engine::Text* t = LeftSideInfo.get()) t->text = LeftText();
  if (engine::Text* t = RightSideInfo.get()) t->text = RightText();
  // Fills userAddress, so it has to run before the bottom text is assigned.
  UserAddress();
  if (engine::Text* t = btmText.get()) t->text = userAddress;
}
