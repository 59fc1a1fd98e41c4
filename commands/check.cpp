// `check`: every data file read and each problem listed on one line, as
// "FILE: record N: field: what is wrong" or "FILE: what is wrong", then a summary line. What
// the screens themselves allow but may be a slip (an item naming a supplier not in use) is a
// notice: listed the same way, ending "(notice)", and not a problem. Nothing is written. A damaged
// file is read as the program would read it, so random bytes and absurd values give reports, never
// a failure.
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "commands/commands.h"
#include "commands/counted.h"
#include "commands/history_reading.h"
#include "commands/numbers.h"
#include "commands/pc_text.h"
#include "model/data_files.h"
#include "model/item_status.h"
#include "model/number_field.h"
#include "model/order_number.h"
#include "model/read_only_stock.h"
#include "model/reset_recovery.h"
#include "model/stock.h"
#include "model/supplier_store.h"
#include "os/file_io.h"
#include "storage/journal.h"
#include "storage/journal_rules.h"
#include "storage/records.h"
#include "text/failure.h"

namespace qs {

namespace {

const char* const kRecordFiles[] = {kInventName, kInvent2Name, kSupplierName, kOpenPoName};

// A field's text for a message: leading and trailing blanks cut, PC characters as UTF-8.
std::string Shown(std::string_view field) {
  // A field of blanks only moves `from` to the end, and the message shows an empty pair of quotes.
  std::size_t from = 0;
  while (from < field.size() && field[from] == ' ') ++from;
  return "'" + FieldText(field.substr(from)) + "'";
}

// A text that may hold names read from a file: every byte that is not printable ASCII shown
// as \xNN, so none reaches the terminal as a control sequence.
std::string Printable(std::string_view text) {
  std::string out;
  for (unsigned char c : text) {
    if (c >= 0x20 && c < 0x7f) {
      out += static_cast<char>(c);
      continue;
    }
    char hex[8];
    std::snprintf(hex, sizeof hex, "\\x%02x", c);
    out += hex;
  }
  return out;
}

// By the record numbers a field can name (RecordNamed): the same few kilobytes for a folder
// of any size.
constexpr long kNamedRecords = 32768;
using NamedRecords = std::vector<bool>;

bool Marked(const NamedRecords& records, long n) {
  return n > 0 && n < kNamedRecords && records[static_cast<std::size_t>(n)];
}
void Mark(NamedRecords& records, long n) {
  if (n > 0 && n < kNamedRecords) records[static_cast<std::size_t>(n)] = true;
}

struct SupplierFacts {
  NamedRecords in_use = NamedRecords(kNamedRecords);
  long count = 0;
};

// What the open-order file tells the later steps: the slots its open lines name and the
// highest order number a line holds.
struct LineFacts {
  NamedRecords slots = NamedRecords(kNamedRecords);
  float highest_order = 0;
  long highest_order_record = 0;  // 0 when no line holds a number
  long open = 0;
};

struct ItemFacts {
  NamedRecords present_slots = NamedRecords(kNamedRecords);
  long present = 0;
};

struct Summary {
  long items = 0;
  long suppliers = 0;
  long open_lines = 0;
};

class Checker {
 public:
  Checker(const std::filesystem::path& dir, std::FILE* out) : folder_(dir), out_(out) {}

  // True when the folder holds no data at all: the first start installs it.
  bool NewInstallation() {
    return !folder_.Probe(kMachineName).exists && !folder_.Probe(kChkName).exists &&
           !folder_.Probe(kInventName).exists;
  }

  // Each step is given what it needs of the steps before it; the order is the order the
  // reports are printed in.
  Summary Run() {
    RecordFileLengths();
    const FolderLimits limits = InstallationValues();
    SettingsValues();
    const SupplierFacts suppliers = Suppliers(limits);
    const LineFacts lines = Lines(suppliers);
    const ItemFacts items = Items(limits, suppliers, lines);
    LinesWithoutItems(items);
    NextOrderNumber(lines);
    ScratchFiles();
    History();
    return {items.present, suppliers.count, lines.open};
  }

