// The program's disk: the POSIX calls themselves, and every odd case of them.
#pragma once

#include "os/disk.h"

namespace qs {

// Carries out the Disk seam with POSIX calls and keeps no state of its own, so a descriptor handed
// out is the caller's to close. Calls given a `location` throw a Failure made from errno and that
// number, while the Try calls hand back -1 or false for the caller to judge.
class PosixDisk final : public Disk {
 public:
  int Open(const std::filesystem::path& path, const OpenMode& mode, int location) override;
  // Loops over short reads and EINTR, so a count below `n` means the end of the file was reached.
  std::size_t Read(int fd, void* buf, std::size_t n, std::int64_t offset, int location) override;
  std::size_t ReadNext(int fd, void* buf, std::size_t n, int location) override;
  void Write(int fd, const void* buf, std::size_t n, std::int64_t offset, int location) override;
  // Where blocks cannot be reserved it falls back to ftruncate, and a full disk may then show only
  // at a later write.
  void Extend(int fd, std::int64_t length, int location) override;
  void Sync(int fd, int location) override;
  std::int64_t Length(int fd, int location) override;
  void Rename(const std::filesystem::path& from, const std::filesystem::path& to,
              int location) override;
  void Delete(const std::filesystem::path& path, int location) override;
  void SyncFolder(const std::filesystem::path& folder, int location) override;
  void SyncFileSystem(const std::filesystem::path& folder, int location) override;
  void Shrink(int fd, std::int64_t length) override;
  void Discard(const std::filesystem::path& path) override;
  void Close(int fd) override;
  void CloseReplaced(int fd) override;
  FileStatus Status(const std::filesystem::path& path, bool follow_links) override;
  FileStatus Status(int fd) override;
  void SetOwnerAndMode(int fd, const FileStatus& like) override;
  bool Writable(const std::filesystem::path& folder) override;
  int TryOpen(const std::filesystem::path& path, const OpenMode& mode) override;
  // A negative `offset` reads on from the descriptor's own position; a single read, so the count
  // may fall short of `n`.
  long TryRead(int fd, void* buf, std::size_t n, std::int64_t offset) override;
  long TryWrite(int fd, const void* buf, std::size_t n, std::int64_t offset) override;
  bool TryDelete(const std::filesystem::path& path) override;
  bool TryDeleteFromHandler(const char* path) override;
  bool TryClose(int fd) override;
  bool TryRename(const std::filesystem::path& from, const std::filesystem::path& to) override;
  int TryMakeTemporary(std::string& pattern, bool shared) override;
  int TryMakeNameless(const std::filesystem::path& folder) override;
  bool TryMakeTemporaryFolder(std::string& pattern) override;
  bool MakeFolders(const std::filesystem::path& folder) override;
  bool RemoveAll(const std::filesystem::path& path) override;
  std::vector<std::string> Names(const std::filesystem::path& folder) override;
  // Follows at most 40 links by hand, taking a relative target from the link's folder: /a/x
  // pointing to b gives /a/b.
  std::filesystem::path Resolve(const std::filesystem::path& path) override;
  LockResult Lock(const std::filesystem::path& path) override;  // os/posix_lock.cpp
};

// The one POSIX disk of the process.
PosixDisk& ThePosixDisk();

}  // namespace qs
