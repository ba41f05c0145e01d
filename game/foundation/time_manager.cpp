/*
 * Turns the date texts of the save record into clock times and back, and measures days and seconds
 * from them. The free functions parse, format and subtract; TimeManager applies them to the record
 * that SaveNLoad holds. Awake claims the single instance and copies First and FirstDate from the
 * record; Start dates a first launch, copies both back and derives StartDate from the text.
 * CheckTimeCal measures from StartDate, so it gives real days only after Start, while
 * CheckTimeSeconds reads the record's own end date at each call.
 */
#include "game/foundation/time_manager.hpp"

#include <array>
#include <ctime>
#include <limits>

#include "engine/core/log.hpp"
#include "game/foundation/data_base_manager.hpp"
#include "game/foundation/save_n_load.hpp"

namespace {

using Clock = std::chrono::system_clock;

// Takes exactly `count` digits. `pos` and `out` change only on success, so a caller may use `out`
// only after a true result.
bool ReadDigits(std::string_view text, size_t& pos, size_t count, int& out) {
  if (pos + count > text.size()) return false;
  int v = 0;
  for (size_t i = 0; i < count; ++i) {
    char c = text[pos + i];
    if (c < '0' || c > '9') return false;
    v = v * 10 + (c - '0');
  }
  pos += count;
  out = v;
  return true;
}

bool ReadChar(std::string_view text, size_t& pos, char c) {
  if (pos >= text.size() || text[pos] != c) return false;
  ++pos;
  return true;
}

// Century years are leap only when 400 divides them: 2000 is, 2100 is not.
bool IsLeap(int y) { return (y % 4 == 0 && y % 100 != 0) || y % 400 == 0; }

// `m` must be 1 to 12, since m - 1 indexes the table without a check.
int DaysInMonth(int y, int m) {
  static constexpr std::array<int, 12> days{31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  return m == 2 && IsLeap(y) ? 29 : days[static_cast<size_t>(m - 1)];
}

}  // namespace

std::string FormatSaveDate(engine::WallClock::time_point t) {
  // Floor drops the fraction downwards before 1970 too, where plain truncation would land a second
  // late.
  std::time_t secs = Clock::to_time_t(std::chrono::floor<std::chrono::seconds>(t));
  std::tm tm{};
  // The marker is a text that ParseSaveDate rejects and OfflineSecondsSince counts as 0 without a
  // warning.
  if (!localtime_r(&secs, &tm)) return std::string(kNewGameEndDate);
  return fmt::format("{:04}/{:02}/{:02} {:02}:{:02}:{:02}", tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday, tm.tm_hour,
                     tm.tm_min, tm.tm_sec);
}

std::optional<engine::WallClock::time_point> ParseSaveDate(std::string_view text) {
  size_t pos = 0;
  int y, mo, d, h, mi, s = 0;
  // The fixed widths are what make kNewGameEndDate unreadable: after the day "01" the next
  // character is '5', not a space.
  if (!ReadDigits(text, pos, 4, y) || !ReadChar(text, pos, '/') || !ReadDigits(text, pos, 2, mo) ||
      !ReadChar(text, pos, '/') || !ReadDigits(text, pos, 2, d) || !ReadChar(text, pos, ' ') ||
      !ReadDigits(text, pos, 2, h) || !ReadChar(text, pos, ':') || !ReadDigits(text, pos, 2, mi)) {
    return std::nullopt;
  }
  // Without seconds `s` stays 0, but once anything follows the minutes it must be a full ":ss".
  if (pos < text.size() && (!ReadChar(text, pos, ':') || !ReadDigits(text, pos, 2, s))) return std::nullopt;
  if (pos != text.size()) return std::nullopt;
  // The month tests must stand before DaysInMonth, whose table they protect. Digits cannot give a
  // negative number, so the hour, minute and second need only an upper limit.
  if (y < 1970 || mo < 1 || mo > 12 || d < 1 || d > DaysInMonth(y, mo) || h > 23 || mi > 59 || s > 59) {
    return std::nullopt;
  }
  std::tm tm{};
  tm.tm_year = y - 1900;
  tm.tm_mon = mo - 1;
  tm.tm_mday = d;
  tm.tm_hour = h;
  tm.tm_min = mi;
  tm.tm_sec = s;
  tm.tm_isdst = -1;  // the local rules of that date
  std::time_t secs = std::mktime(&tm);
  if (secs == static_cast<std::time_t>(-1) && !(tm.tm_year == 69 && tm.tm_mon == 11 && tm.tm_mday == 31)) {
    return std::nullopt;
  }
  // The clock counts in units finer than a second and so ends long before year 9999 (the system
  // clock in 2262): a date beyond its range would overflow on the way in. It reads as no date.
  constexpr auto kLast = std::chrono::duration_cast<std::chrono::seconds>(Clock::time_point::max().time_since_epoch());
  constexpr auto kFirst = std::chrono::duration_cast<std::chrono::seconds>(Clock::time_point::min().time_since_epoch());
  if (secs > kLast.count() || secs < kFirst.count()) {
    engine::LogWarn("the date '{}' lies outside what the clock can hold: it is read as no date", text);
    return std::nullopt;
  }
  return Clock::from_time_t(secs);
}

int32_t OfflineSecondsSince(std::string_view endDate, engine::WallClock::time_point now) {
  // Tested before parsing, so that a new game gets its 0 without the warning for an unreadable
  // date.
  if (endDate == kNewGameEndDate) return 0;
  auto end = ParseSaveDate(endDate);
  if (!end) {
    engine::LogWarn("the end date '{}' of the save record cannot be read: no offline time is counted", endDate);
    return 0;
  }
  auto seconds = std::chrono::duration_cast<std::chrono::seconds>(now - *end).count();
  if (seconds < 0) {
    engine::LogWarn("the clock is {} s before the end date '{}' of the save record: no offline time is counted",
                    -seconds, endDate);
    return 0;
  }
  // The limit of 2147483647 s is about 68 years; a longer gap is cut to it instead of wrapping in
  // the cast.
  if (seconds > std::numeric_limits<int32_t>::max()) return std::numeric_limits<int32_t>::max();
  return static_cast<int32_t>(seconds);
}

// ---------------------------------------------------------------- TimeManager

TimeManager* TimeManager::instance = nullptr;

TimeManager::TimeManager() {
  // Both dates are placeholders: Start replaces StartDate, and the CheckTime calls or OnDisable
  // replace EndDate.
  StartDate = ParseSaveDate("2012/05/07 08:00").value_or(engine::WallClock::time_point{});
  EndDate = ParseSaveDate("2012/05/10 10:20").value_or(engine::WallClock::time_point{});
}

TimeManager::~TimeManager() {
  // The check keeps a duplicate that is being destroyed from clearing the pointer to the live
  // manager.
  if (instance == this) instance = nullptr;
}

std::string TimeManager::NowDateTime() { return FormatSaveDate(engine::WallClock::Now()); }

int32_t TimeManager::CheckTimeCal() {
  auto now = engine::WallClock::Now();
  EndDate = now;
  // The division truncates, so 47 hours (169200 s) count as 1 day. A clock set back one hour gives
  // -3600 / 86400 = 0 already; the test below catches a full day or more.
  auto days = std::chrono::duration_cast<std::chrono::seconds>(now - StartDate).count() / 86400;
  if (days < 0) return 0;
  if (days > std::numeric_limits<int32_t>::max()) return std::numeric_limits<int32_t>::max();
  return static_cast<int32_t>(days);
}

int32_t TimeManager::CheckTimeSeconds() {
  auto now = engine::WallClock::Now();
  // This is the manager's own EndDate. The record's text, from which the seconds are counted, is
  // not changed here, so a second call measures from the same date again.
  EndDate = now;
  if (!theSaveNLoad) {
    engine::LogError("TimeManager has no SaveNLoad: no offline time is counted");
    return 0;
  }
  return OfflineSecondsSince(theSaveNLoad->myData.EndDate, now);
}

void TimeManager::ReadStartDate() {
  if (auto d = ParseSaveDate(FirstDate)) {
    StartDate = *d;
  } else {
    engine::LogWarn("the first-launch date '{}' cannot be read: days are counted from now", FirstDate);
    // Falling back to now makes the day count restart at 0.
    StartDate = engine::WallClock::Now();
  }
}

void TimeManager::LoadTime() {
  if (!theSaveNLoad) {
    engine::LogError("TimeManager has no SaveNLoad to read the first-launch date from");
    return;
  }
  First = theSaveNLoad->myData.First;
  FirstDate = theSaveNLoad->myData.FirstDate;
  // Once started, the first-launch date follows a record swapped in later (a restored backup).
  if (started_ && First != 1) ReadStartDate();
}

// Copies into the record in memory; no file is written here.
void TimeManager::SaveTime() {
  if (!theSaveNLoad) return;
  theSaveNLoad->myData.First = First;
  theSaveNLoad->myData.FirstDate = FirstDate;
}

void TimeManager::Awake() {
  if (instance != nullptr && instance != this) {
    // A later copy sets nothing up: SaveNLoad's copy reads no file (re-reading the file would let a
    // stale file's tutorial state overwrite the live one), so there is no record of its own to date.
    engine::Destroy(gameObject());
    return;
  }
  instance = this;
  engine::DontDestroyOnLoad(gameObject());
  // SaveNLoad must have set its instance before this point. With null, LoadTime logs and returns,
  // First keeps its 1, and SaveTime skips storing the date that Start makes.
  theSaveNLoad = SaveNLoad::instance;
  theDatabase = engine::FindObjectOfType<DataBaseManager>(true);
  LoadTime();
}

void TimeManager::Start() {
  if (instance != this) return;  // a duplicate on its way out
  started_ = true;
  if (First == 1) {
    First = 0;
    StartDate = engine::WallClock::Now();
    // The date goes to text here and ReadStartDate parses it back below, so StartDate holds the
    // same whole second that the next run will read from the record.
    FirstDate = FormatSaveDate(StartDate);
  }
  SaveTime();
  ReadStartDate();
}

void TimeManager::OnDisable() {
  if (instance == this) EndDate = engine::WallClock::Now();
}

void TimeManager::OnDestroy() {
  if (instance == this) instance = nullptr;
}