  long problems() const { return problems_; }
  long notices() const { return notices_; }

 private:
  // Every report ends up here, so the count matches the number of lines printed, and that count
  // decides the exit status.
  void Problem(const std::string& file, const std::string& what) {
    std::fprintf(out_, "%s: %s\n", file.c_str(), what.c_str());
    ++problems_;
  }
  void Problem(const std::string& file, long record, const std::string& field,
               const std::string& what) {
    Problem(file, "record " + std::to_string(record) + ": " + field + ": " + what);
  }

  // The field read as the program reads it; false (after a report) when it is not a
  // plain number.
  bool Number(const std::string& file, long record, const std::string& name, std::string_view field,
              float& value) {
    // An empty field passes without a report. The two middle cases differ only in what the program
    // makes of the field: a leading part of it, or 0. False tells the caller not to use the value,
    // since the problem has already been listed.
    switch (ClassifyNumber(field, value)) {
      case NumberForm::kEmpty:
      case NumberForm::kNumber:
        return true;
      case NumberForm::kTrailing:
        Problem(file, record, name,
                Shown(field) + " is not a number; the program reads " + PlainNumber(value));
        return false;
      case NumberForm::kNotNumber:
        Problem(file, record, name, Shown(field) + " is not a number; the program reads 0");
        return false;
      case NumberForm::kTooLarge:
        Problem(file, record, name,
                Shown(field) + " is too large; reading it stops the program with error 6");
        return false;
    }
    return false;
  }

  void RecordFileLengths() {
    for (const char* name : kRecordFiles) {
      // A file that cannot be opened gets its problem now.
      const std::string& problem = folder_.RecordFileProblem(name);
      const DataFile& f = folder_.Probe(name);
      if (!f.exists) continue;
      if (!problem.empty()) {
        Problem(name, problem);
      } else if (f.length % kBlockLen != 0) {
        Problem(name, "length " + std::to_string(f.length) +
                          " is not whole 128-byte blocks; the file was cut short or added to");
      }
    }
  }

  // A text file's values, reporting a missing or short file. `missing` says what the
  // program does without it; nullptr when it needs nothing.
  std::vector<std::string> TextFile(const char* name, std::size_t count, const char* missing) {
    // An empty result means there is nothing to check and that any report due has been made, so
    // callers simply return. A short file gives no values at all rather than the few it has, which
    // lets callers index up to `count` without a test.
    const DataFile& f = folder_.File(name);
    if (!f.exists) {
      if (missing != nullptr) Problem(name, std::string("missing; ") + missing);
      return {};
    }
    if (!f.problem.empty()) {
      Problem(name, f.problem);
      return {};
    }
    std::vector<std::string> v = folder_.TextValues(name, count);
    if (v.size() < count) {
      Problem(name, std::to_string(v.size()) + " of the " + std::to_string(count) +
                        " values the program reads; reading it stops with error 62");
      return {};
    }
    return v;
  }

  // A number among a text file's values; false (after a report) when it is not one.
  bool TextNumber(const char* file, const char* name, const std::string& text, float& value) {
    switch (ClassifyNumber(text, value)) {
      case NumberForm::kEmpty:
      case NumberForm::kNumber:
        return true;
      case NumberForm::kTooLarge:
        Problem(file, std::string(name) + ": " + Shown(text) +
                          " is too large; reading it stops the program with error 6");
        return false;
      // Covers both text with a number in front and text with none; the value read is shown in
      // either case.
      default:
        Problem(file, std::string(name) + ": " + Shown(text) +
                          " is not a number; the program reads " + PlainNumber(value));
        return false;
    }
  }

