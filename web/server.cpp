// The HTTP server: GNU libmicrohttpd, Debian's libmicrohttpd-dev. It was chosen over the
// other packaged servers because it enforces, by itself, every limit the view needs against
// slow and hostile clients: a memory limit per connection that bounds the request line and
// headers together (answered 414 or 431), an idle timeout, and a cap on connections in all and
// from one address; it runs on a few threads of its own with epoll, so a client that holds a
// connection open costs a socket, not a thread. The pages themselves are plain functions
// (web/router.h); this file only moves requests and answers.
#include "web/server.h"

#include <arpa/inet.h>
#include <microhttpd.h>
#include <netinet/in.h>
#include <signal.h>

#include <cctype>
#include <chrono>
#include <memory>

#include "web/request.h"
#include "web/router.h"
#include "web/token.h"

namespace qs::web {

namespace {

using Clock = std::chrono::steady_clock;

struct Server {
  Shops shops;
};

MHD_Result TakeValue(void* cls, MHD_ValueKind /*kind*/, const char* key, const char* value) {
  auto* into = static_cast<std::map<std::string, std::string>*>(cls);
  std::string name = key == nullptr ? "" : key;
  (*into)[name] = value == nullptr ? "" : value;
  return MHD_YES;
}

MHD_Result TakeHeader(void* cls, MHD_ValueKind /*kind*/, const char* key, const char* value) {
  auto* into = static_cast<std::map<std::string, std::string>*>(cls);
  std::string name = key == nullptr ? "" : key;
  for (char& c : name) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  (*into)[name] = value == nullptr ? "" : value;
  return MHD_YES;
}

// When the connection's present request began: set at the connection's start and again after
// each answer on it.
void NotifyConnection(void* /*cls*/, MHD_Connection* /*connection*/, void** socket_context,
                      MHD_ConnectionNotificationCode code) {
  if (code == MHD_CONNECTION_NOTIFY_STARTED) {
    *socket_context = new Clock::time_point(Clock::now());
  } else {
    delete static_cast<Clock::time_point*>(*socket_context);
    *socket_context = nullptr;
  }
}

void RequestCompleted(void* /*cls*/, MHD_Connection* connection, void** /*con_cls*/,
                      MHD_RequestTerminationCode /*code*/) {
  const MHD_ConnectionInfo* info =
      MHD_get_connection_info(connection, MHD_CONNECTION_INFO_SOCKET_CONTEXT);
  if (info != nullptr && info->socket_context != nullptr) {
    *static_cast<Clock::time_point*>(info->socket_context) = Clock::now();
  }
}

MHD_Result Queue(MHD_Connection* connection, const Response& answer, bool close) {
  MHD_Response* response = MHD_create_response_from_buffer(
      answer.body.size(), const_cast<char*>(answer.body.data()), MHD_RESPMEM_MUST_COPY);
  if (response == nullptr) return MHD_NO;
  MHD_add_response_header(response, "Content-Type", answer.content_type.c_str());
  for (const auto& [name, value] : answer.headers) {
    MHD_add_response_header(response, name.c_str(), value.c_str());
  }
  if (close) MHD_add_response_header(response, "Connection", "close");
  MHD_Result queued =
      MHD_queue_response(connection, static_cast<unsigned>(answer.status), response);
  MHD_destroy_response(response);
  return queued;
}

MHD_Result Handle(void* cls, MHD_Connection* connection, const char* url, const char* method,
                  const char* /*version*/, const char* /*upload_data*/, size_t* upload_data_size,
                  void** con_cls) {
  auto* server = static_cast<Server*>(cls);
  // The answer goes on the first call; a body the client sends is never read.
  if (*con_cls != nullptr) {
    *upload_data_size = 0;
    return MHD_YES;
  }
  static int answered = 0;
  *con_cls = &answered;
  const MHD_ConnectionInfo* info =
      MHD_get_connection_info(connection, MHD_CONNECTION_INFO_SOCKET_CONTEXT);
  if (info != nullptr && info->socket_context != nullptr &&
      Clock::now() - *static_cast<Clock::time_point*>(info->socket_context) >
          std::chrono::seconds(kRequestSeconds)) {
    Response late;
    late.status = 408;
    late.content_type = "text/plain; charset=utf-8";
    late.body = "The request took too long.\n";
    return Queue(connection, late, true);
  }
  Request request;
  request.method = method == nullptr ? "" : method;
  request.path = url == nullptr ? "" : url;
  MHD_get_connection_values(connection, MHD_GET_ARGUMENT_KIND, TakeValue, &request.query);
  MHD_get_connection_values(connection, MHD_HEADER_KIND, TakeHeader, &request.headers);
  Response answer;
  try {
    answer = Route(server->shops, request);
  } catch (const std::exception&) {
    answer.status = 500;
    answer.content_type = "text/plain; charset=utf-8";
    answer.body = "The page could not be made.\n";
  }
  const bool has_body = *upload_data_size != 0;
  return Queue(connection, answer, has_body || answer.status == 405);
}

std::string Address(const std::string& host, unsigned port) {
  return "http://" + host + ":" + std::to_string(port) + "/";
}

}  // namespace

bool ParseListen(const std::string& text, std::string& host, unsigned& port, std::string& why) {
  const std::size_t colon = text.rfind(':');
  if (colon == std::string::npos || colon == 0 || colon + 1 == text.size()) {
    why = "--listen '" + text + "' is not HOST:PORT";
    return false;
  }
  host = text.substr(0, colon);
  const std::string port_text = text.substr(colon + 1);
  if (port_text.size() > 5 || port_text.find_first_not_of("0123456789") != std::string::npos ||
      std::stoul(port_text) > 65535) {
    why = "--listen: '" + port_text + "' is not a port (0 to 65535)";
    return false;
  }
  port = static_cast<unsigned>(std::stoul(port_text));
  if (host == "localhost") host = "127.0.0.1";
  in_addr addr{};
  if (::inet_pton(AF_INET, host.c_str(), &addr) != 1) {
    why = "--listen: '" + host + "' is not an IPv4 address";
    return false;
  }
  return true;
}

bool IsLoopback(const std::string& host) {
  in_addr addr{};
  if (::inet_pton(AF_INET, host.c_str(), &addr) != 1) return false;
  return (ntohl(addr.s_addr) >> 24U) == 127U;
}

int RunServe(const ServeOptions& options, std::FILE* out, std::FILE* err) {
  std::string host;
  unsigned port = 0;
  std::string why;
  if (!ParseListen(options.listen, host, port, why)) {
    std::fprintf(err, "quillstock: %s\n", why.c_str());
    return 2;
  }
  auto server = std::make_unique<Server>();
  if (!options.token_file.empty()) {
    if (!ReadToken(options.token_file, server->shops.token, why)) {
      std::fprintf(err, "quillstock: serve: %s\n", why.c_str());
      return 2;
    }
  } else if (!IsLoopback(host)) {
    std::fprintf(err,
                 "quillstock: serve: listening on %s needs --token-file (only 127.0.0.1 is "
                 "served without a token)\n",
                 host.c_str());
    return 2;
  }
  server->shops.make_report = options.make_report;
  for (const auto& [name, dir] : options.folders) {
    server->shops.caches.push_back(std::make_unique<StateCache>(name, dir));
  }
  // A client that goes away while its answer is sent is that client's loss, not the server's
  // end.
  ::signal(SIGPIPE, SIG_IGN);
  // The server's threads inherit a mask that holds SIGINT and SIGTERM back, for sigwait below.
  sigset_t stop;
  sigemptyset(&stop);
  sigaddset(&stop, SIGINT);
  sigaddset(&stop, SIGTERM);
  pthread_sigmask(SIG_BLOCK, &stop, nullptr);
  sockaddr_in addr{};
  addr.sin_family = AF_INET;
  addr.sin_port = htons(static_cast<std::uint16_t>(port));
  ::inet_pton(AF_INET, host.c_str(), &addr.sin_addr);
  MHD_Daemon* daemon = MHD_start_daemon(
      MHD_USE_INTERNAL_POLLING_THREAD | MHD_USE_EPOLL, static_cast<std::uint16_t>(port), nullptr,
      nullptr, Handle, server.get(), MHD_OPTION_SOCK_ADDR, reinterpret_cast<sockaddr*>(&addr),
      MHD_OPTION_THREAD_POOL_SIZE, 4U, MHD_OPTION_CONNECTION_LIMIT, kConnectionLimit,
      MHD_OPTION_PER_IP_CONNECTION_LIMIT, kConnectionsPerAddress, MHD_OPTION_CONNECTION_TIMEOUT,
      kIdleSeconds, MHD_OPTION_CONNECTION_MEMORY_LIMIT, kRequestBytes, MHD_OPTION_NOTIFY_CONNECTION,
      NotifyConnection, nullptr, MHD_OPTION_NOTIFY_COMPLETED, RequestCompleted, nullptr,
      MHD_OPTION_END);
  if (daemon == nullptr) {
    std::fprintf(err, "quillstock: serve: cannot listen on %s\n", options.listen.c_str());
    return 2;
  }
  const MHD_DaemonInfo* bound = MHD_get_daemon_info(daemon, MHD_DAEMON_INFO_BIND_PORT);
  if (bound != nullptr) port = bound->port;
  std::string folders;
  for (const auto& [name, dir] : options.folders) {
    if (!folders.empty()) folders += ", ";
    folders += name.empty() ? dir.string() : name + "=" + dir.string();
  }
  std::fprintf(out, "quillstock: serving %s at %s\n", folders.c_str(), Address(host, port).c_str());
  std::fflush(out);
  int signal_number = 0;
  sigwait(&stop, &signal_number);
  MHD_stop_daemon(daemon);
  return 0;
}

}  // namespace qs::web
