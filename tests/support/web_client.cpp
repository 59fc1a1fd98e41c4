// Starting serve and talking HTTP to it.
#include "tests/support/web_client.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>

namespace qs::test {

// Runs the web server as a child process and speaks raw HTTP to it over loopback sockets.
// StartServe joins the child's output and error to one pipe and blocks until the first line gives
// the port; the request functions then connect to that port through Connect. StopServe ends the
// child, reaps it and collects the rest of the pipe. The ServeProcess carries pid, port and pipe
// from start to stop, so one that started has to reach StopServe.
ServeProcess StartServe(const std::vector<std::string>& args) {
  ServeProcess serve;
  int out[2];
  if (::pipe(out) != 0) return serve;
  std::vector<std::string> all = {QS_BINARY, "serve", "--listen", "127.0.0.1:0"};
  all.insert(all.end(), args.begin(), args.end());
  pid_t pid = ::fork();
  if (pid == 0) {
    ::dup2(out[1], 1);
    ::dup2(out[1], 2);
    ::close(out[0]);
    ::close(out[1]);
    std::vector<char*> argv;
    argv.reserve(all.size() + 1);
    for (std::string& a : all) argv.push_back(a.data());
    // execv needs the closing null. The pointers lead into the strings of `all`, which must not
    // change from here on.
    argv.push_back(nullptr);
    ::execv(argv[0], argv.data());
    ::_exit(127);
  }
  ::close(out[1]);
  // The first line says where it serves, or why it cannot.
  std::string text;
  // Read byte by byte, so that nothing after the newline is taken from the pipe. A child that
  // exits early ends the loop by end of file, which can come only because the parent's own write
  // end is closed above.
  char c = 0;
  while (::read(out[0], &c, 1) == 1 && c != '\n') text += c;
  serve.line = text;
  const std::size_t at = text.rfind("http://127.0.0.1:");
  if (at == std::string::npos) {
    ::close(out[0]);
    int status = 0;
    ::waitpid(pid, &status, 0);
    return serve;
  }
  // Kept open: a program whose output went nowhere would end on SIGPIPE at its next line.
  serve.output = out[0];
  serve.pid = pid;
  serve.port = static_cast<unsigned>(std::stoul(text.substr(at + 17)));
  return serve;
}

int StopServe(ServeProcess& serve) {
  // Also covers a second call. A pid of -1 must not reach kill, which would signal every process
  // it may.
  if (serve.pid <= 0) return -1;
  ::kill(serve.pid, SIGTERM);
  int status = 0;
  ::waitpid(serve.pid, &status, 0);
  serve.pid = -1;
  char buf[4096];
  ssize_t n = 0;
  while ((n = ::read(serve.output, buf, sizeof buf)) > 0) {
    serve.line.append(buf, static_cast<std::size_t>(n));
  }
  ::close(serve.output);
  serve.output = -1;
  // A death by signal is given as shells give it: SIGTERM, 15, becomes 143.
  return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

namespace {

int Connect(unsigned port, const std::string& from) {
  int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  sockaddr_in source{};
  source.sin_family = AF_INET;
  ::inet_pton(AF_INET, from.c_str(), &source.sin_addr);
  sockaddr_in addr{};
  addr.sin_family = AF_INET;
  addr.sin_port = htons(static_cast<std::uint16_t>(port));
  addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  // Bound before connecting, so that the server sees `from` as the client's address; the source
  // port stays 0 and the system picks one.
  if (::bind(fd, reinterpret_cast<sockaddr*>(&source), sizeof source) != 0 ||
      ::connect(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0) {
    ::close(fd);
    return -1;
  }
  return fd;
}

}  // namespace

int OpenSlow(unsigned port, const std::string& from, const std::string& bytes) {
  int fd = Connect(port, from);
  // MSG_NOSIGNAL turns a connection closed by the server into an error return; SIGPIPE would end
  // the test program.
  if (fd >= 0) ::send(fd, bytes.data(), bytes.size(), MSG_NOSIGNAL);
  return fd;
}

HttpAnswer SendRaw(unsigned port, const std::string& raw, int timeout_ms, const std::string& from) {
  HttpAnswer answer;
  int fd = Connect(port, from);
  if (fd < 0) return answer;
  // A server that answers before the whole request is sent may close the socket under us.
  std::size_t sent = 0;
  while (sent < raw.size()) {
    ssize_t n = ::send(fd, raw.data() + sent, raw.size() - sent, MSG_NOSIGNAL);
    if (n <= 0) break;
    sent += static_cast<std::size_t>(n);
  }
  std::string bytes;
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeout_ms);
  char buf[65536];
  while (std::chrono::steady_clock::now() < deadline) {
    pollfd p{fd, POLLIN, 0};
    // Waits at most 100 ms at a time, so that a silent server cannot hold the loop much beyond the
    // deadline.
    if (::poll(&p, 1, 100) <= 0) continue;
    ssize_t n = ::recv(fd, buf, sizeof buf, 0);
    if (n <= 0) break;
    bytes.append(buf, static_cast<std::size_t>(n));
  }
  ::close(fd);
  const std::size_t end = bytes.find("\r\n\r\n");
  if (bytes.rfind("HTTP/1.", 0) != 0 || end == std::string::npos) return answer;
  // "HTTP/1.1 " is nine characters, so the three digits of the status start at offset 9.
  answer.status = std::stoi(bytes.substr(9, 3));
  answer.head = bytes.substr(0, end);
  answer.body = bytes.substr(end + 4);
  return answer;
}

HttpAnswer HttpGet(unsigned port, const std::string& target, const std::string& headers) {
  // Connection: close lets SendRaw finish when the server closes, not at its timeout. `headers`
  // goes straight before the blank line, so each line in it must bring its own "\r\n".
  return SendRaw(port, "GET " + target + " HTTP/1.1\r\nHost: 127.0.0.1\r\nConnection: close\r\n" +
                           headers + "\r\n");
}

}  // namespace qs::test
