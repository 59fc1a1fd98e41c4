// A PDF job for a print queue (cups:QUEUE, or cups: for the default queue): the pages made as
// for a folder, in a file of the job's own that has no name, then submitted through libcups as
// one application/pdf document, so every queue prints exactly the pages of pdf:DIR. A
// scheduler that cannot be reached is printer error 24; a queue it does not have, or a job it
// refuses, is 25.
#pragma once

#include <memory>
#include <string>

#include "console/io.h"
#include "printer/pdf_job.h"

namespace qs {

class PdfQueueJob final : public PdfJob {
 public:
  // Begins a job for the target's queue (empty: the default queue) at its moment, which the
  // title names, the pages kept in its scratch folder until they are sent. The queue is asked
  // for before any page is made, so a missing one fails at once.
  static std::unique_ptr<PdfWriter> Open(const PdfTarget& target);
  PdfQueueJob(const PdfQueueJob&) = delete;
  PdfQueueJob& operator=(const PdfQueueJob&) = delete;

  // Submits the PDF; returns an empty name.
  std::string Finish() override;

 private:
  PdfQueueJob(std::string queue, std::string title, int fd, Paper paper, cairo_font_face_t* face);
  void Submit();

  std::string queue_;
  std::string title_;
};

// The title of a job begun at `when`: "quillstock YYYY-MM-DD-HHMM".
std::string QueueJobTitle(const ClockReading& when);

}  // namespace qs
