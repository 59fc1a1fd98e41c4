// The tests' disks, each a wrapper over another (os/disk_wrapper.h): one that fails the Nth
// step of the program's file work and counts the steps and flushes, one that traces every
// step that changes a file or the folder, and one that leaves the flushes out.
#pragma once

#include <atomic>
#include <map>
#include <vector>

#include "os/disk_wrapper.h"
#include "tests/support/fault_seam.h"

namespace qs::test {

// Fails step number `fail_at` of the plan (counted from 1 since the plan was set) with its
// errno, once or for every step from then on; or ends the process just before it, or sends
// it a signal. Counts every step and, of those, the flushes of a file or a folder.
class FaultDisk : public DiskWrapper {
 public:
  using DiskWrapper::DiskWrapper;
  void SetPlan(const FaultPlan& plan);  // and starts counting anew
  void ClearPlan() { plan_ = FaultPlan{}; }
  long steps() const { return steps_; }
  long flushes() const { return flushes_; }

  int Open(const std::filesystem::path& path, const OpenMode& mode, int location) override;
  std::size_t Read(int fd, void* buf, std::size_t n, std::int64_t offset, int location) override;
  std::size_t ReadNext(int fd, void* buf, std::size_t n, int location) override;
  void Write(int fd, const void* buf, std::size_t n, std::int64_t offset, int location) override;
  void Extend(int fd, std::int64_t length, int location) override;
  void Sync(int fd, int location) override;
  void Rename(const std::filesystem::path& from, const std::filesystem::path& to,
              int location) override;
  void Delete(const std::filesystem::path& path, int location) override;
  void SyncFolder(const std::filesystem::path& folder, int location) override;
  void SyncFileSystem(const std::filesystem::path& folder, int location) override;

 private:
  // Counts one step and fails it when the plan says so.
  void Step(int location);

  FaultPlan plan_;
  // The web view's threads read the folder while a test may count: atomic, as a count is all
  // they touch here.
  std::atomic<long> steps_ = 0;
  std::atomic<long> flushes_ = 0;
};

// Appends each step that changes a file or the folder, in order, to its sink, the bytes
// written with it. The steps on a file are named by the path it was opened under.
class TracingDisk : public DiskWrapper {
 public:
  using DiskWrapper::DiskWrapper;
  void SetSink(std::vector<TracedOp>* sink);

  int Open(const std::filesystem::path& path, const OpenMode& mode, int location) override;
  void Write(int fd, const void* buf, std::size_t n, std::int64_t offset, int location) override;
  void Extend(int fd, std::int64_t length, int location) override;
  void Sync(int fd, int location) override;
  void Rename(const std::filesystem::path& from, const std::filesystem::path& to,
              int location) override;
  void Delete(const std::filesystem::path& path, int location) override;
  void SyncFileSystem(const std::filesystem::path& folder, int location) override;
  void Shrink(int fd, std::int64_t length) override;
  void Discard(const std::filesystem::path& path) override;
  void Close(int fd) override;
  void CloseReplaced(int fd) override;

 private:
  void Trace(TracedOp::Kind kind, const std::filesystem::path& path, std::int64_t offset = 0,
             std::string_view bytes = {}, const std::filesystem::path& to = {});
  void TraceFd(TracedOp::Kind kind, int fd, std::int64_t offset = 0, std::string_view bytes = {});

  std::vector<TracedOp>* sink_ = nullptr;
  std::map<int, std::filesystem::path> paths_;
};

// Leaves every flush out while `skipping`: they change nothing a fuzzer looks at and cost
// most of its time.
class NoFlushDisk : public DiskWrapper {
 public:
  using DiskWrapper::DiskWrapper;
  void set_skipping(bool on) { skipping_ = on; }
  void Sync(int fd, int location) override {
    if (!skipping_) DiskWrapper::Sync(fd, location);
  }
  void SyncFolder(const std::filesystem::path& folder, int location) override {
    if (!skipping_) DiskWrapper::SyncFolder(folder, location);
  }
  void SyncFileSystem(const std::filesystem::path& folder, int location) override {
    if (!skipping_) DiskWrapper::SyncFileSystem(folder, location);
  }

 private:
  bool skipping_ = false;
};

}  // namespace qs::test
