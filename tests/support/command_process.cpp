// Running the program as a command: both streams read through poll as they come, so neither
// pipe fills while the other is waited on.
#include "tests/support/command_process.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>

namespace qs::test {

// Starts the program in a child process with its two output streams on pipes, drains both until
// each reaches its end, then collects the exit status and peak memory. The parent closes its
// copies of the write ends, because a pipe reports its end only when no writer is left. Waiting
// for the child comes after the reading, so a child with much output is not stuck on a full pipe.
ProcessRun RunCommand(const std::vector<std::string>& args,
                      const std::function<void(std::string_view)>& read_out) {
  ProcessRun run;
  int out_pipe[2], err_pipe[2];
  // Close-on-exec drops the child's spare pipe ends at exec; the copies dup2 puts on 1 and 2 stay
  // open.
  if (::pipe2(out_pipe, O_CLOEXEC) != 0 || ::pipe2(err_pipe, O_CLOEXEC) != 0) return run;
  std::vector<std::string> argv_text = {QS_BINARY};
  argv_text.insert(argv_text.end(), args.begin(), args.end());
  std::vector<char*> argv;
  argv.reserve(argv_text.size() + 1);
  for (std::string& a : argv_text) argv.push_back(a.data());
  argv.push_back(nullptr);
  pid_t pid = ::fork();
  if (pid == 0) {
    int null = ::open("/dev/null", O_RDONLY);
    ::dup2(null, 0);
    ::dup2(out_pipe[1], 1);
    ::dup2(err_pipe[1], 2);
    ::execv(argv[0], argv.data());
    ::_exit(127);
  }
  ::close(out_pipe[1]);
  ::close(err_pipe[1]);
  pollfd fds[2] = {{out_pipe[0], POLLIN, 0}, {err_pipe[0], POLLIN, 0}};
  int open = 2;
  char buf[65536];
  while (open > 0) {
    if (::poll(fds, 2, -1) < 0) {
      if (errno == EINTR) continue;
      break;
    }
    for (int i = 0; i < 2; ++i) {
      if (fds[i].fd < 0 || fds[i].revents == 0) continue;
      ssize_t n = ::read(fds[i].fd, buf, sizeof buf);
      if (n <= 0) {
        ::close(fds[i].fd);
        // poll passes over a negative descriptor, so a finished stream is not reported again.
        fds[i].fd = -1;
        --open;
        continue;
      }
      std::string_view piece(buf, static_cast<std::size_t>(n));
      if (i == 1) {
        run.err.append(piece);
      } else if (read_out) {
        read_out(piece);
      } else {
        run.out.append(piece);
      }
    }
  }
  int status = 0;
  rusage usage{};
  if (::wait4(pid, &status, 0, &usage) == pid) {
    run.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    run.peak_kib = usage.ru_maxrss;
  }
  return run;
}

}  // namespace qs::test
