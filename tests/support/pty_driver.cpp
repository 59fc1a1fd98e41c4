// The real binary in a pseudo-terminal.
#include "tests/support/pty_driver.h"

#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>

namespace qs::test {

// forkpty returns twice: the child goes on to become the program, with the terminal as its
// standard streams, while the parent keeps the controlling end in fd_.
PtyProcess::PtyProcess(const std::string& binary, const std::filesystem::path& dir,
                       const std::vector<std::string>& env) {
  struct winsize ws {};
  ws.ws_row = 25;
  ws.ws_col = 80;
  pid_ = ::forkpty(&fd_, nullptr, nullptr, &ws);
  if (pid_ == 0) {
    if (::chdir(dir.c_str()) != 0) ::_exit(126);
    ::setenv("TERM", "xterm-256color", 1);
    ::setenv("QUILLSTOCK_TURN_US", "0", 1);
    // putenv keeps the pointer instead of copying, so the strings have to live until execl. Coming
    // last, an entry for TERM replaces the default set above.
    for (const std::string& e : env) ::putenv(const_cast<char*>(e.c_str()));
    ::execl(binary.c_str(), binary.c_str(), static_cast<char*>(nullptr));
    // Said on the terminal, so a test that never saw the program shows why.
    const std::string why = "exec " + binary + ": " + std::strerror(errno) + "\r\n";
    (void)!::write(STDERR_FILENO, why.data(), why.size());
    ::_exit(127);
  }
  ::fcntl(fd_, F_SETFL, ::fcntl(fd_, F_GETFL) | O_NONBLOCK);
}

PtyProcess::~PtyProcess() {
  if (Running()) {
    ::kill(pid_, SIGKILL);
    Wait(2000);
  }
  if (fd_ >= 0) ::close(fd_);
}

// fd_ does not block, so a write may take some of the keys or none. Draining between tries lets a
// program stuck on a full terminal get back to reading keys.
void PtyProcess::Send(const std::string& keys) {
  std::size_t put = 0;
  while (put < keys.size()) {
    ssize_t n = ::write(fd_, keys.data() + put, keys.size() - put);
    if (n > 0) {
      put += static_cast<std::size_t>(n);
      continue;
    }
    if (n < 0 && errno != EAGAIN && errno != EINTR) return;
    Drain(5);
  }
}

bool PtyProcess::Drain(int ms, const std::string& until) {
  auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
  char buf[4096];
  for (;;) {
    // Searches all output kept since the start, so a text that came earlier succeeds at once,
    // without a read.
    if (!until.empty() && output_.find(until) != std::string::npos) return true;
    auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
                    end - std::chrono::steady_clock::now())
                    .count();
    if (left <= 0) return until.empty();
    struct pollfd p {
      fd_, POLLIN, 0
    };
    int r = ::poll(&p, 1, static_cast<int>(left));
    // Covers a timeout and an interrupted poll alike; the loop then works out the time left
    // afresh.
    if (r <= 0) continue;
    ssize_t n = ::read(fd_, buf, sizeof buf);
    if (n > 0) {
      output_.append(buf, static_cast<std::size_t>(n));
    } else if (n == 0 || (errno != EAGAIN && errno != EINTR)) {
      // The other end is gone: nothing more will come.
      return until.empty() ? true : output_.find(until) != std::string::npos;
    }
  }
}

void PtyProcess::Signal(int sig) {
  // A pid of -1 would make kill signal every process the test may reach.
  if (pid_ > 0) ::kill(pid_, sig);
}

int PtyProcess::Wait(int ms) {
  // A child can be collected only once, so its raw wait status is kept for later calls: an exit
  // with code 3 is held as 768, to be read with WEXITSTATUS.
  if (status_ != -1) return status_;
  auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
  for (;;) {
    int st;
    if (::waitpid(pid_, &st, WNOHANG) == pid_) {
      status_ = st;
      // What it wrote just before it ended may still wait in the terminal.
      Drain(100);
      return st;
    }
    if (std::chrono::steady_clock::now() >= end) return -1;
    // Reading while waiting keeps the program from blocking on a full terminal and so never
    // ending.
    Drain(10);
  }
}

bool PtyProcess::Running() {
  return Wait(0) == -1 && pid_ > 0;
}

}  // namespace qs::test
