// `check`: every data file read and each problem listed on one line, as
// "FILE: record N: field: what is wrong" or "FILE: what is wrong", then a summary line. What
// the screens themselves allow but may be a slip (an item naming a supplier not in use) is a
// notice: listed the same way, ending "(notice)", and not a problem. Nothing is written. A damaged
// file is read as the program would read it, so random bytes and absurd values give reports, never
// a failure.
#include <algorithm>
#include <cmath>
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
#include "commands/folder_view.h"
#include "commands/history_reading.h"
#include "commands/numbers.h"
#include "commands/pc_text.h"
#include "model/data_files.h"
#include "model/item_status.h"
#include "model/reset_recovery.h"
#include "model/stock.h"
#include "storage/journal.h"
#include "storage/journal_rules.h"
#include "storage/records.h"
#include "text/failure.h"

namespace qs {

namespace {

const char* const kRecordFiles[] = {kInventName, kInvent2Name, kSupplierName, kOpenPoName};

// A field's text for a message: leading and trailing blanks cut, PC characters as UTF-8.
std::string Shown(std::string_view field) {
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

class Checker {
 public:
  Checker(const std::filesystem::path& dir, std::FILE* out) : folder_(dir), out_(out) {}

  // True when the folder holds no data at all: the first start installs it.
  bool NewInstallation() {
    return !folder_.Probe(kMachineName).exists && !folder_.Probe(kChkName).exists &&
           !folder_.Probe(kInventName).exists;
  }

  void Run() {
    RecordFileLengths();
    InstallationValues();
    SettingsValues();
    Suppliers();
    Lines();
    Items();
    NextOrderNumber();
    ScratchFiles();
    History();
  }

  long problems() const { return problems_; }
  long notices() const { return notices_; }
  long items() const { return present_items_; }
  long suppliers() const { return suppliers_counted_; }
  long open_lines() const { return open_lines_; }

 private:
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

  // The record a field names (a slot, a supplier number), or 0 when it names none.
  static long RecordNamed(float value) {
    if (!(value >= 0.5f) || value >= 32767.5f) return 0;
    return std::lround(value);
  }

  // The records of a record file that reads; none when it is missing or could not be read.
  RecordReader Records(const char* name) { return folder_.Records(name); }

  void RecordFileLengths() {
    for (const char* name : kRecordFiles) {
      folder_.Records(name);  // a file that cannot be opened gets its problem now
      const DataFile& f = folder_.Probe(name);
      if (!f.exists) continue;
      if (!f.problem.empty()) {
        Problem(name, f.problem);
      } else if (f.length % kBlockLen != 0) {
        Problem(name, "length " + std::to_string(f.length) +
                          " is not whole 128-byte blocks; the file was cut short or added to");
      }
    }
  }

  // A text file's values, reporting a missing or short file. `missing` says what the
  // program does without it; nullptr when it needs nothing.
  std::vector<std::string> TextFile(const char* name, std::size_t count, const char* missing) {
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
      default:
        Problem(file, std::string(name) + ": " + Shown(text) +
                          " is not a number; the program reads " + PlainNumber(value));
        return false;
    }
  }

  void InstallationValues() {
    std::vector<std::string> v =
        TextFile(kMachineName, 10, "start-up stops with error 53 (restore it from a backup)");
    if (v.empty()) return;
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
    if (!all_read) return;
    capacity_ = read[0];
    suppmax_ = read[8];
    limits_known_ = true;
    if (capacity_ < 2) {
      Problem(kMachineName, "CAPACITY: " + PlainNumber(capacity_) + " leaves no slot for an item");
    }
    if (suppmax_ < 1) {
      Problem(kMachineName, "SUPPMAX: " + PlainNumber(suppmax_) + " leaves no supplier number");
    } else if (suppmax_ > 99) {
      Problem(kMachineName, "SUPPMAX: " + PlainNumber(suppmax_) +
                                " is beyond 99, the most a two-character supplier number holds");
    }
    if (read[9] != 13) {
      Problem(kMachineName, "RETKEY: " + PlainNumber(read[9]) +
                                " is not 13, the code of Return; Return would not be recognised");
    }
  }

  void SettingsValues() {
    std::vector<std::string> v = TextFile(
        kChkName, 4, "start-up stops with error 53 (leaving System Maintenance rebuilds it)");
    if (v.empty()) return;
    float value = 0;
    TextNumber(kChkName, "CHKCOUNT", v[2], value);
    TextNumber(kChkName, "CHKMENU", v[3], value);
  }

  void Suppliers() {
    RecordReader file = Records(kSupplierName);
    long records = ReadableRecords(file.length(), kSupplierLen);
    for (long n = 1; n <= records; ++n) {
      SupplierRecord rec = file.At<SupplierRecord>(n);
      if (IsActive(rec)) {
        ++suppliers_counted_;
        if (n < kNamedRecords) suppliers_in_use_[static_cast<std::size_t>(n)] = true;
        if (limits_known_ && static_cast<float>(n) > suppmax_) {
          Problem(kSupplierName, n, "number",
                  "in use beyond SUPPMAX " + PlainNumber(suppmax_) +
                      "; the supplier screen cannot reach it");
        }
      } else if (!HasKnownStatus(rec)) {
        Problem(kSupplierName, n, "status",
                StatusText(Status(rec.SSTAT)) + " is not one the program uses");
      }
    }
  }

  static std::string StatusText(char stat) {
    return "'" + PcToUtf8(std::string_view(&stat, 1)) + "' (byte " +
           std::to_string(static_cast<unsigned char>(stat)) + ")";
  }

  // An item's supplier not in use is a notice: the item screen takes any number up to
  // SUPPMAX, and import takes it too. An open line's is a problem.
  void SupplierNamed(const char* file, long record, std::string_view field, bool notice = false) {
    float value = 0;
    if (!Number(file, record, "supplier", field, value) || value == 0) return;
    long n = RecordNamed(value);
    if (n != 0 && suppliers_in_use_[static_cast<std::size_t>(n)]) return;
    std::string what = PlainNumber(value) + " is not a supplier in use";
    if (!notice) return Problem(file, record, "supplier", what);
    std::fprintf(out_, "%s: record %ld: supplier: %s (notice)\n", file, record, what.c_str());
    ++notices_;
  }

  void Lines() {
    RecordReader file = Records(kOpenPoName);
    long records = ReadableRecords(file.length(), kOpenLineLen);
    for (long n = 1; n <= records; ++n) {
      OpenOrderLine line = file.At<OpenOrderLine>(n);
      if (!HasKnownStatus(line)) {
        Problem(kOpenPoName, n, "status",
                StatusText(Status(line.LSTAT)) + " is not one the program uses");
      }
      // Closed lines still hold the order numbers already given.
      if (!IsOpen(line) && !IsClosed(line)) continue;
      float order = 0;
      if (Number(kOpenPoName, n, "order_number", Field(line.LPONO), order) && order > max_order_) {
        max_order_ = order;
        max_order_record_ = n;
      }
      if (!IsOpen(line)) continue;
      ++open_lines_;
      float value = 0;
      Number(kOpenPoName, n, "quantity", Field(line.LQTY), value);
      SupplierNamed(kOpenPoName, n, Field(line.LSUPP));
      if (Number(kOpenPoName, n, "slot", Field(line.LITEM), value)) {
        line_slots_[static_cast<std::size_t>(RecordNamed(value))] = true;
      }
    }
  }

  // The open lines whose slot holds no present item, read again once the items are known:
  // a list of every line would grow with the file.
  void LinesWithoutItems() {
    RecordReader file = Records(kOpenPoName);
    long records = ReadableRecords(file.length(), kOpenLineLen);
    for (long n = 1; n <= records; ++n) {
      OpenOrderLine line = file.At<OpenOrderLine>(n);
      if (!IsOpen(line)) continue;
      float value = 0;
      NumberForm form = ClassifyNumber(Field(line.LITEM), value);
      if (form != NumberForm::kEmpty && form != NumberForm::kNumber) continue;  // reported
      long slot = RecordNamed(value);
      if (slot == 0 || !present_slots_[static_cast<std::size_t>(slot)]) {
        Problem(kOpenPoName, n, "slot", PlainNumber(value) + " holds no present item");
      }
    }
  }

  void Items() {
    RecordReader items = Records(kInventName);
    RecordReader details = Records(kInvent2Name);
    long records = ReadableRecords(items.length(), kItemLen);
    std::map<std::string, long> first_slot;
    for (long slot = 1; slot <= records; ++slot) {
      ItemRecord rec = items.At<ItemRecord>(slot);
      char stat = Status(rec.STAT);
      ItemStatus status = StatusOf(rec);
      if (!IsPresent(status)) {
        if (status == ItemStatus::kUnknown) {
          Problem(kInventName, slot, "status", StatusText(stat) + " is not one the program uses");
        }
        continue;
      }
      ++present_items_;
      if (slot < kNamedRecords) present_slots_[static_cast<std::size_t>(slot)] = true;
      if (limits_known_ && static_cast<float>(slot) >= capacity_) {
        Problem(kInventName, slot, "slot",
                "beyond CAPACITY " + PlainNumber(capacity_) + "; the program never reads it");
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
      if (IsOnOrder(status) &&
          (slot >= kNamedRecords || !line_slots_[static_cast<std::size_t>(slot)])) {
        Problem(kInventName, slot, "status",
                std::string(status == ItemStatus::kOnOrder ? "on order"
                                                           : "on the order being entered") +
                    " but no open line in OPENPO.DAT names it");
      }
      ItemDetailRecord d = details.At<ItemDetailRecord>(slot);
      const struct {
        const char* name;
        std::string text;
      } numbers[] = {{"cost", Field(d.COST)},         {"price", Field(d.SELL)},
                     {"on_hand", Field(d.SOH)},       {"average_quantity", Field(d.QTR)},
                     {"reorder_level", Field(d.ROL)}, {"ytd", Field(d.YTD)}};
      for (const auto& n : numbers) Number(kInvent2Name, slot, n.name, n.text, value);
      SupplierNamed(kInvent2Name, slot, Field(d.SUPP), true);
    }
    LinesWithoutItems();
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

  void NextOrderNumber() {
    const DataFile& f = folder_.Probe(kLpoName);
    float next = 1;  // purchase-order entry starts at 1 without the file
    if (f.exists) {
      std::vector<std::string> v = TextFile(kLpoName, 1, nullptr);
      if (v.empty()) return;
      float value = 0;
      if (!TextNumber(kLpoName, "next order number", v[0], value)) return;
      // Numbers run 1 to 99998 and then start over.
      next = (value == 0 || value > 99998) ? 1 : value;
    }
    if (max_order_record_ != 0 && next <= max_order_) {
      Problem(kLpoName, "next order number " + PlainNumber(next) + " is at or below order " +
                            PlainNumber(max_order_) + " in OPENPO.DAT record " +
                            std::to_string(max_order_record_) +
                            "; that number would be given again");
    }
  }

  // A change's journal, and what the next start does with it. The error screen has no room
  // for words: how to be rid of a journal that cannot be trusted is said here.
  void JournalFiles() {
    const DataFile& journal = folder_.File(kJournalName);
    const std::string stops =
        "; every start stops with error 72, and every change with it, and nothing is acted on "
        "until a person moves it out of the folder (keep it for whoever looks into the trouble)";
    std::error_code error;
    const auto length = std::filesystem::file_size(folder_.dir() / kJournalName, error);
    if (journal.exists && journal.problem == "not a plain file") {
      Problem(kJournalName,
              "a folder stands under the journal's name; every start stops with "
              "error 57 until it is removed");
    } else if (journal.exists && !error && static_cast<std::int64_t>(length) > MaxJournalLength()) {
      Problem(kJournalName, std::to_string(length) + " bytes, longer than any change" + stops);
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
    std::error_code ec;
    std::vector<std::string> scratch;
    for (const auto& entry : std::filesystem::directory_iterator(folder_.dir(), ec)) {
      std::string name = entry.path().filename().string();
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

  FolderView folder_;
  std::FILE* out_;
  long problems_ = 0;
  long notices_ = 0;
  bool limits_known_ = false;
  float capacity_ = 0;
  float suppmax_ = 0;
  // By the record numbers a field can name (RecordNamed): the same few kilobytes for a
  // folder of any size.
  static constexpr long kNamedRecords = 32768;
  std::vector<bool> suppliers_in_use_ = std::vector<bool>(kNamedRecords);
  long suppliers_counted_ = 0;
  std::vector<bool> line_slots_ = std::vector<bool>(kNamedRecords);
  std::vector<bool> present_slots_ = std::vector<bool>(kNamedRecords);
  float max_order_ = 0;
  long max_order_record_ = 0;
  long open_lines_ = 0;
  long present_items_ = 0;
};

}  // namespace

int RunCheck(const std::filesystem::path& dir, std::FILE* out, std::FILE* err) {
  std::error_code ec;
  if (!std::filesystem::is_directory(dir, ec)) {
    std::fprintf(err, "quillstock: cannot check '%s': not a folder\n", dir.c_str());
    return kStatusCannotRun;
  }
  Checker checker(dir, out);
  if (checker.NewInstallation()) {
    std::fprintf(out, "%s: no data yet; the first start asks for the company and sets it up\n",
                 dir.c_str());
    return kStatusOk;
  }
  try {
    checker.Run();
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
               Counted(checker.items(), "item").c_str(),
               Counted(checker.suppliers(), "supplier").c_str(),
               Counted(checker.open_lines(), "open order line").c_str(), notices.c_str());
  return kStatusOk;
}

}  // namespace qs
