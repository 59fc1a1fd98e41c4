// `history` (the lines of HISTORY.CSV, filtered, as CSV or JSON) and `export items --as-of`
// (each item's quantity on hand at the end of a day, worked back from the files through the
// history). Both read the file one line at a time: what they keep grows with the items, never
// with the lines.
#include <nlohmann/json.hpp>
#include <string>
#include <unordered_map>
#include <vector>

#include "commands/commands.h"
#include "commands/csv.h"
#include "commands/history_reading.h"
#include "commands/numbers.h"
#include "model/history.h"
#include "model/read_only_stock.h"
#include "text/failure.h"

namespace qs {

namespace {

void ReportBadLine(std::FILE* err, long line, const std::string& why) {
  std::fprintf(err, "quillstock: %s line %ld: %s\n", kHistoryName, line, why.c_str());
}

// The value the text of the file (or the plain decimal of a record's number) stands for: 1.3,
// not the single-precision 1.2999999523.
nlohmann::json JsonNumber(const std::optional<double>& value) {
  if (!value) return nullptr;
  return *value;
}

std::string JsonLine(const HistoryLine& line) {
  nlohmann::ordered_json j;
  j["time"] = line.time;
  j["date"] = line.date;
  j["change"] = std::string(HistoryKindName(line.change));
  j["stock_number"] = line.stock_number;
  j["on_hand_before"] = JsonNumber(line.on_hand_before);
  j["on_hand_after"] = JsonNumber(line.on_hand_after);
  j["quantity"] = JsonNumber(line.quantity);
  j["order_number"] = line.order_number;
  j["supplier"] = line.supplier;
  j["detail"] = line.detail;
  // The file is the folder's, not ours: bytes that are not UTF-8 leave as U+FFFD.
  return j.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

bool DateOption(const std::string& text, const char* name, std::string& iso, std::FILE* err) {
  if (text.empty() || IsoDate(text, iso)) return true;
  std::fprintf(err, "quillstock: %s '%s' is not a date such as 2026-12-31 or 12/31/26\n", name,
               text.c_str());
  return false;
}

// What the history says of one stock number about the end of the day asked for: the files
// hold it now, and its first line after the day took it from what it was then.
struct ItemAsOf {
  bool at_or_before = false;  // a line on or before the day
  std::optional<double> last_after;
  HistoryKind last_change = HistoryKind::kNewItem;
  bool after = false;  // a line after the day
  std::optional<double> first_before;
  HistoryKind first_change = HistoryKind::kNewItem;
  bool present = false;  // an item of the folder now
};

// Each item that existed at the end of the day with its quantity then: the present items in
// slot order, then those the history knows that have gone since.
void WriteAsOf(const std::vector<std::pair<std::string, ItemAsOf>>& items,
               const std::vector<PresentItem>& present, ExportFormat format, std::FILE* out) {
  std::unordered_map<std::string, std::optional<double>> now;
  for (const PresentItem& item : present) {
    std::optional<double> on_hand;
    if (item.on_hand) on_hand = std::stod(PlainNumber(static_cast<float>(*item.on_hand)));
    now.emplace(item.stock_number, on_hand);
  }

  const bool json = format == ExportFormat::kJson;
  if (json) {
    std::fputs("[", out);
  } else {
    std::fputs(CsvRow({"stock_number", "on_hand"}).c_str(), out);
  }
  bool first = true;
  for (const auto& [stock_number, e] : items) {
    std::optional<double> on_hand;
    bool existed;
    if (e.after) {
      // Its first change after the day says what it was before: nothing, for a new item.
      existed = e.first_change != HistoryKind::kNewItem &&
                !(e.first_change == HistoryKind::kImport && !e.first_before);
      on_hand = e.first_before;
    } else if (e.present) {
      existed = true;
      on_hand = now[stock_number];
    } else {
      existed = e.at_or_before && e.last_change != HistoryKind::kItemDeleted;
      on_hand = e.last_after;
    }
    if (!existed) continue;
    if (json) {
      nlohmann::ordered_json j;
      j["stock_number"] = stock_number;
      j["on_hand"] = JsonNumber(on_hand);
      std::fputs(first ? "\n" : ",\n", out);
      std::fputs(j.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace).c_str(), out);
    } else {
      std::fputs(
          CsvRow({stock_number, on_hand ? PlainNumber(static_cast<float>(*on_hand)) : ""}).c_str(),
          out);
    }
    first = false;
  }
  if (json) std::fputs(first ? "]\n" : "\n]\n", out);
}

}  // namespace

int RunHistory(const std::filesystem::path& dir, const HistoryQuery& query, std::FILE* out,
               std::FILE* err) {
  std::string since, until;
  if (!DateOption(query.since, "--since", since, err) ||
      !DateOption(query.until, "--until", until, err)) {
    return kStatusCannotRun;
  }
  const bool json = query.format == ExportFormat::kJson;
  bool first = true;
  long bad = 0;
  std::string iso;
  if (json) {
    std::fputs("[", out);
  } else {
    std::fputs(HistoryHeader().c_str(), out);
  }
  auto on_line = [&](long, const HistoryLine& line) {
    if (query.stock_number && line.stock_number != *query.stock_number) return;
    if (!since.empty() || !until.empty()) {
      IsoDate(line.date, iso);
      if ((!since.empty() && iso < since) || (!until.empty() && iso > until)) return;
    }
    if (json) {
      std::fputs(first ? "\n" : ",\n", out);
      std::fputs(JsonLine(line).c_str(), out);
    } else {
      std::fputs(FormatHistoryLine(line).c_str(), out);
    }
    first = false;
  };
  auto on_bad = [&](long line, const std::string& why) {
    ++bad;
    ReportBadLine(err, line, why);
  };
  bool missing = false;
  std::string why;
  const bool read = ReadFolderHistory(dir, on_line, on_bad, missing, why);
  if (json) std::fputs(first ? "]\n" : "\n]\n", out);
  if (!read) {
    std::fprintf(err, "quillstock: history: %s %s\n", kHistoryName, why.c_str());
    return kStatusCannotRun;
  }
  return bad > 0 ? kStatusProblems : kStatusOk;
}

int RunExportAsOf(const std::filesystem::path& dir, const std::string& date, ExportFormat format,
                  std::FILE* out, std::FILE* err) {
  std::string day;
  if (!IsoDate(date, day)) {
    std::fprintf(err, "quillstock: --as-of '%s' is not a date such as 2026-12-31 or 12/31/26\n",
                 date.c_str());
    return kStatusCannotRun;
  }
  std::unordered_map<std::string, std::size_t> index;
  std::vector<std::pair<std::string, ItemAsOf>> items;
  auto entry = [&](const std::string& stock_number) -> ItemAsOf& {
    auto [at, fresh] = index.emplace(stock_number, items.size());
    if (fresh) items.emplace_back(stock_number, ItemAsOf{});
    return items[at->second].second;
  };
  ReadOnlyStock folder(dir);
  std::vector<PresentItem> present;
  try {
    present = PresentItems(folder);
  } catch (const Failure& failure) {
    // A read that failed after the file opened: the items now are not known.
    std::fprintf(err, "quillstock: export: a data file could not be read (error %d)\n",
                 failure.code());
    return kStatusCannotRun;
  }
  for (const PresentItem& item : present) entry(item.stock_number).present = true;

  std::string first_day, iso;
  long bad = 0;
  auto on_line = [&](long, const HistoryLine& line) {
    IsoDate(line.date, iso);
    if (first_day.empty() || iso < first_day) first_day = iso;
    ItemAsOf& e = entry(line.stock_number);
    if (iso <= day) {
      e.at_or_before = true;
      e.last_after = line.on_hand_after;
      e.last_change = line.change;
    } else if (!e.after) {
      e.after = true;
      e.first_before = line.on_hand_before;
      e.first_change = line.change;
    }
  };
  auto on_bad = [&](long line, const std::string& why) {
    ++bad;
    ReportBadLine(err, line, why);
  };
  bool missing = false;
  std::string why;
  if (!ReadFolderHistory(dir, on_line, on_bad, missing, why)) {
    std::fprintf(err, "quillstock: export: %s %s\n", kHistoryName, why.c_str());
    return kStatusCannotRun;
  }
  if (missing || first_day.empty()) {
    std::fprintf(err, "quillstock: export: --as-of: the folder has no history yet (%s)\n",
                 kHistoryName);
    return kStatusCannotRun;
  }
  if (day < first_day) {
    std::fprintf(err,
                 "quillstock: export: --as-of: the history begins on %s; it can answer for "
                 "that day and later\n",
                 first_day.c_str());
    return kStatusCannotRun;
  }
  WriteAsOf(items, present, format, out);
  return bad > 0 ? kStatusProblems : kStatusOk;
}

}  // namespace qs
