// Loading the web module and running its server.
#include "cli/serve_loader.h"

#include "os/module_loader.h"

namespace qs {

int RunServeModule(const web::ServeOptions& options, std::FILE* out, std::FILE* err) {
  // POSIX guarantees a function's address survives the trip through void*.
  auto run = reinterpret_cast<RunServeEntry>(LoadModuleSymbol(kWebModuleName, kRunServeName));
  if (run == nullptr) {
    std::fprintf(err, "quillstock: serve: the web module %s cannot be loaded\n", kWebModuleName);
    return 2;
  }
  return run(&options, out, err);
}

}  // namespace qs
