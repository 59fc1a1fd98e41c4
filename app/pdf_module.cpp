// The PDF module's one exported entry point: the printer port loads this module on its first
// PDF job and makes each job through this factory, for a folder or for a print queue.
#include "app/pdf_folder.h"
#include "app/pdf_queue.h"

extern "C" __attribute__((visibility("default"))) qs::PdfWriter* quillstock_open_pdf_writer(
    const qs::PdfTarget* target) {
  if (target->kind == qs::PdfTarget::Kind::kQueue) {
    return qs::PdfQueueJob::Open(target->where, target->paper, target->when).release();
  }
  return qs::PdfFolderJob::Open(target->where, target->paper, target->when).release();
}
