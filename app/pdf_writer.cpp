// Loading the PDF modules (quillstock-pdf.so for a folder, quillstock-cups.so for a print
// queue). Each is looked for only beside the running program (the build tree)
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

// A module's factory, loaded once and kept for the rest of the run; null when the module
// could not be loaded, which is tried again at the next job (the operator may have mended it).
PdfWriterFactory LoadFactory(const char* module, PdfWriterFactory& factory) {
  if (factory != nullptr) return factory;
  namespace fs = std::filesystem;
  std::error_code ec;
  const fs::path exe = fs::read_symlink("/proc/self/exe", ec);
  if (ec) return nullptr;
  const fs::path folder = exe.parent_path();
  for (const fs::path& candidate : {folder / module, folder / QS_PRIVATE_LIBDIR / module}) {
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
  // A queue's jobs come from a module of their own: libcups and what it brings (TLS,
  // Kerberos, service discovery) would double what a PDF folder's job needs in memory.
  static PdfWriterFactory folder_factory = nullptr;
  static PdfWriterFactory queue_factory = nullptr;
  PdfWriterFactory factory = target.kind == PdfTarget::Kind::kQueue
                                 ? LoadFactory(kPdfQueueModuleName, queue_factory)
                                 : LoadFactory(kPdfModuleName, folder_factory);
  if (factory == nullptr) throw Failure(kDeviceFault, kPdfModuleLocation);
  return std::unique_ptr<PdfWriter>(factory(&target));
}

}  // namespace qs
