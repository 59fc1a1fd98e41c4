// The folder lock. An open-file-description lock (F_OFD_SETLK) belongs to this one opening
// of INUSE.LCK, so closing any other descriptor of the file cannot drop it and a second
// opening in the same process is refused as another process would be; where the kernel or
// the file system lacks it, a classic POSIX lock does the same job. Both go through the
// network lock manager on an NFS folder. A flock(2) lock is taken on the same opening as
// well: the two kinds do not see each other, and a script holds a folder with flock(1).
// These calls bypass the fault seam of file_io: the lock is taken before the program's own
// file work begins and is not one of its data files.
#include "os/folder_lock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>
#include <system_error>

namespace qs {

namespace {

// Room for any process number Linux gives (at most 2^22).
constexpr int kPidWidth = 10;

struct flock WholeFile(short type) {
  struct flock lk;
  std::memset(&lk, 0, sizeof lk);
  lk.l_type = type;
  lk.l_whence = SEEK_SET;
  lk.l_start = 0;
  lk.l_len = 0;  // to the end of the file, however long it grows
  return lk;
}

// True when the lock is ours; errno says why not.
bool Lock(int fd) {
  // The flock(2) lock first: a script holding the folder with flock(1) takes only that one.
  int r;
  do {
    r = ::flock(fd, LOCK_EX | LOCK_NB);
  } while (r != 0 && errno == EINTR);
  if (r != 0) return false;
  struct flock lk = WholeFile(F_WRLCK);
  if (::fcntl(fd, F_OFD_SETLK, &lk) == 0) return true;
  if (errno != EINVAL) return false;
  lk = WholeFile(F_WRLCK);
  return ::fcntl(fd, F_SETLK, &lk) == 0;
}

// The holder as the kernel tells it (a classic lock) or as it wrote it in the file (an
// open-file-description lock has no owning process, so the kernel answers -1). When only
// a flock(2) lock is held (a script's), the number in the file is an earlier run's: 0.
pid_t Holder(int fd) {
  struct flock lk = WholeFile(F_WRLCK);
  if (::fcntl(fd, F_OFD_GETLK, &lk) != 0) {
    lk = WholeFile(F_WRLCK);
    if (::fcntl(fd, F_GETLK, &lk) != 0) return 0;
  }
  if (lk.l_type == F_UNLCK) return 0;
  if (lk.l_pid > 0) return lk.l_pid;
  char buf[32] = {};
  ssize_t n = ::pread(fd, buf, sizeof buf - 1, 0);
  if (n <= 0) return 0;
  char* end = nullptr;
  long pid = std::strtol(buf, &end, 10);
  if (end == buf || (*end != '\n' && *end != '\0') || pid <= 0) return 0;
  return static_cast<pid_t>(pid);
}

// The process number at a fixed width, so it goes over the last run's in one write with no
// truncation: blanks before the digits, a line end after. Only a courtesy for the refusal
// message: a failure here leaves the lock as good.
void WritePid(int fd) {
  char text[32];
  int len = std::snprintf(text, sizeof text, "%*ld\n", kPidWidth, static_cast<long>(::getpid()));
  ssize_t n = ::pwrite(fd, text, static_cast<std::size_t>(len), 0);
  (void)n;
}

}  // namespace

FolderLock FolderLock::Acquire(const std::filesystem::path& dir) {
  FolderLock lock;
  std::error_code ec;
  lock.folder_ = std::filesystem::canonical(dir.empty() ? "." : dir, ec);
  if (ec) {
    lock.folder_ = std::filesystem::absolute(dir.empty() ? "." : dir, ec);
    lock.error_ = ENOENT;
    return lock;
  }
  // Never through a link, and never waiting on a FIFO put under the name: the lock is a
  // plain file of the folder, made with the mode the umask gives, so operators who share
  // the folder's group share it too.
  int fd;
  do {
    fd = ::open((lock.folder_ / kLockName).c_str(),
                O_RDWR | O_CREAT | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC, 0666);
  } while (fd < 0 && errno == EINTR);
  if (fd < 0) {
    lock.error_ = errno;
    return lock;
  }
  struct stat st {};
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    lock.error_ = EISDIR;
    ::close(fd);
    return lock;
  }
  if (!Lock(fd)) {
    int err = errno;
    if (err == EAGAIN || err == EACCES) {  // EWOULDBLOCK is EAGAIN
      lock.holder_ = Holder(fd);
    } else {
      lock.error_ = err;
    }
    ::close(fd);
    return lock;
  }
  WritePid(fd);
  lock.fd_ = fd;
  return lock;
}

FolderLock::FolderLock(FolderLock&& other) noexcept
    : fd_(other.fd_),
      holder_(other.holder_),
      error_(other.error_),
      folder_(std::move(other.folder_)) {
  other.fd_ = -1;
}

FolderLock& FolderLock::operator=(FolderLock&& other) noexcept {
  if (this == &other) return *this;
  if (fd_ >= 0) ::close(fd_);
  fd_ = other.fd_;
  holder_ = other.holder_;
  error_ = other.error_;
  folder_ = std::move(other.folder_);
  other.fd_ = -1;
  return *this;
}

FolderLock::~FolderLock() {
  // Closing the one descriptor drops the lock; the file stays for the next run.
  if (fd_ >= 0) ::close(fd_);
}

std::string FolderLock::RefusalText() const {
  std::string text = "quillstock: the data folder " + folder_.string();
  if (error_ == ELOOP) {
    return text + " cannot be locked: " + kLockName + " there is a symbolic link (remove it)";
  }
  if (error_ == EISDIR || error_ == ENXIO) {
    return text + " cannot be locked: " + kLockName + " there is not a plain file (remove it)";
  }
  if (error_ != 0) return text + " cannot be locked: " + std::strerror(error_);
  if (holder_ > 0) return text + " is in use by process " + std::to_string(holder_);
  return text + " is in use by another program";
}

}  // namespace qs
