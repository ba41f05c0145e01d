#pragma once
// TimeManager: the wall-clock dates of the game: the first launch, the days since then, the seconds
// since the save record's end date (the last pause or quit), and the current date as text.
//
// Dates are stored as text in one fixed format, the same on every device and in every language:
// "yyyy/MM/dd HH:mm:ss" in the device's local time (for example "2024/05/01 21:07:33"). The reader
// also takes the same without seconds ("2019/02/04 08:00", the first-launch date of a new game).
// A text in any other shape is not guessed at: it counts as unreadable (logged), which means no
// offline time. The end date of a new game is the literal "2019/02/015 08:00" (three day digits),
// which reads as no date and marks a record that was never paused. A date the clock cannot hold (the
// system clock ends in April 2262) is read as no date too, and logged.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "engine/core/clock.hpp"
#include "engine/core/object.hpp"

class DataBaseManager;
class SaveNLoad;

// The end date of a record that has never been paused or quit.
inline constexpr std::string_view kNewGameEndDate = "2019/02/015 08:00";
// The first-launch date of a new game, replaced when the game first starts.
inline constexpr std::string_view kNewGameFirstDate = "2019/02/04 08:00";

std::string FormatSaveDate(engine::WallClock::time_point t);
std::optional<engine::WallClock::time_point> ParseSaveDate(std::string_view text);

// Whole seconds (truncated) from the date `endDate` to `now`, as the offline time of a record: 0 when
// the text is the new-game marker or cannot be read (logged), and 0 when the clock has been set back
// to before that date (logged). At most the largest int.
int32_t OfflineSecondsSince(std::string_view endDate, engine::WallClock::time_point now);

class TimeManager : public engine::Behaviour {
 public:
  static TimeManager* instance;

  DataBaseManager* theDatabase = nullptr;
  SaveNLoad* theSaveNLoad = nullptr;
  int32_t First = 1;  // 1 until the first launch has been dated
  std::string FirstDate;

  TimeManager();
  ~TimeManager() override;

  // The current local date and time as text (the record's end date is set from it on pause and quit).
  static std::string NowDateTime();
  // Whole days from the first launch to now (0 while the clock is set before it); records now.
  int32_t CheckTimeCal();
  // Whole seconds from the save record's end date to now, as OfflineSecondsSince; records now.
  int32_t CheckTimeSeconds();

  // First and FirstDate from / to the save record (the first-launch date follows FirstDate).
  void LoadTime();
  void SaveTime();

  void Awake() override;
  void Start() override;
  void OnDisable() override;
  void OnDestroy() override;

 private:
  void ReadStartDate();

  engine::WallClock::time_point StartDate;
  engine::WallClock::time_point EndDate;
  bool started_ = false;
};
