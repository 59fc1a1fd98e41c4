// Reads the history file's lines (HISTORY.CSV: one line per item a change touched, with a
// header naming its columns) for the item pages. Lines that do not parse are left out here;
// reporting them is the business of the program's own checks.
#pragma once

#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace qs::web {

// The columns of the history file, in their order.
inline const std::vector<std::string> kHistoryColumns = {
    "time",          "date",     "change",       "stock_number", "on_hand_before",
    "on_hand_after", "quantity", "order_number", "supplier",     "detail"};

struct HistoryLine {
  std::vector<std::string> fields;  // by kHistoryColumns
  const std::string& Get(std::string_view column) const;
};

using HistoryLines = std::vector<HistoryLine>;

// Every line of the file, oldest first.
HistoryLines ReadHistory(std::string_view bytes);

// The lines of one stock number, newest first.
std::vector<const HistoryLine*> LinesOf(const HistoryLines& lines, std::string_view stock_number);

}  // namespace qs::web
