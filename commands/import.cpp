// `import`: items or suppliers from a CSV file with the export's header names. The whole file
// is checked first, every value as the screens check it; with any row refused nothing is
// written and the refusals are listed as "FILE:line N: column: why" (the first 50, then how
// many more). The file is read a row at a time and no further than the folder can take, so
// whatever it holds the import stays small. The rows are checked against the folder as it is
// read (a dry run stops there); an accepted file is then written as one change, each row
// through the transaction its screen uses (a new or changed item, a new or changed supplier),
// so a power cut leaves the folder as before or the whole import. This file turns cells into
// values and refusals; the model turns values into records.
#include <algorithm>
#include <cmath>
#include <cstring>
#include <map>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "commands/columns.h"
#include "commands/commands.h"
#include "commands/counted.h"
#include "commands/csv.h"
#include "commands/numbers.h"
#include "commands/pc_text.h"
#include "commands/run_clock.h"
#include "commands/signal_hold.h"
#include "model/cut_off_change.h"
#include "model/data_files.h"
#include "model/history.h"
#include "model/item_status.h"
#include "model/item_store.h"
#include "model/item_values.h"
#include "model/number_field.h"
#include "model/read_only_stock.h"
#include "model/reset_recovery.h"
#include "model/stock.h"
#include "model/supplier_store.h"
#include "os/file_io.h"
#include "storage/change.h"
#include "storage/records.h"
#include "text/failure.h"
#include "text/locations.h"
#include "text/number_text.h"

namespace qs {

namespace {

// The refusals listed in full; the rest are counted.
constexpr long kMostRefusalsListed = 50;
// No row of an acceptable file is longer (every field of a row together is a few hundred
// bytes of UTF-8), and the bytes a file may have for each row the folder can take, with room
// for quoting, blanks around numbers and the empty rows a spreadsheet leaves.
constexpr std::size_t kMostRowBytes = 64 * 1024;
constexpr std::uint64_t kBytesPerRow = 4096;
constexpr std::uint64_t kBytesBesideRows = 1024 * 1024;

// Whether a column holds text or a number.
enum class Kind { kText, kNumber };

struct ColumnRule {
  const char* name;
  Kind kind;
  std::size_t width;  // the longest value the screen takes
};

// The item screen's fields 2 to 9 in its order, each as wide as the screen takes it (the
// model's SetItemValues stores them as the screen does), and the year-to-date total, as wide
// as its field.
const ColumnRule kItemRules[] = {
    {"description", Kind::kText, kItemEntryWidths[2]},
    {"unit", Kind::kText, kItemEntryWidths[3]},
    {"cost", Kind::kNumber, kItemEntryWidths[4]},
    {"price", Kind::kNumber, kItemEntryWidths[5]},
    {"on_hand", Kind::kNumber, kItemEntryWidths[6]},
    {"average_quantity", Kind::kNumber, kItemEntryWidths[7]},
    {"reorder_level", Kind::kNumber, kItemEntryWidths[8]},
    {"supplier", Kind::kNumber, kItemEntryWidths[9]},
    {"ytd", Kind::kNumber, sizeof ItemDetailRecord::YTD},
};

// The supplier screen's six texts, each as wide as its field.
const ColumnRule kSupplierRules[] = {
    {"name", Kind::kText, sizeof SupplierRecord::SNAME},
    {"address", Kind::kText, sizeof SupplierRecord::SADDR},
    {"city_state", Kind::kText, sizeof SupplierRecord::SCITY},
    {"zip", Kind::kText, sizeof SupplierRecord::SZIP},
    {"phone", Kind::kText, sizeof SupplierRecord::SPHONE},
    {"account", Kind::kText, sizeof SupplierRecord::SACCT},
};

// An item row accepted with a change: the slot's records as the model made them from the
// row's values, written at the end by the item screen's transaction.
struct ItemChange {
  RecordNumber slot = 0;
  bool entering = false;  // a new item
  std::string stock_number;
  SlotRecords records;
};

// A supplier row accepted with a change: the record as the model filled it from the row's
// texts, which are entered at the end as the supplier screen enters them. The record, not the
// texts, is kept: a few thousand suppliers take a fixed 110 bytes each.
struct SupplierChange {
  RecordNumber number = 0;
  SupplierRecord record;
};

class Importer {
 public:
  Importer(const std::filesystem::path& dir, std::string file_name, std::FILE* out, std::FILE* err)
      : folder_(dir), file_name_(std::move(file_name)), out_(out), err_(err), stock_(dir) {
    UseSystemClock(stock_);
    stock_.journal.set_signal_hold(HoldEndingSignals);
  }

