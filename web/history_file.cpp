// The history file's lines.
#include "web/history_file.h"

#include "commands/csv.h"

namespace qs::web {

const std::string& HistoryLine::Get(std::string_view column) const {
  static const std::string kNone;
  for (std::size_t i = 0; i < kHistoryColumns.size() && i < fields.size(); ++i) {
    if (kHistoryColumns[i] == column) return fields[i];
  }
  return kNone;
}

HistoryLines ReadHistory(std::string_view bytes) {
  HistoryLines lines;
  std::vector<CsvRecord> rows;
  // A line that does not read (a file not yet whole at its end) ends the lines taken here.
  CsvReader reader(CsvBytes(bytes), bytes.size(), bytes.size());
  CsvRecord row;
  while (reader.Next(row)) rows.push_back(row);
  if (rows.empty()) return lines;
  // The header says where each column stands.
  std::vector<int> at(kHistoryColumns.size(), -1);
  for (std::size_t c = 0; c < rows[0].fields.size(); ++c) {
    for (std::size_t k = 0; k < kHistoryColumns.size(); ++k) {
      if (rows[0].fields[c] == kHistoryColumns[k]) at[k] = static_cast<int>(c);
    }
  }
  for (std::size_t r = 1; r < rows.size(); ++r) {
    HistoryLine line;
    for (int c : at) {
      const bool has = c >= 0 && static_cast<std::size_t>(c) < rows[r].fields.size();
      line.fields.push_back(has ? rows[r].fields[static_cast<std::size_t>(c)] : "");
    }
    lines.push_back(std::move(line));
  }
  return lines;
}

std::vector<const HistoryLine*> LinesOf(const HistoryLines& lines, std::string_view stock_number) {
  std::vector<const HistoryLine*> found;
  for (auto it = lines.rbegin(); it != lines.rend(); ++it) {
    if (it->Get("stock_number") == stock_number) found.push_back(&*it);
  }
  return found;
}

}  // namespace qs::web
