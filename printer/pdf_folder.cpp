// Filing a PDF job in its folder. The pages go to a scratch file until they are whole: a job
// cut short leaves no half PDF under a name that looks finished, and the name is taken only
// when the file is complete, so two jobs of one minute never take the same one.
#include "printer/pdf_folder.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <filesystem>

#include "os/disk.h"
#include "printer/pdf_font.h"
#include "text/failure.h"
#include "text/locations.h"

namespace qs {

namespace {

int HighestNumber(const std::string& dir, const std::string& stem) {
  int highest = 0;
  for (const std::string& name : TheDisk().Names(dir)) {
    if (name.compare(0, stem.size(), stem) != 0) continue;
    int n = std::atoi(name.substr(stem.size()).c_str());
    if (n > highest) highest = n;
  }
  return highest;
}

}  // namespace

std::unique_ptr<PdfWriter> PdfFolderJob::Open(const PdfTarget& target) {
  // The face first: a job without one leaves nothing in its folder.
  cairo_font_face_t* face = MonospaceFace(target.font_file, target.font_index);
  const std::string& dir = target.where;
  Disk& disk = TheDisk();
  disk.MakeFolders(dir);  // a folder that cannot be made fails at the scratch file
  std::string temp = dir + "/" + kPdfScratchPrefix + "XXXXXX";
  // Readable as any file the program makes.
  int fd = disk.TryMakeTemporary(temp, true);
  if (fd < 0) throw Failure(kDeviceFault, kPrinterOpenLocation);
  std::unique_ptr<PdfWriter> job(
      new PdfFolderJob(dir, PdfNameStem(target.when), std::move(temp), fd, target.paper, face));
  return job;
}

PdfFolderJob::PdfFolderJob(std::string dir, std::string stem, std::string temp, int fd, Paper paper,
                           cairo_font_face_t* face)
    : PdfJob(paper, face, fd),
      dir_(std::move(dir)),
      stem_(std::move(stem)),
      temp_(std::move(temp)) {
  try {
    CheckStarted();
  } catch (const Failure&) {
    TheDisk().TryDelete(temp_);
    throw;
  }
}

PdfFolderJob::~PdfFolderJob() {
  // An abandoned job's scratch file goes with it.
  if (!temp_.empty()) TheDisk().TryDelete(temp_);
}

std::string PdfFolderJob::Finish() {
  FinishPages();
  if (!CloseFile()) throw Failure(kDeviceFault, kPrinterWriteLocation);
  // The next number of the minute; a name that is taken is never written over.
  for (int n = HighestNumber(dir_, stem_) + 1;; ++n) {
    char number[16];
    std::snprintf(number, sizeof number, "%02d", n);
    std::string name = stem_ + number + ".pdf";
    std::string path = dir_ + "/" + name;
    Disk& disk = TheDisk();
    int held =
        disk.TryOpen(path, OpenMode{.access = Access::kWrite, .create = true, .exclusive = true});
    if (held < 0 && errno == EEXIST) continue;
    if (held < 0) throw Failure(kDeviceFault, kPrinterWriteLocation);
    disk.Close(held);
    if (!disk.TryRename(temp_, path)) {
      disk.TryDelete(path);
      throw Failure(kDeviceFault, kPrinterWriteLocation);
    }
    temp_.clear();
    return name;
  }
}

}  // namespace qs