  int Run(ImportWhat what, const CsvReader::Source& source, bool dry_run) {
    what_noun_ = what == ImportWhat::kItems ? "item" : "supplier";
    int status = LoadFolder(what, dry_run);
    if (status != kStatusOk) return status;
    most_rows_ = what == ImportWhat::kItems ? MostItems() : static_cast<long>(limits_.suppmax);
    most_rows_ = std::max(most_rows_, 0L);
    CsvReader reader(source,
                     (static_cast<std::uint64_t>(most_rows_) + 1) * kBytesPerRow + kBytesBesideRows,
                     kMostRowBytes);
    CsvRecord row;
    if (!ReadHeaderRow(reader, row)) {
      if (reader.fault() != CsvFault::kNone) return Refused(reader);
      std::fprintf(err_, "%s: no header row; nothing written\n", file_name_.c_str());
      return kStatusProblems;
    }
    if (!ReadHeader(what, row)) return Refused(reader);
    ReadRows(what, reader);
    if (reader.fault() != CsvFault::kNone || refusals_ > 0) return Refused(reader);
    for (const std::string& line : plan_) std::fprintf(out_, "%s\n", line.c_str());
    std::string skipped =
        empty_rows_ == 0 ? "" : "; " + Counted(empty_rows_, "empty row") + " skipped";
    std::fprintf(out_, "%s: %ld added, %ld changed, %ld unchanged%s%s\n",
                 what == ImportWhat::kItems ? "items" : "suppliers", added_, changed_, unchanged_,
                 skipped.c_str(), dry_run ? " (dry run: nothing written)" : "");
    if (dry_run || (added_ == 0 && changed_ == 0)) return kStatusOk;
    return Write(what);
  }

 private:
  void Refuse(long line, const std::string& column, const std::string& why) {
    if (refusals_ < kMostRefusalsListed) {
      std::fprintf(err_, "%s:line %ld: %s: %s\n", file_name_.c_str(), line, column.c_str(),
                   why.c_str());
    }
    ++refusals_;
  }
  // The reading's own fault, if any, is the last refusal: the file was read no further.
  int Refused(const CsvReader& reader) {
    if (reader.fault() == CsvFault::kInputTooLong) {
      Refuse(reader.fault_line(), "file",
             reader.FaultText() + ", the most a file for " + Counted(most_rows_, what_noun_) +
                 " may have; read no further");
    } else if (reader.fault() != CsvFault::kNone) {
      Refuse(reader.fault_line(), "file", reader.FaultText());
    }
    if (refusals_ > kMostRefusalsListed) {
      std::fprintf(err_, "%s: and %ld more\n", file_name_.c_str(), refusals_ - kMostRefusalsListed);
    }
    std::fprintf(err_, "%s: %s; nothing written\n", file_name_.c_str(),
                 Counted(std::max(refusals_, 1L), "refusal").c_str());
    return kStatusProblems;
  }

  // The most items the folder can hold: the slots the scan reaches.
  // Every slot below the capacity. A capacity beyond what any item file holds is taken as
  // 2^31 slots, so that the count is a whole number and the file's byte limit cannot overflow.
  long MostItems() const {
    const float capacity = limits_.capacity;
    constexpr float kMostSlots = 2147483648.0F;
    if (!(capacity > 1)) return 0;
    if (capacity > kMostSlots) return static_cast<long>(kMostSlots);
    return static_cast<long>(std::ceil(capacity)) - 1;
  }

