// The one seam between the program and the operating system's files: every open, read, write,
// flush, rename, removal, look at a name and the folder lock of the program goes through the
// installed `Disk`. The program runs on the POSIX disk (os/posix_disk.*); a test installs a
// wrapper over it (a `DiskWrapper`) that fails the Nth step, traces the steps that change the
// folder, counts the flushes or leaves them out.
#pragma once

#include <sys/types.h>

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace qs {

enum class Access { kRead, kWrite, kReadWrite };

// How a file is opened. A file of the data folder is never opened through a symbolic link and
// must be a plain file; only a destination the user named (the printer's) may say otherwise.
struct OpenMode {
  Access access = Access::kRead;
  bool create = false;     // made when missing, with the mode the umask gives for 0666
  bool exclusive = false;  // with create: the name must be free
  bool truncate = false;
  bool append = false;
  bool follow_links = false;  // only for a name the user gave, never one of the folder
  bool any_kind = false;      // a device, FIFO or socket as well as a plain file
  // The open itself never waits (a FIFO without a reader fails with ENXIO at once); the file
  // then reads and writes as a blocking one.
  bool no_wait = true;
};

// What a name or an open file is. `kind` kMissing with `error` set when it cannot be told.
struct FileStatus {
  enum class Kind { kMissing, kPlain, kFolder, kLink, kFifo, kCharDevice, kBlockDevice, kSocket };
  Kind kind = Kind::kMissing;
  int error = 0;
  std::int64_t size = 0;
  std::uint64_t device = 0, inode = 0;
  uid_t owner = 0;
  gid_t group = 0;
  unsigned mode = 0;                           // the permission bits
  std::int64_t changed_s = 0, changed_ns = 0;  // the last modification
  bool exists() const { return kind != Kind::kMissing; }
};

// The folder lock's outcome: the open file that holds it, or why not.
struct LockResult {
  int fd = -1;       // held while this stays open
  int error = 0;     // the lock file could not be opened or locked: errno
  pid_t holder = 0;  // held by another: its process, 0 when that cannot be told
};

class Disk {
 public:
  Disk() = default;
  Disk(const Disk&) = delete;
  Disk& operator=(const Disk&) = delete;
  virtual ~Disk() = default;

  // The steps of the program's file work. Each throws Failure(code, location), the code from
  // errno; these are what a fault-injecting wrapper counts and fails.
  // A file of the data folder is opened without following a link; only a file the user named
  // (an import's) asks `follow_links`. Either must be a plain file, and the open never waits.
  virtual int Open(const std::filesystem::path& path, const OpenMode& mode, int location) = 0;
  // Up to n bytes at offset; the number read (short at the end of the file).
  virtual std::size_t Read(int fd, void* buf, std::size_t n, std::int64_t offset, int location) = 0;
  // Up to n bytes from where the file stands, in one read (a pipe's as well); 0 at its end.
  virtual std::size_t ReadNext(int fd, void* buf, std::size_t n, int location) = 0;
  virtual void Write(int fd, const void* buf, std::size_t n, std::int64_t offset, int location) = 0;
  virtual void Extend(int fd, std::int64_t length, int location) = 0;
  virtual void Sync(int fd, int location) = 0;
  virtual std::int64_t Length(int fd, int location) = 0;
  virtual void Rename(const std::filesystem::path& from, const std::filesystem::path& to,
                      int location) = 0;
  // A name that is not there is not an error.
  virtual void Delete(const std::filesystem::path& path, int location) = 0;
  virtual void SyncFolder(const std::filesystem::path& folder, int location) = 0;
  // Every file written on the folder's file system, and the folder, flushed in one call; a
  // folder that cannot be opened for it fails, as the change depends on this flush.
  virtual void SyncFileSystem(const std::filesystem::path& folder, int location) = 0;

  // Quiet steps: nothing the operator is told of fails here.
  virtual void Shrink(int fd, std::int64_t length) = 0;  // room given back; a failure keeps it
  virtual void Discard(const std::filesystem::path& path) = 0;  // a scratch file after a failure
  virtual void Close(int fd) = 0;
  virtual void CloseReplaced(int fd) = 0;  // a file renamed over, closed on a thread of its own
  virtual FileStatus Status(const std::filesystem::path& path, bool follow_links) = 0;
  virtual FileStatus Status(int fd) = 0;
  // Gives `fd` the owner, group and permissions `like` has, as far as this process may.
  virtual void SetOwnerAndMode(int fd, const FileStatus& like) = 0;
  // Whether the process may make or change a file in the folder.
  virtual bool Writable(const std::filesystem::path& folder) = 0;

  // Files that are no part of the data folder's state (the change counter, the printer's
  // destination, a PDF job's files, the web view's private copies): their callers word their
  // own failures, so each returns -1, false or a short count with errno set, and no wrapper
  // counts or traces them.
  virtual int TryOpen(const std::filesystem::path& path, const OpenMode& mode) = 0;
  // pread(2) at offset, or read(2) at the file's own position when offset is -1, once over
  // EINTR: the count read, or -1.
  virtual long TryRead(int fd, void* buf, std::size_t n, std::int64_t offset) = 0;
  // pwrite(2) at offset, or write(2) at the file's own position when offset is -1, once over
  // EINTR: the count written, or -1.
  virtual long TryWrite(int fd, const void* buf, std::size_t n, std::int64_t offset) = 0;
  virtual bool TryDelete(const std::filesystem::path& path) = 0;
  // unlink(2) alone, as a signal handler may call it: the name is held in a fixed buffer of
  // the caller's and nothing is allocated.
  virtual bool TryDeleteFromHandler(const char* path) = 0;
  // close(2), with its outcome: a file system that writes back late (NFS) reports a lost
  // write here.
  virtual bool TryClose(int fd) = 0;
  virtual bool TryRename(const std::filesystem::path& from, const std::filesystem::path& to) = 0;
  // A new file named `pattern` with its last six X's made unique (mkostemp), `pattern` then
  // holding the name: private, or with `shared` readable as any file the program makes.
  virtual int TryMakeTemporary(std::string& pattern, bool shared) = 0;
  // A file in `folder` that has no name (O_TMPFILE) or, where the file system has none, one
  // whose name is removed at once.
  virtual int TryMakeNameless(const std::filesystem::path& folder) = 0;
  // A private folder named `pattern` with its last six X's made unique (mkdtemp).
  virtual bool TryMakeTemporaryFolder(std::string& pattern) = 0;
  virtual bool MakeFolders(const std::filesystem::path& folder) = 0;
  virtual bool RemoveAll(const std::filesystem::path& path) = 0;
  // The names in a folder (not . and ..); empty when it cannot be read.
  virtual std::vector<std::string> Names(const std::filesystem::path& folder) = 0;
  // Where a path leads: absolute, links followed even to a file not made yet.
  virtual std::filesystem::path Resolve(const std::filesystem::path& path) = 0;

  // The folder lock: INUSE.LCK (`path`) opened without following a link, locked both with
  // flock(2) and an open-file-description lock, and this process's number written in it.
  virtual LockResult Lock(const std::filesystem::path& path) = 0;
};

// The installed disk: the POSIX one unless a test installed another.
Disk& TheDisk();
// Installs `disk` (null: the POSIX one again) and returns the one it replaces.
Disk* InstallDisk(Disk* disk);

}  // namespace qs
