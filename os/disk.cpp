// The installed disk: one pointer, the POSIX disk until a test installs another. Read from
// the web view's threads as well, so it is atomic.
#include "os/disk.h"

#include <atomic>

#include "os/posix_disk.h"

namespace qs {

namespace {

std::atomic<Disk*> g_disk{nullptr};

}  // namespace

Disk& TheDisk() {
  Disk* disk = g_disk.load(std::memory_order_acquire);
  return disk != nullptr ? *disk : ThePosixDisk();
}

Disk* InstallDisk(Disk* disk) {
  Disk* was = g_disk.exchange(disk, std::memory_order_acq_rel);
  return was != nullptr ? was : &ThePosixDisk();
}

}  // namespace qs
