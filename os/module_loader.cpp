// Loading a module from the program's own folders; a path from the environment would let
// whoever sets it run code of their choosing inside the program.
#include "os/module_loader.h"

#include <dlfcn.h>

#include <filesystem>
#include <system_error>

#ifndef QS_PRIVATE_LIBDIR
#define QS_PRIVATE_LIBDIR "../lib/quillstock"
#endif

namespace qs {

void* LoadModuleSymbol(const char* module, const char* symbol) {
  namespace fs = std::filesystem;
  std::error_code ec;
  const fs::path exe = fs::read_symlink("/proc/self/exe", ec);
  if (ec) return nullptr;
  const fs::path folder = exe.parent_path();
  for (const fs::path& candidate : {folder / module, folder / QS_PRIVATE_LIBDIR / module}) {
    void* handle = ::dlopen(candidate.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (handle == nullptr) continue;
    void* found = ::dlsym(handle, symbol);
    if (found != nullptr) return found;  // the module stays for the rest of the run
    ::dlclose(handle);
  }
  return nullptr;
}

}  // namespace qs
