// Submitting a PDF job to a CUPS queue. libcups finds the scheduler as lp does (CUPS_SERVER,
// client.conf, the local socket). The document is sent only once its pages are whole: a job
// cut short leaves nothing at the scheduler.
#include "printer/pdf_queue.h"

#include <cups/cups.h>

#include <cerrno>

#include "os/disk.h"
#include "printer/pdf_font.h"
#include "text/failure.h"
#include "text/locations.h"

namespace qs {

namespace {

// The printer error for libcups' last failure: 24 when the scheduler cannot be reached.
[[noreturn]] void QueueFailure(int location) {
  int code =
      cupsLastError() == IPP_STATUS_ERROR_SERVICE_UNAVAILABLE ? kDeviceTimeout : kDeviceFault;
  throw Failure(code, location);
}

// A connection to the scheduler, closed with the object.
class Scheduler {
 public:
  // Reaches the scheduler as lp would; one that does not answer is printer error 24 at
  // `location`.
  explicit Scheduler(int location)
      : http_(httpConnect2(cupsServer(), ippPort(), nullptr, AF_UNSPEC, cupsEncryption(), 1,
                           kConnectWaitMs, nullptr)) {
    if (http_ == nullptr) throw Failure(kDeviceTimeout, location);
  }
  ~Scheduler() { httpClose(http_); }
  Scheduler(const Scheduler&) = delete;
  Scheduler& operator=(const Scheduler&) = delete;
  http_t* http() const { return http_; }

 private:
  // A scheduler elsewhere on the network may take a moment; one that is down, not for ever.
  static constexpr int kConnectWaitMs = 10000;
  http_t* http_;
};

// A file in `dir` that nobody else can open and that no end of the program leaves behind.
int NamelessFile(const std::string& dir) {
  return TheDisk().TryMakeNameless(dir);
}

}  // namespace

std::string QueueJobTitle(const ClockReading& when) {
  std::string stem = PdfNameStem(when);
  return "quillstock " + stem.substr(0, stem.size() - 1);
}

std::unique_ptr<PdfWriter> PdfQueueJob::Open(const PdfTarget& target) {
  cairo_font_face_t* face = MonospaceFace(target.font_file, target.font_index);
  const std::string& queue = target.where;
  std::string name;
  {
    // The connection is not kept: the scheduler may close one left idle while the report is
    // printed.
    const Scheduler scheduler(kPrintQueueLocation);
    cups_dest_t* dest =
        cupsGetNamedDest(scheduler.http(), queue.empty() ? nullptr : queue.c_str(), nullptr);
    if (dest == nullptr) QueueFailure(kPrintQueueLocation);
    name = dest->name;
    cupsFreeDests(1, dest);
  }
  int fd = NamelessFile(target.scratch_folder);
  if (fd < 0) throw Failure(kDeviceFault, kPrinterOpenLocation);
  std::unique_ptr<PdfWriter> job(
      new PdfQueueJob(name, QueueJobTitle(target.when), fd, target.paper, face));
  return job;
}

PdfQueueJob::PdfQueueJob(std::string queue, std::string title, int fd, Paper paper,
                         cairo_font_face_t* face)
    : PdfJob(paper, face, fd), queue_(std::move(queue)), title_(std::move(title)) {
  CheckStarted();
}

std::string PdfQueueJob::Finish() {
  FinishPages();
  Submit();
  CloseFile();
  return {};
}

void PdfQueueJob::Submit() {
  const Scheduler scheduler(kPrintJobLocation);
  http_t* http = scheduler.http();
  // A page on other paper than the queue's is fitted to the sheet whole, as the A4 pages of
  // pdf:DIR are: CUPS would otherwise enlarge or cut it, losing the first column.
  cups_option_t* options = nullptr;
  int num_options = cupsAddOption("print-scaling", "fit", 0, &options);
  int id = cupsCreateJob(http, queue_.c_str(), title_.c_str(), num_options, options);
  cupsFreeOptions(num_options, options);
  if (id == 0) QueueFailure(kPrintJobLocation);
  if (cupsStartDocument(http, queue_.c_str(), id, title_.c_str(), CUPS_FORMAT_PDF, 1) !=
      HTTP_STATUS_CONTINUE) {
    cupsCancelJob2(http, queue_.c_str(), id, 0);
    QueueFailure(kPrintJobLocation);
  }
  char buffer[65536];
  // The pages from their first byte, whatever the writes left the file's position at.
  for (std::int64_t at = 0;;) {
    long n = TheDisk().TryRead(fd(), buffer, sizeof buffer, at);
    if (n < 0) {
      cupsFinishDocument(http, queue_.c_str());
      cupsCancelJob2(http, queue_.c_str(), id, 0);
      throw Failure(kDeviceFault, kPrinterWriteLocation);
    }
    if (n == 0) break;
    if (cupsWriteRequestData(http, buffer, static_cast<std::size_t>(n)) != HTTP_STATUS_CONTINUE) {
      cupsFinishDocument(http, queue_.c_str());
      QueueFailure(kPrintJobLocation);
    }
    at += n;
  }
  if (cupsFinishDocument(http, queue_.c_str()) != IPP_STATUS_OK) {
    QueueFailure(kPrintJobLocation);
  }
}

}  // namespace qs
