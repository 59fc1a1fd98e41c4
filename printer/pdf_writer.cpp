// Loading the PDF modules (quillstock-pdf.so for a folder, quillstock-cups.so for a print
// queue, quillstock-font.so for the face they draw with) through the program's module loader,
// which looks only in the program's own folders.
#include "printer/pdf_writer.h"

#include <cctype>
#include <mutex>

#include "os/module_loader.h"
#include "printer/font_lookup.h"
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

// The pages' face: fontconfig's match, its file and its index in the file.
struct Font {
  std::string file;
  int index = 0;
};

// fontconfig's answer through the font module, which is unloaded on return, before the job's
// own module is loaded: the lookup's pages (the configuration it read, the most of fontconfig
// and expat it ran) do not stay under the job's.
Font LookUpFont() {
  const ModuleForOneCall module(kFontModuleName, kFontLookupName);
  if (module.symbol() == nullptr) throw Failure(kDeviceFault, kPdfModuleLocation);
  char file[4096];  // PATH_MAX
  int index = 0;
  const long length = reinterpret_cast<FontLookup>(module.symbol())(file, sizeof file, &index);
  if (length <= 0) throw Failure(kDeviceFault, kPdfFontLocation);
  return Font{std::string(file, static_cast<std::size_t>(length)), index};
}

// Asked on the run's first job and kept; a machine without the font is asked again at the next
// job (the operator may install one meanwhile).
const Font& MonospaceFont() {
  static Font font;
  if (font.file.empty()) font = LookUpFont();
  return font;
}

}  // namespace

std::unique_ptr<PdfWriter> OpenPdfWriter(const PdfTarget& target) {
  // A queue's jobs come from a module of their own: libcups and what it brings (TLS,
  // Kerberos, service discovery) would double what a PDF folder's job needs in memory.
  static PdfWriterFactory folder_factory = nullptr;
  static PdfWriterFactory queue_factory = nullptr;
  // The web view makes its reports on several threads: the font's lookup (fontconfig's
  // FcFini under another's lookup aborts), the modules' loading and the face are made once,
  // by one job at a time. The jobs then draw on their own surfaces.
  static std::mutex opening;
  const std::lock_guard<std::mutex> one_at_a_time(opening);
  // The font before the job's module: a machine without one loads nothing more.
  const Font& font = MonospaceFont();
  PdfWriterFactory factory = target.kind == PdfTarget::Kind::kQueue
                                 ? LoadFactory(kPdfQueueModuleName, queue_factory)
                                 : LoadFactory(kPdfModuleName, folder_factory);
  if (factory == nullptr) throw Failure(kDeviceFault, kPdfModuleLocation);
  PdfTarget job = target;
  job.font_file = font.file;
  job.font_index = font.index;
  return std::unique_ptr<PdfWriter>(factory(&job));
}

}  // namespace qs
