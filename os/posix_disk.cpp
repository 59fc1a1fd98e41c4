// The POSIX disk: each call of the Disk seam as the operating system's own, errno mapped to
// the operator's failure code.
#include "os/posix_disk.h"

#include <dirent.h>
#include <fcntl.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <system_error>

#include "os/file_io.h"
#include "text/failure.h"

namespace qs {

namespace {

[[noreturn]] void Fail(int location) {
  throw Failure(FailureCodeForErrno(errno), location);
}

int Flags(const OpenMode& mode) {
  int flags = O_CLOEXEC;
  switch (mode.access) {
    case Access::kRead:
      flags |= O_RDONLY;
      break;
    case Access::kWrite:
      flags |= O_WRONLY;
      break;
    case Access::kReadWrite:
      flags |= O_RDWR;
      break;
  }
  if (mode.create) flags |= O_CREAT;
  if (mode.create && mode.exclusive) flags |= O_EXCL;
  if (mode.truncate) flags |= O_TRUNC;
  if (mode.append) flags |= O_APPEND;
  if (!mode.follow_links) flags |= O_NOFOLLOW;
  // Only so that a FIFO under the name cannot keep the open waiting: a plain file does not
  // heed the flag, and it is taken off again once the file is open.
  if (mode.no_wait) flags |= O_NONBLOCK;
  return flags;
}

FileStatus::Kind KindOf(mode_t mode) {
  using Kind = FileStatus::Kind;
  if (S_ISREG(mode)) return Kind::kPlain;
  if (S_ISDIR(mode)) return Kind::kFolder;
  if (S_ISLNK(mode)) return Kind::kLink;
  if (S_ISFIFO(mode)) return Kind::kFifo;
  if (S_ISCHR(mode)) return Kind::kCharDevice;
  if (S_ISBLK(mode)) return Kind::kBlockDevice;
  return Kind::kSocket;
}

FileStatus StatusFrom(int result, const struct stat& st) {
  FileStatus status;
  if (result != 0) {
    status.error = errno;
    return status;
  }
  status.kind = KindOf(st.st_mode);
  status.size = st.st_size;
  status.device = st.st_dev;
  status.inode = st.st_ino;
  status.owner = st.st_uid;
  status.group = st.st_gid;
  status.mode = st.st_mode & 07777;
  status.changed_s = st.st_mtim.tv_sec;
  status.changed_ns = st.st_mtim.tv_nsec;
  return status;
}

// Opens with `flags`, over EINTR; with `plain_only` anything but a plain file (a FIFO, a
// device, a folder) is refused as a folder under the name is (EISDIR), without waiting on it.
int OpenAs(const std::filesystem::path& path, int flags, bool plain_only) {
  int fd;
  do {
    fd = ::open(path.c_str(), flags, 0666);
  } while (fd < 0 && errno == EINTR);
  if (fd < 0) return -1;
  if (plain_only) {
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
      ::close(fd);
      errno = EISDIR;  // not a plain file: as a folder under the name fails
      return -1;
    }
  }
  if ((flags & O_NONBLOCK) != 0) ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
  return fd;
}

}  // namespace

PosixDisk& ThePosixDisk() {
  static PosixDisk disk;
  return disk;
}

int PosixDisk::Open(const std::filesystem::path& path, const OpenMode& mode, int location) {
  // A plain file and nothing else, never waiting on what was put under the name (O_NONBLOCK
  // only for the open: a FIFO under it cannot keep the open waiting, and a plain file does not
  // heed the flag); a link followed only when the caller says (a file the user named).
  OpenMode folder_file = mode;
  folder_file.any_kind = false;
  folder_file.no_wait = true;
  int fd = OpenAs(path, Flags(folder_file), true);
  if (fd < 0) Fail(location);
  return fd;
}

