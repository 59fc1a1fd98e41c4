// A disk that hands every call to another, for a wrapper to override only the calls it
// changes (a test's fault injection, tracing or flush counting), as LevelDB's EnvWrapper does.
#pragma once

#include "os/disk.h"

namespace qs {

// Forwards each Disk call with its arguments unchanged to the disk given at construction, so that
// a subclass overrides just the steps it wants to fail, trace or count. Results, exceptions and
// errno come back as the target left them. A wrapper is a Disk itself, so wrappers can be stacked,
// and InstallDisk puts the outermost one in force. Calls the target makes on itself do not come
// back through the wrapper: an override sees what enters from outside.
class DiskWrapper : public Disk {
 public:
  // Holds a reference and owns nothing, so the target must outlive the wrapper. The target is
  // fixed here: a later InstallDisk does not change where the calls go.
  explicit DiskWrapper(Disk& target) : target_(target) {}
  // An override does the real step through this; calling its own method again would recurse
  // without end.
  Disk& target() const { return target_; }

  int Open(const std::filesystem::path& path, const OpenMode& mode, int location) override {
    return target_.Open(path, mode, location);
  }
  std::size_t Read(int fd, void* buf, std::size_t n, std::int64_t offset, int location) override {
    return target_.Read(fd, buf, n, offset, location);
  }
  std::size_t ReadNext(int fd, void* buf, std::size_t n, int location) override {
    return target_.ReadNext(fd, buf, n, location);
  }
  void Write(int fd, const void* buf, std::size_t n, std::int64_t offset, int location) override {
    target_.Write(fd, buf, n, offset, location);
  }
  void Extend(int fd, std::int64_t length, int location) override {
    target_.Extend(fd, length, location);
  }
  void Sync(int fd, int location) override { target_.Sync(fd, location); }
  std::int64_t Length(int fd, int location) override { return target_.Length(fd, location); }
  void Rename(const std::filesystem::path& from, const std::filesystem::path& to,
              int location) override {
    target_.Rename(from, to, location);
  }
  void Delete(const std::filesystem::path& path, int location) override {
    target_.Delete(path, location);
  }
  void SyncFolder(const std::filesystem::path& folder, int location) override {
    target_.SyncFolder(folder, location);
  }
  void SyncFileSystem(const std::filesystem::path& folder, int location) override {
    target_.SyncFileSystem(folder, location);
  }
  void Shrink(int fd, std::int64_t length) override { target_.Shrink(fd, length); }
  void Discard(const std::filesystem::path& path) override { target_.Discard(path); }
  void Close(int fd) override { target_.Close(fd); }
  void CloseReplaced(int fd) override { target_.CloseReplaced(fd); }
  // Status has two overloads. A subclass that overrides one hides the other for calls made through
  // its own type, though calls through Disk& still find both.
  FileStatus Status(const std::filesystem::path& path, bool follow_links) override {
    return target_.Status(path, follow_links);
  }
  FileStatus Status(int fd) override { return target_.Status(fd); }
  void SetOwnerAndMode(int fd, const FileStatus& like) override {
    target_.SetOwnerAndMode(fd, like);
  }
  bool Writable(const std::filesystem::path& folder) override { return target_.Writable(folder); }
  // The Try calls report a failure by their result and errno, so an override that does more work
  // after the target's call must leave errno as that call set it.
  int TryOpen(const std::filesystem::path& path, const OpenMode& mode) override {
    return target_.TryOpen(path, mode);
  }
  long TryRead(int fd, void* buf, std::size_t n, std::int64_t offset) override {
    return target_.TryRead(fd, buf, n, offset);
  }
  long TryWrite(int fd, const void* buf, std::size_t n, std::int64_t offset) override {
    return target_.TryWrite(fd, buf, n, offset);
  }
  bool TryDelete(const std::filesystem::path& path) override { return target_.TryDelete(path); }
  // This may run inside a signal handler, so an override must not allocate, lock or throw.
  bool TryDeleteFromHandler(const char* path) override {
    return target_.TryDeleteFromHandler(path);
  }
  bool TryClose(int fd) override { return target_.TryClose(fd); }
  bool TryRename(const std::filesystem::path& from, const std::filesystem::path& to) override {
    return target_.TryRename(from, to);
  }
  // The pattern is passed on by reference, so the name the target makes up reaches the caller.
  int TryMakeTemporary(std::string& pattern, bool shared) override {
    return target_.TryMakeTemporary(pattern, shared);
  }
  int TryMakeNameless(const std::filesystem::path& folder) override {
    return target_.TryMakeNameless(folder);
  }
  bool TryMakeTemporaryFolder(std::string& pattern) override {
    return target_.TryMakeTemporaryFolder(pattern);
  }
  bool MakeFolders(const std::filesystem::path& folder) override {
    return target_.MakeFolders(folder);
  }
  bool RemoveAll(const std::filesystem::path& path) override { return target_.RemoveAll(path); }
  std::vector<std::string> Names(const std::filesystem::path& folder) override {
    return target_.Names(folder);
  }
  std::filesystem::path Resolve(const std::filesystem::path& path) override {
    return target_.Resolve(path);
  }
  LockResult Lock(const std::filesystem::path& path) override { return target_.Lock(path); }

 private:
  Disk& target_;
};

}  // namespace qs
