// Filing a PDF job in its folder. The pages go to a scratch file until they are whole: a job
// cut short leaves no half PDF under a name that looks finished, and the name is taken only
// when the file is complete, so two jobs of one minute never take the same one.
#include "printer/pdf_folder.h"

#include <dirent.h>
#include <fcntl.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <system_error>

#include "printer/pdf_font.h"
#include "text/failure.h"
#include "text/locations.h"

namespace qs {

namespace {

int HighestNumber(const std::string& dir, const std::string& stem) {
  int highest = 0;
  DIR* d = ::opendir(dir.c_str());
  if (d == nullptr) return 0;
  while (dirent* e = ::readdir(d)) {
    std::string_view name = e->d_name;
    if (name.substr(0, stem.size()) != stem) continue;
    int n = std::atoi(std::string(name.substr(stem.size())).c_str());
    if (n > highest) highest = n;
  }
  ::closedir(d);
  return highest;
}

}  // namespace

std::unique_ptr<PdfWriter> PdfFolderJob::Open(const std::string& dir, Paper paper,
                                              const ClockReading& when) {
  // The font first: a machine that has none gets nothing in its folder.
  cairo_font_face_t* face = MonospaceFace();
  std::error_code ec;
  std::filesystem::create_directories(dir, ec);
  std::string temp = dir + "/" + kPdfScratchPrefix + "XXXXXX";
  int fd = ::mkostemp(temp.data(), O_CLOEXEC);
  if (fd < 0) throw Failure(kDeviceFault, kPrinterOpenLocation);
  // Readable as any file the program makes (mkostemp makes it private).
  mode_t mask = ::umask(0);
  ::umask(mask);
  ::fchmod(fd, 0666 & ~mask);
  std::unique_ptr<PdfWriter> job(
      new PdfFolderJob(dir, PdfNameStem(when), std::move(temp), fd, paper, face));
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
    ::unlink(temp_.c_str());
    throw;
  }
}

PdfFolderJob::~PdfFolderJob() {
  // An abandoned job's scratch file goes with it.
  if (!temp_.empty()) ::unlink(temp_.c_str());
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
    int held = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
    if (held < 0 && errno == EEXIST) continue;
    if (held < 0) throw Failure(kDeviceFault, kPrinterWriteLocation);
    ::close(held);
    if (::rename(temp_.c_str(), path.c_str()) != 0) {
      ::unlink(path.c_str());
      throw Failure(kDeviceFault, kPrinterWriteLocation);
    }
    temp_.clear();
    return name;
  }
}

}  // namespace qs