  static bool AllEmpty(const CsvRecord& row) {
    return std::all_of(row.fields.begin(), row.fields.end(), [](const std::string& f) {
      return f.find_first_not_of(" \t") == std::string::npos;
    });
  }

  // The first row that is not all empty.
  bool ReadHeaderRow(CsvReader& reader, CsvRecord& row) {
    while (reader.Next(row)) {
      if (!AllEmpty(row)) return true;
      ++empty_rows_;
    }
    return false;
  }

  // Every row after the header, no more than the folder can take: a file with more is
  // refused by that alone, and read no further.
  void ReadRows(ImportWhat what, CsvReader& reader) {
    CsvRecord row;
    long rows = 0;
    while (reader.Next(row)) {
      if (AllEmpty(row)) {
        ++empty_rows_;
        continue;
      }
      // The row after the last the folder can take still gets its own refusal (a slot
      // that is not there, a stock number named twice); one more stops the reading.
      if (++rows > most_rows_ + 1) {
        Refuse(row.line, "file",
               "more than " + Counted(most_rows_, "row") + ": the folder holds at most " +
                   Counted(most_rows_, what_noun_) + "; read no further");
        return;
      }
      if (row.fields.size() != header_.size()) {
        Refuse(row.line, "row",
               Counted(static_cast<long>(row.fields.size()), "value") + " where the header has " +
                   std::to_string(header_.size()));
        continue;
      }
      if (what == ImportWhat::kItems) {
        ItemRow(row);
      } else {
        SupplierRow(row);
      }
    }
  }

  int CannotRun(const std::string& what) {
    std::fprintf(err_, "quillstock: import: %s\n", what.c_str());
    return kStatusCannotRun;
  }

  // The installation values the checks need, and the record files as they stand.
  int LoadFolder(ImportWhat what, bool dry_run) {
    // A change cut off after its commit is finished before anything is read, as a start
    // finishes it; a dry run writes nothing, so it finishes it in memory only.
    try {
      if (dry_run) {
        FinishCutOffChangeInMemory(folder_, stock_);
      } else {
        FinishCutOffChange(stock_);
      }
    } catch (const Failure& failure) {
      return CannotRun("a change cut off earlier cannot be finished (error " +
                       std::to_string(failure.code()) + " at " +
                       std::to_string(failure.location()) + "; quillstock check says more)");
    }
    limits_ = ReadLimits(folder_);
    if (!limits_.known) {
      return CannotRun("MACHINE.DAT in " + folder_.dir().string() +
                       " is missing or unreadable; start quillstock there once to set the "
                       "folder up (quillstock check says more)");
    }
    for (const char* name : what == ImportWhat::kItems
                                ? std::vector<const char*>{kInventName, kInvent2Name}
                                : std::vector<const char*>{kSupplierName}) {
      const DataFile& f = folder_.File(name);
      if (!f.problem.empty()) return CannotRun(std::string(name) + ": " + f.problem);
    }
    if (what == ImportWhat::kItems) {
      items_ = &folder_.File(kInventName).bytes;
      details_ = &folder_.File(kInvent2Name).bytes;
      ScanItemFile(*items_, limits_.capacity, stock_);
    }
    // For an item import only to tell which suppliers are in use: a damaged supplier file has
    // none.
    suppliers_ = &folder_.File(kSupplierName).bytes;
    return kStatusOk;
  }

  // A header name as it is matched: without surrounding blanks, in small letters.
  static std::string HeaderName(std::string_view cell) {
    std::size_t from = cell.find_first_not_of(" \t");
    if (from == std::string_view::npos) return "";
    std::string name(cell.substr(from, cell.find_last_not_of(" \t") - from + 1));
    for (char& c : name) {
      if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    }
    return name;
  }

