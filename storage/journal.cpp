// The commit of a change in two flushes and the finishing of a cut-off one. A commit: room
// first (every file the change extends), then the whole journal written over JOURNAL.DAT at
// its start and flushed (the first flush: from here the change is made), then the records,
// the history's lines and the files replaced, renamed or deleted, all flushed by one flush of
// the file system (the second), then the journal marked finished without a flush.
#include "storage/journal.h"

#include <algorithm>
#include <cstring>
#include <map>
#include <optional>

#include "os/file_io.h"
#include "storage/change_counter.h"
#include "storage/journal_rules.h"
#include "text/failure.h"

namespace qs {

namespace {
// A file of the folder opened to be written, made when it is missing.
constexpr OpenMode kReadWriteCreate{.access = Access::kReadWrite, .create = true};
}  // namespace

namespace {

// The steps' files opened once each while writes follow one another, closed before any other
// step; nothing is flushed until every step is done.
class OpenFiles {
 public:
  explicit OpenFiles(const std::filesystem::path& dir) : dir_(dir) {}
  ~OpenFiles() { Close(); }
  OpenFiles(const OpenFiles&) = delete;
  OpenFiles& operator=(const OpenFiles&) = delete;
  int Get(const std::string& name) {
    auto it = fds_.find(name);
    if (it != fds_.end()) return it->second;
    // A link put in the file's place after the journal was checked is not followed.
    int fd = OpenFile(dir_ / name, kReadWriteCreate, kJournalFinishLocation);
    fds_[name] = fd;
    return fd;
  }
  void Close() {
    for (auto& [name, fd] : fds_) CloseFile(fd);
    fds_.clear();
  }

