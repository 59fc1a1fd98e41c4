// The folder lock of the POSIX disk. An open-file-description lock (F_OFD_SETLK) belongs to
// this one opening of INUSE.LCK, so closing any other descriptor of the file cannot drop it
// and a second opening in the same process is refused as another process would be; where the
// kernel or the file system lacks it, a classic POSIX lock does the same job. Both go through
// the network lock manager on an NFS folder. A flock(2) lock is taken on the same opening as
// well: the two kinds do not see each other, and a script holds a folder with flock(1).
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "os/posix_disk.h"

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
bool TakeLocks(int fd) {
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

LockResult PosixDisk::Lock(const std::filesystem::path& path) {
  LockResult result;
  // Never through a link, and never waiting on a FIFO put under the name: the lock is a
  // plain file of the folder, made with the mode the umask gives, so operators who share
  // the folder's group share it too.
  int fd;
  do {
    fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC, 0666);
  } while (fd < 0 && errno == EINTR);
  if (fd < 0) {
    result.error = errno;
    return result;
  }
  struct stat st {};
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    result.error = EISDIR;
    ::close(fd);
    return result;
  }
  if (!TakeLocks(fd)) {
    int err = errno;
    if (err == EAGAIN || err == EACCES) {  // EWOULDBLOCK is EAGAIN
      result.holder = Holder(fd);
    } else {
      result.error = err;
    }
    ::close(fd);
    return result;
  }
  WritePid(fd);
  result.fd = fd;
  return result;
}

}  // namespace qs
