// The export's rows before they are written: what `export` prints, and what the web view
// shows and offers as downloads, from the same columns and the same reading of the fields.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "commands/commands.h"
#include "commands/export_rows.h"
#include "model/read_only_stock.h"

namespace qs {

using ExportCell = Cell;  // commands/export_rows.h
using ExportRow = Row;

struct ExportTable {
  const std::vector<std::string>* columns = nullptr;  // commands/columns.h
  std::vector<ExportRow> rows;
  std::vector<std::string> complaints;  // fields that could not be read, one line each
};

// The present items (every item slot when `all`), the suppliers in use or the open order
// lines of the folder's files.
ExportTable ExportRows(ReadOnlyStock& folder, ExportWhat what, bool all);

// CSV with a header row, or a JSON array of objects keyed by the columns.
std::string ExportCsv(const ExportTable& table);
std::string ExportJson(const ExportTable& table);

}  // namespace qs
