// `quillstock serve`: the web view's HTTP server over one data folder or several, read-only,
// beside the terminal program. It runs until SIGINT or SIGTERM.
#pragma once

#include <cstdio>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "web/request.h"

namespace qs::web {

inline constexpr const char* kDefaultListen = "127.0.0.1:8731";

// The limits that keep a slow or hostile client from starving the others.
// Connections that have closed count against the limits until the server has let them go, so
// 50 clients making one request after another need room well above 50.
inline constexpr unsigned kConnectionLimit = 512;
inline constexpr unsigned kConnectionsPerAddress = 128;
inline constexpr unsigned kIdleSeconds = 10;         // no byte either way for this long: closed
inline constexpr unsigned kRequestSeconds = 10;      // from a request's first byte to its answer
inline constexpr std::size_t kRequestBytes = 16384;  // the request line and headers together

struct ServeOptions {
  std::vector<std::pair<std::string, std::filesystem::path>> folders;  // name (may be empty), dir
  std::string listen = kDefaultListen;
  std::filesystem::path token_file;  // empty: none
  ReportMaker make_report;           // the printed reports as PDF (empty: none)
};

// Parses HOST:PORT (an IPv4 address or "localhost", a port 0 to 65535, 0 for any free one);
// false with the reason in `why`.
bool ParseListen(const std::string& text, std::string& host, unsigned& port, std::string& why);
// True for an address of this machine only (127.0.0.0/8).
bool IsLoopback(const std::string& host);

// Serves until SIGINT or SIGTERM; the address served at is one line on `out`. Returns the
// exit status: 0 after a signal, 2 when it cannot start.
int RunServe(const ServeOptions& options, std::FILE* out, std::FILE* err);

}  // namespace qs::web
