// The print job's scratch file, kept where a signal handler can reach it: a fixed buffer and
// a flag set only once the buffer is whole, so a handler never sees half a name.
#include "printer/job_scratch.h"

#include <signal.h>

#include <cstdlib>

#include "os/disk.h"

namespace qs::job_scratch {

namespace {

constexpr std::size_t kRoom = 4096;
char g_path[kRoom] = {};
volatile sig_atomic_t g_held = 0;

void RemoveAtExit() {
  RemoveNow();
}

}  // namespace

void Hold(const std::string& path) {
  static const bool registered = [] { return std::atexit(RemoveAtExit) == 0; }();
  (void)registered;
  g_held = 0;
  if (path.empty() || path.size() >= kRoom) return;
  path.copy(g_path, path.size());
  g_path[path.size()] = '\0';
  g_held = 1;
}

void Release() {
  g_held = 0;
}

void RemoveNow() {
  if (g_held == 0) return;
  g_held = 0;
  TheDisk().TryDeleteFromHandler(g_path);
}

}  // namespace qs::job_scratch