 private:
  std::filesystem::path dir_;
  std::map<std::string, int> fds_;
};

// A replacement, rename or deletion, not flushed: the journal is on the disk before any of
// them, so what a power cut takes of one is done again from it.
void DoFileStep(const std::filesystem::path& dir, const JournalStep& step) {
  switch (step.kind) {
    case JournalStep::kReplace:
      ReplaceFileUnflushed(dir / step.name, step.bytes, step.location);
      return;
    case JournalStep::kRename:
      // Done already when the old name is gone (the change was cut off after it).
      if (FileExists(dir / step.name)) RenameFile(dir / step.name, dir / step.to, step.location);
      return;
    case JournalStep::kDelete:
      DeleteFile(dir / step.name, step.location);
      return;
    case JournalStep::kWrite:
      return;
  }
}

// Every step of a journal done again, without a flush.
void DoStepsAgain(const std::filesystem::path& dir, const std::vector<JournalStep>& steps) {
  OpenFiles files(dir);
  for (const JournalStep& step : steps) {
    if (step.kind != JournalStep::kWrite) {
      files.Close();
      DoFileStep(dir, step);
      continue;
    }
    int fd = files.Get(step.name);
    if (FileLength(fd, kJournalFinishLocation) < step.length) {
      ExtendTo(fd, step.length, kJournalFinishLocation);
    }
    WriteAt(fd, step.bytes.data(), step.bytes.size(), step.offset, kJournalFinishLocation);
  }
}

// Where the bytes of a file written only at its end stop: zero bytes after them are room
// reserved by a change cut off before its journal was in place, which never reached the file.
std::int64_t ContentEnd(int fd, std::int64_t length, int location, char& last) {
  char buf[4096];
  last = '\0';
  std::int64_t end = length;
  while (end > 0) {
    const std::int64_t from =
        std::max<std::int64_t>(0, end - static_cast<std::int64_t>(sizeof buf));
    const std::size_t want = static_cast<std::size_t>(end - from);
    if (ReadAt(fd, buf, want, from, location) != want) return end;
    std::size_t kept = want;
    while (kept > 0 && buf[kept - 1] == '\0') --kept;
    end = from + static_cast<std::int64_t>(kept);
    if (kept > 0) {
      last = buf[kept - 1];
      break;
    }
  }
  return end;
}

// What stands under the journal's name.
struct JournalFound {
  bool due = false;            // a change waits to be finished
  std::uint32_t version = 0;   // of the journal that waits
  std::uint64_t sequence = 0;  // of a version-2 journal, waiting or not
};

// The journal's bytes: only the header of one marked finished, which may be followed by the
// steps of any earlier, longer change.
std::string ReadJournalBytes(const std::filesystem::path& path) {
  std::string bytes;
  int fd = OpenFile(path, OpenMode{}, kJournalFinishLocation);
  try {
    bytes.resize(static_cast<std::size_t>(kJournalHeaderLen));
    bytes.resize(ReadAt(fd, bytes.data(), bytes.size(), 0, kJournalFinishLocation));
    const bool done = JournalVersionOf(bytes) == kJournalVersion &&
                      bytes.size() == static_cast<std::size_t>(kJournalHeaderLen) &&
                      bytes.substr(kJournalStateOffset, kJournalDone.size()) == kJournalDone;
    if (!done) {
      bytes.resize(static_cast<std::size_t>(FileLength(fd, kJournalFinishLocation)));
      bytes.resize(ReadAt(fd, bytes.data(), bytes.size(), 0, kJournalFinishLocation));
    }
  } catch (...) {
    CloseFile(fd);
    throw;
  }
  CloseFile(fd);
  return bytes;
}

// Reads the journal in `dir` and checks it as FinishJournal does before any step: one that
// cannot be trusted fails (57 or 72) with nothing touched.
JournalFound ReadJournal(const std::filesystem::path& dir, std::vector<JournalStep>& steps) {
  steps.clear();
  JournalFound found;
  const std::filesystem::path path = dir / kJournalName;
  const FileStatus st = NameStatus(path);
  if (!st.exists()) return found;
  if (st.kind != FileStatus::Kind::kPlain) throw Failure(kDeviceIoError, kJournalFolderLocation);
  // Refused by its length before a byte of it is read: no change of the program is longer.
  if (st.size > MaxJournalLength()) throw Failure(kDiskMediaError, kJournalTooLongLocation);
  const std::string bytes = ReadJournalBytes(path);
  found.sequence = JournalSequenceOf(bytes);
  switch (DecodeJournal(bytes, steps)) {
    case JournalCheck::kWhole:
      break;
    case JournalCheck::kDone:
    case JournalCheck::kCutOff:
      return found;
    case JournalCheck::kDamaged:
      throw Failure(kDiskMediaError, kJournalDamagedLocation);
    case JournalCheck::kUnknownVersion:
      throw Failure(kDiskMediaError, kJournalVersionLocation);
  }
  // The whole journal is checked before its first step is done: one it could not have
  // written leaves every file as it is, itself included.
  if (!JournalRefusal(dir, steps).empty()) throw Failure(kDiskMediaError, kJournalRefusedLocation);
  found.due = true;
  found.version = JournalVersionOf(bytes);
  return found;
}

// A journal that cannot be trusted, as opposed to one that could not be read.
bool Refused(const Failure& f) {
  switch (f.location()) {
    case kJournalFolderLocation:
    case kJournalTooLongLocation:
    case kJournalDamagedLocation:
    case kJournalVersionLocation:
    case kJournalRefusedLocation:
      return true;
    default:
      return false;
  }
}

// Whether the journal reads back as due; one that cannot be read is taken to be, so that it
// is finished, or found not to be, before anything else.
bool JournalDue(const std::filesystem::path& dir) {
  std::vector<JournalStep> steps;
  try {
    return ReadJournal(dir, steps).due;
  } catch (const Failure&) {
    return true;
  }
}

// Only the state changes: the steps stay, and the checksum over them.
void WriteFinishedMark(int fd, int location) {
  WriteAt(fd, kJournalDone.data(), kJournalDone.size(), kJournalStateOffset, location);
}

}  // namespace

bool JournalPending(const std::filesystem::path& dir) {
  std::vector<JournalStep> steps;
  try {
    return ReadJournal(dir, steps).due;
  } catch (const Failure&) {
    // Refused, or unreadable: nothing of the folder can be taken as whole while it stands.
    return true;
  }
}

bool ReadPendingJournal(const std::filesystem::path& dir, std::vector<JournalStep>& steps) {
  return ReadJournal(dir, steps).due;
}

bool FinishJournal(const std::filesystem::path& dir) {
  // The earlier protocol's journal beside, never renamed into place, so never committed: the
  // change did not happen.
  if (FileExists(dir / kJournalTempName))
    DeleteFile(dir / kJournalTempName, kJournalFinishLocation);
  std::vector<JournalStep> steps;
  const JournalFound found = ReadJournal(dir, steps);
  if (!found.due) return false;
  DoStepsAgain(dir, steps);
  SyncFileSystem(dir, kJournalFinishLocation);
  if (found.version == kFirstJournalVersion) {
    // The earlier release's journal goes as that release removed it; the next change makes a
    // JOURNAL.DAT of this one's.
    DeleteFile(dir / kJournalName, kJournalRemoveLocation);
    SyncFolder(dir, kJournalRemoveLocation);
    return true;
  }
  // Flushed here, unlike a commit's mark: a start does this once, and nothing after it keeps
  // count of what this journal named.
  int fd =
      OpenFile(dir / kJournalName, OpenMode{.access = Access::kReadWrite}, kJournalRemoveLocation);
  try {
    WriteFinishedMark(fd, kJournalRemoveLocation);
    SyncFile(fd, kJournalRemoveLocation);
  } catch (...) {
    CloseFile(fd);
    throw;
  }
  CloseFile(fd);
  return true;
}

Journal::Journal(const std::filesystem::path& dir, std::initializer_list<RecordFile*> files)
    : dir_(dir), files_(files) {
  for (RecordFile* f : files_) f->set_journal(this);
}

Journal::~Journal() {
  CloseMark();
}

void Journal::CloseMark() {
  CloseFile(mark_fd_);
  mark_fd_ = -1;
  marked_names_.clear();
}

void Journal::FinishFirst() {
  if (!unfinished_) return;
  // A change stopped after its commit is finished before another could put its journal in
  // place of this one's; what the files' openings had read is read afresh. A journal that
  // cannot be trusted fails here, again and again, until a person takes it away.
  CloseMark();
  FinishJournal(dir_);
  unfinished_ = false;
  for (RecordFile* f : files_) f->Forget();
}

void Journal::BeforeWriteOutside(const std::string& name) {
  if (!renamed_unflushed_.empty() && renamed_unflushed_ == name) {
    // The write would otherwise reach the disk on a file whose name may not have.
    SyncFolder(dir_, kJournalRemoveLocation);
    renamed_unflushed_.clear();
  }
  if (mark_fd_ < 0 ||
      std::find(marked_names_.begin(), marked_names_.end(), name) == marked_names_.end()) {
    return;
  }
  SyncFile(mark_fd_, kJournalRemoveLocation);
  CloseMark();
}

void Journal::FlushedWhole() {
  CloseMark();
}

void Journal::FlushLeftMark() {
  const std::filesystem::path path = dir_ / kJournalName;
  if (NameStatus(path).kind != FileStatus::Kind::kPlain) return;
  int fd = OpenFile(path, OpenMode{}, kJournalRemoveLocation);
  try {
    SyncFile(fd, kJournalRemoveLocation);
  } catch (...) {
    CloseFile(fd);
    throw;
  }
  CloseFile(fd);
}

void Journal::RenamedUnflushed(const std::string& name) {
  renamed_unflushed_ = name;
}

void Journal::Begin() {
  if (depth_ == 0) FinishFirst();
  if (depth_++ > 0) return;
  if (hold_ && !holding_signals_) {
    hold_(true);
    holding_signals_ = true;
  }
  for (RecordFile* f : files_) f->Hold();
}

void Journal::Release() {
  if (!holding_signals_) return;
  holding_signals_ = false;
  // A signal that waited acts here, with the folder whole.
  hold_(false);
}

void Journal::Replace(const std::string& name, std::string bytes, int location) {
  if (!active()) {
    FinishFirst();
    BeforeWriteOutside(name);
    ReplaceFile(dir_ / name, bytes, location);
    return;
  }
  file_steps_.push_back(JournalStep::Replace(name, std::move(bytes)));
  file_steps_.back().location = location;
}

void Journal::Rename(const std::string& from, const std::string& to, int location) {
  file_steps_.push_back(JournalStep::Rename(from, to));
  file_steps_.back().location = location;
}

void Journal::Delete(const std::string& name, int location) {
  file_steps_.push_back(JournalStep::Delete(name));
  file_steps_.back().location = location;
}

void Journal::Append(const std::string& name, std::string_view bytes, std::string_view opening,
                     int location) {
  const bool alone = !active();
  if (alone) Begin();
  auto same = std::find_if(appends_.begin(), appends_.end(),
                           [&](const PendingAppend& a) { return a.name == name; });
  if (same != appends_.end()) {
    same->bytes += bytes;
  } else {
    PendingAppend a;
    a.name = name;
    a.bytes = bytes;
    a.opening = opening;
    a.location = location;
    appends_.push_back(std::move(a));
  }
  if (alone) Commit();
}

void Journal::ReserveAppends(std::vector<JournalStep>& steps) {
  for (PendingAppend& a : appends_) {
    // Never through a link: the folder is untrusted, and the history is the folder's own file.
    a.created = !FileExists(dir_ / a.name);
    a.fd = OpenFile(dir_ / a.name, kReadWriteCreate, a.location);
    const std::int64_t length = FileLength(a.fd, a.location);
    char last = '\0';
    a.end = ContentEnd(a.fd, length, a.location, last);
    if (a.end == 0) a.bytes.insert(0, a.opening);
    // A file cut short inside a line (by hand: the program writes whole lines) gets its line
    // ended first, so the new lines stand on lines of their own.
    if (a.end > 0 && last != '\n') a.bytes.insert(0, "\n");
    // Room first, as for the records: a full disk fails here, with nothing changed.
    if (length > a.end) ShrinkTo(a.fd, a.end);
    ExtendTo(a.fd, a.end + static_cast<std::int64_t>(a.bytes.size()), a.location);
    JournalStep step = JournalStep::Write(
        a.name, a.end, a.end + static_cast<std::int64_t>(a.bytes.size()), a.bytes);
    step.location = a.location;
    steps.push_back(std::move(step));
  }
}

void Journal::WriteAppends() {
  std::vector<PendingAppend> appends = std::move(appends_);
  appends_.clear();
  try {
    // Flushed with the records, by the change's one flush of the file system.
    for (PendingAppend& a : appends) {
      WriteAt(a.fd, a.bytes.data(), a.bytes.size(), a.end, a.location);
    }
  } catch (...) {
    for (PendingAppend& a : appends) CloseFile(a.fd);
    throw;
  }
  for (PendingAppend& a : appends) CloseFile(a.fd);
}

void Journal::DropAppends(bool give_back_room) {
  for (PendingAppend& a : appends_) {
    if (a.fd < 0) continue;
    if (give_back_room) ShrinkTo(a.fd, a.end);
    CloseFile(a.fd);
    if (give_back_room && a.created) DiscardFile(dir_ / a.name);
  }
  appends_.clear();
}

std::vector<JournalStep> Journal::Steps() const {
  std::vector<JournalStep> steps;
  for (const RecordFile* f : files_) {
    if (!f->holding()) continue;
    for (const auto& [n, bytes] : f->held()) {
      steps.push_back(JournalStep::Write(f->path().filename().string(),
                                         static_cast<std::int64_t>(n - 1) * f->record_length(),
                                         f->HeldLength(), bytes));
    }
  }
  steps.insert(steps.end(), file_steps_.begin(), file_steps_.end());
  return steps;
}

std::vector<JournalStep> Journal::ChangedSteps() {
  for (RecordFile* f : files_) {
    if (f->holding()) f->ForgetUnchangedHeld();
  }
  return Steps();
}

void Journal::ForgetHeld() {
  for (RecordFile* f : files_) f->DropHeld(false);
}

void Journal::FinishJournalLeftInFolder() {
  // A journal this run did not leave (put in the folder while it ran) is never written over:
  // it is finished first, or, one that cannot be trusted, fails this change.
  std::vector<JournalStep> steps;
  JournalFound found;
  try {
    found = ReadJournal(dir_, steps);
  } catch (const Failure& f) {
    if (!Refused(f)) throw;
    found.due = true;
  }
  if (found.due) {
    unfinished_ = true;
    FinishFirst();
  }
  sequence_ = found.sequence;
}

bool Journal::WholeByItself(const std::vector<JournalStep>& steps, bool appends) {
  // One record within a page and nothing else is whole by itself. An append never is: its
  // file and the records are one change.
  if (appends || steps.size() != 1 || steps.front().kind != JournalStep::kWrite) return false;
  const JournalStep& step = steps.front();
  return step.offset / kPageLen ==
         (step.offset + static_cast<std::int64_t>(step.bytes.size()) - 1) / kPageLen;
}

void Journal::WriteThroughAlone() {
  for (RecordFile* f : files_) {
    if (!f->holding() || f->held().empty()) {
      f->DropHeld(false);
      continue;
    }
    BeforeWriteOutside(f->path().filename().string());
    f->ReserveHeld();
    f->WriteHeld();
    f->Sync();
  }
}

void Journal::ReserveRoom(std::vector<JournalStep>& steps) {
  ReserveAppends(steps);
  for (RecordFile* f : files_) {
    if (f->holding()) f->ReserveHeld();
  }
}

void Journal::WriteJournal(const std::vector<JournalStep>& steps, int location) {
  // The program never writes a journal it would refuse to finish (a file grown past what it
  // keeps, a link in a data file's place): the change fails while nothing has changed.
  const std::string journal = EncodeJournal(steps, sequence_ + 1);
  const auto length = static_cast<std::int64_t>(journal.size());
  if (length > MaxJournalLength()) throw Failure(kDiskMediaError, kJournalTooLongLocation);
  if (!JournalRefusal(dir_, steps).empty()) throw Failure(kDiskMediaError, kJournalRefusedLocation);
  // The last change's mark is written over, and flushed with this journal.
  CloseMark();
  const std::filesystem::path path = dir_ / kJournalName;
  const bool created = !FileExists(path);
  int fd = OpenFile(path, kReadWriteCreate, location);
  try {
    // Room first here too: a journal longer than the last fails on a full disk unwritten.
    if (FileLength(fd, location) < length) ExtendTo(fd, length, location);
  } catch (...) {
    CloseFile(fd);
    if (created) DiscardFile(path);
    throw;
  }
  // From the first byte written the journal says whether the change was made: should the
  // write or its flush fail, it is read back at once, and one that does not read as due (a
  // write that failed part-way) means the change never was.
  unfinished_ = true;
  try {
    WriteAt(fd, journal.data(), journal.size(), 0, location);
    if (created || !renamed_unflushed_.empty()) {
      // A new JOURNAL.DAT must be on the disk under its name, and a file renamed into place
      // since the last change under its new one, before any record is written: one flush of
      // the whole file system instead of the file's and the folder's.
      SyncFileSystem(dir_, location);
      renamed_unflushed_.clear();
    } else {
      SyncFile(fd, location);
    }
  } catch (...) {
    CloseFile(fd);
    if (!JournalDue(dir_)) {
      unfinished_ = false;
      if (created) DiscardFile(path);
    }
    throw;
  }
  ++sequence_;
  mark_fd_ = fd;
}

void Journal::WriteFiles(const CommitLocations& where) {
  for (RecordFile* f : files_) {
    if (!f->holding()) continue;
    if (f->held().empty()) {
      f->DropHeld(false);
      continue;
    }
    f->WriteHeld();
  }
  WriteAppends();
  std::vector<JournalStep> steps = std::move(file_steps_);
  file_steps_.clear();
  for (const JournalStep& step : steps) DoFileStep(dir_, step);
  // Every record file, the history and every file replaced, renamed or deleted, in one flush.
  SyncFileSystem(dir_, where.folder_flush);
}

void Journal::MarkFinished(const std::vector<JournalStep>& steps, int location) {
  // Not flushed: should a power cut take the mark, the next start does the steps again, each
  // repeatable, over the same files. A write outside a change to a file this one named
  // flushes the mark first (BeforeWriteOutside); the next change's journal, flushed, takes
  // its place.
  WriteFinishedMark(mark_fd_, location);
  for (const JournalStep& step : steps) {
    marked_names_.push_back(step.name);
    if (!step.to.empty()) marked_names_.push_back(step.to);
  }
}

void Journal::DropChange() {
  ForgetHeld();
  file_steps_.clear();
  DropAppends(false);
  CloseMark();
}

void Journal::Commit(const CommitLocations& where) {
  if (depth_ == 0 || --depth_ > 0) return;
  try {
    CommitOutermost(where);
  } catch (...) {
    Release();
    throw;
  }
  Release();
}

void Journal::CommitOutermost(const CommitLocations& where) {
  std::vector<JournalStep> steps;
  // Odd while this commit writes to the folder, for the readers beside the program.
  std::optional<ChangeWindow> counter;
  try {
    steps = ChangedSteps();
    if (steps.empty() && appends_.empty()) {
      ForgetHeld();
      return;
    }
    FinishJournalLeftInFolder();
    counter.emplace(dir_);
    if (WholeByItself(steps, !appends_.empty())) {
      WriteThroughAlone();
      return;
    }
    ReserveRoom(steps);
    WriteJournal(steps, where.put_in_place);
  } catch (...) {
    // Before the journal's first byte nothing has changed; from it on, the change is finished
    // from the journal, or found never made, before anything else.
    if (unfinished_) {
      DropChange();
    } else {
      if (counter) counter->NothingChanged();
      Abandon();
    }
    throw;
  }
  try {
    WriteFiles(where);
    MarkFinished(steps, where.remove);
  } catch (...) {
    DropChange();
    throw;
  }
  unfinished_ = false;
}

void Journal::Abandon() {
  depth_ = 0;
  file_steps_.clear();
  DropAppends(true);
  for (RecordFile* f : files_) {
    if (f->holding()) f->DropHeld(true);
  }
  Release();
}

void Journal::WriteOne(RecordFile& file, RecordNumber first, std::string_view records) {
  Begin();
  try {
    file.WriteRun(first, records);
  } catch (...) {
    Abandon();
    throw;
  }
  Commit();
}

}  // namespace qs
