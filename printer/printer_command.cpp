// The `|command` printer's shell and pipe.
#include "printer/printer_command.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>

// Runs a printer command as a child shell fed through a pipe, in two halves. The first makes the
// pipe, spawns the shell on its read end and hands back the write end with the process id. The
// second takes both back, closes the pipe and reaps the shell.
extern char** environ;

namespace qs {

bool StartPrinterCommand(const std::string& command, int& fd, pid_t& pid) {
  int pipe_fds[2];
  // Close-on-exec keeps the write end out of the shell, which would otherwise never see the end of
  // its input; the dup2 copy on standard input loses the flag.
  if (::pipe2(pipe_fds, O_CLOEXEC) != 0) return false;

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
  // Ignored signals stay ignored across exec, and PrinterPort::Open ignores SIGPIPE.
  for (int sig : {SIGPIPE, SIGINT, SIGQUIT, SIGTERM, SIGHUP, SIGTSTP, SIGWINCH, SIGCONT})
    sigaddset(&defaults, sig);
  posix_spawnattr_setsigdefault(&attr, &defaults);
  sigset_t none;
  sigemptyset(&none);
  posix_spawnattr_setsigmask(&attr, &none);
  posix_spawnattr_setflags(&attr, POSIX_SPAWN_SETSIGDEF | POSIX_SPAWN_SETSIGMASK);

  std::string text = command;
  char sh[] = "/bin/sh", dash_c[] = "-c";
  char* argv[] = {sh, dash_c, text.data(), nullptr};
  pid_t started = -1;
  // The error comes back as the result, not in errno.
  int rc = posix_spawn(&started, "/bin/sh", &actions, &attr, argv, environ);
  posix_spawn_file_actions_destroy(&actions);
  posix_spawnattr_destroy(&attr);
  ::close(pipe_fds[0]);
  if (rc != 0) {
    ::close(pipe_fds[1]);
    return false;
  }
  fd = pipe_fds[1];
  pid = started;
  return true;
}

int EndPrinterCommand(int fd, pid_t pid) {
  // Closed before the wait: a command reading to the end of its input would otherwise never exit.
  if (fd >= 0) ::close(fd);
  int status = 0;
  pid_t r;
  do {
    r = ::waitpid(pid, &status, 0);
  } while (r < 0 && errno == EINTR);
  return r < 0 ? -1 : status;
}

}  // namespace qs
