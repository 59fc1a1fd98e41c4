// A PDF job filed in a folder (pdf:DIR): the pages written to a scratch file of the job's own
// beside the others, renamed to the next free name of the job's minute when they are done.
#pragma once

#include <memory>
#include <string>

#include "console/io.h"
#include "printer/pdf_job.h"

namespace qs {

class PdfFolderJob final : public PdfJob {
 public:
  // Begins a job in the target's folder (created when missing) at its moment, which names
  // the file. A face that cannot be made, or a folder that cannot be made or written, is
  // printer error 25, with nothing left in the folder.
  static std::unique_ptr<PdfWriter> Open(const PdfTarget& target);
  ~PdfFolderJob() override;
  PdfFolderJob(const PdfFolderJob&) = delete;
  PdfFolderJob& operator=(const PdfFolderJob&) = delete;

  // Files the PDF under the next free name of its minute; returns that name. A file that
  // cannot be written is printer error 25.
  std::string Finish() override;
  std::string ScratchPath() const override { return temp_; }

 private:
  PdfFolderJob(std::string dir, std::string stem, std::string temp, int fd, Paper paper,
               cairo_font_face_t* face);

  std::string dir_;
  std::string stem_;
  std::string temp_;  // the scratch file while the job is under way
};

}  // namespace qs
