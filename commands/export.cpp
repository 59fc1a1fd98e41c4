// `export`: items, suppliers or open order lines to standard output, as CSV (RFC 4180, a
// header row) or a JSON array of objects with the same keys. Texts leave as UTF-8 without
// their trailing blanks; numbers as the values the program reads from the fields.
#include <cmath>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

#include "commands/columns.h"
#include "commands/commands.h"
#include "commands/csv.h"
#include "commands/export_table.h"
#include "commands/folder_view.h"
#include "commands/numbers.h"
#include "commands/pc_text.h"
#include "model/data_files.h"
#include "model/reset_recovery.h"
#include "storage/journal.h"
#include "storage/records.h"

namespace qs {

namespace {

using Cell = ExportCell;

Cell TextCell(std::string_view field) {
  return {true, FieldText(field), std::nullopt};
}
Cell NumberCell(float value) {
  return {false, {}, value};
}
Cell WholeCell(long value) {
  return NumberCell(static_cast<float>(value));
}

using Row = ExportRow;

class Exporter {
 public:
  explicit Exporter(FolderView& folder) : folder_(folder) {}

  // A record file's bytes; a file that cannot be read is a complaint and exports nothing.
  const std::string& Bytes(const char* name) {
    static const std::string kNone;
    const DataFile& f = folder_.File(name);
    if (!f.exists) return kNone;
    if (!f.problem.empty()) {
      Complain(std::string(name) + ": " + f.problem);
      return kNone;
    }
    return f.bytes;
  }

  // The number the program reads from a field; a field too large to read is a complaint
  // and an empty cell.
  Cell Number(const char* file, long record, const char* column, std::string_view field) {
    float value = 0;
    if (ClassifyNumber(field, value) == NumberForm::kTooLarge) {
      Complain(std::string(file) + ": record " + std::to_string(record) + ": " + column +
               ": too large to read; left empty");
      return {false, {}, std::nullopt};
    }
    return NumberCell(value);
  }

  std::vector<Row> Items(bool all) {
    const std::string& items = Bytes(kInventName);
    const std::string& details = Bytes(kInvent2Name);
    std::vector<Row> rows;
    long records = ReadableRecords(static_cast<std::int64_t>(items.size()), kItemLen);
    for (long slot = 1; slot <= records; ++slot) {
      ItemRecord rec = RecordAt<ItemRecord>(items, slot);
      if (StatusOf(rec) == ItemStatus::kUnknown) {
        Complain(std::string(kInventName) + ": record " + std::to_string(slot) +
                 ": status: not one the program uses; left out");
        continue;
      }
      std::string status = StatusName(StatusOf(rec));
      if (status.empty() || (status == "deleted" && !all)) continue;
      ItemDetailRecord d = RecordAt<ItemDetailRecord>(details, slot);
      Cell cost = Number(kInvent2Name, slot, "cost", Field(d.COST));
      Cell on_hand = Number(kInvent2Name, slot, "on_hand", Field(d.SOH));
      Cell value{false, {}, std::nullopt};
      if (cost.number && on_hand.number) {
        float product = *on_hand.number * *cost.number;
        if (std::isinf(product)) {
          Complain(std::string(kInvent2Name) + ": record " + std::to_string(slot) +
                   ": value: on hand times cost is too large; left empty");
        } else {
          value = NumberCell(product);
        }
      }
      rows.push_back({WholeCell(slot), TextCell(Field(rec.ITEM)), Cell{true, status, {}},
                      Number(kInventName, slot, "order_number", Field(rec.PONO)),
                      TextCell(Field(d.TYP)), cost, TextCell(Field(d.CCD)),
                      Number(kInvent2Name, slot, "price", Field(d.SELL)), on_hand,
                      Number(kInvent2Name, slot, "average_quantity", Field(d.QTR)),
                      Number(kInvent2Name, slot, "reorder_level", Field(d.ROL)),
                      Number(kInvent2Name, slot, "supplier", Field(d.SUPP)),
                      Number(kInvent2Name, slot, "ytd", Field(d.YTD)), value});
    }
    return rows;
  }

  std::vector<Row> Suppliers() {
    const std::string& bytes = Bytes(kSupplierName);
    std::vector<Row> rows;
    long records = ReadableRecords(static_cast<std::int64_t>(bytes.size()), kSupplierLen);
    for (long n = 1; n <= records; ++n) {
      SupplierRecord rec = RecordAt<SupplierRecord>(bytes, n);
      if (!IsActive(rec)) continue;
      rows.push_back({WholeCell(n), TextCell(Field(rec.SNAME)), TextCell(Field(rec.SADDR)),
                      TextCell(Field(rec.SCITY)), TextCell(Field(rec.SZIP)),
                      TextCell(Field(rec.SPHONE)), TextCell(Field(rec.SACCT))});
    }
    return rows;
  }

