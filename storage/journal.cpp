// The journal's file layout, the commit of a change and the finishing of a cut-off one.
// Layout, little-endian: "QSJOURNL", version (4 bytes), number of steps (4), the steps, and
// the CRC-32 (zlib's) of everything before it. A step: kind (1), name length (2), name, then
// for a write offset (8), length (8), byte count (4), bytes; for a replacement byte count (4),
// bytes; for a rename the new name's length (2) and the name; nothing more for a deletion.
#include "storage/journal.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <zlib.h>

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

constexpr char kMagic[8] = {'Q', 'S', 'J', 'O', 'U', 'R', 'N', 'L'};

void PutInt(std::string& out, std::uint64_t v, int bytes) {
  for (int i = 0; i < bytes; ++i) out.push_back(static_cast<char>((v >> (8 * i)) & 0xff));
}

void PutText(std::string& out, const std::string& s, int len_bytes) {
  PutInt(out, s.size(), len_bytes);
  out += s;
}

std::uint32_t Crc(std::string_view bytes) {
  return static_cast<std::uint32_t>(
      ::crc32(0L, reinterpret_cast<const Bytef*>(bytes.data()), static_cast<uInt>(bytes.size())));
}

// Reads the layout back; every read is checked against the end.
class Reader {
 public:
  explicit Reader(std::string_view bytes) : bytes_(bytes) {}
  bool Int(int bytes, std::uint64_t& v) {
    if (bytes_.size() - pos_ < static_cast<std::size_t>(bytes)) return false;
    v = 0;
    for (int i = 0; i < bytes; ++i) {
      v |= static_cast<std::uint64_t>(static_cast<unsigned char>(bytes_[pos_ + i])) << (8 * i);
    }
    pos_ += static_cast<std::size_t>(bytes);
    return true;
  }
  bool Text(int len_bytes, std::string& s) {
    std::uint64_t n;
    if (!Int(len_bytes, n) || bytes_.size() - pos_ < n) return false;
    s.assign(bytes_.substr(pos_, static_cast<std::size_t>(n)));
    pos_ += static_cast<std::size_t>(n);
    return true;
  }
  bool AtEnd() const { return pos_ == bytes_.size(); }

 private:
  std::string_view bytes_;
  std::size_t pos_ = 0;
};

// Only a plain file name of the data folder: a journal never reaches outside it.
bool PlainName(const std::string& name) {
  return !name.empty() && name != "." && name != ".." &&
         name.find_first_of(std::string_view("/\0", 2)) == std::string::npos;
}

bool ReadStep(Reader& r, JournalStep& step) {
  std::uint64_t kind;
  if (!r.Int(1, kind) || !r.Text(2, step.name) || !PlainName(step.name)) return false;
  step.kind = static_cast<JournalStep::Kind>(kind);
  std::uint64_t offset, length;
  switch (step.kind) {
    case JournalStep::kWrite:
      if (!r.Int(8, offset) || !r.Int(8, length) || !r.Text(4, step.bytes)) return false;
      step.offset = static_cast<std::int64_t>(offset);
      step.length = static_cast<std::int64_t>(length);
      return step.offset >= 0 && step.length >= 0;
    case JournalStep::kReplace:
      return r.Text(4, step.bytes);
    case JournalStep::kRename:
      return r.Text(2, step.to) && PlainName(step.to);
    case JournalStep::kDelete:
      return true;
  }
  return false;
}

// The steps' files opened once each while writes follow one another, flushed and closed
// before any other step.
class OpenFiles {
 public:
  explicit OpenFiles(const std::filesystem::path& dir) : dir_(dir) {}
  ~OpenFiles() {
    for (auto& [name, fd] : fds_) CloseFile(fd);
  }
  int Get(const std::string& name) {
    auto it = fds_.find(name);
    if (it != fds_.end()) return it->second;
    // A link put in the file's place after the journal was checked is not followed.
    int fd = OpenFile(dir_ / name, O_RDWR | O_CREAT | O_NOFOLLOW, kJournalFinishLocation);
    fds_[name] = fd;
    return fd;
  }
  void SyncAndClose() {
    for (auto& [name, fd] : fds_) SyncFile(fd, kJournalFinishLocation);
    for (auto& [name, fd] : fds_) CloseFile(fd);
    fds_.clear();
  }

 private:
  std::filesystem::path dir_;
  std::map<std::string, int> fds_;
};

