// Measuring the web view.
#include "bench/web_bench.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "bench/day_script.h"
#include "bench/pty_session.h"
#include "bench/shop_fixture.h"
#include "model/data_files.h"
#include "model/read_only_stock.h"
#include "web/request.h"
#include "web/router.h"

namespace qs::bench {

namespace {

using Clock = std::chrono::steady_clock;

double Ms(Clock::duration d) {
  return std::chrono::duration<double, std::milli>(d).count();
}

// An empty list gives 0, which is what DayCpuPerKey relies on for the rate when nothing was
// served.
double Median(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  return v.empty() ? 0 : v[v.size() / 2];
}

// A request built by hand, so that Route can be timed without a socket or any parsing.
web::Request Front() {
  web::Request r;
  r.method = "GET";
  r.path = "/";
  return r;
}

// One GET of "/" with Connection: close; the status, 0 when there is none.
int Fetch(unsigned port) {
  // Close-on-exec matters because DayCpuPerKey fetches on one thread while RunInPty forks on
  // another; the program started there would otherwise inherit the socket and hold the connection
  // open.
  int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  sockaddr_in addr{};
  addr.sin_family = AF_INET;
  addr.sin_port = htons(static_cast<std::uint16_t>(port));
  addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  if (::connect(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0) {
    ::close(fd);
    return 0;
  }
  // Connection: close is what ends the receive loop below, which reads until the server shuts its
  // side.
  const std::string request = "GET / HTTP/1.1\r\nHost: b\r\nConnection: close\r\n\r\n";
  // MSG_NOSIGNAL turns a connection closed by the server into an error return; a SIGPIPE would end
  // the whole benchmark. A short send counts as a failure.
  if (::send(fd, request.data(), request.size(), MSG_NOSIGNAL) !=
      static_cast<ssize_t>(request.size())) {
    ::close(fd);
    return 0;
  }
  std::string bytes;
  char buf[65536];
  ssize_t n = 0;
  while ((n = ::recv(fd, buf, sizeof buf, 0)) > 0) bytes.append(buf, static_cast<std::size_t>(n));
  ::close(fd);
  // Twelve bytes are the least that hold a status: in "HTTP/1.1 200" the code sits at offsets 9 to
  // 11.
  if (bytes.size() < 12 || bytes.rfind("HTTP/1.", 0) != 0) return 0;
  // The whole page must have come: it ends its html.
  if (bytes.find("</html>") == std::string::npos) return 0;
  return std::stoi(bytes.substr(9, 3));
}

// The kernel's high-water mark of resident memory, in KiB. The process must still be running, as
// the line is gone once it has ended; 0 means it was not found.
long PeakKib(pid_t pid) {
  std::ifstream status("/proc/" + std::to_string(pid) + "/status");
  std::string line;
  while (std::getline(status, line)) {
    if (line.rfind("VmHWM:", 0) == 0) return std::stol(line.substr(6));
  }
  return 0;
}

// Starts the real program's serve on a free port; its pid and port.
bool StartServe(const std::filesystem::path& dir, pid_t& pid, unsigned& port) {
  int out[2];
  if (::pipe(out) != 0) return false;
  // pid is set even when the function later returns false, so a caller can still stop the child.
  pid = ::fork();
  if (pid == 0) {
    ::dup2(out[1], 1);
    ::close(out[0]);
    ::execl(QS_BINARY, QS_BINARY, "serve", "-d", dir.c_str(), "--listen", "127.0.0.1:0",
            static_cast<char*>(nullptr));
    ::_exit(127);
  }
  ::close(out[1]);
  // Waits for the first line of output, which carries the port the kernel chose for port 0. If the
  // child dies first, its end of the pipe closes and the loop ends with what was read.
  std::string line;
  char c = 0;
  while (::read(out[0], &c, 1) == 1 && c != '\n') line += c;
  ::close(out[0]);
  const std::size_t at = line.rfind(':');
  if (line.find("serving") == std::string::npos || at == std::string::npos) return false;
  port = static_cast<unsigned>(std::stoul(line.substr(at + 1)));
  return true;
}

// The day's work in the real binary in a pseudo-terminal, with serve on the same folder
// answering a request every 10 ms when `served`; the CPU per key, and the rate reached.
double DayCpuPerKey(bool served, double& per_second) {
  const std::string keys = kDayScript;
  std::vector<double> cpu;
  std::vector<double> rates;
  for (int i = 0; i < 5; ++i) {
    // Each round gets a new shop, because the day's script changes stock and orders and could not
    // be replayed on the same files.
    const std::filesystem::path day = TempFolder("webday");
    WriteShop(day, kDayItems);
    pid_t pid = -1;
    unsigned port = 0;
    std::atomic<bool> stop{false};
    std::atomic<int> answered{0};
    std::thread load;
    if (served && StartServe(day, pid, port)) {
      load = std::thread([&] {
        auto next = Clock::now();
        while (!stop) {
          if (Fetch(port) == 200) ++answered;
          // The next time is counted from the schedule, not from the answer, so a slow answer does
          // not lower the rate for good: late requests follow at once until the schedule is met
          // again.
          next += std::chrono::milliseconds(10);
          std::this_thread::sleep_until(next);
        }
      });
    }
    ::sync();
    const auto t0 = Clock::now();
    SessionResult s = RunInPty(QS_BINARY, day, "[Y/N]", "Y" + keys.substr(1));
    const double seconds = std::chrono::duration<double>(Clock::now() - t0).count();
    stop = true;
    // The load thread uses locals of this round and must end before they go; destroying a thread
    // still joinable would also terminate the process.
    if (load.joinable()) load.join();
    if (pid > 0) {
      ::kill(pid, SIGTERM);
      ::waitpid(pid, nullptr, 0);
      // 600 answers over 6 seconds make 100 a second, the rate the 10 ms schedule aims at.
      rates.push_back(answered / seconds);
    }
    std::filesystem::remove_all(day);
    // cpu_us covers the counter program alone; the CPU time of serve is not in it.
    cpu.push_back(s.cpu_us / static_cast<double>(keys.size()));
  }
  per_second = Median(rates);
  return Median(cpu);
}

}  // namespace

WebFigures MeasureWeb() {
  WebFigures f;
  const std::filesystem::path dir = TempFolder("web");
  WriteShop(dir, 1000);

  std::vector<double> reads;
  for (int i = 0; i < 50; ++i) {
    // The view is built inside the timed part, so each round pays for opening the folder as well
    // as for the four files.
    const auto t0 = Clock::now();
    ReadOnlyStock view(dir);
    for (const char* name : {kInventName, kInvent2Name, kSupplierName, kOpenPoName}) {
      view.File(name);
    }
    reads.push_back(Ms(Clock::now() - t0));
  }
  f.read_ms = Median(reads);

  web::Shops shops;
  shops.caches.push_back(std::make_unique<web::StateCache>("", dir, std::chrono::hours(1)));
  web::Route(shops, Front());  // the state read once
  std::vector<double> pages;
  for (int i = 0; i < 50; ++i) {
    // The cache was filled by the call above, so this times the routing and the building of the
    // page, without the first read.
    const auto t0 = Clock::now();
    web::Response r = web::Route(shops, Front());
    pages.push_back(Ms(Clock::now() - t0));
  }
  f.page_ms = Median(pages);
  std::vector<double> fresh;
  for (int i = 0; i < 20; ++i) {
    // A new cache each round makes Route read the state again; it is set up before the clock
    // starts, so only the request is timed.
    web::Shops cold;
    cold.caches.push_back(std::make_unique<web::StateCache>("", dir));
    const auto t0 = Clock::now();
    web::Route(cold, Front());
    fresh.push_back(Ms(Clock::now() - t0));
  }
  f.page_fresh_ms = Median(fresh);

  pid_t pid = -1;
  unsigned port = 0;
  // started stays false here, which tells the caller that only the three in-process figures above
  // were taken.
  if (!StartServe(dir, pid, port)) return f;
  f.started = true;
  f.clients = 50;
  constexpr int kEach = 20;
  std::atomic<int> errors{0};
  std::vector<std::thread> clients;
  clients.reserve(static_cast<std::size_t>(f.clients));
  for (int c = 0; c < f.clients; ++c) {
    clients.emplace_back([&] {
      // Each client waits for its answer before asking again, so at most 50 requests are under way
      // at once, and 50 clients of 20 make 1000 in all.
      for (int i = 0; i < kEach; ++i) {
        const int status = Fetch(port);
        if (status != 200) {
          ++errors;
          std::fprintf(stderr, "web view: answer %d\n", status);
        }
      }
    });
  }
  // The threads hold references to port and errors, and the count is final only once all have
  // ended.
  for (std::thread& t : clients) t.join();
  f.requests = f.clients * kEach;
  f.errors = errors;
  // Read before the server is stopped, since PeakKib needs a live process.
  f.peak_mib = static_cast<double>(PeakKib(pid)) / 1024.0;
  ::kill(pid, SIGTERM);
  ::waitpid(pid, nullptr, 0);
  std::filesystem::remove_all(dir);
  double unused = 0;
  f.key_cpu_alone_us = DayCpuPerKey(false, unused);
  f.key_cpu_served_us = DayCpuPerKey(true, f.served_per_second);
  return f;
}

}  // namespace qs::bench
