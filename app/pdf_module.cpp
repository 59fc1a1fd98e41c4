// The PDF module's one exported entry point: the printer port loads this module on its first
// PDF job and makes each job through this factory.
#include "app/pdf_job.h"

extern "C" __attribute__((visibility("default"))) qs::PdfWriter* quillstock_open_pdf_writer(
    const char* dir, qs::Paper paper, const qs::ClockReading* when) {
  return new qs::PdfJob(dir, paper, *when);
}
