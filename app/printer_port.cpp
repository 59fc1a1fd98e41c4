// The printer port: a file, a device or a piped command.
#include "app/printer_port.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>

#include "storage/failure.h"

extern char** environ;

namespace qs {

std::string PrinterDestination(const char* setting) {
  if (setting == nullptr || *setting == '\0') return kDefaultPrinterFile;
  return setting;
}

namespace {

// The shell's own exit codes for a command it could not find or run.
bool NotStarted(int status) {
  // Close() gives -1 when there is no wait status to decode, so that is ruled out first.
  return status != -1 && WIFEXITED(status) &&
         (WEXITSTATUS(status) == 126 || WEXITSTATUS(status) == 127);
}

}  // namespace

PrinterPort::~PrinterPort() {
  Close();
}

// Opens on demand: End() or a failed write leaves fd_ at -1, so the next call starts a new report.
void PrinterPort::Write(std::string_view bytes) {
  if (fd_ < 0) Open();
  while (!bytes.empty()) {
    ssize_t n = ::write(fd_, bytes.data(), bytes.size());
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      // Saved before Close(), whose system calls can overwrite errno; a write of zero bytes sets
      // none, so EIO is used.
      int err = n < 0 ? errno : EIO;
      bool had_command = child_ > 0;
      int status = Close();
      // A shell that cannot find its command exits with 127 and breaks the pipe, so the failed
      // write is reported as a failed start.
      if (had_command && NotStarted(status)) throw Failure(kDeviceTimeout, kPrinterStartLocation);
      throw Failure(err == ENOSPC ? kOutOfPaper : kDeviceFault, kPrinterWriteLocation);
    }
    // A write may take only part: if 60 of 100 bytes go, the loop sends the other 40.
    bytes.remove_prefix(static_cast<std::size_t>(n));
  }
}

void PrinterPort::End() {
  // Read before Close(), which resets child_.
  bool had_command = child_ > 0;
  int status = Close();
  if (!had_command) return;
  if (status == -1 || !WIFEXITED(status)) throw Failure(kDeviceFault, kPrinterCommandLocation);
  if (NotStarted(status)) throw Failure(kDeviceTimeout, kPrinterStartLocation);
  if (WEXITSTATUS(status) != 0) throw Failure(kDeviceFault, kPrinterCommandLocation);
}

void PrinterPort::Open() {
  if (piped()) {
    StartCommand();
    return;
  }
  do {
    fd_ = ::open(destination_.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0644);
  } while (fd_ < 0 && errno == EINTR);
  if (fd_ < 0) throw Failure(kDeviceTimeout, kPrinterOpenLocation);
}

void PrinterPort::StartCommand() {
  // A command that ends before reading everything must fail the write, not end the program.
  ::signal(SIGPIPE, SIG_IGN);
  int pipe_fds[2];
  // Close-on-exec keeps the write end out of the command, which would otherwise hold its own input
  // open and not see it end; the dup2 copy on standard input stays open.
  if (::pipe2(pipe_fds, O_CLOEXEC) != 0) throw Failure(kDeviceTimeout, kPrinterStartLocation);

  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, pipe_fds[0], STDIN_FILENO);
  // The command's own messages would scribble over the screen.
  posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
  posix_spawnattr_t attr;
  posix_spawnattr_init(&attr);
  sigset_t defaults;
  sigemptyset(&defaults);
  // Ignored signals stay ignored across exec, so the SIGPIPE setting above would otherwise pass to
  // the command.
  for (int sig : {SIGPIPE, SIGINT, SIGQUIT, SIGTERM, SIGHUP, SIGTSTP, SIGWINCH, SIGCONT})
    sigaddset(&defaults, sig);
  posix_spawnattr_setsigdefault(&attr, &defaults);
  sigset_t none;
  sigemptyset(&none);
  posix_spawnattr_setsigmask(&attr, &none);
  // Without these flags the two signal sets above have no effect.
  posix_spawnattr_setflags(&attr, POSIX_SPAWN_SETSIGDEF | POSIX_SPAWN_SETSIGMASK);

  std::string command = destination_.substr(1);
  char sh[] = "/bin/sh", dash_c[] = "-c";
  char* argv[] = {sh, dash_c, command.data(), nullptr};
  pid_t pid = -1;
  // The result is an error number, not -1 with errno. It covers starting the shell; a missing
  // command shows up later as exit 127.
  int rc = posix_spawn(&pid, "/bin/sh", &actions, &attr, argv, environ);
  posix_spawn_file_actions_destroy(&actions);
  posix_spawnattr_destroy(&attr);
  ::close(pipe_fds[0]);
  if (rc != 0) {
    ::close(pipe_fds[1]);
    throw Failure(kDeviceTimeout, kPrinterStartLocation);
  }
  fd_ = pipe_fds[1];
  child_ = pid;
}

// The pipe is closed before the wait because a command reading to the end of its input would not
// exit otherwise, and waitpid would block.
int PrinterPort::Close() {
  if (fd_ >= 0) ::close(fd_);
  fd_ = -1;
  if (child_ <= 0) return -1;
  int status = 0;
  pid_t r;
  do {
    r = ::waitpid(child_, &status, 0);
  } while (r < 0 && errno == EINTR);
  child_ = -1;
  return r < 0 ? -1 : status;
}

}  // namespace qs
