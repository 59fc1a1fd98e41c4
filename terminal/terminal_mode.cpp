// Raw mode, the alternate screen, and the signal handlers that give the terminal back.
// Everything the handlers touch is set up before they are installed, and they call only
// async-signal-safe functions.
#include "terminal/terminal_mode.h"

#include <fcntl.h>
#include <signal.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <exception>

#include "printer/job_scratch.h"

namespace qs::terminal_mode {

namespace {

int g_in = -1;
int g_out = -1;
termios g_saved{};
int g_wake[2] = {-1, -1};
volatile sig_atomic_t g_active = 0;
volatile sig_atomic_t g_redraw = 0;
int g_holds = 0;
std::terminate_handler g_previous_terminate = nullptr;

// The terminal's sequences, copied here before any handler can run: a handler may not
// allocate.
constexpr std::size_t kSeqRoom = 256;
char g_enter[kSeqRoom] = {};
std::size_t g_enter_len = 0;
char g_leave[kSeqRoom] = {};
std::size_t g_leave_len = 0;

constexpr int kHeldSignals[] = {SIGINT, SIGQUIT, SIGHUP, SIGTERM};
constexpr int kFatalSignals[] = {SIGTERM, SIGHUP, SIGINT, SIGQUIT, SIGSEGV,
                                 SIGABRT, SIGBUS, SIGFPE, SIGILL};

void WriteAll(int fd, const char* bytes, std::size_t len) {
  while (len > 0) {
    ssize_t n = ::write(fd, bytes, len);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return;
    bytes += n;
    len -= static_cast<std::size_t>(n);
  }
}

// Keys arrive one at a time without echo; Ctrl-C, Ctrl-\ and Ctrl-Z still raise their
// signals, which the handlers below answer with the terminal given back first.
termios RawFrom(const termios& cooked) {
  termios raw = cooked;
  raw.c_iflag &= ~static_cast<tcflag_t>(BRKINT | ICRNL | INLCR | IGNCR | INPCK | ISTRIP | IXON);
  raw.c_oflag &= ~static_cast<tcflag_t>(OPOST);
  raw.c_cflag |= CS8;
  raw.c_lflag &= ~static_cast<tcflag_t>(ECHO | ICANON | IEXTEN);
  raw.c_cc[VMIN] = 1;
  raw.c_cc[VTIME] = 0;
  return raw;
}

// Raw mode and the alternate screen from the settings saved in g_saved.
void GoRaw() {
  termios raw = RawFrom(g_saved);
  // TCSADRAIN keeps keys typed ahead of the program.
  ::tcsetattr(g_in, TCSADRAIN, &raw);
  g_active = 1;
  WriteAll(g_out, g_enter, g_enter_len);
}

void Wake(char why) {
  g_redraw = 1;
  if (g_wake[1] >= 0) {
    ssize_t n = ::write(g_wake[1], &why, 1);
    (void)n;  // a full pipe already wakes the reader
  }
}

void OnFatal(int sig) {
  Restore();
  // A print job cut off leaves no scratch file in its folder.
  job_scratch::RemoveNow();
  // SA_RESETHAND has put the default action back: the signal ends the program as it would
  // have without us (a core dump for SIGSEGV and SIGQUIT, the shell's exit status).
  ::raise(sig);
}

void OnResize(int) {
  int saved_errno = errno;
  Wake('w');
  errno = saved_errno;
}

void InstallStopHandler();

void OnStop(int) {
  int saved_errno = errno;
  Restore();
  ::signal(SIGTSTP, SIG_DFL);
  sigset_t set;
  sigemptyset(&set);
  sigaddset(&set, SIGTSTP);
  ::sigprocmask(SIG_UNBLOCK, &set, nullptr);
  ::raise(SIGTSTP);  // stops here until SIGCONT
  InstallStopHandler();
  // The shell may have changed the settings while the program was stopped.
  ::tcgetattr(g_in, &g_saved);
  GoRaw();
  Wake('c');
  errno = saved_errno;
}

void InstallStopHandler() {
  struct sigaction sa;
  std::memset(&sa, 0, sizeof sa);
  sa.sa_handler = OnStop;
  sigemptyset(&sa.sa_mask);
  ::sigaction(SIGTSTP, &sa, nullptr);
}

void OnTerminate() {
  Restore();
  job_scratch::RemoveNow();
  if (g_previous_terminate) g_previous_terminate();
  std::abort();
}

void InstallHandlers() {
  struct sigaction sa;
  std::memset(&sa, 0, sizeof sa);
  sigemptyset(&sa.sa_mask);
  sa.sa_handler = OnFatal;
  sa.sa_flags = SA_RESETHAND;
  for (int sig : kFatalSignals) ::sigaction(sig, &sa, nullptr);

  // No SA_RESTART: a wait for a key or a pause wakes up to redraw.
  sa.sa_handler = OnResize;
  sa.sa_flags = 0;
  ::sigaction(SIGWINCH, &sa, nullptr);
  ::sigaction(SIGCONT, &sa, nullptr);
  InstallStopHandler();

  // A write past the file-size limit fails with EFBIG, a disk error like a full disk,
  // instead of ending the program with the terminal raw and a record half written.
  ::signal(SIGXFSZ, SIG_IGN);

  g_previous_terminate = std::set_terminate(OnTerminate);
  std::atexit(Restore);
}

}  // namespace

bool Enter(int in_fd, int out_fd, const std::string& enter, const std::string& leave) {
  if (!::isatty(in_fd) || ::tcgetattr(in_fd, &g_saved) != 0) return false;
  g_enter_len = enter.copy(g_enter, kSeqRoom);
  g_leave_len = leave.copy(g_leave, kSeqRoom);
  g_in = in_fd;
  g_out = out_fd;
  if (g_wake[0] < 0 && ::pipe2(g_wake, O_CLOEXEC | O_NONBLOCK) != 0) g_wake[0] = g_wake[1] = -1;
  InstallHandlers();
  GoRaw();
  return true;
}

void Restore() {
  if (!g_active) return;
  g_active = 0;
  int saved_errno = errno;
  WriteAll(g_out, g_leave, g_leave_len);
  ::tcsetattr(g_in, TCSADRAIN, &g_saved);
  errno = saved_errno;
}

namespace {

sigset_t HeldSignals() {
  sigset_t set;
  sigemptyset(&set);
  for (int sig : kHeldSignals) sigaddset(&set, sig);
  return set;
}

}  // namespace

void HoldSignals() {
  if (g_holds++ > 0) return;
  sigset_t set = HeldSignals();
  ::sigprocmask(SIG_BLOCK, &set, nullptr);
}

void ReleaseSignals() {
  if (g_holds == 0 || --g_holds > 0) return;
  // A signal that came meanwhile is delivered here, and ends the program as it would have.
  sigset_t set = HeldSignals();
  ::sigprocmask(SIG_UNBLOCK, &set, nullptr);
}

int WakeFd() {
  return g_wake[0];
}

void DrainWake() {
  if (g_wake[0] < 0) return;
  char buf[64];
  while (::read(g_wake[0], buf, sizeof buf) > 0) {
  }
}

bool TakeRedraw() {
  if (!g_redraw) return false;
  g_redraw = 0;
  return true;
}

}  // namespace qs::terminal_mode