  // The installation values the other steps are held to, when MACHINE.DAT reads.
  FolderLimits InstallationValues() {
    std::vector<std::string> v =
        TextFile(kMachineName, 10, "start-up stops with error 53 (restore it from a backup)");
    if (v.empty()) return {};
    float value = 0;
    const struct {
      std::size_t index;
      const char* name;
    } numbers[] = {{0, "CAPACITY"}, {4, "ZIP"}, {6, "TAXRATE"}, {8, "SUPPMAX"}, {9, "RETKEY"}};
    bool all_read = true;
    float read[10] = {};
    for (const auto& n : numbers) {
      all_read &= TextNumber(kMachineName, n.name, v[n.index], value);
      read[n.index] = value;
    }
    if (!all_read) return {};
    const FolderLimits limits{true, read[0], read[8]};
    if (limits.capacity < 2) {
      Problem(kMachineName,
              "CAPACITY: " + PlainNumber(limits.capacity) + " leaves no slot for an item");
    }
    if (!WithinSupplierNumbers(1, limits.suppmax)) {
      Problem(kMachineName,
              "SUPPMAX: " + PlainNumber(limits.suppmax) + " leaves no supplier number");
    } else if (limits.suppmax > 99) {
      Problem(kMachineName, "SUPPMAX: " + PlainNumber(limits.suppmax) +
                                " is beyond 99, the most a two-character supplier number holds");
    }
    if (read[9] != 13) {
      Problem(kMachineName, "RETKEY: " + PlainNumber(read[9]) +
                                " is not 13, the code of Return; Return would not be recognised");
    }
    return limits;
  }

  void SettingsValues() {
    std::vector<std::string> v = TextFile(
        kChkName, 4, "start-up stops with error 53 (leaving System Maintenance rebuilds it)");
    if (v.empty()) return;
    float value = 0;
    // The results are ignored on purpose: nothing later uses these values, and the report is all
    // that is wanted.
    TextNumber(kChkName, "CHKCOUNT", v[2], value);
    TextNumber(kChkName, "CHKMENU", v[3], value);
  }

  SupplierFacts Suppliers(const FolderLimits& limits) {
    SupplierFacts facts;
    const long records = folder_.SupplierRecords();
    for (long n = 1; n <= records; ++n) {
      SupplierRecord rec = folder_.Supplier(n);
      if (IsActive(rec)) {
        ++facts.count;
        Mark(facts.in_use, n);
        if (limits.known && !WithinSupplierNumbers(static_cast<float>(n), limits.suppmax)) {
          Problem(kSupplierName, n, "number",
                  "in use beyond SUPPMAX " + PlainNumber(limits.suppmax) +
                      "; the supplier screen cannot reach it");
        }
      } else if (!HasKnownStatus(rec)) {
        Problem(kSupplierName, n, "status",
                StatusText(Status(rec.SSTAT)) + " is not one the program uses");
      }
    }
    return facts;
  }

  static std::string StatusText(char stat) {
    return "'" + PcToUtf8(std::string_view(&stat, 1)) + "' (byte " +
           std::to_string(static_cast<unsigned char>(stat)) + ")";
  }

  // An item's supplier not in use is a notice: the item screen takes any number up to
  // SUPPMAX, and import takes it too. An open line's is a problem.
  void SupplierNamed(const SupplierFacts& suppliers, const char* file, long record,
                     std::string_view field, bool notice = false) {
    float value = 0;
    if (!Number(file, record, "supplier", field, value) || value == 0) return;
    if (Marked(suppliers.in_use, RecordNamed(value))) return;
    std::string what = PlainNumber(value) + " is not a supplier in use";
    if (!notice) return Problem(file, record, "supplier", what);
    std::fprintf(out_, "%s: record %ld: supplier: %s (notice)\n", file, record, what.c_str());
    ++notices_;
  }

