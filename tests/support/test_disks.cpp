// The tests' disks, and the helpers by name that install them over the program's disk.
#include "tests/support/test_disks.h"

#include <unistd.h>

#include <csignal>

#include "text/failure.h"

namespace qs::test {

void FaultDisk::SetPlan(const FaultPlan& plan) {
  plan_ = plan;
  steps_ = 0;
  flushes_ = 0;
}

void FaultDisk::Step(int location) {
  const long step = ++steps_;
  if (plan_.fail_at == 0) return;
  if (step == plan_.fail_at || (plan_.persistent && step > plan_.fail_at)) {
    if (plan_.raise_signal != 0) {
      ::raise(plan_.raise_signal);
      return;
    }
    if (plan_.exit_process) ::_exit(0);
    throw Failure(FailureCodeForErrno(plan_.err), location);
  }
}

int FaultDisk::Open(const std::filesystem::path& path, const OpenMode& mode, int location) {
  Step(location);
  return DiskWrapper::Open(path, mode, location);
}

std::size_t FaultDisk::Read(int fd, void* buf, std::size_t n, std::int64_t offset, int location) {
  Step(location);
  return DiskWrapper::Read(fd, buf, n, offset, location);
}

std::size_t FaultDisk::ReadNext(int fd, void* buf, std::size_t n, int location) {
  Step(location);
  return DiskWrapper::ReadNext(fd, buf, n, location);
}

void FaultDisk::Write(int fd, const void* buf, std::size_t n, std::int64_t offset, int location) {
  Step(location);
  DiskWrapper::Write(fd, buf, n, offset, location);
}

void FaultDisk::Extend(int fd, std::int64_t length, int location) {
  Step(location);
  DiskWrapper::Extend(fd, length, location);
}

void FaultDisk::Sync(int fd, int location) {
  ++flushes_;
  Step(location);
  DiskWrapper::Sync(fd, location);
}

void FaultDisk::Rename(const std::filesystem::path& from, const std::filesystem::path& to,
                       int location) {
  Step(location);
  DiskWrapper::Rename(from, to, location);
}

void FaultDisk::Delete(const std::filesystem::path& path, int location) {
  Step(location);
  DiskWrapper::Delete(path, location);
}

void FaultDisk::SyncFolder(const std::filesystem::path& folder, int location) {
  ++flushes_;
  Step(location);
  DiskWrapper::SyncFolder(folder, location);
}

void FaultDisk::SyncFileSystem(const std::filesystem::path& folder, int location) {
  ++flushes_;
  Step(location);
  DiskWrapper::SyncFileSystem(folder, location);
}

void TracingDisk::SetSink(std::vector<TracedOp>* sink) {
  sink_ = sink;
  paths_.clear();
}

void TracingDisk::Trace(TracedOp::Kind kind, const std::filesystem::path& path, std::int64_t offset,
                        std::string_view bytes, const std::filesystem::path& to) {
  if (sink_ == nullptr) return;
  sink_->push_back(TracedOp{kind, path, to, offset, std::string(bytes)});
}

void TracingDisk::TraceFd(TracedOp::Kind kind, int fd, std::int64_t offset,
                          std::string_view bytes) {
  if (sink_ == nullptr) return;
  auto it = paths_.find(fd);
  if (it != paths_.end()) Trace(kind, it->second, offset, bytes);
}

int TracingDisk::Open(const std::filesystem::path& path, const OpenMode& mode, int location) {
  // Nothing is touched while no test traces: the web view's threads open files meanwhile.
  if (sink_ == nullptr) return DiskWrapper::Open(path, mode, location);
  const bool created = mode.create && !Status(path, false).exists();
  int fd = DiskWrapper::Open(path, mode, location);
  paths_[fd] = path;
  if (created) Trace(TracedOp::kCreate, path);
  if (mode.truncate) Trace(TracedOp::kTruncate, path);
  return fd;
}

void TracingDisk::Write(int fd, const void* buf, std::size_t n, std::int64_t offset, int location) {
  DiskWrapper::Write(fd, buf, n, offset, location);
  TraceFd(TracedOp::kWrite, fd, offset, std::string_view(static_cast<const char*>(buf), n));
}

void TracingDisk::Extend(int fd, std::int64_t length, int location) {
  DiskWrapper::Extend(fd, length, location);
  TraceFd(TracedOp::kExtend, fd, length);
}

void TracingDisk::Sync(int fd, int location) {
  // Traced before it is made: a flush that fails has still ordered what came before it.
  TraceFd(TracedOp::kFlush, fd);
  DiskWrapper::Sync(fd, location);
}

void TracingDisk::Rename(const std::filesystem::path& from, const std::filesystem::path& to,
                         int location) {
  DiskWrapper::Rename(from, to, location);
  Trace(TracedOp::kRename, from, 0, {}, to);
}

void TracingDisk::Delete(const std::filesystem::path& path, int location) {
  DiskWrapper::Delete(path, location);
  Trace(TracedOp::kDelete, path);
}

void TracingDisk::SyncFileSystem(const std::filesystem::path& folder, int location) {
  // Traced before it is made, as a file's flush is.
  Trace(TracedOp::kFlushAll, folder);
  DiskWrapper::SyncFileSystem(folder, location);
}

void TracingDisk::Shrink(int fd, std::int64_t length) {
  // The quiet shrink says nothing of its outcome: traced when the length is then the one asked.
  DiskWrapper::Shrink(fd, length);
  if (sink_ != nullptr && Status(fd).size == length) TraceFd(TracedOp::kTruncate, fd, length);
}

void TracingDisk::Discard(const std::filesystem::path& path) {
  const bool there = sink_ != nullptr && Status(path, false).exists();
  DiskWrapper::Discard(path);
  if (there && !Status(path, false).exists()) Trace(TracedOp::kDelete, path);
}

void TracingDisk::Close(int fd) {
  if (sink_ != nullptr) paths_.erase(fd);
  DiskWrapper::Close(fd);
}

void TracingDisk::CloseReplaced(int fd) {
  if (sink_ != nullptr) paths_.erase(fd);
  DiskWrapper::CloseReplaced(fd);
}

namespace {

// The tests' disks over the program's, in the order the old seam worked in: a step is
// counted and may fail before it is traced, and a flush is traced before it is left out.
struct TestDisks {
  NoFlushDisk no_flush{TheDisk()};
  TracingDisk tracing{no_flush};
  FaultDisk faults{tracing};
  TestDisks() { InstallDisk(&faults); }
};

TestDisks& Disks() {
  static TestDisks disks;
  return disks;
}

}  // namespace

}  // namespace qs::test

namespace qs {

void ArmFaults(const FaultPlan& plan) {
  test::Disks().faults.SetPlan(plan);
}

void DisarmFaults() {
  test::Disks().faults.ClearPlan();
}

long FileOpsCounted() {
  return test::Disks().faults.steps();
}

long FlushesCounted() {
  return test::Disks().faults.flushes();
}

void TraceFileOps(std::vector<TracedOp>* sink) {
  test::Disks().tracing.SetSink(sink);
}

void SetDurableWrites(bool on) {
  test::Disks().no_flush.set_skipping(!on);
}

}  // namespace qs
