// Holding the ending signals of a command: blocked, so that one that comes stays pending and
// takes its usual course (a command installs no handlers) once it is unblocked.
#include "commands/signal_hold.h"

#include <csignal>
#include <initializer_list>

namespace qs {

namespace {

int g_holds = 0;

sigset_t EndingSignals() {
  sigset_t set;
  sigemptyset(&set);
  for (int sig : {SIGINT, SIGQUIT, SIGHUP, SIGTERM}) sigaddset(&set, sig);
  return set;
}

}  // namespace

void HoldEndingSignals(bool hold) {
  if (hold) {
    if (g_holds++ > 0) return;
  } else if (g_holds == 0 || --g_holds > 0) {
    return;
  }
  sigset_t set = EndingSignals();
  ::pthread_sigmask(hold ? SIG_BLOCK : SIG_UNBLOCK, &set, nullptr);
}

}  // namespace qs
