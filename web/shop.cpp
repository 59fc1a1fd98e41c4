// Building a shop's state for the pages.
#include "web/shop.h"

#include <algorithm>

#include "commands/history_reading.h"
#include "commands/numbers.h"
#include "model/data_files.h"
#include "model/reorder_rule.h"
#include "text/failure.h"
#include "web/snapshot.h"

namespace qs::web {

namespace {

// The reorder list's scan: the item slots the start-up scan counts, and ten beyond, as the
// screen's list reads them.
std::vector<ReorderLine> ReorderLines(ReadOnlyStock& view, const ExportTable& items) {
  std::vector<ReorderLine> lines;
  const DataFile& invent = view.File(kInventName);
  const DataFile& invent2 = view.File(kInvent2Name);
  if (!invent.problem.empty() || !invent2.problem.empty()) return lines;
  FolderLimits limits = ReadLimits(view);
  Stock index(view.dir());
  ScanItemFile(invent.bytes, limits.known ? limits.capacity : 0, index);
  const std::size_t slot_column = Column(items, "slot");
  // Maps a slot to its row in `items`, with the row count standing for "no row". Slots 1, 2 and 5
  // in rows 0, 1 and 2 give {3, 0, 1, 3, 3, 2}. A slot cell with no number reads as 0 and lands in
  // entry 0, which the loop below never looks at.
  std::vector<std::size_t> row_of_slot;
  for (std::size_t r = 0; r < items.rows.size(); ++r) {
    auto slot = static_cast<std::size_t>(CellNumber(items.rows[r][slot_column]));
    if (slot >= row_of_slot.size()) row_of_slot.resize(slot + 1, items.rows.size());
    row_of_slot[slot] = r;
  }
  // Slots count from 1. The walk ends early past the highest slot that has a row, and a slot
  // without a row is skipped before its records are read.
  for (long slot = 1; slot <= index.ItemCount + 10; ++slot) {
    if (static_cast<std::size_t>(slot) >= row_of_slot.size()) break;
    const std::size_t row = row_of_slot[static_cast<std::size_t>(slot)];
    if (row == items.rows.size()) continue;
    float quantity = 0;
    try {
      if (ReorderRule(RecordAt<ItemRecord>(invent.bytes, slot),
                      RecordAt<ItemDetailRecord>(invent2.bytes, slot), quantity)) {
        lines.push_back({row, quantity});
      }
    } catch (const Failure&) {
      // A number the program cannot read: the list at the terminal stops there too.
      break;
    }
  }
  // After a break this still holds the lines found in the slots before the unreadable one.
  return lines;
}

}  // namespace

// `name` has to be one of the table's columns: for any other the result is the column count, which
// is no valid index into a row.
std::size_t Column(const ExportTable& table, const std::string& name) {
  auto at = std::find(table.columns->begin(), table.columns->end(), name);
  return static_cast<std::size_t>(at - table.columns->begin());
}

// The text wins when a cell is marked as text, even if it is empty; the number is looked at only
// otherwise.
std::string CellText(const ExportCell& cell) {
  if (cell.is_text) return cell.text;
  return cell.number ? Decimal(cell) : "";
}

double CellNumber(const ExportCell& cell) {
  return cell.number ? static_cast<double>(*cell.number) : 0.0;
}

// The pointers lead into `shop.history`, so the caller has to keep the Shop alive while using
// them. The history is stored oldest first, hence the walk from its end.
std::vector<const HistoryLine*> LinesOf(const Shop& shop, std::string_view stock_number) {
  std::vector<const HistoryLine*> found;
  for (auto it = shop.history.rbegin(); it != shop.history.rend(); ++it) {
    if (it->stock_number == stock_number) found.push_back(&*it);
  }
  return found;
}

// A number the line does not have becomes an empty field, so it stays distinct from a recorded
// zero.
std::vector<std::string> HistoryCells(const HistoryLine& line) {
  const auto number = [](const std::optional<double>& value) {
    return value ? HistoryNumber(*value) : std::string();
  };
  return {line.time,
          line.date,
          std::string(HistoryKindName(line.change)),
          line.stock_number,
          number(line.on_hand_before),
          number(line.on_hand_after),
          number(line.quantity),
          line.order_number,
          line.supplier,
          line.detail};
}

// `view` should hold a whole state, as ReadWholeState leaves it, since the tables, the reorder
// list and the history are all taken from it and have to agree.
Shop BuildShop(ReadOnlyStock& view, const std::string& key) {
  Shop shop;
  shop.key = key;
  shop.read = true;
  shop.items = ExportRows(view, ExportWhat::kItems, false);
  shop.orders = ExportRows(view, ExportWhat::kOrders, false);
  shop.suppliers = ExportRows(view, ExportWhat::kSuppliers, false);
  // Needs `shop.items` filled first: each reorder line keeps an index into its rows, so sorting or
  // removing rows afterwards would make the lines point at other items.
  shop.reorder = ReorderLines(view, shop.items);
  // A file that is absent or has a problem gets no entry, so whoever looks one up must expect it
  // to be missing.
  for (const char* name : {kInventName, kInvent2Name, kSupplierName, kOpenPoName, kMachineName}) {
    const DataFile& f = view.File(name);
    if (f.exists && f.problem.empty()) shop.files[name] = f.bytes;
  }
  const DataFile& history = view.File(kHistoryName);
  // A line that means no change is left out here; reporting it is the business of `check`.
  if (history.exists && history.problem.empty()) {
    ReadHistoryBytes(
        history.bytes, SplitHistoryRow,
        [&shop](long /*line_number*/, const HistoryLine& line) { shop.history.push_back(line); },
        [](long /*line_number*/, const std::string& /*why*/) {});
  }
  return shop;
}

}  // namespace qs::web