std::size_t PosixDisk::Read(int fd, void* buf, std::size_t n, std::int64_t offset, int location) {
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

std::size_t PosixDisk::ReadNext(int fd, void* buf, std::size_t n, int location) {
  for (;;) {
    ssize_t r = ::read(fd, buf, n);
    if (r >= 0) return static_cast<std::size_t>(r);
    if (errno != EINTR) Fail(location);
  }
}

void PosixDisk::Write(int fd, const void* buf, std::size_t n, std::int64_t offset, int location) {
  std::size_t put = 0;
  const auto* p = static_cast<const char*>(buf);
  while (put < n) {
    ssize_t r = ::pwrite(fd, p + put, n - put, offset + static_cast<std::int64_t>(put));
    if (r < 0) {
      if (errno == EINTR) continue;
      Fail(location);
    }
    put += static_cast<std::size_t>(r);
  }
}

void PosixDisk::Extend(int fd, std::int64_t length, int location) {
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
}

void PosixDisk::Sync(int fd, int location) {
  // A file system that cannot flush (EINVAL) or a read-only one (EROFS) has nothing to flush.
  if (::fsync(fd) != 0 && errno != EINVAL && errno != EROFS) Fail(location);
}

std::int64_t PosixDisk::Length(int fd, int location) {
  struct stat st {};
  if (::fstat(fd, &st) != 0) Fail(location);
  return st.st_size;
}

void PosixDisk::Rename(const std::filesystem::path& from, const std::filesystem::path& to,
                       int location) {
  if (::rename(from.c_str(), to.c_str()) != 0) Fail(location);
}

void PosixDisk::Delete(const std::filesystem::path& path, int location) {
  if (::unlink(path.c_str()) != 0 && errno != ENOENT) Fail(location);
}

void PosixDisk::SyncFolder(const std::filesystem::path& folder, int location) {
  int fd = ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return;  // a folder that cannot be opened for flushing is not worth a failure
  int r = ::fsync(fd);
  int err = errno;
  ::close(fd);
  if (r != 0 && err != EINVAL && err != EROFS) {
    errno = err;
    Fail(location);
  }
}

void PosixDisk::SyncFileSystem(const std::filesystem::path& folder, int location) {
  int fd = ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) Fail(location);  // unlike the folder's own flush, the change depends on this one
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

void PosixDisk::Shrink(int fd, std::int64_t length) {
  int r = ::ftruncate(fd, length);
  (void)r;  // the zero blocks left mean nothing
}

void PosixDisk::Discard(const std::filesystem::path& path) {
  ::unlink(path.c_str());
}

void PosixDisk::Close(int fd) {
  if (fd >= 0) ::close(fd);
}

void PosixDisk::CloseReplaced(int fd) {
  if (fd < 0) return;
  // Until the thread has closed it the number stays taken, so no later open can be given it
  // and be closed by mistake.
  if (!StartQuietThread([fd] { ::close(fd); })) ::close(fd);
}

FileStatus PosixDisk::Status(const std::filesystem::path& path, bool follow_links) {
  struct stat st {};
  return StatusFrom(follow_links ? ::stat(path.c_str(), &st) : ::lstat(path.c_str(), &st), st);
}

FileStatus PosixDisk::Status(int fd) {
  struct stat st {};
  return StatusFrom(::fstat(fd, &st), st);
}

void PosixDisk::SetOwnerAndMode(int fd, const FileStatus& like) {
  // Only root may give a file away; anybody may give it a group of their own. What cannot be
  // kept is left as the folder gives it (its group, when the folder is set-group-ID).
  if (::fchown(fd, like.owner, like.group) != 0) {
    int kept = ::fchown(fd, static_cast<uid_t>(-1), like.group);
    (void)kept;  // the group is not one of this user's
  }
  int mode_kept = ::fchmod(fd, like.mode & 0777);
  (void)mode_kept;  // this process made the file: it may always set its mode
}

bool PosixDisk::Writable(const std::filesystem::path& folder) {
  // The effective user's right, as a file made there would be checked.
  return ::faccessat(AT_FDCWD, folder.c_str(), W_OK, AT_EACCESS) == 0;
}

int PosixDisk::TryOpen(const std::filesystem::path& path, const OpenMode& mode) {
  return OpenAs(path, Flags(mode), !mode.any_kind);
}

long PosixDisk::TryRead(int fd, void* buf, std::size_t n, std::int64_t offset) {
  ssize_t r;
  do {
    r = offset < 0 ? ::read(fd, buf, n) : ::pread(fd, buf, n, offset);
  } while (r < 0 && errno == EINTR);
  return r;
}

long PosixDisk::TryWrite(int fd, const void* buf, std::size_t n, std::int64_t offset) {
  ssize_t r;
  do {
    r = offset < 0 ? ::write(fd, buf, n) : ::pwrite(fd, buf, n, offset);
  } while (r < 0 && errno == EINTR);
  return r;
}

bool PosixDisk::TryDelete(const std::filesystem::path& path) {
  return ::unlink(path.c_str()) == 0;
}

bool PosixDisk::TryDeleteFromHandler(const char* path) {
  return ::unlink(path) == 0;
}

bool PosixDisk::TryClose(int fd) {
  return ::close(fd) == 0;
}

bool PosixDisk::TryRename(const std::filesystem::path& from, const std::filesystem::path& to) {
  return ::rename(from.c_str(), to.c_str()) == 0;
}

int PosixDisk::TryMakeTemporary(std::string& pattern, bool shared) {
  int fd = ::mkostemp(pattern.data(), O_CLOEXEC);
  if (fd < 0 || !shared) return fd;
  // Readable as any file the program makes (mkostemp makes it private).
  mode_t mask = ::umask(0);
  ::umask(mask);
  ::fchmod(fd, 0666 & ~mask);
  return fd;
}

int PosixDisk::TryMakeNameless(const std::filesystem::path& folder) {
  // The folder is the user's scratch folder (TMPDIR), never the data folder: a TMPDIR that is
  // a link to a folder is followed, as every program follows it. The unnamed file is then
  // made in the folder itself, whose name "." no link can stand under.
  int dir = ::open(folder.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC);
  if (dir < 0) return -1;
  int fd = ::openat(dir, ".", O_TMPFILE | O_RDWR | O_CLOEXEC | O_NOFOLLOW, 0600);
  const int open_error = errno;
  ::close(dir);
  errno = open_error;
  if (fd >= 0 || (errno != EOPNOTSUPP && errno != EISDIR)) return fd;
  // A file system without unnamed files: a named one, unlinked at once.
  std::string path = (folder / "quillstock-job-XXXXXX").string();
  fd = ::mkostemp(path.data(), O_CLOEXEC);
  if (fd >= 0) ::unlink(path.c_str());
  return fd;
}

bool PosixDisk::TryMakeTemporaryFolder(std::string& pattern) {
  return ::mkdtemp(pattern.data()) != nullptr;
}

bool PosixDisk::MakeFolders(const std::filesystem::path& folder) {
  std::error_code ec;
  std::filesystem::create_directories(folder, ec);
  return !ec;
}

bool PosixDisk::RemoveAll(const std::filesystem::path& path) {
  std::error_code ec;
  std::filesystem::remove_all(path, ec);
  return !ec;
}

std::vector<std::string> PosixDisk::Names(const std::filesystem::path& folder) {
  std::vector<std::string> names;
  DIR* d = ::opendir(folder.c_str());
  if (d == nullptr) return names;
  while (dirent* e = ::readdir(d)) {
    std::string name = e->d_name;
    if (name != "." && name != "..") names.push_back(std::move(name));
  }
  ::closedir(d);
  return names;
}

std::filesystem::path PosixDisk::Resolve(const std::filesystem::path& path) {
  namespace fs = std::filesystem;
  std::error_code ec;
  fs::path p = fs::absolute(path, ec);
  for (int hops = 0; hops < 40 && fs::is_symlink(p, ec); ++hops) {
    fs::path target = fs::read_symlink(p, ec);
    if (ec) break;
    p = target.is_absolute() ? target : p.parent_path() / target;
  }
  return fs::weakly_canonical(p, ec).lexically_normal();
}

}  // namespace qs
