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

namespace {

// The handle of the first of the program's folders whose `module` loads and has `symbol`,
// with that symbol; a null handle when none does.
void* OpenModule(const char* module, const char* symbol, void*& found) {
  namespace fs = std::filesystem;
  found = nullptr;
  std::error_code ec;
  const fs::path exe = fs::read_symlink("/proc/self/exe", ec);
  if (ec) return nullptr;
  const fs::path folder = exe.parent_path();
  for (const fs::path& candidate : {folder / module, folder / QS_PRIVATE_LIBDIR / module}) {
    void* handle = ::dlopen(candidate.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (handle == nullptr) continue;
    found = ::dlsym(handle, symbol);
    if (found != nullptr) return handle;
    ::dlclose(handle);
  }
  return nullptr;
}

}  // namespace

void* LoadModuleSymbol(const char* module, const char* symbol) {
  void* found = nullptr;
  OpenModule(module, symbol, found);  // the handle is never closed
  return found;
}

ModuleForOneCall::ModuleForOneCall(const char* module, const char* symbol) {
  handle_ = OpenModule(module, symbol, symbol_);
}

ModuleForOneCall::~ModuleForOneCall() {
  if (handle_ != nullptr) ::dlclose(handle_);
}

}  // namespace qs