  // Names as a header problem lists them: each once, a few at most.
  static std::string NameList(const std::vector<std::string>& names) {
    constexpr std::size_t kMostNamed = 5;
    std::string list;
    for (std::size_t i = 0; i < names.size() && i < kMostNamed; ++i) {
      list += (i == 0 ? "" : ", ") + (names[i].empty() ? "(empty)" : QuotedValue(names[i]));
    }
    if (names.size() > kMostNamed)
      list += " and " + std::to_string(names.size() - kMostNamed) + " more";
    return list;
  }

  // Every column of the export is allowed; those no rule sets (an item's slot, status, order
  // number and value) are the program's own and are ignored. The header's problems are one
  // refusal, however many cells it has.
  bool ReadHeader(ImportWhat what, const CsvRecord& row) {
    const std::vector<std::string>& known =
        what == ImportWhat::kItems ? kItemColumns : kSupplierColumns;
    const std::string required = what == ImportWhat::kItems ? "stock_number" : "number";
    header_ = row.fields;
    std::vector<std::string> unknown, twice;
    auto note = [](std::vector<std::string>& names, const std::string& name) {
      if (std::find(names.begin(), names.end(), name) == names.end()) names.push_back(name);
    };
    for (std::size_t i = 0; i < header_.size(); ++i) {
      std::string name = HeaderName(header_[i]);
      if (std::find(known.begin(), known.end(), name) == known.end()) {
        // Named as the file has it, blanks around it aside.
        std::string_view cell = header_[i];
        std::size_t from = std::min(cell.find_first_not_of(" \t"), cell.size());
        note(unknown, std::string(cell.substr(from, cell.find_last_not_of(" \t") + 1 - from)));
      } else if (column_.count(name) != 0) {
        note(twice, name);
      } else {
        column_[name] = i;
      }
    }
    std::vector<std::string> problems;
    if (!unknown.empty()) {
      std::string list;
      for (const std::string& k : known) list += (list.empty() ? "" : ",") + k;
      problems.push_back(NameList(unknown) +
                         (unknown.size() == 1 ? ": not a column of " : ": not columns of ") +
                         (what == ImportWhat::kItems ? "items" : "suppliers") + " (" + list + ")");
    }
    if (!twice.empty()) problems.push_back(NameList(twice) + ": named twice");
    if (column_.count(required) == 0)
      problems.push_back(required + ": missing; every row needs it");
    if (problems.empty()) return true;
    std::string why;
    for (const std::string& p : problems) why += (why.empty() ? "" : "; ") + p;
    Refuse(row.line, "header", why);
    return false;
  }

  // The cell of a column in a row; none when the file has no such column.
  std::optional<std::string> Cell(const CsvRecord& row, const std::string& name) const {
    auto found = column_.find(name);
    if (found == column_.end()) return std::nullopt;
    return row.fields[found->second];
  }

  // A cell as the field will hold it: PC characters within the width, or for a number the
  // plain decimal of a value (empty stays empty). False after a refusal.
  bool Value(const CsvRecord& row, const ColumnRule& rule, const std::string& cell,
             std::string& stored) {
    std::string why;
    if (!Utf8ToPc(cell, stored, why)) {
      Refuse(row.line, rule.name, why);
      return false;
    }
    if (rule.kind == Kind::kNumber) {
      std::size_t from = stored.find_first_not_of(' ');
      std::size_t to = stored.find_last_not_of(' ');
      stored = from == std::string::npos ? "" : stored.substr(from, to - from + 1);
      if (stored.empty()) return true;
      float value = 0;
      NumberForm form = ClassifyNumber(stored, value);
      if (form != NumberForm::kNumber) {
        Refuse(row.line, rule.name,
               QuotedValue(cell) + " is not a number" +
                   (form == NumberForm::kTooLarge ? " the program can hold" : ""));
        return false;
      }
      stored = ShownNumber(stored, value);
    }
    if (stored.size() > rule.width) {
      Refuse(row.line, rule.name,
             QuotedValue(cell) + " is longer than the " + std::to_string(rule.width) +
                 " characters the field holds");
      return false;
    }
    return true;
  }

  static std::string Shown(std::string_view pc) { return "'" + FieldText(pc) + "'"; }

