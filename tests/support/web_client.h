// The web view from outside: `quillstock serve` started as a process of its own on a free
// port, and raw HTTP requests sent to it over a socket, so a test can send what no browser
// would.
#pragma once

#include <sys/types.h>

#include <string>
#include <vector>

namespace qs::test {

struct ServeProcess {
  pid_t pid = -1;
  unsigned port = 0;
  std::string line;  // what it printed on start ("quillstock: serving ... at ...")
  int output = -1;   // the rest of its standard output and error, read when it has stopped
};

// Starts the program with `args` after "serve --listen 127.0.0.1:0" and waits for the line
// naming its address; pid -1 when it exited instead (its stderr then in `line`).
ServeProcess StartServe(const std::vector<std::string>& args);
// SIGTERM, then the exit status; whatever it printed after its first line is added to
// `line`.
int StopServe(ServeProcess& serve);

struct HttpAnswer {
  int status = 0;  // 0: the connection closed with no answer
  std::string head;
  std::string body;
};

// Sends `raw` as it stands from the address `from` (any of 127.0.0.0/8) and reads until the
// server closes or `timeout_ms` passes.
HttpAnswer SendRaw(unsigned port, const std::string& raw, int timeout_ms = 5000,
                   const std::string& from = "127.0.0.1");
// A connection from `from` that sends `bytes` and is left open, as a slow client leaves it;
// the socket (close it), or -1 when the connection was not made.
int OpenSlow(unsigned port, const std::string& from, const std::string& bytes);
// A GET with Connection: close and the extra header lines given.
HttpAnswer HttpGet(unsigned port, const std::string& target, const std::string& headers = "");

}  // namespace qs::test
