// The table of what a journal may name and the check of a journal against it.
#include "storage/journal_rules.h"

#include <cerrno>
#include <map>

#include "os/file_io.h"

namespace qs {

namespace {

constexpr std::int64_t RoundToBlocks(std::int64_t n) {
  return (n + kBlockLen - 1) / kBlockLen * kBlockLen;
}

// A file replaced whole by an import holds no more records than a record number reaches.
constexpr std::int64_t WholeRecordFile(int len) {
  return RoundToBlocks(kMaxTypedNumber * static_cast<std::int64_t>(len));
}

// The text files hold a few short values in whole blocks; one far longer than this was not
// read from a file the program wrote, and the change that would copy it is refused.
constexpr std::int64_t kLargestTextStep = 64 * 1024;
// An import writes a line for each item it changes (a hundred bytes or two: the stock
// number, the quantities, the import file's name) in its one change: some 20,000 items.
constexpr std::int64_t kLargestHistoryStep = 4 * 1024 * 1024;

// The most records a record file may be written to when it is addressed by slot or supplier
// number: the item slots stop at 1000 (ten more for the verification pass), and a slot or a
// supplier number read from a record or typed is a whole number up to 32767.
constexpr std::int64_t kAddressedRecords = kMaxTypedNumber;

// The bytes of a step besides its name and its data: kind, name length, and for a write the
// offset, length and byte count (the largest of the layouts).
constexpr std::int64_t kStepOverhead = 1 + 2 + 8 + 8 + 4;
constexpr std::int64_t kLongestName = 12;  // an 8.3 name
constexpr std::int64_t kRecordWrites = 4096;

}  // namespace

const std::vector<JournalFileRule>& JournalFileRules() {
  // name, record length, most records, growth, largest step, write, replace, delete, rename
  static const std::vector<JournalFileRule> rules = {
      // Items by slot: a record change, or replaced whole by an import; the open-order reset
      // renames its new copies over them.
      {"INVENT.DAT", kItemLen, kAddressedRecords, 0, WholeRecordFile(kItemLen), true, true, false,
       nullptr},
      {"INVENT2.DAT", kDetailLen, kAddressedRecords, 0, WholeRecordFile(kDetailLen), true, true,
       false, nullptr},
      {"SUPPLIER.DAT", kSupplierLen, kAddressedRecords, 0, WholeRecordFile(kSupplierLen), true,
       true, false, nullptr},
      // Order lines are filed at the end; the open-order reset deletes the file.
      {"OPENPO.DAT", kOpenLineLen, 0, 16, 0, true, false, true, nullptr},
      // The open-order reset's new item files, put in place by renaming.
      {"HOLD1.DAT", kItemLen, 0, 0, 0, false, false, false, "INVENT.DAT"},
      {"HOLD2.DAT", kDetailLen, 0, 0, 0, false, false, false, "INVENT2.DAT"},
      // The year-to-date reset's new INVENT2.DAT, written beside it and renamed over it in the
      // change with its history lines.
      {"INVENT2.TMP", kDetailLen, 0, 0, 0, false, false, false, "INVENT2.DAT"},
      // The text files, replaced whole by setup's save, an order's completion, an installation.
      {"CHK.DAT", 0, 0, 0, kLargestTextStep, false, true, false, nullptr},
      {"MACHINE.DAT", 0, 0, 0, kLargestTextStep, false, true, false, nullptr},
      {"LPO.DAT", 0, 0, 0, kLargestTextStep, false, true, false, nullptr},
      // The history of changes: lines appended in the same change as the records they tell of
      // (an import's lines, one per row, among them).
      {"HISTORY.CSV", 0, 0, 0, kLargestHistoryStep, true, false, false, nullptr},
  };
  return rules;
}

const JournalFileRule* FindJournalFileRule(const std::string& name) {
  for (const JournalFileRule& rule : JournalFileRules()) {
    if (name == rule.name) return &rule;
  }
  return nullptr;
}

std::int64_t MaxJournalLength() {
  std::int64_t most = kJournalHeaderLen + 4;  // the header and the step count
  for (const JournalFileRule& rule : JournalFileRules()) {
    most += kStepOverhead + kLongestName + rule.max_step_bytes;
  }
  return most + kRecordWrites * (kStepOverhead + kLongestName + kSupplierLen);
}

namespace {

// The files as the steps checked so far leave them.
class FolderModel {
 public:
  explicit FolderModel(const std::filesystem::path& dir) : dir_(dir) {}

