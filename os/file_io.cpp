// Operating-system file calls, errno mapping and the fault-injection seam.
#include "os/file_io.h"

#include <fcntl.h>
#include <pthread.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <map>
#include <system_error>
#include <thread>
#include <vector>

#include "os/fault_seam.h"
#include "text/failure.h"

namespace qs {

namespace {

FaultPlan g_plan;
long g_ops = 0;
long g_flushes = 0;
bool g_durable = true;
std::vector<TracedOp>* g_trace = nullptr;
std::map<int, std::filesystem::path> g_traced_fds;

void Trace(TracedOp::Kind kind, const std::filesystem::path& path, std::int64_t offset = 0,
           std::string_view bytes = {}, const std::filesystem::path& to = {}) {
  if (g_trace == nullptr) return;
  g_trace->push_back(TracedOp{kind, path, to, offset, std::string(bytes)});
}

void TraceFd(TracedOp::Kind kind, int fd, std::int64_t offset = 0, std::string_view bytes = {}) {
  if (g_trace == nullptr) return;
  auto it = g_traced_fds.find(fd);
  if (it != g_traced_fds.end()) Trace(kind, it->second, offset, bytes);
}

// Counts one operation and fails it when the plan says so.
void Step(int location) {
  ++g_ops;
  if (g_plan.fail_at == 0) return;
  if (g_ops == g_plan.fail_at || (g_plan.persistent && g_ops > g_plan.fail_at)) {
    if (g_plan.raise_signal != 0) {
      ::raise(g_plan.raise_signal);
      return;
    }
    if (g_plan.exit_process) ::_exit(0);
    throw Failure(FailureCodeForErrno(g_plan.err), location);
  }
}

[[noreturn]] void Fail(int location) {
  throw Failure(FailureCodeForErrno(errno), location);
}

}  // namespace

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

void ArmFaults(const FaultPlan& plan) {
  g_plan = plan;
  g_ops = 0;
  g_flushes = 0;
}
void DisarmFaults() {
  g_plan = FaultPlan{};
}
void TraceFileOps(std::vector<TracedOp>* sink) {
  g_trace = sink;
  g_traced_fds.clear();
}
long FileOpsCounted() {
  return g_ops;
}
long FlushesCounted() {
  return g_flushes;
}
void SetDurableWrites(bool on) {
  g_durable = on;
}

namespace {

int OpenTraced(const std::filesystem::path& path, int flags, int location) {
  Step(location);
  const bool created = g_trace != nullptr && (flags & O_CREAT) != 0 && !FileExists(path);
  int fd;
  do {
    fd = ::open(path.c_str(), flags | O_CLOEXEC, 0666);
  } while (fd < 0 && errno == EINTR);
  if (fd < 0) Fail(location);
  if (g_trace != nullptr) {
    g_traced_fds[fd] = path;
    if (created) Trace(TracedOp::kCreate, path);
    if ((flags & O_TRUNC) != 0) Trace(TracedOp::kTruncate, path);
  }
  return fd;
}

}  // namespace

int OpenFile(const std::filesystem::path& path, int flags, int location) {
  // O_NONBLOCK only so that a FIFO under the name cannot keep the open waiting: it is refused
  // below, and a plain file does not heed the flag.
  int fd = OpenTraced(path, flags | O_NOFOLLOW | O_NONBLOCK, location);
  struct stat st {};
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    CloseFile(fd);
    errno = EISDIR;  // not a plain file: as a folder under the name fails
    Fail(location);
  }
  ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
  return fd;
}

int OpenInputFile(const std::filesystem::path& path, int location) {
  Step(location);
  int fd;
  do {
    fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  } while (fd < 0 && errno == EINTR);
  if (fd < 0) Fail(location);
  struct stat st {};
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    CloseFile(fd);
    errno = EISDIR;
    Fail(location);
  }
  ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
  return fd;
}

std::size_t ReadNext(int fd, void* buf, std::size_t n, int location) {
  Step(location);
  for (;;) {
    ssize_t r = ::read(fd, buf, n);
    if (r >= 0) return static_cast<std::size_t>(r);
    if (errno != EINTR) Fail(location);
  }
}

int OpenFreshFile(const std::filesystem::path& path, int flags, int location) {
  DiscardFile(path);
  return OpenFile(path, flags | O_CREAT | O_EXCL, location);
}

