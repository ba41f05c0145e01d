/*
 * Scans the whole table for each lookup and falls back to the bracketed id on a miss; the caller's
 * list of reported ids limits the warnings.
 */
#include "game/foundation/texts.hpp"

#include <algorithm>

#include "engine/core/log.hpp"

std::string MissingTextFallback(int32_t id) { return "[" + std::to_string(id) + "]"; }

std::string TranslateText(const std::vector<std::unique_ptr<Language_Game>>& rows, GameLanguage language,
                          int32_t id, std::vector<int32_t>& reportedMissing) {
  const bool korean = language == GameLanguage::Korean;
  const Language_Game* found = nullptr;
  // There is no break after a match, so a later duplicate replaces an earlier one; null rows are
  // skipped.
  for (const auto& row : rows)
    if (row && row->Index == id) found = row.get();
  if (found) return korean ? found->Korean : found->English;

  if (std::find(reportedMissing.begin(), reportedMissing.end(), id) == reportedMissing.end()) {
    reportedMissing.push_back(id);
    engine::LogWarn("text {} is not in the language table; showing {}", id, MissingTextFallback(id));
  }
  return MissingTextFallback(id);
}
