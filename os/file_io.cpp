// The file calls as free functions over the installed Disk, errno's mapping to failure codes,
// and the steps built from the Disk's own: a whole file read, a file replaced whole.
#include "os/file_io.h"

#include <fcntl.h>
#include <pthread.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <system_error>
#include <thread>
#include <vector>

#include "text/failure.h"

namespace qs {

// Hands the program's file work to whichever Disk is installed at the moment of each call, so a
// test's disk takes effect without a change in the callers. Calls that take a location let the
// Disk's Failure through, while the quiet ones answer with a plain result. Replacing a file goes
// through a scratch file that is written, closed and only then renamed over the old one. The errno
// mapping folds several causes into one operator code, as ENOSPC and EDQUOT both give kDiskFull,
// and whatever is not listed counts as a device error.
int FailureCodeForErrno(int err) {
  switch (err) {
    case ENOSPC:
    case EDQUOT:
    case EFBIG:  // past the file-size limit (ulimit -f): as full as the disk is for this file
      return kDiskFull;
    case EROFS:
    case EACCES:
    case EPERM:
    case ELOOP:  // a symbolic link in the folder: the program will not use the name
      return kWriteProtected;
    case ENOENT:
    case ENOTDIR:
      return kFileNotFound;
    case EMFILE:
    case ENFILE:
      return kTooManyFiles;
    default:
      return kDeviceIoError;
  }
}

namespace {

// The access mode is a field to be masked and compared, not a flag of its own, as O_RDONLY has no
// bit to test. O_RDWR | O_CREAT gives kReadWrite with create set. Flags not named here are
// dropped, and follow_links stays false.
OpenMode ModeOf(int flags) {
  OpenMode mode;
  switch (flags & O_ACCMODE) {
    case O_WRONLY:
      mode.access = Access::kWrite;
      break;
    case O_RDWR:
      mode.access = Access::kReadWrite;
      break;
    default:
      mode.access = Access::kRead;
      break;
  }
  mode.create = (flags & O_CREAT) != 0;
  mode.exclusive = (flags & O_EXCL) != 0;
  mode.truncate = (flags & O_TRUNC) != 0;
  mode.append = (flags & O_APPEND) != 0;
  return mode;
}

}  // namespace

int OpenFile(const std::filesystem::path& path, const OpenMode& mode, int location) {
  return TheDisk().Open(path, mode, location);
}

int OpenFile(const std::filesystem::path& path, int flags, int location) {
  return OpenFile(path, ModeOf(flags), location);
}

int OpenFreshFile(const std::filesystem::path& path, Access access, int location) {
  DiscardFile(path);
  // DiscardFile reports nothing, so a name it could not clear shows up here, as the failure of the
  // exclusive open.
  return OpenFile(path, OpenMode{.access = access, .create = true, .exclusive = true}, location);
}

int OpenInputFile(const std::filesystem::path& path, int location) {
  return TheDisk().Open(path, OpenMode{.follow_links = true}, location);
}

std::size_t ReadNext(int fd, void* buf, std::size_t n, int location) {
  return TheDisk().ReadNext(fd, buf, n, location);
}

// Only the access bits of `flags` are used; O_TRUNC and O_APPEND have no effect here.
int OpenFreshFile(const std::filesystem::path& path, int flags, int location) {
  return OpenFreshFile(path, ModeOf(flags).access, location);
}

void KeepOwnerAndMode(int from, int to) {
  const FileStatus old = TheDisk().Status(from);
  // When the old file's status cannot be told, the new file keeps the owner and mode it was made
  // with.
  if (old.exists()) TheDisk().SetOwnerAndMode(to, old);
}

void CloseFile(int fd) {
  // A negative descriptor is passed over, so a caller may close what it never managed to open.
  if (fd >= 0) TheDisk().Close(fd);
}

// Blocks the caller's signals just long enough for the new thread to inherit the full mask, then
// puts the caller's own mask back; a signal that arrives in between stays pending until then. The
// thread is detached and cannot be joined, so whatever `work` refers to must stay valid until it
// ends.
bool StartQuietThread(std::function<void()> work) {
  // The thread inherits the mask in force when it is made.
  sigset_t all, was;
  ::sigfillset(&all);
  ::pthread_sigmask(SIG_SETMASK, &all, &was);
  bool started = true;
  try {
    std::thread(std::move(work)).detach();
  } catch (const std::system_error&) {
    // Caught here so that the caller's mask is still restored below when no thread could be made.
    started = false;
  }
  ::pthread_sigmask(SIG_SETMASK, &was, nullptr);
  return started;
}

void CloseReplacedFile(int fd) {
  if (fd >= 0) TheDisk().CloseReplaced(fd);
}

std::size_t ReadAt(int fd, void* buf, std::size_t n, std::int64_t offset, int location) {
  return TheDisk().Read(fd, buf, n, offset, location);
}

void WriteAt(int fd, const void* buf, std::size_t n, std::int64_t offset, int location) {
  TheDisk().Write(fd, buf, n, offset, location);
}

void ExtendTo(int fd, std::int64_t length, int location) {
  TheDisk().Extend(fd, length, location);
}

void ShrinkTo(int fd, std::int64_t length) {
  TheDisk().Shrink(fd, length);
}

void SyncFile(int fd, int location) {
  TheDisk().Sync(fd, location);
}

std::int64_t FileLength(int fd, int location) {
  return TheDisk().Length(fd, location);
}

void RenameFile(const std::filesystem::path& from, const std::filesystem::path& to, int location) {
  TheDisk().Rename(from, to, location);
}

void DeleteFile(const std::filesystem::path& path, int location) {
  TheDisk().Delete(path, location);
}

void DiscardFile(const std::filesystem::path& path) {
  TheDisk().Discard(path);
}

bool FileExists(const std::filesystem::path& path) {
  return TheDisk().Status(path, false).exists();
}

FileStatus NameStatus(const std::filesystem::path& path, bool follow_links) {
  return TheDisk().Status(path, follow_links);
}

void SyncFolder(const std::filesystem::path& folder, int location) {
  TheDisk().SyncFolder(folder, location);
}

void SyncFileSystem(const std::filesystem::path& folder, int location) {
  TheDisk().SyncFileSystem(folder, location);
}

std::string ReadWholeFile(const std::filesystem::path& path, int location) {
  int fd = OpenFile(path, OpenMode{}, location);
  std::string out;
  try {
    std::int64_t len = FileLength(fd, location);
    out.resize(static_cast<std::size_t>(len));
    // Cuts the string to what was really read: a file measured at 100 bytes that yields 80 gives
    // 80, without 20 zero bytes behind them. Bytes added after the measuring are left out.
    out.resize(ReadAt(fd, out.data(), out.size(), 0, location));
  } catch (...) {
    CloseFile(fd);
    throw;
  }
  CloseFile(fd);
  return out;
}

namespace {

void WriteBesideAndRename(const std::filesystem::path& path, std::string_view bytes, int location,
                          bool flush_file) {
  std::filesystem::path temp = path;
  // The scratch file stays in the same folder because a rename cannot cross file systems. Only the
  // extension changes, so two files that differ in nothing else share one scratch name and must
  // not be replaced at the same time.
  temp.replace_extension(".TMP");
  // The plain file the replacement goes over, when there is one. A link there is not
  // followed: the replacement takes the link's place and what it points to stays as it was.
  const FileStatus old = TheDisk().Status(path, false);
  const bool had_old = old.kind == FileStatus::Kind::kPlain;
  int fd = OpenFreshFile(temp, Access::kWrite, location);
  try {
    // Comes before the bytes, so that the contents do not first sit under the fresh file's default
    // mode.
    if (had_old) TheDisk().SetOwnerAndMode(fd, old);
    WriteAt(fd, bytes.data(), bytes.size(), 0, location);
    // The flush has to come before the rename, or the new name could outlive a power cut without
    // its bytes.
    if (flush_file) SyncFile(fd, location);
  } catch (...) {
    // The old file is still untouched at this point, so dropping the scratch file undoes the whole
    // step.
    CloseFile(fd);
    DiscardFile(temp);
    throw;
  }
  CloseFile(fd);
  RenameFile(temp, path, location);
}

}  // namespace

void ReplaceFile(const std::filesystem::path& path, std::string_view bytes, int location,
                 bool flush_folder) {
  WriteBesideAndRename(path, bytes, location, true);
  // The rename is a change to the folder, so it is sure to last only once the folder is flushed.
  if (flush_folder) SyncFolder(path.parent_path(), location);
}

void ReplaceFileUnflushed(const std::filesystem::path& path, std::string_view bytes, int location) {
  WriteBesideAndRename(path, bytes, location, false);
}

// Reads until a read returns 0 instead of asking for the length first. A failed open leaves
// `bytes` as it was, while a failed read leaves the part read so far, so the contents count only
// when the result is true.
bool ReadFileQuietly(const std::filesystem::path& path, std::string& bytes) {
  int fd = TheDisk().TryOpen(path, OpenMode{.follow_links = true, .no_wait = false});
  if (fd < 0) return false;
  bytes.clear();
  char buf[65536];
  bool whole = true;
  for (std::int64_t at = 0;;) {
    long got = TheDisk().TryRead(fd, buf, sizeof buf, at);
    if (got <= 0) {
      whole = got == 0;
      break;
    }
    bytes.append(buf, static_cast<std::size_t>(got));
    at += got;
  }
  TheDisk().Close(fd);
  return whole;
}

// Overwrites in place: the open empties the file, so a later failure leaves it cut short, with the
// old contents gone. Empty `bytes` makes or empties the file and returns true.
bool WriteFileQuietly(const std::filesystem::path& path, std::string_view bytes) {
  int fd = TheDisk().TryOpen(path, OpenMode{.access = Access::kWrite,
                                            .create = true,
                                            .truncate = true,
                                            .follow_links = true,
                                            .no_wait = false});
  if (fd < 0) return false;
  bool whole = true;
  for (std::size_t at = 0; whole && at < bytes.size();) {
    long put =
        TheDisk().TryWrite(fd, bytes.data() + at, bytes.size() - at, static_cast<std::int64_t>(at));
    whole = put > 0;
    // A short write is carried on from where it stopped: if 60 of 100 bytes went out, the next
    // call asks for 40. A count of 0 ends the loop as a failure, so it cannot spin.
    if (whole) at += static_cast<std::size_t>(put);
  }
  TheDisk().Close(fd);
  return whole;
}

FileLook LookAt(const std::filesystem::path& path) {
  FileLook look;
  const FileStatus status = TheDisk().Status(path, false);
  // A name whose status cannot be told looks the same as a missing one.
  if (!status.exists()) return look;
  look.exists = true;
  look.link = status.kind == FileStatus::Kind::kLink;
  look.plain = status.kind == FileStatus::Kind::kPlain;
  look.length = status.size;
  return look;
}

bool IsFolder(const std::filesystem::path& path) {
  return TheDisk().Status(path, true).kind == FileStatus::Kind::kFolder;
}

std::vector<std::string> FolderNames(const std::filesystem::path& folder) {
  return TheDisk().Names(folder);
}

bool IsTerminal(std::FILE* stream) {
  // A terminal is no file of the disk: asked of the system itself.
  return ::isatty(::fileno(stream)) == 1;
}

bool EnterFolder(const std::filesystem::path& folder) {
  // The working folder belongs to the whole process, so relative paths in every thread change
  // their meaning with it.
  return ::chdir(folder.c_str()) == 0;
}

std::filesystem::path MakeScratchFolder(const std::string& pattern, std::string& why) {
  std::string folder = pattern;
  if (!TheDisk().TryMakeTemporaryFolder(folder)) {
    // errno is read at once, before another call can change it.
    why = std::strerror(errno);
    return {};
  }
  return folder;
}

void RemoveScratchFolder(const std::filesystem::path& folder) {
  TheDisk().RemoveAll(folder);
}

CopyResult CopyFileTo(const std::filesystem::path& path, std::FILE* out) {
  // Fetched once, so that the disk that opened the descriptor also reads and closes it.
  Disk& disk = TheDisk();
  // As fopen would open it: links followed, whatever kind of file it is.
  int fd = disk.TryOpen(path, OpenMode{.follow_links = true, .any_kind = true, .no_wait = false});
  if (fd < 0) return CopyResult::kCannotRead;
  std::vector<char> buf(65536);
  bool written = true;
  long n = 0;
  // Offset -1 reads from the file's own position, which a pipe needs. `written` is tested first,
  // so nothing more is read once the stream has failed.
  while (written && (n = disk.TryRead(fd, buf.data(), buf.size(), -1)) > 0) {
    const auto got = static_cast<std::size_t>(n);
    written = std::fwrite(buf.data(), 1, got, out) == got;
  }
  // After a failed write `n` still holds the last positive count, so only a failed read makes this
  // false.
  const bool read = n >= 0;
  disk.Close(fd);
  if (!read) return CopyResult::kCannotRead;
  // fwrite may only have filled the stream's buffer; the flush brings out a late error before
  // success is reported.
  if (!written || std::fflush(out) != 0) return CopyResult::kCannotWrite;
  return CopyResult::kCopied;
}

}  // namespace qs
