// One folder's whole state as the web view shows it: the export's tables (the same columns
// and readings as `export`), the reorder list by the reorder list's own rule, and the history
// lines. Built once per state and shared, read-only, by every request.
#pragma once

#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "commands/columns.h"
#include "commands/export_table.h"
#include "model/history.h"
#include "model/read_only_stock.h"

namespace qs::web {

struct ReorderLine {
  std::size_t item;  // index into Shop::items.rows
  float quantity;
};

struct Shop {
  std::string key;                             // the state's key: the pages' version and ETag
  bool read = false;                           // false until a whole state has been read
  ExportTable items{&kItemColumns, {}, {}};    // present items
  ExportTable orders{&kOrderColumns, {}, {}};  // open order lines
  ExportTable suppliers{&kSupplierColumns, {}, {}};
  std::vector<ReorderLine> reorder;
  std::vector<HistoryLine> history;          // oldest first
  std::map<std::string, std::string> files;  // the record files and MACHINE.DAT, for reports
};

Shop BuildShop(ReadOnlyStock& view, const std::string& key);

// The index of a column of the table's columns (commands/columns.h).
std::size_t Column(const ExportTable& table, const std::string& name);
// A cell as text for a page: a text, a plain number, or empty.
std::string CellText(const ExportCell& cell);
// A cell's number, 0 when it has none.
double CellNumber(const ExportCell& cell);

// The history lines of one stock number, newest first.
std::vector<const HistoryLine*> LinesOf(const Shop& shop, std::string_view stock_number);
// A history line's fields as the file writes them, in the order of kHistoryColumns.
std::vector<std::string> HistoryCells(const HistoryLine& line);

}  // namespace qs::web