  std::vector<Row> Orders() {
    const std::string& bytes = Bytes(kOpenPoName);
    const std::string& items = Bytes(kInventName);
    long item_records = ReadableRecords(static_cast<std::int64_t>(items.size()), kItemLen);
    std::vector<Row> rows;
    long records = ReadableRecords(static_cast<std::int64_t>(bytes.size()), kOpenLineLen);
    for (long n = 1; n <= records; ++n) {
      OpenOrderLine line = RecordAt<OpenOrderLine>(bytes, n);
      if (!IsOpen(line)) continue;
      Cell slot = Number(kOpenPoName, n, "slot", Field(line.LITEM));
      // The stock number of the slot the line names, when it names one in the item file.
      Cell stock{true, {}, {}};
      if (slot.number && *slot.number >= 1 && *slot.number <= static_cast<float>(item_records) &&
          *slot.number == static_cast<float>(static_cast<long>(*slot.number))) {
        stock = TextCell(Field(RecordAt<ItemRecord>(items, static_cast<long>(*slot.number)).ITEM));
      }
      rows.push_back({WholeCell(n), Number(kOpenPoName, n, "order_number", Field(line.LPONO)),
                      TextCell(Field(line.LDATE)),
                      Number(kOpenPoName, n, "supplier", Field(line.LSUPP)), slot, stock,
                      Number(kOpenPoName, n, "quantity", Field(line.LQTY))});
    }
    return rows;
  }

  std::vector<std::string> TakeComplaints() { return std::move(complaints_); }

 private:
  void Complain(const std::string& what) { complaints_.push_back(what); }

  FolderView& folder_;
  std::vector<std::string> complaints_;
};

}  // namespace

std::string ExportCsv(const ExportTable& table) {
  std::string out = CsvRow(*table.columns);
  for (const Row& row : table.rows) {
    std::vector<std::string> fields;
    for (const Cell& cell : row) {
      if (cell.is_text) {
        fields.push_back(cell.text);
      } else {
        fields.push_back(cell.number ? PlainNumber(*cell.number) : "");
      }
    }
    out += CsvRow(fields);
  }
  return out;
}

namespace {

// A JSON number of the same plain decimal: whole values as integers, others as the double
// nearest that decimal (so 12.99 stays 12.99, not the single's 12.9899997...).
nlohmann::ordered_json JsonNumber(float value) {
  std::string plain = PlainNumber(value);
  if (plain.find('.') == std::string::npos && plain.size() <= 15) {
    return std::stoll(plain);
  }
  return std::stod(plain);
}

}  // namespace

std::string ExportJson(const ExportTable& table) {
  const std::vector<std::string>& columns = *table.columns;
  nlohmann::ordered_json array = nlohmann::ordered_json::array();
  for (const Row& row : table.rows) {
    nlohmann::ordered_json object = nlohmann::ordered_json::object();
    for (std::size_t i = 0; i < columns.size(); ++i) {
      const Cell& cell = row[i];
      if (cell.is_text) {
        object[columns[i]] = cell.text;
      } else if (cell.number) {
        object[columns[i]] = JsonNumber(*cell.number);
      } else {
        object[columns[i]] = nullptr;
      }
    }
    array.push_back(std::move(object));
  }
  return array.dump(2) + "\n";
}

ExportTable ExportRows(FolderView& folder, ExportWhat what, bool all) {
  Exporter exporter(folder);
  ExportTable table;
  switch (what) {
    case ExportWhat::kItems:
      table.rows = exporter.Items(all);
      table.columns = &kItemColumns;
      break;
    case ExportWhat::kSuppliers:
      table.rows = exporter.Suppliers();
      table.columns = &kSupplierColumns;
      break;
    case ExportWhat::kOrders:
      table.rows = exporter.Orders();
      table.columns = &kOrderColumns;
      break;
  }
  table.complaints = exporter.TakeComplaints();
  return table;
}

int RunExport(const std::filesystem::path& dir, ExportWhat what, ExportFormat format, bool all,
              std::FILE* out, std::FILE* err) {
  // The files would be those of before a change committed but not finished.
  if (JournalPending(dir) || IsEarlierResetMarker(Stock(dir))) {
    std::fprintf(err,
                 "quillstock: export: a change was cut off before it was finished; start "
                 "quillstock in %s once to finish it\n",
                 dir.c_str());
    return kStatusCannotRun;
  }
  FolderView folder(dir);
  ExportTable table = ExportRows(folder, what, all);
  for (const std::string& complaint : table.complaints) {
    std::fprintf(err, "%s\n", complaint.c_str());
  }
  std::string text = format == ExportFormat::kCsv ? ExportCsv(table) : ExportJson(table);
  if (std::fwrite(text.data(), 1, text.size(), out) != text.size() || std::fflush(out) != 0) {
    std::fprintf(err, "quillstock: export: cannot write the output\n");
    return kStatusCannotRun;
  }
  return table.complaints.empty() ? kStatusOk : kStatusProblems;
}

}  // namespace qs