  void Planned(const std::string& what, bool added, bool changed) {
    if (added) {
      ++added_;
    } else if (changed) {
      ++changed_;
    } else {
      ++unchanged_;
      return;
    }
    plan_.push_back(what);
  }

  // The stock number of a row padded to 18; empty after a refusal.
  std::string StockNumber(const CsvRecord& row) {
    std::string stock;
    std::string why;
    std::string cell = *Cell(row, "stock_number");
    if (!Utf8ToPc(cell, stock, why)) {
      Refuse(row.line, "stock_number", why);
      return "";
    }
    if (stock.find_first_not_of(' ') == std::string::npos) {
      Refuse(row.line, "stock_number", "empty");
      return "";
    }
    if (static_cast<int>(stock.size()) > kItemEntryWidths[1]) {
      Refuse(row.line, "stock_number",
             QuotedValue(cell) + " is longer than the 18 characters of a stock number");
      return "";
    }
    std::string padded = stock + std::string(kStockNumberLen - stock.size(), ' ');
    auto [earlier, fresh] = lines_.emplace(padded, row.line);
    if (!fresh) {
      Refuse(row.line, "stock_number",
             QuotedValue(cell) + " is also on line " + std::to_string(earlier->second));
      return "";
    }
    return padded;
  }

  // The item columns of a row as the fields will hold them, and which the row gives.
  struct ItemCells {
    std::string values[std::size(kItemRules)];
    bool given[std::size(kItemRules)] = {};
  };
  static constexpr std::size_t kOnHand = 4, kSupplier = 7, kYtd = 8;
  static constexpr std::size_t kZip = 3, kPhone = 4, kAccount = 5;

  // Every item column of the row checked; false after the refusals.
  bool ReadItemCells(const CsvRecord& row, ItemCells& cells) {
    bool ok = true;
    // A cell refused keeps its text, which may be a number too large to read again.
    bool read[std::size(kItemRules)] = {};
    for (std::size_t k = 0; k < std::size(kItemRules); ++k) {
      std::optional<std::string> c = Cell(row, kItemRules[k].name);
      if (!c) continue;
      cells.given[k] = true;
      read[k] = Value(row, kItemRules[k], *c, cells.values[k]);
      ok &= read[k];
    }
    const std::string& supplier = cells.values[kSupplier];
    // The supplier within the limit, as the item screen's edit checks it.
    if (read[kSupplier] && !supplier.empty() &&
        !WithinSupplierNumbers(ReadNumber(supplier), limits_.suppmax)) {
      Refuse(row.line, "supplier",
             supplier + " is beyond the supplier limit " + PlainNumber(limits_.suppmax));
      ok = false;
    }
    // The year-to-date total is a number the program writes itself: its number text, with
    // the leading blank, must fit.
    const std::string& ytd = cells.values[kYtd];
    if (read[kYtd] && !ytd.empty() &&
        NumberText(ReadNumber(ytd)).size() > sizeof ItemDetailRecord::YTD) {
      Refuse(row.line, "ytd", ytd + " does not fit the 7 characters of the field (999999 at most)");
      ok = false;
    }
    return ok;
  }

  // The row's values as the model takes them.
  static ItemValues Values(const ItemCells& cells, const std::string& padded) {
    ItemValues values;
    values.stock_number = padded;
    for (std::size_t k = 0; k < kYtd; ++k) {
      if (cells.given[k]) values.field[k + 2] = cells.values[k];
    }
    if (cells.given[kYtd]) values.ytd = cells.values[kYtd];
    return values;
  }

  // The slot's records as the folder holds them, or as an earlier row of the file left them.
  SlotRecords SlotNow(RecordNumber slot) const {
    auto planned = planned_slots_.find(slot);
    if (planned != planned_slots_.end()) return item_changes_[planned->second].records;
    return {RecordAt<ItemRecord>(*items_, slot), RecordAt<ItemDetailRecord>(*details_, slot)};
  }