namespace {

// The plain file a replacement goes over, when there is one. A link there is not followed:
// the replacement takes the link's place and what it points to stays as it was.
bool OldFile(const std::filesystem::path& path, struct stat& st) {
  return ::lstat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

void GiveOwnerAndMode(const struct stat& st, int to) {
  // Only root may give a file away; anybody may give it a group of their own. What cannot be
  // kept is left as the folder gives it (its group, when the folder is set-group-ID).
  if (::fchown(to, st.st_uid, st.st_gid) != 0) {
    int kept = ::fchown(to, static_cast<uid_t>(-1), st.st_gid);
    (void)kept;  // the group is not one of this user's
  }
  int mode_kept = ::fchmod(to, st.st_mode & 0777);
  (void)mode_kept;  // this process made the file: it may always set its mode
}

}  // namespace

void KeepOwnerAndMode(int from, int to) {
  struct stat st {};
  if (::fstat(from, &st) == 0) GiveOwnerAndMode(st, to);
}

void CloseFile(int fd) {
  if (fd < 0) return;
  if (g_trace != nullptr) g_traced_fds.erase(fd);
  ::close(fd);
}

bool StartQuietThread(std::function<void()> work) {
  // The thread inherits the mask in force when it is made.
  sigset_t all, was;
  ::sigfillset(&all);
  ::pthread_sigmask(SIG_SETMASK, &all, &was);
  bool started = true;
  try {
    std::thread(std::move(work)).detach();
  } catch (const std::system_error&) {
    started = false;
  }
  ::pthread_sigmask(SIG_SETMASK, &was, nullptr);
  return started;
}

void CloseReplacedFile(int fd) {
  if (fd < 0) return;
  if (g_trace != nullptr) g_traced_fds.erase(fd);
  // Until the thread has closed it the number stays taken, so no later open can be given it
  // and be closed by mistake.
  if (!StartQuietThread([fd] { ::close(fd); })) ::close(fd);
}

std::size_t ReadAt(int fd, void* buf, std::size_t n, std::int64_t offset, int location) {
  Step(location);
  std::size_t got = 0;
  auto* p = static_cast<char*>(buf);
  while (got < n) {
    ssize_t r = ::pread(fd, p + got, n - got, offset + static_cast<std::int64_t>(got));
    if (r < 0) {
      if (errno == EINTR) continue;
      Fail(location);
    }
    if (r == 0) break;
    got += static_cast<std::size_t>(r);
  }
  return got;
}

void WriteAt(int fd, const void* buf, std::size_t n, std::int64_t offset, int location) {
  Step(location);
  std::size_t put = 0;
  auto* p = static_cast<const char*>(buf);
  while (put < n) {
    ssize_t r = ::pwrite(fd, p + put, n - put, offset + static_cast<std::int64_t>(put));
    if (r < 0) {
      if (errno == EINTR) continue;
      Fail(location);
    }
    put += static_cast<std::size_t>(r);
  }
  TraceFd(TracedOp::kWrite, fd, offset, std::string_view(static_cast<const char*>(buf), n));
}

void ExtendTo(int fd, std::int64_t length, int location) {
  Step(location);
  // posix_fallocate reserves the blocks, so a full disk shows here and not later.
  int err = ::posix_fallocate(fd, 0, length);
  if (err == EOPNOTSUPP || err == EINVAL) {
    if (::ftruncate(fd, length) != 0) Fail(location);
    err = 0;
  }
  if (err != 0) {
    errno = err;
    Fail(location);
  }
  TraceFd(TracedOp::kExtend, fd, length);
}

void ShrinkTo(int fd, std::int64_t length) {
  if (::ftruncate(fd, length) == 0) TraceFd(TracedOp::kTruncate, fd, length);
}

void SyncFile(int fd, int location) {
  ++g_flushes;
  Step(location);
  TraceFd(TracedOp::kFlush, fd);
  if (!g_durable) return;
  if (::fsync(fd) != 0 && errno != EINVAL && errno != EROFS) Fail(location);
}

std::int64_t FileLength(int fd, int location) {
  struct stat st;
  if (::fstat(fd, &st) != 0) Fail(location);
  return st.st_size;
}

void RenameFile(const std::filesystem::path& from, const std::filesystem::path& to, int location) {
  Step(location);
  if (::rename(from.c_str(), to.c_str()) != 0) Fail(location);
  Trace(TracedOp::kRename, from, 0, {}, to);
}

void DeleteFile(const std::filesystem::path& path, int location) {
  Step(location);
  if (::unlink(path.c_str()) != 0 && errno != ENOENT) Fail(location);
  Trace(TracedOp::kDelete, path);
}

void DiscardFile(const std::filesystem::path& path) {
  if (::unlink(path.c_str()) == 0) Trace(TracedOp::kDelete, path);
}

bool FileExists(const std::filesystem::path& path) {
  struct stat st;
  return ::lstat(path.c_str(), &st) == 0;
}

void SyncFolder(const std::filesystem::path& folder, int location) {
  int fd = ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return;  // a folder that cannot be opened for flushing is not worth a failure
  ++g_flushes;
  Step(location);
  if (!g_durable) {
    ::close(fd);
    return;
  }
  int r = ::fsync(fd);
  int err = errno;
  ::close(fd);
  if (r != 0 && err != EINVAL && err != EROFS) {
    errno = err;
    Fail(location);
  }
}

void SyncFileSystem(const std::filesystem::path& folder, int location) {
  int fd = ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) Fail(location);  // unlike the folder's own flush, the change depends on this one
  ++g_flushes;
  try {
    Step(location);
  } catch (...) {
    ::close(fd);
    throw;
  }
  Trace(TracedOp::kFlushAll, folder);
  if (!g_durable) {
    ::close(fd);
    return;
  }
  // Since Linux 5.8 syncfs reports a write-back error of any file of the file system since
  // this opening: an error is the change's failure, as a file's fsync would be.
  int r = ::syncfs(fd);
  int err = errno;
  ::close(fd);
  if (r != 0 && err != EROFS) {
    errno = err;
    Fail(location);
  }
}

