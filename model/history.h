// HISTORY.CSV: one line for each item a change touches, added at the file's end in the same
// journal change as the records, so the history and the files always agree. The lines are
// built here, below the screens and the commands, so every change writes them alike; and
// read back here, one parsed line at a time, for every reader of the history.
//
// The file is RFC 4180 in UTF-8 with LF line ends and a header row. PC characters of a field
// go out as their glyphs (text/cp437), so no field ever holds a line end and every line of
// the file is one row.
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "model/stock.h"

namespace qs {

inline constexpr const char* kHistoryName = "HISTORY.CSV";

enum class HistoryKind : std::uint8_t {
  kNewItem,
  kItemEdited,
  kItemDeleted,
  kReceipt,
  kRemoval,
  kOrderLine,
  kOrderLineDeleted,
  kOrderPlaced,
  kYtdReset,
  kOpenOrderReset,
  kImport,
};

std::string_view HistoryKindName(HistoryKind kind);

// The columns, in the order of the file.
inline constexpr const char* kHistoryColumns[] = {
    "time",          "date",     "change",       "stock_number", "on_hand_before",
    "on_hand_after", "quantity", "order_number", "supplier",     "detail"};
inline constexpr std::size_t kHistoryColumnCount = std::size(kHistoryColumns);

// One line of the history. Texts are UTF-8, as the file holds them.
struct HistoryLine {
  std::string time;  // ISO 8601 with the UTC offset, when the change was made
  std::string date;  // the run's date as the screens show it (mm/dd/yy)
  HistoryKind change = HistoryKind::kNewItem;
  std::string stock_number;
  std::optional<double> on_hand_before, on_hand_after, quantity;
  std::string order_number;
  std::string supplier;
  std::string detail;
};

// A field of a record (PC characters, padded) as the history writes it: trailing blanks and
// zero bytes cut, each PC character as its glyph. The same text for the same bytes, so an
// item's line is found by the text of its stock number.
std::string HistoryText(std::string_view field);
template <std::size_t N>
std::string HistoryText(const char (&field)[N]) {
  return HistoryText(std::string_view(field, N));
}
// A quantity as the history writes it: the shortest decimal that reads back as the same
// single-precision value.
std::string HistoryNumber(double value);
// The header row and a line, each with its LF.
std::string HistoryHeader();
std::string FormatHistoryLine(const HistoryLine& line);

// Adds the line to the change under way (or as a change of its own), with the time from the
// stock's clock and the run's date. The file is written when the change commits.
void RecordHistory(Stock& stock, HistoryLine line);

// The moment as the time column writes it: 2026-12-21T09:30:00+01:00.
std::string IsoMoment(int year, int month, int day, int hour, int minute, int second,
                      long utc_offset_seconds);
// "2026-12-31" or the screens' "12/31/26" (years 00 to 69 are 2000 to 2069) as "2026-12-31";
// false for anything else.
bool IsoDate(std::string_view text, std::string& iso);

// Splits one row of the file into its fields (the reader's CSV parser, RFC 4180); false with
// the reason for a row that is not CSV.
using HistoryRowSplitter =
    std::function<bool(std::string_view row, std::vector<std::string>& fields, std::string& why)>;
using HistoryVisitor = std::function<void(long line_number, const HistoryLine& line)>;
using HistoryComplaint = std::function<void(long line_number, const std::string& why)>;

// Reads HISTORY.CSV from the start, one line in memory at a time, each split by `split`.
// Each line after the header that means a change goes to `on_line` with its line number; each
// that does not to `on_bad` with the reason (a wrong header is line 1). Zero bytes at the end
// (room a change cut off before its journal never used) are not lines. A folder without the
// file has no history: true, with `missing` set. False with the reason in `why` when the file
// cannot be read (a folder, unreadable, a link).
bool ReadHistory(const std::filesystem::path& file, const HistoryRowSplitter& split,
                 const HistoryVisitor& on_line, const HistoryComplaint& on_bad, bool& missing,
                 std::string& why);
// The same reading of the file's bytes held whole (a state read between two commits).
void ReadHistoryBytes(std::string_view bytes, const HistoryRowSplitter& split,
                      const HistoryVisitor& on_line, const HistoryComplaint& on_bad);
// The meaning of one row's fields; false with the reason when they mean no change.
bool ParseHistoryFields(const std::vector<std::string>& fields, HistoryLine& line,
                        std::string& why);

}  // namespace qs
