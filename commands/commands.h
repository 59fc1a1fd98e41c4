// The commands that work on a data folder without the screen: check, export and import.
// They read no keys; results go to `out`, complaints to `err`, and each returns the exit
// status of the run.
#pragma once

#include <cstdio>
#include <filesystem>
#include <optional>
#include <string>

#include "commands/export_rows.h"

namespace qs {

// Exit statuses of the commands.
inline constexpr int kStatusOk = 0;
inline constexpr int kStatusProblems = 1;  // check found problems; an import was refused
inline constexpr int kStatusCannotRun = 2;

// Reads every data file and lists each problem, then a summary line. Never writes.
int RunCheck(const std::filesystem::path& dir, std::FILE* out, std::FILE* err);

enum class ExportWhat { kItems, kSuppliers, kOrders };
enum class ExportFormat { kCsv, kJson, kXlsx };

// Writes the present items (every item slot when `all`), the suppliers in use or the open
// order lines to `out`, as CSV with a header row, as a JSON array or as a workbook made by
// `workbook` (the workbook module's factory and scratch folder).
int RunExport(const std::filesystem::path& dir, ExportWhat what, ExportFormat format, bool all,
              std::FILE* out, std::FILE* err, const WorkbookMaker& workbook = {});

// The items' quantities on hand at the end of `date` (2026-12-31 or 12/31/26), worked back
// from the files through HISTORY.CSV: stock_number and on_hand, as CSV or JSON. A day before
// the history's first is refused with one line naming the first day it can answer for.
int RunExportAsOf(const std::filesystem::path& dir, const std::string& date, ExportFormat format,
                  std::FILE* out, std::FILE* err);

// The lines of HISTORY.CSV, oldest first: of one stock number when given, on the days from
// `since` to `until` when given (both count). A line that cannot be read is reported on
// `err` with its number (status 1) and the others are still shown.
struct HistoryQuery {
  std::optional<std::string> stock_number;
  std::string since, until;
  ExportFormat format = ExportFormat::kCsv;
};
int RunHistory(const std::filesystem::path& dir, const HistoryQuery& query, std::FILE* out,
               std::FILE* err);

enum class ImportWhat { kItems, kSuppliers };

// Reads a CSV file of items or suppliers (the export's columns), checks every row and,
// when none is refused, writes them all in one change; `dry_run` only says what would be
// added and changed. `file` "-" reads standard input.
int RunImport(const std::filesystem::path& dir, ImportWhat what, const std::string& file,
              bool dry_run, std::FILE* out, std::FILE* err);

}  // namespace qs