  // Two texts that differ only by leading zeros: what a spreadsheet makes of number-like
  // text such as 00123 or an account 00777.
  static bool DifferByLeadingZeros(std::string_view a, std::string_view b) {
    auto trimmed = [](std::string_view t) {
      t.remove_suffix(t.size() - std::min(t.size(), t.find_last_not_of(' ') + 1));
      t.remove_prefix(std::min(t.find_first_not_of('0'), t.size()));
      return t;
    };
    std::string_view ta = a.substr(0, a.find_last_not_of(' ') + 1);
    std::string_view tb = b.substr(0, b.find_last_not_of(' ') + 1);
    return ta != tb && trimmed(a) == trimmed(b);
  }

  static std::string ZerosDroppedWhy(const std::string& cell, const std::string& holder,
                                     std::string_view held) {
    return QuotedValue(cell) + " but " + holder + " holds " + QuotedValue(FieldText(held)) +
           " (a spreadsheet may have dropped leading zeros: keep the column as text)";
  }

  // A stock number not on file while the slot the row carries (an export's row carries its
  // slot) holds one that differs from it only by leading zeros: the spreadsheet has turned
  // the text into a number, and taking the row would add a second item. Refused.
  bool ZerosDropped(const CsvRecord& row, const std::string& padded) {
    std::optional<std::string> slot_cell = Cell(row, "slot");
    float value = 0;
    if (!slot_cell || ClassifyNumber(*slot_cell, value) != NumberForm::kNumber || value < 1 ||
        value > static_cast<float>(stock_.ItemCount) ||
        value != static_cast<float>(static_cast<long>(value))) {
      return false;
    }
    auto slot = static_cast<long>(value);
    ItemRecord held = SlotNow(slot).item;
    if (!IsPresent(StatusOf(held)) || !DifferByLeadingZeros(padded, Field(held.ITEM))) {
      return false;
    }
    Refuse(row.line, "stock_number",
           ZerosDroppedWhy(*Cell(row, "stock_number"), "slot " + std::to_string(slot),
                           Field(held.ITEM)));
    return true;
  }

  void ItemRow(const CsvRecord& row) {
    std::string padded = StockNumber(row);
    ItemCells cells;
    if (!ReadItemCells(row, cells) || padded.empty()) return;
    const std::string cell = *Cell(row, "stock_number");
    RecordNumber slot = FindSlot(stock_, padded);
    if (!ScanReaches(limits_.capacity, slot)) {
      return Refuse(row.line, "stock_number",
                    "no slot left for " + QuotedValue(cell) + ": the folder holds at most " +
                        Counted(MostItems(), "item"));
    }
    SlotRecords records = SlotNow(slot);
    const SlotRecords old = records;
    ItemStatus status = StatusOf(records.item);
    bool present = slot <= stock_.ItemCount && IsPresent(status);
    if (!present && ZerosDropped(row, padded)) return;
    if (present && status == ItemStatus::kOnOrderBeingEntered) {
      return Refuse(
          row.line, "stock_number",
          QuotedValue(cell) + " is on the purchase order being entered; finish that order first");
    }
    if (!present && !cells.values[kOnHand].empty() && cells.values[kOnHand][0] == '-') {
      return Refuse(row.line, "on_hand", "a new item cannot start below 0");
    }
    const bool reorder_level_kept = SetItemValues(records, Values(cells, padded), !present);
    const std::string note =
        reorder_level_kept ? " (reorder_level kept: the item is on order)" : "";
    bool changed = std::memcmp(&old.item, &records.item, sizeof records.item) != 0 ||
                   std::memcmp(&old.detail, &records.detail, sizeof records.detail) != 0;
    if (changed) {
      planned_slots_[slot] = item_changes_.size();
      item_changes_.push_back({slot, !present, padded, records});
    }
    // Later rows find a new item where its entry will put it.
    if (!present) IndexNewItem(stock_, slot, padded);
    Planned(std::string(present ? "change" : "add") + ": slot " + std::to_string(slot) + ": " +
                Shown(padded) + note,
            !present, changed);
    SupplierNotice(row, cells.values[kSupplier]);
  }

