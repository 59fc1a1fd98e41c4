// The folder lock: the lock itself is a call of the Disk seam (the POSIX one in
// os/posix_lock.cpp); this file keeps what it means to the operator. The lock is taken before
// the program's own file work begins and is not one of its data files.
#include "os/folder_lock.h"

#include <cerrno>
#include <cstring>
#include <string>
#include <system_error>

#include "os/disk.h"

namespace qs {

FolderLock FolderLock::Acquire(const std::filesystem::path& dir) {
  FolderLock lock;
  std::error_code ec;
  lock.folder_ = std::filesystem::canonical(dir.empty() ? "." : dir, ec);
  if (ec) {
    lock.folder_ = std::filesystem::absolute(dir.empty() ? "." : dir, ec);
    lock.error_ = ENOENT;
    return lock;
  }
  LockResult result = TheDisk().Lock(lock.folder_ / kLockName);
  lock.fd_ = result.fd;
  lock.error_ = result.error;
  lock.holder_ = result.holder;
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
  if (fd_ >= 0) TheDisk().Close(fd_);
  fd_ = other.fd_;
  holder_ = other.holder_;
  error_ = other.error_;
  folder_ = std::move(other.folder_);
  other.fd_ = -1;
  return *this;
}

FolderLock::~FolderLock() {
  // Closing the one descriptor drops the lock; the file stays for the next run.
  if (fd_ >= 0) TheDisk().Close(fd_);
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
