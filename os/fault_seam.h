// The test seam of the file calls in file_io.cpp: the tests fail the Nth operation of a flow
// through it, and fuzzing turns the flushes off. The program itself never arms it.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace qs {

// A test seam: fail operation number `fail_at` (counted from 1 since Arm) with errno `err`,
// once or for every operation from then on; or end the process just before it, or send it a
// signal.
struct FaultPlan {
  long fail_at = 0;  // 0: never
  int err = 0;
  bool persistent = false;
  bool exit_process = false;  // end the process there (_exit(0)), as a kill would
  int raise_signal = 0;       // send the process this signal there and go on, as a kill would
};
void ArmFaults(const FaultPlan& plan);
void DisarmFaults();
long FileOpsCounted();  // operations seen since the last ArmFaults
long FlushesCounted();  // of those, the flushes of a file, a folder or the whole file system
// A test seam: every operation that changes a file or the folder, in order, with the bytes
// written, so that a test can build each state a crash could leave behind.
struct TracedOp {
  // kFlushAll: every file of the folder's file system flushed at once (path: the folder).
  enum Kind { kCreate, kTruncate, kWrite, kExtend, kFlush, kRename, kDelete, kFlushAll };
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

}  // namespace qs
