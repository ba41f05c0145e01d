/*
 * Turns a CSV table into typed cells in three layers: ReadCsvFile loads the bytes, ParseCsv has
 * libcsv callbacks collect them into rows of strings, and ReadTableRows checks the header and
 * converts cells by column type. A fault in the file itself travels up as CsvDocument::error and
 * leaves no rows, while a bad cell costs only that cell.
 */
#include "game/foundation/table_loader.hpp"

#include <csv.h>

#include <charconv>
#include <cmath>
#include <fstream>
#include <sstream>
#include <system_error>

#include "engine/core/log.hpp"

namespace {

// State shared by the libcsv callbacks: fields gather in current until the row ends, then move
// into rows.
struct CsvBuilder {
  std::vector<std::vector<std::string>>* rows;
  std::vector<std::string> current;
};

void OnField(void* data, size_t len, void* user) {
  auto* b = static_cast<CsvBuilder*>(user);
  // Copied by length, because libcsv reuses its buffer for the next field.
  b->current.emplace_back(static_cast<const char*>(data), len);
}

void OnRowEnd(int /*terminator*/, void* user) {
  auto* b = static_cast<CsvBuilder*>(user);
  b->rows->push_back(std::move(b->current));
  // A moved-from vector has unspecified contents, so it is emptied before the next row.
  b->current.clear();
}

// RFC 4180 keeps spaces as part of a field.
int NoSpaces(unsigned char) { return 0; }

// How many bad cells of one file are written to the log before the rest are only counted.
constexpr int kMaxCellLogLines = 20;

std::string Quote(std::string_view v) {
  std::string out = "'";
  out.append(v.substr(0, 60));
  if (v.size() > 60) out += "...";
  out += "'";
  return out;
}

// The whole cell must be a number that fits: "-3" passes; "12a", " 12", "1.0" and 3000000000 fail.
// On "12a" out already holds 12 when false is returned.
bool ParseInt(const std::string& s, int32_t& out) {
  if (s.empty()) return false;
  const char* first = s.data();
  const char* last = s.data() + s.size();
  auto [ptr, ec] = std::from_chars(first, last, out);
  return ec == std::errc() && ptr == last;
}

bool ParseFloat(const std::string& s, float& out) {
  if (s.empty()) return false;
  const char* first = s.data();
  const char* last = s.data() + s.size();
  auto [ptr, ec] = std::from_chars(first, last, out, std::chars_format::general);
  // from_chars also accepts "inf" and "nan", so isfinite is what refuses them.
  return ec == std::errc() && ptr == last && std::isfinite(out);
}

const char* TypeWord(ColumnType t) {
  switch (t) {
    case ColumnType::Int: return "a whole number";
    case ColumnType::Float: return "a number";
    case ColumnType::String: return "text";
  }
  return "?";
}

}  // namespace

CsvDocument ParseCsv(std::string_view text) {
  CsvDocument doc;
  // Left in place, the mark would become part of the first column name and the header check would
  // fail. The casts matter where char is signed.
  if (text.size() >= 3 && static_cast<unsigned char>(text[0]) == 0xEF && static_cast<unsigned char>(text[1]) == 0xBB &&
      static_cast<unsigned char>(text[2]) == 0xBF)
    text.remove_prefix(3);
  csv_parser parser;
  // The strict flags turn stray quotes, and a quoted field still open at the end, into errors.
  if (csv_init(&parser, CSV_STRICT | CSV_STRICT_FINI | CSV_APPEND_NULL) != 0) {
    doc.error = "the CSV parser could not start";
    return doc;
  }
  csv_set_space_func(&parser, NoSpaces);
  CsvBuilder builder{&doc.rows, {}};
  // A count below the text size means libcsv stopped at an error.
  size_t used = csv_parse(&parser, text.data(), text.size(), OnField, OnRowEnd, &builder);
  bool failed = used != text.size();
  // Also delivers a last record that has no line break after it.
  if (!failed && csv_fini(&parser, OnField, OnRowEnd, &builder) != 0) failed = true;
  if (failed) {
    doc.error = std::string("malformed CSV (") + csv_strerror(csv_error(&parser)) + ") near byte " +
                std::to_string(used);
    // Rows completed before the error are dropped too, so a failed document never carries half a
    // table.
    doc.rows.clear();
  } else {
    doc.ok = true;
  }
  csv_free(&parser);
  return doc;
}