  // The item screen takes any supplier number up to SUPPMAX, in use or not, so an item naming
  // one not in use is a notice, as check gives it, and the row is taken.
  void SupplierNotice(const CsvRecord& row, const std::string& supplier) {
    if (supplier.empty()) return;
    float value = ReadNumber(supplier);
    if (value == 0) return;
    long n = RecordNamed(value);
    if (n != 0 && IsActive(RecordAt<SupplierRecord>(*suppliers_, n))) return;
    plan_.push_back(file_name_ + ":line " + std::to_string(row.line) +
                    ": supplier: " + PlainNumber(value) + " is not a supplier in use (notice)");
  }

  void SupplierRow(const CsvRecord& row) {
    std::string cell = *Cell(row, "number");
    float value = 0;
    if (ClassifyNumber(cell, value) != NumberForm::kNumber || value < 1 ||
        !WithinSupplierNumbers(value, limits_.suppmax) ||
        value != static_cast<float>(static_cast<long>(value))) {
      return Refuse(row.line, "number",
                    QuotedValue(cell) + " is not a supplier number from 1 to " +
                        PlainNumber(limits_.suppmax));
    }
    long n = static_cast<long>(value);
    auto [earlier, fresh] = numbers_.emplace(n, row.line);
    if (!fresh) {
      return Refuse(row.line, "number",
                    std::to_string(n) + " is also on line " + std::to_string(earlier->second));
    }
    SupplierRecord rec = RecordAt<SupplierRecord>(*suppliers_, n);
    const SupplierRecord old = rec;
    bool in_use = IsActive(rec);
    std::string values[std::size(kSupplierRules)];
    bool ok = true;
    for (std::size_t k = 0; k < std::size(kSupplierRules); ++k) {
      std::optional<std::string> c = Cell(row, kSupplierRules[k].name);
      // A new supplier's missing columns are empty; one in use keeps them.
      if (!c) {
        values[k] = in_use ? FieldOf(rec, k) : "";
        continue;
      }
      ok &= Value(row, kSupplierRules[k], *c, values[k]);
    }
    if (!ok) return;
    // The ZIP code, phone and account of a supplier in use, as the key of an item is: a
    // spreadsheet turns 02134 into 2134.
    for (std::size_t k : {kZip, kPhone, kAccount}) {
      std::optional<std::string> c = Cell(row, kSupplierRules[k].name);
      if (in_use && c && DifferByLeadingZeros(values[k], FieldOf(rec, k))) {
        ok = false;
        Refuse(row.line, kSupplierRules[k].name,
               ZerosDroppedWhy(*c, "supplier " + std::to_string(n), FieldOf(rec, k)));
      }
    }
    if (!ok) return;
    if (values[0].find_first_not_of(' ') == std::string::npos) {
      return Refuse(row.line, "name", "empty; a supplier needs a name");
    }
    const SupplierText text{values[0], values[1], values[2], values[3], values[4], values[5]};
    FillSupplier(rec, text);
    bool changed = std::memcmp(&old, &rec, sizeof rec) != 0;
    if (changed) supplier_changes_.push_back({n, rec});
    Planned(std::string(in_use ? "change" : "add") + ": supplier " + std::to_string(n) + ": " +
                Shown(Field(rec.SNAME)),
            !in_use, changed);
  }

  // The texts of a record, as the supplier screen would be given them again.
  static SupplierText TextsOf(const SupplierRecord& rec) {
    return {FieldOf(rec, 0), FieldOf(rec, 1), FieldOf(rec, 2),
            FieldOf(rec, 3), FieldOf(rec, 4), FieldOf(rec, 5)};
  }

  static std::string FieldOf(const SupplierRecord& rec, std::size_t k) {
    switch (k) {
      case 0:
        return Field(rec.SNAME);
      case 1:
        return Field(rec.SADDR);
      case 2:
        return Field(rec.SCITY);
      case 3:
        return Field(rec.SZIP);
      case 4:
        return Field(rec.SPHONE);
      default:
        return Field(rec.SACCT);
    }
  }

