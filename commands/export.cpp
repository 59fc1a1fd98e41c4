// `export`: items, suppliers or open order lines to standard output, as CSV (RFC 4180, a
// header row), a JSON array of objects with the same keys, or a workbook. Texts leave as
// UTF-8 without their trailing blanks; numbers as the values the program reads from the
// fields. Each row is written as its record is read, so a folder of any size takes the same
// memory.
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "commands/columns.h"
#include "commands/commands.h"
#include "commands/export_rows.h"
#include "commands/export_table.h"
#include "commands/numbers.h"
#include "commands/pc_text.h"
#include "model/data_files.h"
#include "model/read_only_stock.h"
#include "model/reset_recovery.h"
#include "os/file_io.h"
#include "storage/journal.h"
#include "storage/records.h"
#include "text/failure.h"

namespace qs {

namespace {

Cell TextCell(std::string_view field) {
  return {true, FieldText(field), std::nullopt};
}
Cell NumberCell(float value) {
  return {false, {}, value};
}
// A single holds whole numbers exactly only up to 16,777,216, which is enough for record numbers
// but not for larger counts.
Cell WholeCell(long value) {
  return NumberCell(static_cast<float>(value));
}

class Exporter {
 public:
  Exporter(const std::filesystem::path& dir, std::FILE* err)
      : own_(std::in_place, dir), folder_(*own_), err_(err) {}
  // Over a stock read elsewhere (the web view's state), complaints kept in `complaints`.
  Exporter(ReadOnlyStock& folder, std::vector<std::string>& complaints)
      : folder_(folder), err_(nullptr), complaints_(&complaints) {}

  // A record file that cannot be read is a complaint and exports nothing.
  void ComplainOfUnreadable(const char* name) {
    const std::string& problem = folder_.RecordFileProblem(name);
    if (!problem.empty()) Complain(std::string(name) + ": " + problem);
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
    return {false, ShownNumber(field, value), value};
  }

  void Items(bool all, RowWriter& to) {
    ComplainOfUnreadable(kInventName);
    ComplainOfUnreadable(kInvent2Name);
    const long records = folder_.ItemSlots();
    for (long slot = 1; slot <= records; ++slot) {
      ItemRecord rec = folder_.Item(slot);
      if (!HasKnownStatus(rec)) {
        Complain(std::string(kInventName) + ": record " + std::to_string(slot) +
                 ": status: not one the program uses; left out");
        continue;
      }
      std::string status = StatusName(StatusOf(rec));
      if (status.empty() || (status == "deleted" && !all)) continue;
      ItemDetailRecord d = folder_.Detail(slot);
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
      to.Add({WholeCell(slot), TextCell(Field(rec.ITEM)), Cell{true, status, {}},
              Number(kInventName, slot, "order_number", Field(rec.PONO)), TextCell(Field(d.TYP)),
              cost, TextCell(Field(d.CCD)), Number(kInvent2Name, slot, "price", Field(d.SELL)),
              on_hand, Number(kInvent2Name, slot, "average_quantity", Field(d.QTR)),
              Number(kInvent2Name, slot, "reorder_level", Field(d.ROL)),
              Number(kInvent2Name, slot, "supplier", Field(d.SUPP)),
              Number(kInvent2Name, slot, "ytd", Field(d.YTD)), value});
    }
  }

  void Suppliers(RowWriter& to) {
    ComplainOfUnreadable(kSupplierName);
    const long records = folder_.SupplierRecords();
    for (long n = 1; n <= records; ++n) {
      SupplierRecord rec = folder_.Supplier(n);
      if (!IsActive(rec)) continue;
      to.Add({WholeCell(n), TextCell(Field(rec.SNAME)), TextCell(Field(rec.SADDR)),
              TextCell(Field(rec.SCITY)), TextCell(Field(rec.SZIP)), TextCell(Field(rec.SPHONE)),
              TextCell(Field(rec.SACCT))});
    }
  }

  void Orders(RowWriter& to) {
    ComplainOfUnreadable(kOpenPoName);
    ComplainOfUnreadable(kInventName);
    const long item_records = folder_.ItemSlots();
    const long records = folder_.LineRecords();
    for (long n = 1; n <= records; ++n) {
      OpenOrderLine line = folder_.Line(n);
      if (!IsOpen(line)) continue;
      Cell slot = Number(kOpenPoName, n, "slot", Field(line.LITEM));
      // The stock number of the slot the line names, when it names one in the item file.
      Cell stock{true, {}, {}};
      if (slot.number && *slot.number >= 1 && *slot.number <= static_cast<float>(item_records) &&
          *slot.number == static_cast<float>(static_cast<long>(*slot.number))) {
        stock = TextCell(Field(folder_.Item(static_cast<long>(*slot.number)).ITEM));
      }
      to.Add({WholeCell(n), Number(kOpenPoName, n, "order_number", Field(line.LPONO)),
              TextCell(Field(line.LDATE)), Number(kOpenPoName, n, "supplier", Field(line.LSUPP)),
              slot, stock, Number(kOpenPoName, n, "quantity", Field(line.LQTY))});
    }
  }

  bool complained() const { return complained_; }

