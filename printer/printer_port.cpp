// The printer port: a file, a device, a FIFO, a piped command, a folder of PDF files or a
// print queue that takes PDF jobs.
#include "printer/printer_port.h"

#include <malloc.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <time.h>

#include <cerrno>
#include <ctime>

#include "model/data_files.h"
#include "os/disk.h"
#include "printer/job_scratch.h"
#include "printer/printer_command.h"
#include "text/failure.h"

namespace qs {

std::string PrinterDestination(const char* setting) {
  if (setting == nullptr || *setting == '\0') return kDefaultPrinterFile;
  return setting;
}

namespace {

bool Blank(const std::string& s) {
  return s.find_first_not_of(" \t") == std::string::npos;
}

// Where a path leads: absolute, links followed even to a file not made yet.
std::filesystem::path Resolved(const std::filesystem::path& p) {
  return TheDisk().Resolve(p);
}

// The destination, resolved once, against each data file: by path (a link followed, a file
// not made yet), and by file (a hard link, or a data file that is itself a link to it).
class DestinationFile {
 public:
  DestinationFile(const std::filesystem::path& destination, const std::filesystem::path& data_dir)
      : path_(Resolved(destination)), data_dir_(Resolved(data_dir)), data_dir_given_(data_dir) {
    st_ = TheDisk().Status(destination, true);
  }
  bool Is(const char* name) const {
    if (path_ == data_dir_ / name) return true;
    const std::filesystem::path data_file = data_dir_given_ / name;
    FileStatus st = TheDisk().Status(data_file, false);
    if (!st.exists()) return false;
    if (st.kind == FileStatus::Kind::kLink) {
      if (Resolved(data_file) == path_) return true;
      st = TheDisk().Status(data_file, true);
      if (!st.exists()) return false;
    }
    return st_.exists() && st.device == st_.device && st.inode == st_.inode;
  }