  LineFacts Lines(const SupplierFacts& suppliers) {
    LineFacts facts;
    const long records = folder_.LineRecords();
    for (long n = 1; n <= records; ++n) {
      OpenOrderLine line = folder_.Line(n);
      if (!HasKnownStatus(line)) {
        Problem(kOpenPoName, n, "status",
                StatusText(Status(line.LSTAT)) + " is not one the program uses");
      }
      if (!HoldsGivenOrderNumber(line)) continue;
      float order = 0;
      if (Number(kOpenPoName, n, "order_number", Field(line.LPONO), order) &&
          order > facts.highest_order) {
        facts.highest_order = order;
        facts.highest_order_record = n;
      }
      if (!IsOpen(line)) continue;
      ++facts.open;
      float value = 0;
      Number(kOpenPoName, n, "quantity", Field(line.LQTY), value);
      SupplierNamed(suppliers, kOpenPoName, n, Field(line.LSUPP));
      if (Number(kOpenPoName, n, "slot", Field(line.LITEM), value)) {
        Mark(facts.slots, RecordNamed(value));
      }
    }
    return facts;
  }

  // The open lines whose slot holds no present item, read again once the items are known:
  // a list of every line would grow with the file.
  void LinesWithoutItems(const ItemFacts& items) {
    const long records = folder_.LineRecords();
    for (long n = 1; n <= records; ++n) {
      OpenOrderLine line = folder_.Line(n);
      if (!IsOpen(line)) continue;
      float value = 0;
      NumberForm form = ClassifyNumber(Field(line.LITEM), value);
      if (form != NumberForm::kEmpty && form != NumberForm::kNumber) continue;  // reported
      if (!Marked(items.present_slots, RecordNamed(value))) {
        Problem(kOpenPoName, n, "slot", PlainNumber(value) + " holds no present item");
      }
    }
  }

  ItemFacts Items(const FolderLimits& limits, const SupplierFacts& suppliers,
                  const LineFacts& lines) {
    ItemFacts facts;
    const long records = folder_.ItemSlots();
    std::map<std::string, long> first_slot;
    for (long slot = 1; slot <= records; ++slot) {
      ItemRecord rec = folder_.Item(slot);
      ItemStatus status = StatusOf(rec);
      if (!IsPresent(status)) {
        if (!HasKnownStatus(rec)) {
          Problem(kInventName, slot, "status",
                  StatusText(Status(rec.STAT)) + " is not one the program uses");
        }
        continue;
      }
      ++facts.present;
      Mark(facts.present_slots, slot);
      if (limits.known && !ScanReaches(limits.capacity, slot)) {
        Problem(kInventName, slot, "slot",
                "beyond CAPACITY " + PlainNumber(limits.capacity) + "; the program never reads it");
      } else {
        auto [at, fresh] = first_slot.emplace(Field(rec.ITEM), slot);
        if (!fresh) {
          Problem(kInventName, slot, "stock_number",
                  Shown(Field(rec.ITEM)) + " is also in record " + std::to_string(at->second) +
                      "; the item screen finds only that one");
        }
      }
      float value = 0;
      Number(kInventName, slot, "order_number", Field(rec.PONO), value);
      if (IsOnOrder(status) && !Marked(lines.slots, slot)) {
        Problem(kInventName, slot, "status",
                std::string(status == ItemStatus::kOnOrder ? "on order"
                                                           : "on the order being entered") +
                    " but no open line in OPENPO.DAT names it");
      }
      ItemDetailRecord d = folder_.Detail(slot);
      const struct {
        const char* name;
        std::string text;
      } numbers[] = {{"cost", Field(d.COST)},         {"price", Field(d.SELL)},
                     {"on_hand", Field(d.SOH)},       {"average_quantity", Field(d.QTR)},
                     {"reorder_level", Field(d.ROL)}, {"ytd", Field(d.YTD)}};
      for (const auto& n : numbers) Number(kInvent2Name, slot, n.name, n.text, value);
      SupplierNamed(suppliers, kInvent2Name, slot, Field(d.SUPP), true);
    }
    return facts;
  }
  // Every line reads, and each present item's quantity on hand is the one its last line
  // leaves: an item changed outside the program (old files copied back) is told, not mended.
  void History() {
    std::unordered_map<std::string, std::optional<double>> last;
    auto on_line = [&](long, const HistoryLine& line) {
      last[line.stock_number] = line.on_hand_after;
    };
    auto on_bad = [&](long line, const std::string& why) {
      Problem(kHistoryName, "line " + std::to_string(line) + ": " + why);
    };
    bool missing = false;
    std::string why;
    if (!ReadFolderHistory(folder_.dir(), on_line, on_bad, missing, why)) {
      Problem(kHistoryName, why);
      return;
    }
    // A change waiting in the journal is on neither side yet; the next start finishes it.
    if (missing || JournalPending(folder_.dir())) return;
    for (const PresentItem& item : PresentItems(folder_)) {
      auto it = last.find(item.stock_number);
      if (it == last.end() || !it->second || !item.on_hand) continue;
      if (static_cast<float>(*it->second) == static_cast<float>(*item.on_hand)) continue;
      Problem(kInventName, item.slot, "on_hand",
              PlainNumber(static_cast<float>(*item.on_hand)) + " but the last line of " +
                  kHistoryName + " for '" + item.stock_number + "' leaves " +
                  PlainNumber(static_cast<float>(*it->second)) + "; changed outside the program?");
    }
  }

