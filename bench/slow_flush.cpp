// The benchmark binary's own fsync, fdatasync and syncfs: linked into it, they take the place
// of the C library's for every call the program's code makes (as a preloaded library would for
// the real binary), wait the delay set, then make the real call.
#include "bench/slow_flush.h"

#include <dlfcn.h>

#include <atomic>
#include <chrono>
#include <thread>

namespace qs::bench {

namespace {

std::atomic<long> g_delay_us{0};

void Wait() {
  const long us = g_delay_us.load();
  if (us > 0) std::this_thread::sleep_for(std::chrono::microseconds(us));
}

using FdCall = int (*)(int);

// The C library's own function of that name.
FdCall Real(const char* name) {
  return reinterpret_cast<FdCall>(::dlsym(RTLD_NEXT, name));
}

}  // namespace

void SetFlushDelayUs(long us) {
  g_delay_us = us;
}

}  // namespace qs::bench

// Declared here without <unistd.h>, whose declarations of the three differ in whether they
// may throw.
extern "C" int fsync(int fd) {
  qs::bench::Wait();
  static const qs::bench::FdCall real = qs::bench::Real("fsync");
  return real(fd);
}

extern "C" int fdatasync(int fd) {
  qs::bench::Wait();
  static const qs::bench::FdCall real = qs::bench::Real("fdatasync");
  return real(fd);
}

extern "C" int syncfs(int fd) {
  qs::bench::Wait();
  static const qs::bench::FdCall real = qs::bench::Real("syncfs");
  return real(fd);
}