  // Every accepted row through its screen's transaction, all in one change: only the files
  // the import changes are opened (so no other is created), and the records the rows were
  // checked against are those these read, as the folder's cut-off change was finished first.
  // The index is already as the new items' entries leave it: the rows were checked on it.
  int Write(ImportWhat what) {
    try {
      if (what == ImportWhat::kItems) {
        OpenItemFiles(stock_);
      } else {
        OpenSupplierFile(stock_);
      }
      const ChangeNote note{HistoryKind::kImport,
                            HistoryText(std::filesystem::path(file_name_).filename().string())};
      Change change(stock_.journal);
      for (ItemChange& c : item_changes_) {
        if (c.entering) {
          EnterItem(stock_, c.slot, c.records, c.stock_number, &note);
        } else {
          EditItem(stock_, c.slot, c.records, &note);
        }
      }
      for (const SupplierChange& c : supplier_changes_) {
        SupplierRecord rec = ReadSupplier(stock_, c.number);
        EnterSupplier(stock_, c.number, rec, TextsOf(c.record));
      }
      change.Commit();
    } catch (const Failure& failure) {
      bool committed = stock_.journal.unfinished();
      return CannotRun("writing failed with error " + std::to_string(failure.code()) + " at " +
                       std::to_string(failure.location()) +
                       (committed ? "; the change is made, and the next start finishes putting it "
                                    "in place"
                                  : "; the folder is as it was"));
    }
    return kStatusOk;
  }

  ReadOnlyStock folder_;
  std::string file_name_;
  std::FILE* out_;
  std::FILE* err_;
  FolderLimits limits_;
  // The folder's item index and its journal; its record files stay closed while the rows are
  // checked against the folder's bytes, and the files the import changes are opened to write.
  Stock stock_;
  // The record files' bytes as the folder view holds them (never copied: a supplier file of
  // 32767 records is 3.6 MB).
  const std::string* items_ = &kNoBytes;
  const std::string* details_ = &kNoBytes;
  const std::string* suppliers_ = &kNoBytes;
  static inline const std::string kNoBytes;
  std::vector<std::string> header_;
  std::map<std::string, std::size_t> column_;
  std::map<std::string, long> lines_;
  std::map<long, long> numbers_;
  std::vector<std::string> plan_;
  // The accepted changes in the file's order, and which of them is each slot's.
  std::vector<ItemChange> item_changes_;
  std::unordered_map<RecordNumber, std::size_t> planned_slots_;
  std::vector<SupplierChange> supplier_changes_;
  long refusals_ = 0;
  long empty_rows_ = 0;
  long most_rows_ = 0;
  std::string what_noun_;
  long added_ = 0, changed_ = 0, unchanged_ = 0;
};

}  // namespace

int RunImport(const std::filesystem::path& dir, ImportWhat what, const std::string& file,
              bool dry_run, std::FILE* out, std::FILE* err) {
  int in = 0;  // standard input, for "-"
  if (file != "-") {
    try {
      in = OpenInputFile(file, kCommandReadLocation);
    } catch (const Failure&) {
      std::fprintf(err, "quillstock: import: '%s' is not a file\n", file.c_str());
      return kStatusCannotRun;
    }
  }
  // A read that fails part way must not pass for the end of the file.
  struct ReadFailed {};
  CsvReader::Source source = [in](char* buf, std::size_t size) {
    try {
      return ReadNext(in, buf, size, kCommandReadLocation);
    } catch (const Failure&) {
      throw ReadFailed{};
    }
  };
  int status = kStatusCannotRun;
  try {
    Importer importer(dir, file, out, err);
    status = importer.Run(what, source, dry_run);
  } catch (const ReadFailed&) {
    std::fprintf(err, "quillstock: import: cannot read '%s'\n", file.c_str());
  }
  if (in != 0) CloseFile(in);
  return status;
}

}  // namespace qs