 private:
  std::filesystem::path path_;
  std::filesystem::path data_dir_;
  std::filesystem::path data_dir_given_;
  FileStatus st_;
};

// In nanoseconds, the clock's own unit: a deadline in whole milliseconds came up to one early.
long long MonotonicNs() {
  timespec ts{};
  ::clock_gettime(CLOCK_MONOTONIC, &ts);
  return static_cast<long long>(ts.tv_sec) * 1000000000 + ts.tv_nsec;
}

// The shell's own exit codes for a command it could not find or run.
bool NotStarted(int status) {
  return status != -1 && WIFEXITED(status) &&
         (WEXITSTATUS(status) == 126 || WEXITSTATUS(status) == 127);
}

}  // namespace

std::string PrinterDestinationProblem(const std::string& destination,
                                      const std::filesystem::path& data_dir) {
  if (destination[0] == '|') {
    if (Blank(destination.substr(1))) return "QUILLSTOCK_PRINTER names no command after '|'";
    return "";
  }
  if (destination.rfind(kPdfPrefix, 0) == 0) {
    if (destination.size() == 4) return "QUILLSTOCK_PRINTER names no folder after 'pdf:'";
    return "";
  }
  // cups: alone is the default queue.
  if (destination.rfind(kQueuePrefix, 0) == 0) return "";
  const DestinationFile file(destination, data_dir);
  for (const char* name : {kInventName, kInvent2Name, kSupplierName, kOpenPoName, kHoldName,
                           kChkName, kMachineName, kLpoName, kHold1Name, kHold2Name}) {
    if (file.Is(name)) {
      return "QUILLSTOCK_PRINTER names the data file " + std::string(name) +
             "; printed lines would break it";
    }
  }
  return "";
}

std::string ScratchFolderSetting(const char* tmpdir) {
  return tmpdir != nullptr && *tmpdir == '/' ? tmpdir : kDefaultScratchFolder;
}

PrinterPort::PrinterPort(std::string destination, Paper paper, std::function<ClockReading()> clock,
                         std::string scratch_folder)
    : destination_(std::move(destination)),
      paper_(paper),
      clock_(std::move(clock)),
      scratch_folder_(std::move(scratch_folder)) {
  if (!clock_) {
    clock_ = [] {
      std::time_t t = std::time(nullptr);
      std::tm tm{};
      ::localtime_r(&t, &tm);
      return ClockReading{tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday,
                          tm.tm_hour,        tm.tm_min,     tm.tm_sec};
    };
  }
}

PrinterPort::~PrinterPort() {
  Close();
}

void PrinterPort::Write(std::string_view bytes) {
  if (pdf() || queue()) {
    try {
      if (!pdf_job_) OpenPdfJob();
      pdf_job_->Write(bytes);
    } catch (const Failure&) {
      EndPdfJob();
      throw;
    }
    return;
  }
  if (fd_ < 0) Open();
  while (!bytes.empty()) {
    if (may_block_) {
      pollfd p{fd_, POLLOUT, 0};
      if (::poll(&p, 1, 0) == 0) Waiting();
    }
    long n = TheDisk().TryWrite(fd_, bytes.data(), bytes.size(), -1);
    if (n <= 0) {
      int err = n < 0 ? errno : EIO;
      bool had_command = child_ > 0;
      int status = Close();
      if (had_command && NotStarted(status)) throw Failure(kDeviceTimeout, kPrinterStartLocation);
      throw Failure(err == ENOSPC ? kOutOfPaper : kDeviceFault, kPrinterWriteLocation);
    }
    bytes.remove_prefix(static_cast<std::size_t>(n));
  }
}

void PrinterPort::OpenPdfJob() {
  PdfTarget target;
  target.kind = pdf() ? PdfTarget::Kind::kFolder : PdfTarget::Kind::kQueue;
  target.where = destination_.substr(pdf() ? std::string_view(kPdfPrefix).size()
                                           : std::string_view(kQueuePrefix).size());
  target.paper = paper_;
  target.scratch_folder = scratch_folder_;
  target.when = clock_();
  // Asking a queue may keep the program waiting on the scheduler.
  if (queue()) Waiting();
  // The job's scratch file is known before a signal can end the program around it.
  if (signal_hold_) signal_hold_(true);
  try {
    pdf_job_ = OpenPdfWriter(target);
    job_scratch::Hold(pdf_job_->ScratchPath());
  } catch (...) {
    if (signal_hold_) signal_hold_(false);
    throw;
  }
  if (signal_hold_) signal_hold_(false);
}

void PrinterPort::EndPdfJob() {
  const bool had_job = pdf_job_ != nullptr;
  pdf_job_.reset();
  job_scratch::Release();
  // The job's pages, font state and compressor leave holes in the heap whose pages stay
  // resident; given back now, the screens after the job do not add their pages on top.
  if (had_job) ::malloc_trim(0);
}

void PrinterPort::End() {
  if (pdf() || queue()) {
    if (!pdf_job_) return;
    // Submitting to a queue waits on the scheduler.
    if (queue()) Waiting();
    try {
      last_pdf_ = pdf_job_->Finish();
    } catch (const Failure&) {
      EndPdfJob();
      throw;
    }
    EndPdfJob();
    return;
  }
  bool had_command = child_ > 0;
  if (had_command) Waiting();
  int status = Close();
  if (!had_command) return;
  if (status == -1 || !WIFEXITED(status)) throw Failure(kDeviceFault, kPrinterCommandLocation);
  if (NotStarted(status)) throw Failure(kDeviceTimeout, kPrinterStartLocation);
  if (WEXITSTATUS(status) != 0) throw Failure(kDeviceFault, kPrinterCommandLocation);
}

void PrinterPort::Open() {
  // A command, a pipe or a FIFO whose reader goes away must fail the write (EPIPE), not end
  // the program.
  ::signal(SIGPIPE, SIG_IGN);
  Waiting();
  may_block_ = false;
  if (piped()) {
    StartCommand();
    may_block_ = true;
    return;
  }
  // The default file is a name of the data folder, which others may write: a link put there
  // is the printer's error, not a way to append reports to a file elsewhere. A destination
  // the user set is theirs, links and all.
  const bool in_folder = destination_ == kDefaultPrinterFile;
  Disk& disk = TheDisk();
  if (disk.Status(destination_, !in_folder).kind == FileStatus::Kind::kFifo) {
    OpenFifo(!in_folder);
    may_block_ = true;
    return;
  }
  // Whatever kind of file the user named (a device is the printer itself), opened as it
  // would be by a shell's redirection: waiting as long as the device makes it wait.
  fd_ = disk.TryOpen(destination_, OpenMode{.access = Access::kWrite,
                                            .create = true,
                                            .append = true,
                                            .follow_links = !in_folder,
                                            .any_kind = true,
                                            .no_wait = false});
  if (fd_ < 0) throw Failure(kDeviceTimeout, kPrinterOpenLocation);
  const FileStatus::Kind kind = disk.Status(fd_).kind;
  if (kind == FileStatus::Kind::kCharDevice || kind == FileStatus::Kind::kSocket) {
    may_block_ = true;
  }
}

void PrinterPort::OpenFifo(bool follow_links) {
  // A blocking open would wait for ever for a reader that never comes: the open is tried
  // without blocking until one is there or the wait is over.
  const long long give_up = MonotonicNs() + kFifoReaderWaitMs * 1000000LL;
  for (;;) {
    // The FIFO seen by lstat may be a link by now: in the data folder it is not followed.
    // Printed lines then wait for a slow reader as they would for a slow printer: the open
    // alone does not wait.
    fd_ = TheDisk().TryOpen(destination_, OpenMode{.access = Access::kWrite,
                                                   .follow_links = follow_links,
                                                   .any_kind = true,
                                                   .no_wait = true});
    if (fd_ >= 0) break;
    if (errno != ENXIO && errno != EINTR) throw Failure(kDeviceTimeout, kPrinterOpenLocation);
    if (MonotonicNs() >= give_up) throw Failure(kDeviceTimeout, kPrinterOpenLocation);
    timespec step{0, 20 * 1000 * 1000};
    ::nanosleep(&step, nullptr);
  }
}

void PrinterPort::StartCommand() {
  if (!StartPrinterCommand(destination_.substr(1), fd_, child_)) {
    throw Failure(kDeviceTimeout, kPrinterStartLocation);
  }
}

int PrinterPort::Close() {
  EndPdfJob();
  if (child_ <= 0) {
    if (fd_ >= 0) TheDisk().Close(fd_);
    fd_ = -1;
    return -1;
  }
  const int status = EndPrinterCommand(fd_, child_);
  fd_ = -1;
  child_ = -1;
  return status;
}

}  // namespace qs
