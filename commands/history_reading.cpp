// HISTORY.CSV read with the commands' CSV parser, and the folder's present items.
#include "commands/history_reading.h"

#include "commands/csv.h"
#include "commands/numbers.h"
#include "model/data_files.h"
#include "model/item_status.h"
#include "storage/records.h"

namespace qs {

bool SplitHistoryRow(std::string_view row, std::vector<std::string>& fields, std::string& why) {
  // Most lines quote nothing: without a quote, another separator or a line end the reader's
  // split is the split at each comma, made here without a reader of its own.
  if (row.find_first_of("\";\t\r\n") == std::string_view::npos) {
    fields.clear();
    for (std::size_t from = 0;;) {
      const std::size_t comma = row.find(',', from);
      fields.emplace_back(row.substr(from, comma - from));
      if (comma == std::string_view::npos) return true;
      from = comma + 1;
    }
  }
  // A reader of this one row: a line of the file is a row, and a bad one stops only itself.
  CsvReader reader(CsvBytes(row), row.size() + 1, row.size() + 1, row.size() + 16);
  CsvRecord record;
  fields.clear();
  if (!reader.Next(record)) {
    if (reader.fault() == CsvFault::kNone) return true;
    why = reader.FaultText();
    return false;
  }
  fields = std::move(record.fields);
  if (reader.Next(record) || reader.fault() != CsvFault::kNone) {
    why = "more than one row on the line";
    return false;
  }
  return true;
}

bool ReadFolderHistory(const std::filesystem::path& dir, const HistoryVisitor& on_line,
                       const HistoryComplaint& on_bad, bool& missing, std::string& why) {
  return ReadHistory(dir / kHistoryName, SplitHistoryRow, on_line, on_bad, missing, why);
}

std::vector<PresentItem> PresentItems(ReadOnlyStock& folder) {
  std::vector<PresentItem> present;
  const long records = folder.ItemSlots();
  for (long slot = 1; slot <= records; ++slot) {
    const ItemRecord rec = folder.Item(slot);
    if (!IsPresent(StatusOf(rec))) continue;
    const ItemDetailRecord d = folder.Detail(slot);
    PresentItem item;
    item.slot = slot;
    item.stock_number = HistoryText(Field(rec.ITEM));
    float value = 0;
    if (ClassifyNumber(Field(d.SOH), value) != NumberForm::kTooLarge) item.on_hand = value;
    present.push_back(std::move(item));
  }
  return present;
}

}  // namespace qs
