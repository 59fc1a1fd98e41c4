// HISTORY.CSV read with the commands' CSV parser, and the folder's present items.
#include "commands/history_reading.h"

#include "commands/csv.h"
#include "commands/numbers.h"
#include "model/data_files.h"
#include "model/item_status.h"
#include "storage/records.h"

namespace qs {

bool ReadFolderHistory(const std::filesystem::path& dir, const HistoryVisitor& on_line,
                       const HistoryComplaint& on_bad, bool& missing, std::string& why) {
  std::vector<CsvRecord> rows;
  auto split = [&rows](std::string_view row, std::vector<std::string>& fields,
                       std::string& reason) {
    long bad_line = 0;
    rows.clear();
    if (!ParseCsv(row, rows, bad_line, reason)) return false;
    fields.clear();
    if (!rows.empty()) fields = std::move(rows.front().fields);
    return true;
  };
  return ReadHistory(dir / kHistoryName, split, on_line, on_bad, missing, why);
}

std::vector<PresentItem> PresentItems(FolderView& folder) {
  const DataFile& items = folder.File(kInventName);
  const DataFile& details = folder.File(kInvent2Name);
  std::vector<PresentItem> present;
  const long records = ReadableRecords(static_cast<std::int64_t>(items.bytes.size()), kItemLen);
  for (long slot = 1; slot <= records; ++slot) {
    const ItemRecord rec = RecordAt<ItemRecord>(items.bytes, slot);
    if (!IsPresent(StatusOf(rec))) continue;
    const ItemDetailRecord d = RecordAt<ItemDetailRecord>(details.bytes, slot);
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