std::string ReadWholeFile(const std::filesystem::path& path, int location) {
  int fd = OpenFile(path, O_RDONLY, location);
  std::string out;
  try {
    std::int64_t len = FileLength(fd, location);
    out.resize(static_cast<std::size_t>(len));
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
  temp.replace_extension(".TMP");
  struct stat old {};
  const bool had_old = OldFile(path, old);
  int fd = OpenFreshFile(temp, O_WRONLY, location);
  try {
    if (had_old) GiveOwnerAndMode(old, fd);
    WriteAt(fd, bytes.data(), bytes.size(), 0, location);
    if (flush_file) SyncFile(fd, location);
  } catch (...) {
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
  if (flush_folder) SyncFolder(path.parent_path(), location);
}

void ReplaceFileUnflushed(const std::filesystem::path& path, std::string_view bytes, int location) {
  WriteBesideAndRename(path, bytes, location, false);
}

FileLook LookAt(const std::filesystem::path& path) {
  FileLook look;
  struct stat st {};
  if (::lstat(path.c_str(), &st) != 0) return look;
  look.exists = true;
  look.link = S_ISLNK(st.st_mode);
  look.plain = S_ISREG(st.st_mode);
  look.length = st.st_size;
  return look;
}

bool IsFolder(const std::filesystem::path& path) {
  std::error_code error;
  return std::filesystem::is_directory(path, error);
}

std::vector<std::string> FolderNames(const std::filesystem::path& folder) {
  std::vector<std::string> names;
  std::error_code error;
  for (const auto& entry : std::filesystem::directory_iterator(folder, error)) {
    names.push_back(entry.path().filename().string());
  }
  return names;
}

bool IsTerminal(std::FILE* stream) {
  return ::isatty(::fileno(stream)) == 1;
}

std::filesystem::path MakeScratchFolder(const std::string& pattern, std::string& why) {
  std::string folder = pattern;
  if (::mkdtemp(folder.data()) == nullptr) {
    why = std::strerror(errno);
    return {};
  }
  return folder;
}

void RemoveScratchFolder(const std::filesystem::path& folder) {
  std::error_code error;
  std::filesystem::remove_all(folder, error);
}

CopyResult CopyFileTo(const std::filesystem::path& path, std::FILE* out) {
  std::FILE* in = std::fopen(path.c_str(), "rb");
  if (in == nullptr) return CopyResult::kCannotRead;
  std::vector<char> buf(65536);
  std::size_t n;
  bool written = true;
  while (written && (n = std::fread(buf.data(), 1, buf.size(), in)) > 0) {
    written = std::fwrite(buf.data(), 1, n, out) == n;
  }
  const bool read = std::ferror(in) == 0;
  std::fclose(in);
  if (!read) return CopyResult::kCannotRead;
  if (!written || std::fflush(out) != 0) return CopyResult::kCannotWrite;
  return CopyResult::kCopied;
}

}  // namespace qs