  void NextOrderNumber(const LineFacts& lines) {
    const DataFile& f = folder_.Probe(kLpoName);
    float next = kFirstOrderNumber;  // purchase-order entry starts there without the file
    if (f.exists) {
      std::vector<std::string> v = TextFile(kLpoName, 1, nullptr);
      if (v.empty()) return;
      float value = 0;
      if (!TextNumber(kLpoName, "next order number", v[0], value)) return;
      next = OrderNumberToGive(value);
    }
    if (lines.highest_order_record != 0 && GivesNumberAgain(next, lines.highest_order)) {
      Problem(kLpoName, "next order number " + PlainNumber(next) + " is at or below order " +
                            PlainNumber(lines.highest_order) + " in OPENPO.DAT record " +
                            std::to_string(lines.highest_order_record) +
                            "; that number would be given again");
    }
  }

  // A change's journal, and what the next start does with it. The error screen has no room
  // for words: how to be rid of a journal that cannot be trusted is said here.
  void JournalFiles() {
    const std::string stops =
        "; every start stops with error 72, and every change with it, and nothing is acted on "
        "until a person moves it out of the folder (keep it for whoever looks into the trouble)";
    // Its length is known before it is read, so one longer than any change is not read at all.
    const DataFile& probed = folder_.Probe(kJournalName);
    const bool too_long = probed.exists && probed.length > MaxJournalLength();
    const DataFile& journal =
        probed.problem.empty() && !too_long ? folder_.File(kJournalName) : probed;
    if (journal.exists && journal.problem == "not a plain file") {
      Problem(kJournalName,
              "a folder stands under the journal's name; every start stops with "
              "error 57 until it is removed");
    } else if (too_long) {
      Problem(kJournalName,
              std::to_string(journal.length) + " bytes, longer than any change" + stops);
    } else if (journal.exists && !journal.problem.empty()) {
      Problem(kJournalName, journal.problem);
    } else if (journal.exists) {
      std::vector<JournalStep> steps;
      switch (DecodeJournal(journal.bytes, steps)) {
        case JournalCheck::kWhole: {
          const std::string refusal = JournalRefusal(folder_.dir(), steps);
          if (refusal.empty()) {
            Problem(kJournalName,
                    "a change was cut off after it was committed; the next start "
                    "finishes it");
          } else {
            Problem(kJournalName, "asks for what no change of the program does (" +
                                      Printable(refusal) + ")" + stops);
          }
          break;
        }
        case JournalCheck::kDamaged:
          Problem(kJournalName, "fails its checksum or its layout" + stops);
          break;
        case JournalCheck::kUnknownVersion:
          Problem(kJournalName, "written by a version this program does not know" + stops);
          break;
        case JournalCheck::kDone:
          break;
        case JournalCheck::kCutOff:
          // Flushed before any data file is written: nothing of that change reached them.
          Problem(kJournalName,
                  "left by a change cut off while its journal was written; the data files are "
                  "as they were, and the next change writes over it");
          break;
      }
    }
    if (folder_.Probe(kJournalTempName).exists) {
      Problem(kJournalTempName,
              "left by a change cut off before it was committed; the data "
              "files are as they were, and the next start removes it");
    }
  }

