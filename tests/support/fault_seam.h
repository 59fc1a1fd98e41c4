// The tests' way into the disk seam by name: fail the Nth step of a flow, count its steps and
// flushes, trace what it changes, turn the flushes off. Each is a thin helper that installs
// the wrappers of tests/support/test_disks.h over the program's disk.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace qs {

// Fail step number `fail_at` (counted from 1 since ArmFaults) with errno `err`, once or for
// every step from then on; or end the process just before it, or send it a signal.
struct FaultPlan {
  long fail_at = 0;  // 0: never
  int err = 0;
  bool persistent = false;
  bool exit_process = false;  // end the process there (_exit(0)), as a kill would
  int raise_signal = 0;       // send the process this signal there and go on, as a kill would
};
void ArmFaults(const FaultPlan& plan);
void DisarmFaults();
long FileOpsCounted();  // steps seen since the last ArmFaults
long FlushesCounted();  // of those, the flushes of a file, a folder or the whole file system
// Every step that changes a file or the folder, in order, with the bytes written, so that a
// test can build each state a crash could leave behind.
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