 private:
  void Complain(const std::string& what) {
    if (complaints_ != nullptr) {
      complaints_->push_back(what);
    } else {
      std::fprintf(err_, "%s\n", what.c_str());
    }
    complained_ = true;
  }

  std::optional<ReadOnlyStock> own_;
  ReadOnlyStock& folder_;
  std::FILE* err_;
  std::vector<std::string>* complaints_ = nullptr;
  bool complained_ = false;
};

// Keeps the rows instead of writing them.
class TableWriter : public RowWriter {
 public:
  explicit TableWriter(std::vector<Row>& rows) : rows_(rows) {}
  void Add(const Row& row) override { rows_.push_back(row); }
  bool Finish(std::string& /*error*/) override { return true; }

 private:
  std::vector<Row>& rows_;
};

// What a writer puts out, as text.
template <typename MakeWriter>
std::string Written(const ExportTable& table, MakeWriter make) {
  char* buf = nullptr;
  std::size_t len = 0;
  std::FILE* out = ::open_memstream(&buf, &len);
  if (out == nullptr) return "";
  std::unique_ptr<RowWriter> writer = make(out, *table.columns);
  for (const Row& row : table.rows) writer->Add(row);
  std::string error;
  writer->Finish(error);
  std::fclose(out);
  std::string text(buf, len);
  std::free(buf);
  return text;
}

int CannotRun(std::FILE* err, const std::string& why) {
  std::fprintf(err, "quillstock: export: %s\n", why.c_str());
  return kStatusCannotRun;
}

}  // namespace

ExportTable ExportRows(ReadOnlyStock& folder, ExportWhat what, bool all) {
  ExportTable table;
  Exporter exporter(folder, table.complaints);
  TableWriter to(table.rows);
  switch (what) {
    case ExportWhat::kItems:
      table.columns = &kItemColumns;
      exporter.Items(all, to);
      break;
    case ExportWhat::kSuppliers:
      table.columns = &kSupplierColumns;
      exporter.Suppliers(to);
      break;
    case ExportWhat::kOrders:
      table.columns = &kOrderColumns;
      exporter.Orders(to);
      break;
  }
  return table;
}

std::string ExportCsv(const ExportTable& table) {
  return Written(table, CsvWriter);
}

std::string ExportJson(const ExportTable& table) {
  return Written(table, JsonWriter);
}

int RunExport(const std::filesystem::path& dir, ExportWhat what, ExportFormat format, bool all,
              std::FILE* out, std::FILE* err, const WorkbookMaker& workbook) {
  // The files would be those of before a change committed but not finished.
  if (JournalPending(dir) || IsEarlierResetMarker(Stock(dir))) {
    try {
      std::vector<JournalStep> steps;
      ReadPendingJournal(dir, steps);
    } catch (const Failure& failure) {
      // A start would refuse it too: starting again does not help, removing it does.
      return CannotRun(err, "a change was cut off and its journal cannot be trusted (error " +
                                std::to_string(failure.code()) + " at " +
                                std::to_string(failure.location()) +
                                "); quillstock check says how to be rid of it");
    }
    return CannotRun(err, "a change was cut off before it was finished; start quillstock in " +
                              dir.string() + " once to finish it");
  }
  const std::vector<std::string>& columns = what == ExportWhat::kItems       ? kItemColumns
                                            : what == ExportWhat::kSuppliers ? kSupplierColumns
                                                                             : kOrderColumns;
  std::unique_ptr<RowWriter> writer;
  std::string error;
  switch (format) {
    case ExportFormat::kCsv:
      writer = CsvWriter(out, columns);
      break;
    case ExportFormat::kJson:
      writer = JsonWriter(out, columns);
      break;
    case ExportFormat::kXlsx: {
      // A workbook is bytes for a file, never for a terminal, which would take some of them
      // as its own commands.
      if (IsTerminal(out)) {
        return CannotRun(err, "a workbook is not for the terminal; send it to a file (> x.xlsx)");
      }
      if (workbook.open == nullptr) {
        return CannotRun(
            err, "the workbook writer (" + std::string(kWorkbookModuleName) + ") cannot be loaded");
      }
      const char* sheet = what == ExportWhat::kItems       ? "items"
                          : what == ExportWhat::kSuppliers ? "suppliers"
                                                           : "orders";
      WorkbookRequest request{out, &columns, sheet, workbook.scratch_folder.c_str()};
      writer.reset(workbook.open(&request, &error));
      if (writer == nullptr) return CannotRun(err, error);
      break;
    }
  }
  Exporter exporter(dir, err);
  try {
    switch (what) {
      case ExportWhat::kItems:
        exporter.Items(all, *writer);
        break;
      case ExportWhat::kSuppliers:
        exporter.Suppliers(*writer);
        break;
      case ExportWhat::kOrders:
        exporter.Orders(*writer);
        break;
    }
  } catch (const Failure& failure) {
    // A read that failed after the file opened: what was written is not the whole export.
    return CannotRun(err, "a data file could not be read (error " + std::to_string(failure.code()) +
                              "); the output is not whole");
  }
  if (!writer->Finish(error)) return CannotRun(err, error);
  return exporter.complained() ? kStatusProblems : kStatusOk;
}

}  // namespace qs
