// The print queue module's one exported entry point: the printer port loads this module
// (libcups with it) on its first cups:QUEUE job and makes each such job through this factory.
#include "printer/pdf_queue.h"

extern "C" __attribute__((visibility("default"))) qs::PdfWriter* quillstock_open_pdf_writer(
    const qs::PdfTarget* target) {
  return qs::PdfQueueJob::Open(*target).release();
}
