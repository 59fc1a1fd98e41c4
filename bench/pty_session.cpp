// The program in a pseudo-terminal, and the cat it is measured against.
#include "bench/pty_session.h"

#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdlib>

namespace qs::bench {

namespace {

using Clock = std::chrono::steady_clock;

double MicrosSince(Clock::time_point t0) {
  return std::chrono::duration<double, std::micro>(Clock::now() - t0).count();
}

// Joins the two parts of a timeval: 1 s and 250,000 us give 1,250,000.
double Micros(const timeval& t) {
  return static_cast<double>(t.tv_sec) * 1e6 + static_cast<double>(t.tv_usec);
}

// Reads what is there; false once the other side is gone.
bool ReadSome(int fd, std::string& out) {
  // Loops until the terminal has nothing more to give, which relies on the descriptor being
  // non-blocking; on a blocking one the read after the last byte would hang.
  char buf[8192];
  for (;;) {
    ssize_t n = ::read(fd, buf, sizeof buf);
    if (n > 0) {
      out.append(buf, static_cast<std::size_t>(n));
      continue;
    }
    if (n < 0 && (errno == EAGAIN || errno == EINTR)) return true;
    return false;  // EIO: the program has closed the terminal
  }
}

}  // namespace

SessionResult RunInPty(const std::string& binary, const std::filesystem::path& dir,
                       const std::string& marker, const std::string& keys,
                       const std::string& printer) {
  SessionResult r;
  winsize ws{};
  ws.ws_row = 25;
  ws.ws_col = 80;
  int fd = -1;
  // Taken before the fork, so the time to the marker includes process creation and exec.
  Clock::time_point t0 = Clock::now();
  pid_t pid = ::forkpty(&fd, nullptr, nullptr, &ws);
  // The result keeps its defaults here: to_marker_us at -1 and exited false.
  if (pid < 0) return r;
  if (pid == 0) {
    if (::chdir(dir.c_str()) != 0) ::_exit(126);
    ::setenv("TERM", "xterm-256color", 1);
    ::setenv("QUILLSTOCK_TURN_US", "0", 1);
    // The variable is removed rather than left alone, because the child would otherwise inherit
    // whatever the benchmark's own environment holds.
    if (printer.empty()) {
      ::unsetenv("QUILLSTOCK_PRINTER");
    } else {
      ::setenv("QUILLSTOCK_PRINTER", printer.c_str(), 1);
    }
    ::execl(binary.c_str(), binary.c_str(), static_cast<char*>(nullptr));
    ::_exit(127);
  }
  ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) | O_NONBLOCK);
  std::size_t sent = 0;
  bool seen = false, open = true;
  while (open) {
    // Room to write is asked for only while keys remain. A terminal is nearly always writable, so
    // asking all the time would make poll return at once and the loop spin.
    bool sending = seen && sent < keys.size();
    pollfd p{fd, static_cast<short>(POLLIN | (sending ? POLLOUT : 0)), 0};
    if (::poll(&p, 1, 10000) <= 0) break;  // nothing for ten seconds: the script is stuck
    if (p.revents & (POLLIN | POLLHUP | POLLERR)) open = ReadSome(fd, r.output);
    // Searches all the output so far, not just the last piece, as the marker may arrive split over
    // two reads.
    if (!seen && r.output.find(marker) != std::string::npos) {
      seen = true;
      r.to_marker_us = MicrosSince(t0);
      if (keys.empty()) break;
    }
    if (sending && (p.revents & POLLOUT)) {
      // The terminal may take only part of the keys; the rest go out on later turns.
      ssize_t n = ::write(fd, keys.data() + sent, keys.size() - sent);
      if (n > 0) sent += static_cast<std::size_t>(n);
    }
  }
  int status = 0;
  rusage ru{};
  // The terminal is still open after a timeout or a stop at the marker, and without the kill the
  // wait below could last forever.
  if (open) ::kill(pid, SIGKILL);
  ::wait4(pid, &status, 0, &ru);
  ::close(fd);
  r.exited = WIFEXITED(status);
  r.cpu_us = Micros(ru.ru_utime) + Micros(ru.ru_stime);
  r.peak_rss_kib = ru.ru_maxrss;
  return r;
}

double CatTime(const std::filesystem::path& dir, const std::vector<std::string>& files) {
  std::vector<char*> argv;
  argv.push_back(const_cast<char*>("cat"));
  for (const std::string& f : files) argv.push_back(const_cast<char*>(f.c_str()));
  argv.push_back(nullptr);
  // As in RunInPty, the clock starts before the fork, so both figures carry the same kind of
  // start-up cost.
  Clock::time_point t0 = Clock::now();
  pid_t pid = ::fork();
  if (pid == 0) {
    // Done in the child only, so the file names can be relative to the folder while the benchmark
    // keeps its own.
    if (::chdir(dir.c_str()) != 0) ::_exit(126);
    int null = ::open("/dev/null", O_WRONLY);
    ::dup2(null, STDOUT_FILENO);
    ::execvp("cat", argv.data());
    ::_exit(127);
  }
  int status = 0;
  ::waitpid(pid, &status, 0);
  return MicrosSince(t0);
}

}  // namespace qs::bench
