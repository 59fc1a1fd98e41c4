// The web view as a module of its own (quillstock-web.so), loaded only by `quillstock serve`:
// the HTTP server's library and its TLS libraries are never mapped into the terminal
// program, whose memory stays as it was.
#include <cstdio>

#include "web/server.h"

extern "C" __attribute__((visibility("default"))) int quillstock_run_serve(
    const qs::web::ServeOptions* options, std::FILE* out, std::FILE* err) {
  return qs::web::RunServe(*options, out, err);
}
