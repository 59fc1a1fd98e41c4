// Loading the program's modules.
#include "app/module_loader.h"

#include <dlfcn.h>

#include <filesystem>

#ifndef QS_PRIVATE_LIBDIR
// Relative to the executable's folder, not the working directory: a program in /opt/q/bin looks in
// /opt/q/bin/../lib/quillstock.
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
    // The path contains a slash, so dlopen does no library search; RTLD_NOW makes an unresolved
    // symbol fail here, not at its first call.
    void* handle = ::dlopen(candidate.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (handle == nullptr) continue;
    void* found = ::dlsym(handle, symbol);
    if (found != nullptr) return found;
    ::dlclose(handle);
  }
  return nullptr;
}

}  // namespace qs
