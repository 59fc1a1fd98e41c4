// Every operating-system file call of the program goes through here, so that a test can
// fail the Nth operation of a flow, and so that errno becomes the operator's failure code.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace qs {

enum class FileOp { kOpen, kRead, kWrite, kFlush, kRename, kDelete };

// A test seam: fail operation number `fail_at` (counted from 1 since Arm) with errno `err`,
// once or for every operation from then on; or end the process just before it.
struct FaultPlan {
  long fail_at = 0;  // 0: never
  int err = 0;
  bool persistent = false;
  bool exit_process = false;  // end the process there (_exit(0)), as a kill would
};
void ArmFaults(const FaultPlan& plan);
void DisarmFaults();
long FileOpsCounted();  // operations seen since the last ArmFaults
long FlushesCounted();  // of those, the flushes of a file or a folder
// A test seam: every operation that changes a file or the folder, in order, with the bytes
// written, so that a test can build each state a crash could leave behind.
struct TracedOp {
  enum Kind { kCreate, kTruncate, kWrite, kExtend, kFlush, kRename, kDelete };
  Kind kind;
  std::filesystem::path path;
  std::filesystem::path to;  // kRename: the new name
  std::int64_t offset = 0;   // kWrite: where; kExtend, kTruncate: the new length
  std::string bytes;         // kWrite
};
// Starts appending to `sink` (null stops).
void TraceFileOps(std::vector<TracedOp>* sink);
// Fuzzing turns the flushes off; they change nothing it looks at and cost most of its time.
void SetDurableWrites(bool on);

// Thin wrappers; each throws Failure(code, location) on error.
int OpenFile(const std::filesystem::path& path, int flags, int location);
void CloseFile(int fd);
// Reads up to n bytes at offset; returns the number read (short at end of file).
std::size_t ReadAt(int fd, void* buf, std::size_t n, std::int64_t offset, int location);
void WriteAt(int fd, const void* buf, std::size_t n, std::int64_t offset, int location);
void ExtendTo(int fd, std::int64_t length, int location);
// Gives back room reserved by ExtendTo and never used; a failure leaves the zero blocks, which
// mean nothing, so it is not reported.
void ShrinkTo(int fd, std::int64_t length);
void SyncFile(int fd, int location);
std::int64_t FileLength(int fd, int location);
void RenameFile(const std::filesystem::path& from, const std::filesystem::path& to, int location);
// Removes a file; a file that is not there is not an error.
void DeleteFile(const std::filesystem::path& path, int location);
bool FileExists(const std::filesystem::path& path);
// Removes a scratch file after a failure, quietly: it is not a step that can fail on its own
// (a full disk still lets a file go), and what is left is cleared at the next start.
void DiscardFile(const std::filesystem::path& path);
void SyncFolder(const std::filesystem::path& folder, int location);

// Reads a whole file (FileNotFound when missing).
std::string ReadWholeFile(const std::filesystem::path& path, int location);
// Replaces a file as a whole: written beside it, flushed, renamed over it, folder flushed,
// so a power cut leaves the old file or the new one. A caller that flushes the folder itself
// afterwards (a change replacing several) can leave that out.
void ReplaceFile(const std::filesystem::path& path, std::string_view bytes, int location,
                 bool flush_folder = true);

}  // namespace qs
