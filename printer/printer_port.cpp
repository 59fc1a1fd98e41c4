// The printer port: a file, a device, a FIFO, a piped command, a folder of PDF files or a
// print queue that takes PDF jobs.
#include "printer/printer_port.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <cerrno>
#include <ctime>

#include "model/data_files.h"
#include "printer/job_scratch.h"
#include "text/failure.h"

extern char** environ;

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
std::filesystem::path Resolved(std::filesystem::path p) {
  namespace fs = std::filesystem;
  std::error_code ec;
  p = fs::absolute(p, ec);
  for (int hops = 0; hops < 40 && fs::is_symlink(p, ec); ++hops) {
    fs::path target = fs::read_symlink(p, ec);
    if (ec) break;
    p = target.is_absolute() ? target : p.parent_path() / target;
  }
  return fs::weakly_canonical(p, ec).lexically_normal();
}

// The destination, resolved once, against each data file: by path (a link followed, a file
// not made yet), and by file (a hard link, or a data file that is itself a link to it).
class DestinationFile {
 public:
  DestinationFile(const std::filesystem::path& destination, const std::filesystem::path& data_dir)
      : path_(Resolved(destination)), data_dir_(Resolved(data_dir)), data_dir_given_(data_dir) {
    exists_ = ::stat(destination.c_str(), &st_) == 0;
  }
  bool Is(const char* name) const {
    if (path_ == data_dir_ / name) return true;
    const std::filesystem::path data_file = data_dir_given_ / name;
    struct stat st {};
    if (::lstat(data_file.c_str(), &st) != 0) return false;
    if (S_ISLNK(st.st_mode)) {
      if (Resolved(data_file) == path_) return true;
      if (::stat(data_file.c_str(), &st) != 0) return false;
    }
    return exists_ && st.st_dev == st_.st_dev && st.st_ino == st_.st_ino;
  }

 private:
  std::filesystem::path path_;
  std::filesystem::path data_dir_;
  std::filesystem::path data_dir_given_;
  struct stat st_ {};
  bool exists_ = false;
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
    ssize_t n = ::write(fd_, bytes.data(), bytes.size());
    if (n < 0 && errno == EINTR) continue;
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
  pdf_job_.reset();
  job_scratch::Release();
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
  struct stat st {};
  if ((in_folder ? ::lstat(destination_.c_str(), &st) : ::stat(destination_.c_str(), &st)) == 0 &&
      S_ISFIFO(st.st_mode)) {
    OpenFifo(in_folder ? O_NOFOLLOW : 0);
    may_block_ = true;
    return;
  }
  do {
    fd_ = ::open(destination_.c_str(),
                 O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC | (in_folder ? O_NOFOLLOW : 0), 0666);
  } while (fd_ < 0 && errno == EINTR);
  if (fd_ < 0) throw Failure(kDeviceTimeout, kPrinterOpenLocation);
  if (::fstat(fd_, &st) == 0 && (S_ISCHR(st.st_mode) || S_ISSOCK(st.st_mode))) may_block_ = true;
}

void PrinterPort::OpenFifo(int follow) {
  // A blocking open would wait for ever for a reader that never comes: the open is tried
  // without blocking until one is there or the wait is over.
  const long long give_up = MonotonicNs() + kFifoReaderWaitMs * 1000000LL;
  for (;;) {
    // The FIFO seen by lstat may be a link by now: in the data folder it is not followed.
    fd_ = ::open(destination_.c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC | follow);
    if (fd_ >= 0) break;
    if (errno != ENXIO && errno != EINTR) throw Failure(kDeviceTimeout, kPrinterOpenLocation);
    if (MonotonicNs() >= give_up) throw Failure(kDeviceTimeout, kPrinterOpenLocation);
    timespec step{0, 20 * 1000 * 1000};
    ::nanosleep(&step, nullptr);
  }
  // Printed lines then wait for a slow reader as they would for a slow printer.
  int flags = ::fcntl(fd_, F_GETFL);
  if (flags >= 0) ::fcntl(fd_, F_SETFL, flags & ~O_NONBLOCK);
}

void PrinterPort::StartCommand() {
  int pipe_fds[2];
  if (::pipe2(pipe_fds, O_CLOEXEC) != 0) throw Failure(kDeviceTimeout, kPrinterStartLocation);

  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, pipe_fds[0], STDIN_FILENO);
  // The command's own messages would scribble over the screen.
  posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
  posix_spawnattr_t attr;
  posix_spawnattr_init(&attr);
  sigset_t defaults;
  sigemptyset(&defaults);
  for (int sig : {SIGPIPE, SIGINT, SIGQUIT, SIGTERM, SIGHUP, SIGTSTP, SIGWINCH, SIGCONT})
    sigaddset(&defaults, sig);
  posix_spawnattr_setsigdefault(&attr, &defaults);
  sigset_t none;
  sigemptyset(&none);
  posix_spawnattr_setsigmask(&attr, &none);
  posix_spawnattr_setflags(&attr, POSIX_SPAWN_SETSIGDEF | POSIX_SPAWN_SETSIGMASK);

  std::string command = destination_.substr(1);
  char sh[] = "/bin/sh", dash_c[] = "-c";
  char* argv[] = {sh, dash_c, command.data(), nullptr};
  pid_t pid = -1;
  int rc = posix_spawn(&pid, "/bin/sh", &actions, &attr, argv, environ);
  posix_spawn_file_actions_destroy(&actions);
  posix_spawnattr_destroy(&attr);
  ::close(pipe_fds[0]);
  if (rc != 0) {
    ::close(pipe_fds[1]);
    throw Failure(kDeviceTimeout, kPrinterStartLocation);
  }
  fd_ = pipe_fds[1];
  child_ = pid;
}

int PrinterPort::Close() {
  EndPdfJob();
  if (fd_ >= 0) ::close(fd_);
  fd_ = -1;
  if (child_ <= 0) return -1;
  int status = 0;
  pid_t r;
  do {
    r = ::waitpid(child_, &status, 0);
  } while (r < 0 && errno == EINTR);
  child_ = -1;
  return r < 0 ? -1 : status;
}

}  // namespace qs
