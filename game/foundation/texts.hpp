#pragma once
// Looking up player-facing texts by id in the language table.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "game/foundation/content_records.hpp"
#include "game/foundation/enums.hpp"

// The text of `id` in `language`: the last row with that id wins. English and Korean are the two
// languages; any other language value reads the English column.
//
// An id that the table lacks shows as the id in brackets ("[12064]"), so a missing row is visible
// on screen instead of passing for some other text; it is logged the first time it is asked for.
// `reportedMissing` remembers which ids have been logged (the caller keeps it, one per table).
std::string TranslateText(const std::vector<std::unique_ptr<Language_Game>>& rows, GameLanguage language,
                          int32_t id, std::vector<int32_t>& reportedMissing);

// What a missing id shows.
std::string MissingTextFallback(int32_t id);