CsvDocument ReadCsvFile(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    CsvDocument doc;
    std::error_code ec;
    // The error_code overload does not throw; if the check itself fails, the file is reported as
    // missing.
    doc.error = std::filesystem::exists(path, ec) ? "the file cannot be read" : "the file is missing";
    return doc;
  }
  std::ostringstream buf;
  buf << in.rdbuf();
  if (in.bad()) {
    CsvDocument doc;
    doc.error = "the file cannot be read";
    return doc;
  }
  return ParseCsv(buf.str());
}

bool ReadTableRows(const std::filesystem::path& folder, std::string_view table, const std::vector<ColumnSpec>& columns,
                   std::vector<std::vector<ParsedCell>>& rows, std::string* fault) {
  rows.clear();
  if (fault) fault->clear();
  auto noteFault = [&](std::string why) {
    // Only the first fault is kept.
    if (fault && fault->empty()) *fault = std::move(why);
  };
  const std::string file = std::string(table) + ".csv";
  CsvDocument doc = ReadCsvFile(folder / file);
  if (!doc.ok) {
    engine::LogError("table {}: {} ({}); its list stays empty", file, doc.error, (folder / file).string());
    noteFault(doc.error);
    return false;
  }
  // An empty file parses without error and ends up here.
  if (doc.rows.empty()) {
    engine::LogError("table {}: no header row; its list stays empty", file);
    noteFault("no header row");
    return false;
  }
  const auto& header = doc.rows[0];
  for (size_t j = 0; j < columns.size(); ++j) {
    // Cells are later read by position, so names must match exactly and in order.
    if (j >= header.size() || header[j] != columns[j].name) {
      engine::LogError("table {}: header column {} is {}, expected '{}'; its list stays empty", file, j + 1,
                       j < header.size() ? Quote(header[j]) : std::string("missing"), columns[j].name);
      noteFault(fmt::format("header column {} is not '{}'", j + 1, columns[j].name));
      return false;
    }
  }
  if (header.size() > columns.size()) {
    engine::LogError("table {}: header has {} columns, expected {} (first extra: {}); its list stays empty", file,
                     header.size(), columns.size(), Quote(header[columns.size()]));
    noteFault(fmt::format("the header has {} columns instead of {}", header.size(), columns.size()));
    return false;
  }

  int logged = 0, suppressed = 0;
  const std::string prefix = "table " + file + " ";
  auto report = [&](const std::string& message) {
    // The caller's fault omits the table name: "table Xls_Bow.csv row 3: ..." becomes "row 3:
    // ...".
    noteFault(message.rfind(prefix, 0) == 0 ? message.substr(prefix.size()) : message);
    if (logged < kMaxCellLogLines) {
      engine::LogError("{}", message);
      ++logged;
    } else {
      ++suppressed;
    }
  };
  rows.reserve(doc.rows.size() - 1);
  for (size_t r = 1; r < doc.rows.size(); ++r) {
    const auto& cells = doc.rows[r];
    const size_t rowNumber = r + 1;  // as a spreadsheet counts: the header is row 1
    std::vector<ParsedCell> out(columns.size());
    // One report covers the whole short row and names its first absent column: with 3 of 5 cells,
    // columns[3].
    if (cells.size() < columns.size()) {
      report(fmt::format("table {} row {}, column {}: value missing (the row has {} of {} cells); the missing cells are 0",
                         file, rowNumber, columns[cells.size()].name, cells.size(), columns.size()));
    } else if (cells.size() > columns.size()) {
      report(fmt::format("table {} row {}: {} cells, expected {}; the extra value {} and any after it are ignored",
                         file, rowNumber, cells.size(), columns.size(), Quote(cells[columns.size()])));
    }
    for (size_t j = 0; j < columns.size() && j < cells.size(); ++j) {
      const std::string& v = cells[j];
      bool good = true;
      switch (columns[j].type) {
        case ColumnType::Int: good = ParseInt(v, out[j].i); break;
        case ColumnType::Float: good = ParseFloat(v, out[j].f); break;
        case ColumnType::String: out[j].s = v; break;
      }
      if (!good) {
        // Clears whatever a partly successful parse wrote, such as the 12 of "12a".
        out[j] = ParsedCell{};
        report(fmt::format("table {} row {}, column {}: {} is not {}; 0 is used", file, rowNumber, columns[j].name,
                           Quote(v), TypeWord(columns[j].type)));
      }
    }
    rows.push_back(std::move(out));
  }
  // With 27 reports, 20 are logged in full and this line gives the other 7.
  if (suppressed > 0) engine::LogError("table {}: {} more bad cells not listed", file, suppressed);
  return true;
}
