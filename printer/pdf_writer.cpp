// Loading the PDF modules (quillstock-pdf.so for a folder, quillstock-cups.so for a print
// queue) through the program's module loader, which looks only in the program's own folders.
#include "printer/pdf_writer.h"

#include <cctype>

#include "os/module_loader.h"
#include "text/failure.h"
#include "text/locations.h"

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
  // POSIX guarantees a function's address survives the trip through void*.
  factory = reinterpret_cast<PdfWriterFactory>(LoadModuleSymbol(module, kPdfWriterFactoryName));
  return factory;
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
