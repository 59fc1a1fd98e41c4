// One program per data folder: a lock on INUSE.LCK in the folder, taken before any data file
// is opened and dropped by the operating system when the process ends, however it ends. There
// is no stale lock to clean away: the file may stay, the lock does not.
#pragma once

#include <sys/types.h>

#include <filesystem>
#include <string>

namespace qs {

inline constexpr const char* kLockName = "INUSE.LCK";

class FolderLock {
 public:
  // Takes the lock of `dir` (the folder itself, so another path or a symbolic link to it
  // meets the same lock). Never throws: the result says whether it is held.
  static FolderLock Acquire(const std::filesystem::path& dir);

  FolderLock(FolderLock&& other) noexcept;
  FolderLock& operator=(FolderLock&& other) noexcept;
  FolderLock(const FolderLock&) = delete;
  FolderLock& operator=(const FolderLock&) = delete;
  ~FolderLock();

  bool held() const { return fd_ >= 0; }
  // The process holding the folder when it was refused; 0 when that cannot be told.
  pid_t holder() const { return holder_; }
  // The folder as the operating system names it (symbolic links resolved).
  const std::filesystem::path& folder() const { return folder_; }
  // Why the lock is not held, as one line for the operator ("quillstock: the data folder
  // /srv/shop is in use by process 4242").
  std::string RefusalText() const;

 private:
  FolderLock() = default;

  int fd_ = -1;
  pid_t holder_ = 0;
  int error_ = 0;  // the lock file could not even be opened or locked: errno
  std::filesystem::path folder_;
};

}  // namespace qs
