// Loading the PDF module. It is looked for only beside the running program (the build tree)
// and in the program's private library folder next to its own bin/ (an installed program),
// both found through /proc/self/exe: never on a path from the environment, which would let
// whoever sets it run code of their choosing inside the program.
#include "app/pdf_writer.h"

#include <dlfcn.h>

#include <cctype>
#include <filesystem>
#include <system_error>

#include "storage/failure.h"
#include "storage/locations.h"

#ifndef QS_PRIVATE_LIBDIR
#define QS_PRIVATE_LIBDIR "../lib/quillstock"
#endif

namespace qs {

bool PaperSetting(const char* setting, Paper& paper) {
  std::string v = setting == nullptr ? "" : setting;
  for (char& c : v) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  if (v.empty() || v == "letter") {
    paper = Paper::kLetter;
    return true;
  }
  if (v == "a4") {
    paper = Paper::kA4;
    return true;
  }
  return false;
}

namespace {

// The module's factory, loaded once and kept for the rest of the run; null when no module
// could be loaded, which is tried again at the next job (the operator may have mended it).
PdfWriterFactory LoadFactory() {
  static PdfWriterFactory factory = nullptr;
  if (factory != nullptr) return factory;
  namespace fs = std::filesystem;
  std::error_code ec;
  const fs::path exe = fs::read_symlink("/proc/self/exe", ec);
  if (ec) return nullptr;
  const fs::path folder = exe.parent_path();
  for (const fs::path& candidate :
       {folder / kPdfModuleName, folder / QS_PRIVATE_LIBDIR / kPdfModuleName}) {
    void* handle = ::dlopen(candidate.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (handle == nullptr) continue;
    // POSIX guarantees a function's address survives the trip through void*.
    auto* found = reinterpret_cast<PdfWriterFactory>(::dlsym(handle, kPdfWriterFactoryName));
    if (found == nullptr) {
      ::dlclose(handle);
      continue;
    }
    factory = found;
    return factory;
  }
  return nullptr;
}

}  // namespace

std::unique_ptr<PdfWriter> OpenPdfWriter(const PdfTarget& target) {
  PdfWriterFactory factory = LoadFactory();
  if (factory == nullptr) throw Failure(kDeviceFault, kPdfModuleLocation);
  return std::unique_ptr<PdfWriter>(factory(&target));
}

}  // namespace qs
