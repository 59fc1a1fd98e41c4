// The PDF module's one exported entry point: the printer port loads this module on its first
// pdf:DIR job and makes each such job through this factory.
#include "printer/pdf_folder.h"

extern "C" __attribute__((visibility("default"))) qs::PdfWriter* quillstock_open_pdf_writer(
    const qs::PdfTarget* target) {
  return qs::PdfFolderJob::Open(*target).release();
}
