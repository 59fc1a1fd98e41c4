// The folder lock. An open-file-description lock (F_OFD_SETLK) belongs to this one opening
// of INUSE.LCK, so closing any other descriptor of the file cannot drop it and a second
// opening in the same process is refused as another process would be; where the kernel or
// the file system lacks it, a classic POSIX lock does the same job. Both go through the
// network lock manager on an NFS folder. These calls bypass the fault seam of file_io: the
// lock is taken before the program's own file work begins and is not one of its data files.
#include "storage/folder_lock.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <string>
#include <system_error>

namespace qs {

namespace {

flock WholeFile(short type) {
  flock lk;
  std::memset(&lk, 0, sizeof lk);
  lk.l_type = type;
  lk.l_whence = SEEK_SET;
  lk.l_start = 0;
  lk.l_len = 0;  // to the end of the file, however long it grows
  return lk;
}

// True when the lock is ours; errno says why not.
bool Lock(int fd) {
  flock lk = WholeFile(F_WRLCK);
  if (::fcntl(fd, F_OFD_SETLK, &lk) == 0) return true;
  if (errno != EINVAL) return false;
  lk = WholeFile(F_WRLCK);
  return ::fcntl(fd, F_SETLK, &lk) == 0;
}

// The holder as the kernel tells it (a classic lock) or as it wrote it in the file (an
// open-file-description lock has no owning process, so the kernel answers -1).
pid_t Holder(int fd) {
  flock lk = WholeFile(F_WRLCK);
  if (::fcntl(fd, F_GETLK, &lk) == 0 && lk.l_type != F_UNLCK && lk.l_pid > 0) return lk.l_pid;
  char buf[32] = {};
  ssize_t n = ::pread(fd, buf, sizeof buf - 1, 0);
  if (n <= 0) return 0;
  char* end = nullptr;
  long pid = std::strtol(buf, &end, 10);
  if (end == buf || (*end != '\n' && *end != '\0') || pid <= 0) return 0;
  return static_cast<pid_t>(pid);
}

void WritePid(int fd) {
  std::string text = std::to_string(::getpid()) + "\n";
  // Only a courtesy for the refusal message: a failure here leaves the lock as good.
  if (::ftruncate(fd, 0) != 0) return;
  ssize_t n = ::pwrite(fd, text.data(), text.size(), 0);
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
  int fd;
  do {
    fd = ::open((lock.folder_ / kLockName).c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
  } while (fd < 0 && errno == EINTR);
  if (fd < 0) {
    lock.error_ = errno;
    return lock;
  }
  if (!Lock(fd)) {
    int err = errno;
    if (err == EAGAIN || err == EACCES) {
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
  if (error_ != 0) return text + " cannot be locked: " + std::strerror(error_);
  if (holder_ > 0) return text + " is in use by process " + std::to_string(holder_);
  return text + " is in use by another program";
}

}  // namespace qs