  struct File {
    bool exists = false;
    std::int64_t length = 0;
  };

  // The file as it stands, or as earlier steps left it; a name under which something other
  // than a plain file stands (a link, a folder) is refused.
  File* Get(const std::string& name, std::string& why) {
    auto it = files_.find(name);
    if (it != files_.end()) return &it->second;
    File file;
    const FileStatus st = NameStatus(dir_ / name);
    if (st.exists()) {
      if (st.kind != FileStatus::Kind::kPlain) {
        why = name + " is not a plain file";
        return nullptr;
      }
      file.exists = true;
      file.length = st.size;
    } else if (st.error != ENOENT) {
      why = name + " cannot be looked at";
      return nullptr;
    }
    return &(files_[name] = file);
  }

 private:
  std::filesystem::path dir_;
  std::map<std::string, File> files_;
};

// Where a record change may end its records: within the file as it is, within the records a
// record number addresses, or a few records past the end for a file that grows at its end.
// The file then takes whole blocks up to there.
std::int64_t RecordsEnd(const JournalFileRule& rule, std::int64_t length) {
  std::int64_t end = length;
  if (rule.max_records > 0) end = std::max(end, rule.max_records * rule.record_length);
  if (rule.growth_records > 0) {
    end = std::max(end, RoundToBlocks(length) + rule.growth_records * rule.record_length);
  }
  return end;
}

std::string WriteRefusal(const JournalFileRule& rule, const JournalStep& step,
                         FolderModel::File& file) {
  const auto size = static_cast<std::int64_t>(step.bytes.size());
  if (size == 0) return "a write of no bytes to " + step.name;
  if (rule.record_length == 0) {
    // Appended at the end, or the tail written again: never a gap, never an extension.
    if (size > rule.max_step_bytes) return "a write to " + step.name + " longer than any change's";
    if (step.offset > file.length) return "a write past the end of " + step.name;
    if (step.length > step.offset + size) return "an extension of " + step.name;
    file.exists = true;
    file.length = std::max(file.length, step.offset + size);
    return {};
  }
  const std::int64_t len = rule.record_length;
  if (step.offset % len != 0 || size % len != 0) {
    return "a write to " + step.name + " off its " + std::to_string(len) + "-byte records";
  }
  const std::int64_t end = RecordsEnd(rule, file.length);
  if (step.offset > end || size > end - step.offset || step.length > RoundToBlocks(end)) {
    return "a write to " + step.name + " beyond the room a change may add";
  }
  file.exists = true;
  file.length = std::max({file.length, step.length, step.offset + size});
  return {};
}

std::string StepRefusal(FolderModel& folder, const JournalStep& step) {
  const JournalFileRule* rule = FindJournalFileRule(step.name);
  if (rule == nullptr) return "names " + step.name + ", which no change writes";
  std::string why;
  FolderModel::File* file = folder.Get(step.name, why);
  if (file == nullptr) return why;
  switch (step.kind) {
    case JournalStep::kWrite:
      if (!rule->write) return "a write to " + step.name + ", which no change writes in place";
      return WriteRefusal(*rule, step, *file);
    case JournalStep::kReplace:
      if (!rule->replace) return "a replacement of " + step.name + ", which no change replaces";
      if (static_cast<std::int64_t>(step.bytes.size()) > rule->max_step_bytes) {
        return "a replacement of " + step.name + " longer than any change's";
      }
      *file = {true, static_cast<std::int64_t>(step.bytes.size())};
      return {};
    case JournalStep::kRename: {
      if (rule->renamed_to == nullptr || step.to != rule->renamed_to) {
        return "a rename of " + step.name + " to " + step.to + ", which no change makes";
      }
      FolderModel::File* target = folder.Get(step.to, why);
      if (target == nullptr) return why;
      // Done already when the old name is gone (the change was cut off after it).
      if (file->exists) {
        *target = *file;
        *file = {};
      }
      return {};
    }
    case JournalStep::kDelete:
      if (!rule->remove) return "a deletion of " + step.name + ", which no change deletes";
      *file = {};
      return {};
  }
  return "a step of an unknown kind";
}

}  // namespace

std::string JournalRefusal(const std::filesystem::path& dir,
                           const std::vector<JournalStep>& steps) {
  FolderModel folder(dir);
  for (const JournalStep& step : steps) {
    std::string why = StepRefusal(folder, step);
    if (!why.empty()) return why;
  }
  return {};
}

}  // namespace qs