// The folder is flushed once after all the steps, before the journal goes.
void DoFileStep(const std::filesystem::path& dir, const JournalStep& step) {
  switch (step.kind) {
    case JournalStep::kReplace:
      ReplaceFile(dir / step.name, step.bytes, step.location, false);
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

void RemoveJournal(const std::filesystem::path& dir, int location) {
  DeleteFile(dir / kJournalName, location);
  SyncFolder(dir, location);
}

}  // namespace

JournalStep JournalStep::Write(std::string name, std::int64_t offset, std::int64_t length,
                               std::string bytes) {
  JournalStep step;
  step.kind = kWrite;
  step.name = std::move(name);
  step.offset = offset;
  step.length = length;
  step.bytes = std::move(bytes);
  return step;
}

JournalStep JournalStep::Replace(std::string name, std::string bytes) {
  JournalStep step;
  step.kind = kReplace;
  step.name = std::move(name);
  step.bytes = std::move(bytes);
  return step;
}

JournalStep JournalStep::Rename(std::string from, std::string to) {
  JournalStep step;
  step.kind = kRename;
  step.name = std::move(from);
  step.to = std::move(to);
  return step;
}

JournalStep JournalStep::Delete(std::string name) {
  JournalStep step;
  step.kind = kDelete;
  step.name = std::move(name);
  return step;
}

std::string EncodeJournal(const std::vector<JournalStep>& steps) {
  std::string out(kMagic, sizeof kMagic);
  PutInt(out, kJournalVersion, 4);
  PutInt(out, steps.size(), 4);
  for (const JournalStep& step : steps) {
    PutInt(out, step.kind, 1);
    PutText(out, step.name, 2);
    switch (step.kind) {
      case JournalStep::kWrite:
        PutInt(out, static_cast<std::uint64_t>(step.offset), 8);
        PutInt(out, static_cast<std::uint64_t>(step.length), 8);
        PutText(out, step.bytes, 4);
        break;
      case JournalStep::kReplace:
        PutText(out, step.bytes, 4);
        break;
      case JournalStep::kRename:
        PutText(out, step.to, 2);
        break;
      case JournalStep::kDelete:
        break;
    }
  }
  PutInt(out, Crc(out), 4);
  return out;
}

JournalCheck DecodeJournal(std::string_view bytes, std::vector<JournalStep>& steps) {
  steps.clear();
  constexpr std::size_t kHeader = sizeof kMagic + 8;
  if (bytes.size() < kHeader + 4 || std::memcmp(bytes.data(), kMagic, sizeof kMagic) != 0) {
    return JournalCheck::kDamaged;
  }
  Reader head(bytes.substr(sizeof kMagic, 8));
  std::uint64_t version, count;
  head.Int(4, version);
  head.Int(4, count);
  // A later layout may check itself another way: its version is looked at first.
  if (version != kJournalVersion) return JournalCheck::kUnknownVersion;
  Reader crc(bytes.substr(bytes.size() - 4));
  std::uint64_t stored;
  crc.Int(4, stored);
  std::string_view body = bytes.substr(0, bytes.size() - 4);
  if (stored != Crc(body)) return JournalCheck::kDamaged;
  Reader r(body.substr(kHeader));
  for (std::uint64_t i = 0; i < count; ++i) {
    JournalStep step;
    if (!ReadStep(r, step)) {
      steps.clear();
      return JournalCheck::kDamaged;
    }
    steps.push_back(std::move(step));
  }
  if (!r.AtEnd()) {
    steps.clear();
    return JournalCheck::kDamaged;
  }
  return JournalCheck::kWhole;
}

bool JournalPending(const std::filesystem::path& dir) {
  return FileExists(dir / kJournalName);
}

bool ReadPendingJournal(const std::filesystem::path& dir, std::vector<JournalStep>& steps) {
  const std::filesystem::path path = dir / kJournalName;
  struct stat st;
  if (::lstat(path.c_str(), &st) != 0) return false;
  if (!S_ISREG(st.st_mode)) throw Failure(kDeviceIoError, kJournalFolderLocation);
  // Refused by its length before a byte of it is read: no change of the program is longer.
  if (st.st_size > MaxJournalLength()) throw Failure(kDiskMediaError, kJournalTooLongLocation);
  switch (DecodeJournal(ReadWholeFile(path, kJournalFinishLocation), steps)) {
    case JournalCheck::kWhole:
      break;
    case JournalCheck::kDamaged:
      throw Failure(kDiskMediaError, kJournalDamagedLocation);
    case JournalCheck::kUnknownVersion:
      throw Failure(kDiskMediaError, kJournalVersionLocation);
  }
  // The whole journal is checked before its first step is done: one it could not have
  // written leaves every file as it is, itself included.
  if (!JournalRefusal(dir, steps).empty()) throw Failure(kDiskMediaError, kJournalRefusedLocation);
  return true;
}

bool FinishJournal(const std::filesystem::path& dir) {
  // Never renamed into place, so never committed: the change did not happen.
  if (FileExists(dir / kJournalTempName))
    DeleteFile(dir / kJournalTempName, kJournalFinishLocation);
  std::vector<JournalStep> steps;
  if (!ReadPendingJournal(dir, steps)) return false;
  OpenFiles files(dir);
  for (const JournalStep& step : steps) {
    if (step.kind != JournalStep::kWrite) {
      files.SyncAndClose();
      DoFileStep(dir, step);
      continue;
    }
    int fd = files.Get(step.name);
    if (FileLength(fd, kJournalFinishLocation) < step.length) {
      ExtendTo(fd, step.length, kJournalFinishLocation);
    }
    WriteAt(fd, step.bytes.data(), step.bytes.size(), step.offset, kJournalFinishLocation);
  }
  files.SyncAndClose();
  SyncFolder(dir, kJournalFinishLocation);
  RemoveJournal(dir, kJournalRemoveLocation);
  return true;
}

Journal::Journal(const std::filesystem::path& dir, std::initializer_list<RecordFile*> files)
    : dir_(dir), files_(files) {
  for (RecordFile* f : files_) f->set_journal(this);
}

void Journal::FinishFirst() {
  if (!unfinished_) return;
  // A change stopped after its commit is finished before another could put its journal in
  // place of this one's; what the files' openings had read is read afresh. A journal that
  // cannot be trusted fails here, again and again, until a person takes it away.
  FinishJournal(dir_);
  unfinished_ = false;
  for (RecordFile* f : files_) f->Forget();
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
    a.fd = OpenFile(dir_ / a.name, O_RDWR | O_CREAT | O_NOFOLLOW, a.location);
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
    for (PendingAppend& a : appends) {
      WriteAt(a.fd, a.bytes.data(), a.bytes.size(), a.end, a.location);
      SyncFile(a.fd, a.location);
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

void Journal::PutInPlace(const std::vector<JournalStep>& steps, int location) {
  // The program never writes a journal it would refuse to finish (a file grown past what it
  // keeps, a link in a data file's place): the change fails while nothing has changed.
  std::string journal = EncodeJournal(steps);
  if (static_cast<std::int64_t>(journal.size()) > MaxJournalLength()) {
    throw Failure(kDiskMediaError, kJournalTooLongLocation);
  }
  if (!JournalRefusal(dir_, steps).empty()) throw Failure(kDiskMediaError, kJournalRefusedLocation);
  // Written as JOURNAL.TMP beside, flushed and renamed to JOURNAL.DAT; the folder is flushed
  // below, once the journal counts as unfinished.
  ReplaceFile(dir_ / kJournalName, journal, location, false);
  // From the rename on the change is made: should this flush fail, it is finished all the
  // same (at once after the error screen, or at the next start).
  unfinished_ = true;
  SyncFolder(dir_, location);
}

void Journal::Apply(const CommitLocations& where) {
  std::vector<RecordFile*> written;
  for (RecordFile* f : files_) {
    if (!f->holding()) continue;
    if (f->held().empty()) {
      f->DropHeld(false);
      continue;
    }
    f->WriteHeld();
    written.push_back(f);
  }
  for (RecordFile* f : written) f->Sync();
  WriteAppends();
  std::vector<JournalStep> steps = std::move(file_steps_);
  file_steps_.clear();
  for (const JournalStep& step : steps) DoFileStep(dir_, step);
  // Renames and deletions are on the disk before the journal that would do them again goes.
  if (!steps.empty()) SyncFolder(dir_, where.folder_flush);
  RemoveJournal(dir_, where.remove);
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
    for (RecordFile* f : files_) {
      if (f->holding()) f->ForgetUnchangedHeld();
    }
    steps = Steps();
    if (steps.empty() && appends_.empty()) {
      for (RecordFile* f : files_) f->DropHeld(false);
      return;
    }
    // A journal this run did not leave (put in the folder while it ran) is never written over
    // nor removed: it is finished first, or, one that cannot be trusted, fails this change.
    if (JournalPending(dir_)) {
      unfinished_ = true;
      FinishFirst();
    }
    counter.emplace(dir_);
    // One record within a page and nothing else is whole by itself: written through as
    // before, without a journal. An append never is: its file and the records are one change.
    if (appends_.empty() && steps.size() == 1 && steps.front().kind == JournalStep::kWrite &&
        steps.front().offset / kPageLen ==
            (steps.front().offset + static_cast<std::int64_t>(steps.front().bytes.size()) - 1) /
                kPageLen) {
      for (RecordFile* f : files_) {
        if (!f->holding() || f->held().empty()) {
          f->DropHeld(false);
          continue;
        }
        f->ReserveHeld();
        f->WriteHeld();
        f->Sync();
      }
      return;
    }
    ReserveAppends(steps);
    for (RecordFile* f : files_) {
      if (f->holding()) f->ReserveHeld();
    }
    PutInPlace(steps, where.put_in_place);
  } catch (...) {
    if (unfinished_) {
      for (RecordFile* f : files_) f->DropHeld(false);
      file_steps_.clear();
      DropAppends(false);
    } else {
      if (counter) counter->NothingChanged();
      Abandon();
    }
    throw;
  }
  try {
    Apply(where);
  } catch (...) {
    for (RecordFile* f : files_) f->DropHeld(false);
    file_steps_.clear();
    DropAppends(false);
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
