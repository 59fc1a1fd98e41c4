// Crash states: a small model of the disk replaying the traced operations.
#include "tests/support/crash_states.h"

#include <fcntl.h>

#include <fstream>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <sstream>

#include "commands/history_reading.h"
#include "model/data_files.h"
#include "model/history.h"
#include "storage/records.h"
#include "tests/support/harness.h"
#include "text/number_text.h"

namespace qs::test {

namespace fs = std::filesystem;

// Works out which folder contents a crash could leave during a change, and checks that the program
// recovers from each. A change is first run once with its file operations traced. Those operations
// are replayed on a model of the disk that keeps current and flushed data apart, which yields a
// list of distinct folder images. The program is then started on each image, and the folder it
// leaves must mean the same as one seen between changes and keep the rules that tie the data files
// together. Folders travel between these steps as maps from file name to bytes.
FolderImage ReadFolder(const fs::path& dir) {
  FolderImage image;
  for (const auto& e : fs::directory_iterator(dir)) {
    if (!e.is_regular_file()) continue;
    std::ifstream in(e.path(), std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    image[e.path().filename().string()] = ss.str();
  }
  return image;
}

// The folder is emptied first, so a file absent from the image is absent from the folder too.
void LayFolder(const fs::path& dir, const FolderImage& image) {
  for (const auto& e : fs::directory_iterator(dir)) fs::remove_all(e.path());
  for (const auto& [name, bytes] : image) {
    std::ofstream out(dir / name, std::ios::binary);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  }
}

namespace {

// One file as the program sees it and as the disk holds it for sure.
struct DiskFile {
  std::string current;
  std::string flushed;
};

class Disk {
 public:
  explicit Disk(const FolderImage& before) {
    for (const auto& [name, bytes] : before) {
      // The starting folder counts as fully flushed, so only the traced operations can have data
      // to lose.
      names_[name] = std::make_shared<DiskFile>(DiskFile{bytes, bytes});
    }
  }

  // Creating, renaming and deleting change the one name table behind both views, so in this model
  // they reach the disk at once and in order. Written data can lag behind: a write alters current
  // alone, and a flush copies it to flushed.
  void Apply(const TracedOp& op) {
    const std::string name = op.path.filename().string();
    switch (op.kind) {
      case TracedOp::kCreate:
        names_[name] = std::make_shared<DiskFile>();
        return;
      case TracedOp::kTruncate:
        Resize(name, op.offset, true);
        return;
      case TracedOp::kExtend:
        Resize(name, op.offset, false);
        return;
      case TracedOp::kWrite: {
        DiskFile& f = File(name);
        std::size_t end = static_cast<std::size_t>(op.offset) + op.bytes.size();
        // A write past the end fills the gap with zeros: 10 bytes at offset 100 of an 80-byte file
        // make it 110 long, with zeros from 80 to 99.
        if (f.current.size() < end) f.current.resize(end, '\0');
        f.current.replace(static_cast<std::size_t>(op.offset), op.bytes.size(), op.bytes);
        return;
      }
      case TracedOp::kFlush:
        File(name).flushed = File(name).current;
        return;
      case TracedOp::kFlushAll:
        for (auto& [file, f] : names_) f->flushed = f->current;
        return;
      case TracedOp::kRename: {
        auto it = names_.find(name);
        if (it == names_.end()) return;
        // The file keeps both its views under the new name and takes the place of one already
        // there. If it was written but not flushed before the rename, the flushed view shows the
        // new name with the old or empty contents.
        names_[op.to.filename().string()] = it->second;
        names_.erase(it);
        return;
      }
      case TracedOp::kDelete:
        names_.erase(name);
        return;
    }
  }

  FolderImage Image(bool flushed_only) const {
    FolderImage image;
    for (const auto& [name, f] : names_) image[name] = flushed_only ? f->flushed : f->current;
    return image;
  }

 private:
  DiskFile& File(const std::string& name) {
    auto& f = names_[name];
    if (!f) f = std::make_shared<DiskFile>();
    return *f;
  }
  // A length change is metadata: it reaches the disk in order, the data it uncovers as zeros.
  void Resize(const std::string& name, std::int64_t length, bool shrink) {
    DiskFile& f = File(name);
    const auto n = static_cast<std::size_t>(length);
    for (std::string* s : {&f.current, &f.flushed}) {
      // With current at 200 bytes and flushed at 100, extending to 150 leaves current alone and
      // pads flushed with 50 zeros. Truncating to 150 sets both to that length.
      if (s->size() < n || shrink) s->resize(n, '\0');
    }
  }

  std::map<std::string, std::shared_ptr<DiskFile>> names_;
};

}  // namespace

// After each operation this adds the folder with everything on the disk, with all unflushed data
// lost, and with one file's unflushed data lost at a time. A write that crosses a page boundary
// also adds its torn forms.
std::vector<CrashState> CrashStates(const FolderImage& before, const std::vector<TracedOp>& ops) {
  std::vector<CrashState> states;
  std::set<FolderImage> seen;
  auto add = [&](std::string how, FolderImage image) {
    // The image is copied into the set before it is moved into the list. A repeated image is
    // dropped, so each state keeps the first description that led to it.
    if (seen.insert(image).second) states.push_back({std::move(how), std::move(image)});
  };
  Disk disk(before);
  add("before the first operation", disk.Image(false));
  for (std::size_t k = 0; k < ops.size(); ++k) {
    const TracedOp& op = ops[k];
    // Taken before the operation is applied, since a torn write needs the bytes it was about to
    // replace.
    const FolderImage prior = disk.Image(false);
    disk.Apply(op);
    const std::string at = "after operation " + std::to_string(k + 1);
    add(at, disk.Image(false));
    const FolderImage flushed = disk.Image(true);
    add(at + ", unflushed data lost", flushed);
    // Each file's unflushed data lost alone, the others' on the disk.
    const FolderImage all = disk.Image(false);
    for (const auto& [file, bytes] : all) {
      if (flushed.at(file) == bytes) continue;
      FolderImage one = all;
      one[file] = flushed.at(file);
      std::string how = at;
      how += ", unflushed data of ";
      how += file;
      how += " lost";
      add(how, one);
    }
    if (op.kind != TracedOp::kWrite) continue;
    const std::string name = op.path.filename().string();
    const std::int64_t end = op.offset + static_cast<std::int64_t>(op.bytes.size());
    // Only boundaries strictly inside the write can tear it. A write of 5000 bytes at 4000 ends at
    // 9000 and is cut at 4096 and at 8192; one of 4096 bytes at 4096 is not cut.
    for (std::int64_t page = (op.offset / 4096 + 1) * 4096; page < end; page += 4096) {
      const FolderImage now = disk.Image(false);
      auto it = prior.find(name);
      std::string old = it == prior.end() ? std::string() : it->second;
      const std::string& full = now.at(name);
      // Zeros bring the old contents to the new length, so both halves can be cut at the same
      // place and the torn file has its full size.
      old.resize(full.size(), '\0');
      const auto cut = static_cast<std::size_t>(page);
      FolderImage first = now, second = now;
      first[name] = full.substr(0, cut) + old.substr(cut);
      second[name] = old.substr(0, cut) + full.substr(cut);
      add(at + ", torn at byte " + std::to_string(page) + " (first part only)", first);
      add(at + ", torn at byte " + std::to_string(page) + " (second part only)", second);
    }
  }
  return states;
}

namespace {

std::string Get(const FolderImage& image, const char* name) {
  auto it = image.find(name);
  return it == image.end() ? std::string() : it->second;
}

bool Zero(std::string_view rec) {
  return rec.find_first_not_of('\0') == std::string_view::npos;
}

// The records of a file, cut to whole records.
std::vector<std::string> Records(const FolderImage& image, const char* name, int len) {
  std::string bytes = Get(image, name);
  std::vector<std::string> out;
  // A tail shorter than a record is left out. With records of 110 bytes, a file of 896 gives 8
  // records and drops the last 16 bytes.
  for (std::size_t at = 0; at + static_cast<std::size_t>(len) <= bytes.size(); at += len) {
    out.push_back(bytes.substr(at, static_cast<std::size_t>(len)));
  }
  return out;
}

template <typename R>
R As(const std::string& bytes) {
  R r;
  // Copying the bytes avoids reading a record through a pointer that may be misaligned for it. The
  // string must hold at least sizeof(R) bytes.
  std::memcpy(&r, bytes.data(), sizeof r);
  return r;
}

}  // namespace

// Turns a folder into text that is equal for two folders holding the same data. Records never
// written, open lines that are not active and files not named here are left out, so padding or a
// leftover scratch file makes no difference.
std::string Meaning(const FolderImage& image) {
  std::ostringstream out;
  std::vector<std::string> items = Records(image, kInventName, kItemLen);
  std::vector<std::string> details = Records(image, kInvent2Name, kDetailLen);
  for (std::size_t s = 0; s < std::max(items.size(), details.size()); ++s) {
    // A slot missing from the shorter file reads as zeros, so an item and its details stay paired
    // by slot even when the two lengths differ.
    std::string item = s < items.size() ? items[s] : std::string(kItemLen, '\0');
    std::string detail = s < details.size() ? details[s] : std::string(kDetailLen, '\0');
    if (Zero(item) && Zero(detail)) continue;
    out << "item " << s + 1 << ": " << item << " | " << detail << "\n";
  }
  for (const std::string& line : Records(image, kOpenPoName, kOpenLineLen)) {
    if (As<OpenOrderLine>(line).LSTAT[0] == 'A') out << "open line: " << line << "\n";
  }
  std::vector<std::string> suppliers = Records(image, kSupplierName, kSupplierLen);
  for (std::size_t s = 0; s < suppliers.size(); ++s) {
    if (!Zero(suppliers[s])) out << "supplier " << s + 1 << ": " << suppliers[s] << "\n";
  }
  out << "MACHINE.DAT: " << Get(image, kMachineName) << "\nLPO.DAT: " << Get(image, kLpoName)
      << "\n";
  // The history's lines, not the room a change cut off before its journal left after them.
  std::string history = Get(image, kHistoryName);
  // When nothing but zeros is found, npos + 1 wraps to 0 and the whole text is erased.
  history.erase(history.find_last_not_of('\0') + 1);
  out << "HISTORY.CSV: " << history;
  return out.str();
}

namespace {

// The rule of the history: every line reads, and each present item's quantity on hand is
// the one its last line leaves.
void HistoryRules(const FolderImage& image, const std::vector<std::string>& items,
                  const std::vector<std::string>& details, std::vector<std::string>& broken) {
  std::string bytes = Get(image, kHistoryName);
  bytes.erase(bytes.find_last_not_of('\0') + 1);
  if (bytes.empty()) return;
  if (bytes.back() != '\n') broken.push_back("HISTORY.CSV ends inside a line");
  std::map<std::string, std::optional<double>> last;
  // Reading starts after the header line, which is why the count starts at 2.
  std::size_t at = bytes.find('\n') + 1;
  for (long number = 2; at < bytes.size(); ++number) {
    // A last line without a newline runs to the end of the text, and the step past it then ends
    // the loop.
    std::size_t lf = std::min(bytes.find('\n', at), bytes.size());
    std::vector<std::string> fields;
    std::string why;
    HistoryLine line;
    if (!SplitHistoryRow(bytes.substr(at, lf - at), fields, why) ||
        !ParseHistoryFields(fields, line, why)) {
      broken.push_back("HISTORY.CSV line " + std::to_string(number) + ": " + why);
    } else {
      // Later lines overwrite earlier ones, so the map ends up with the last quantity for each
      // stock number.
      last[line.stock_number] = line.on_hand_after;
    }
    at = lf + 1;
  }
  for (std::size_t s = 0; s < items.size() && s < details.size(); ++s) {
    const ItemRecord item = As<ItemRecord>(items[s]);
    const char stat = item.STAT[0];
    if (stat != 'A' && stat != 'O' && stat != 'C') continue;
    auto it = last.find(HistoryText(item.ITEM));
    // An item with no history line, or whose last line gives no quantity, has nothing to be
    // compared with.
    if (it == last.end() || !it->second) continue;
    const float on_hand = ReadNumber(Field(As<ItemDetailRecord>(details[s]).SOH));
    // The history value is narrowed to float because the stored quantity is read as one; 0.1 as a
    // double and as a float would not compare equal.
    if (static_cast<float>(*it->second) != on_hand) {
      broken.push_back("item " + std::to_string(s + 1) + " has " + std::to_string(on_hand) +
                       " on hand, its last history line " + std::to_string(*it->second));
    }
  }
}

}  // namespace

// Checks the link between items and open lines both ways: an active line must name an item on
// order, and an item on order must be named by an active line. A present item also needs its
// details. The result holds one text per breach and is empty when the rules hold.
std::vector<std::string> BrokenRules(const FolderImage& image) {
  std::vector<std::string> broken;
  std::vector<std::string> items = Records(image, kInventName, kItemLen);
  std::vector<std::string> details = Records(image, kInvent2Name, kDetailLen);
  std::set<long> named;
  for (const std::string& bytes : Records(image, kOpenPoName, kOpenLineLen)) {
    OpenOrderLine line = As<OpenOrderLine>(bytes);
    if (line.LSTAT[0] != 'A') continue;
    long slot = static_cast<long>(ReadNumber(Field(line.LITEM)));
    named.insert(slot);
    // Slots count from 1, so slot 3 is items[2]. A slot outside the file gets a zero status and is
    // reported like an item not on order.
    char stat = slot >= 1 && static_cast<std::size_t>(slot) <= items.size()
                    ? items[static_cast<std::size_t>(slot - 1)][18]
                    : '\0';
    if (stat != 'O' && stat != 'C') {
      broken.push_back("open line of slot " + std::to_string(slot) + " names an item not on order");
    }
  }
  for (std::size_t s = 0; s < items.size(); ++s) {
    char stat = items[s][18];
    long slot = static_cast<long>(s + 1);
    if ((stat == 'O' || stat == 'C') && named.count(slot) == 0) {
      broken.push_back("item " + std::to_string(slot) + " on order without an open line");
    }
    bool present = stat == 'A' || stat == 'O' || stat == 'C';
    if (present && (s >= details.size() || Zero(details[s]))) {
      broken.push_back("item " + std::to_string(slot) + " without its details");
    }
  }
  HistoryRules(image, items, details, broken);
  return broken;
}

namespace {

// The lines of `meant` that none of the whole states has.
std::string Strange(const std::string& meant, const std::set<std::string>& whole) {
  std::istringstream in(meant);
  std::string line, out;
  while (std::getline(in, line)) {
    // getline drops the newline; putting it back keeps a line that ends in 1 from matching one
    // that ends in 12.
    line += "\n";
    bool known = false;
    for (const std::string& w : whole) known = known || w.find(line) != std::string::npos;
    if (!known) out += line;
  }
  return out.empty() ? "(a line missing)\n" : out;
}

// With none of these three files present, the start may end on the new installation screen, and
// the main menu and the earlier meanings are then not asked for.
bool NewInstallation(const FolderImage& image) {
  return image.count(kMachineName) == 0 && image.count(kChkName) == 0 &&
         image.count(kInventName) == 0;
}

// Keeps what the folder means at every key: no change is under way while a key is awaited,
// so each of these is the state before or after one of the flow's changes.
class KeyWatchIo : public ScriptIo {
 public:
  explicit KeyWatchIo(const fs::path& dir) : dir_(dir) {}
  int ReadKey() override {
    // The folder is read before the key is handed over, so the text covers the changes finished so
    // far and none that this key sets off.
    meanings.insert(Meaning(ReadFolder(dir_)));
    return ScriptIo::ReadKey();
  }
  std::set<std::string> meanings;

 private:
  fs::path dir_;
};

// Starts the program on every state a crash during `ops` could leave; each must mean one of
// `whole`, keep the rules and reach the main menu.
CrashReport StartOnEveryState(const FolderImage& before, const std::vector<TracedOp>& ops,
                              const std::set<std::string>& whole) {
  CrashReport report;
  for (const CrashState& state : CrashStates(before, ops)) {
    ++report.states;
    Rig rig;
    LayFolder(rig.dir, state.image);
    rig.Keys("Y");
    rig.RunProgram();
    std::vector<std::string> wrong;
    // Every screen is searched, since an error screen may have been replaced by the time the run
    // ends.
    for (const std::string& screen : rig.io.screens_at_keys) {
      if (screen.find("EXECUTION ERROR") != std::string::npos) wrong.push_back("error screen");
    }
    bool installing =
        NewInstallation(state.image) && rig.Dump().find("NEW INSTALLATION") != std::string::npos;
    if (!installing && rig.At(2, 35, 9) != "MAIN MENU") wrong.push_back("no main menu");
    // Read after the run, so the folder is judged with whatever the start-up repaired, and not as
    // the crash left it.
    FolderImage found = ReadFolder(rig.dir);
    const std::string meant = Meaning(found);
    if (!installing && whole.count(meant) == 0) {
      wrong.push_back("not a state before or after a change:\n" + Strange(meant, whole));
    }
    for (const std::string& rule : BrokenRules(found)) wrong.push_back(rule);
    if (wrong.empty()) continue;
    std::string text = state.how;
    for (const std::string& w : wrong) text += "; " + w;
    report.wrong.push_back(text);
  }
  return report;
}

}  // namespace

// Runs the keys once to gather both the traced operations and the accepted meanings: those at each
// key, the one before and the one after. A flow of several changes thus accepts each state between
// them.
CrashReport CheckCrashStates(const FolderImage& before, const std::string& keys) {
  std::vector<TracedOp> ops;
  std::set<std::string> whole;  // what the folder meant between the flow's changes
  {
    Rig rig;
    LayFolder(rig.dir, before);
    KeyWatchIo io(rig.dir);
    io.screen = &rig.sys.screen;
    for (char c : keys) io.keys.push_back(static_cast<unsigned char>(c));
    rig.sys.io = &io;
    rig.sys.printer.set_io(&io);
    // The trace covers the run alone; it is switched off before the program is started on the
    // crash states, so those runs add nothing to ops.
    TraceFileOps(&ops);
    rig.RunProgram();
    TraceFileOps(nullptr);
    whole = io.meanings;
    whole.insert(Meaning(before));
    whole.insert(Meaning(ReadFolder(rig.dir)));
    // The local io is destroyed before the rig, so the rig gets its own back and is not left
    // pointing at it.
    rig.sys.io = &rig.io;
    rig.sys.printer.set_io(&rig.io);
  }
  return StartOnEveryState(before, ops, whole);
}

// No keys are watched here, so only the states before and after are accepted. The callback should
// make a single change, because a state between two changes would be reported as wrong.
CrashReport CheckCrashStates(const FolderImage& before,
                             const std::function<void(const std::filesystem::path&)>& change) {
  std::vector<TracedOp> ops;
  std::set<std::string> whole;
  {
    Rig rig;
    LayFolder(rig.dir, before);
    TraceFileOps(&ops);
    change(rig.dir);
    TraceFileOps(nullptr);
    whole.insert(Meaning(before));
    whole.insert(Meaning(ReadFolder(rig.dir)));
  }
  return StartOnEveryState(before, ops, whole);
}

}  // namespace qs::test