  void ScratchFiles() {
    JournalFiles();
    bool committed_reset =
        folder_.Probe(kResetMarkerName).exists && IsEarlierResetMarker(Stock(folder_.dir()));
    if (committed_reset) {
      Problem(kResetMarkerName,
              "an open purchase-order reset was cut off after it was committed; the next start "
              "finishes it (HOLD1.DAT and HOLD2.DAT become the item files, OPENPO.DAT is deleted)");
    } else if (folder_.Probe(kResetMarkerName).exists) {
      Problem(kResetMarkerName, "not the mark of a reset; the program leaves it alone");
    }
    if (folder_.Probe(kHoldName).exists) {
      Problem(kHoldName,
              "left by a compaction of open orders that was cut off; OPENPO.DAT is as it was, and "
              "the next compaction replaces this file");
    }
    for (const char* hold : {kHold1Name, kHold2Name}) {
      if (committed_reset || !folder_.Probe(hold).exists) continue;
      Problem(hold,
              "left by an open purchase-order reset cut off before it was committed; the item "
              "files are as they were, and the next reset replaces this file");
    }
    std::vector<std::string> scratch;
    for (const std::string& name : FolderNames(folder_.dir())) {
      if (name != kJournalTempName && name.size() > 4 && name.substr(name.size() - 4) == ".TMP") {
        scratch.push_back(name);
      }
    }
    std::sort(scratch.begin(), scratch.end());
    for (const std::string& name : scratch) {
      std::string file = name.substr(0, name.size() - 4) + ".DAT";
      std::string what = "left by a replacement of " + file + " that was cut off; ";
      what += file + " is as it was, and its next replacement overwrites this file";
      Problem(name, what);
    }
  }

  ReadOnlyStock folder_;
  std::FILE* out_;
  long problems_ = 0;
  long notices_ = 0;
};

}  // namespace

int RunCheck(const std::filesystem::path& dir, std::FILE* out, std::FILE* err) {
  if (!IsFolder(dir)) {
    std::fprintf(err, "quillstock: cannot check '%s': not a folder\n", dir.c_str());
    return kStatusCannotRun;
  }
  Checker checker(dir, out);
  if (checker.NewInstallation()) {
    std::fprintf(out, "%s: no data yet; the first start asks for the company and sets it up\n",
                 dir.c_str());
    return kStatusOk;
  }
  Summary summary;
  try {
    summary = checker.Run();
  } catch (const Failure& failure) {
    // A read that failed after the file opened: the report so far stands, the rest is unknown.
    std::fprintf(err, "quillstock: check: a data file could not be read (error %d)\n",
                 failure.code());
    return kStatusCannotRun;
  }
  std::string notices = checker.notices() == 0 ? "" : "; " + Counted(checker.notices(), "notice");
  if (checker.problems() > 0) {
    std::fprintf(out, "%s: %s%s\n", dir.c_str(), Counted(checker.problems(), "problem").c_str(),
                 notices.c_str());
    return kStatusProblems;
  }
  std::fprintf(out, "%s: sound; %s, %s, %s%s\n", dir.c_str(),
               Counted(summary.items, "item").c_str(),
               Counted(summary.suppliers, "supplier").c_str(),
               Counted(summary.open_lines, "open order line").c_str(), notices.c_str());
  return kStatusOk;
}

}  // namespace qs
