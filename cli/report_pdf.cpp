// The printed reports as PDF.
#include "cli/report_pdf.h"

#include <stdlib.h>
#include <time.h>

#include <filesystem>

#include "console/system.h"
#include "model/data_files.h"
#include "ordering/reorder_report.h"
#include "os/file_io.h"
#include "printer/pdf_writer.h"
#include "reports/item_report.h"
#include "storage/text_files.h"
#include "suppliers/suppliers.h"
#include "terminal/terminal.h"
#include "text/failure.h"

namespace qs {

namespace {

// The report's only terminal: no keys (a report asks for none), no pauses, the real clock,
// and the printed bytes kept.
class CapturedPrinter : public Io {
 public:
  int ReadKey() override { return '\r'; }
  void Pause(long /*turns*/) override {}
  ClockReading Now() override {
    timespec ts{};
    ::clock_gettime(CLOCK_REALTIME, &ts);
    return LocalClock(ts.tv_sec);
  }
  void PrinterWrite(std::string_view bytes) override { printed.append(bytes); }
  void PrinterEnd() override {}

  std::string printed;
};

// A folder of its own in `parent`, removed with everything in it.
class PrivateFolder {
 public:
  explicit PrivateFolder(const std::string& parent) {
    std::string pattern = parent + "/quillstock-web-XXXXXX";
    if (TheDisk().TryMakeTemporaryFolder(pattern)) path_ = pattern;
  }
  ~PrivateFolder() {
    if (!path_.empty()) TheDisk().RemoveAll(path_);
  }
  PrivateFolder(const PrivateFolder&) = delete;
  PrivateFolder& operator=(const PrivateFolder&) = delete;
  const std::filesystem::path& path() const { return path_; }

 private:
  std::filesystem::path path_;
};

// The whole file, or nothing when it cannot be read.
std::string ReadAll(const std::filesystem::path& path) {
  std::string bytes;
  if (!ReadFileQuietly(path, bytes)) bytes.clear();
  return bytes;
}

}  // namespace

bool ReportPdf(const std::map<std::string, std::string>& files, const std::string& report,
               const ReportSettings& settings, std::string& pdf) {
  ReportKind kind = ReportKind::kMasterList;
  char cost = 'Y';
  if (report == "master-without-cost") {
    cost = 'N';
  } else if (report == "ytd") {
    kind = ReportKind::kYearToDate;
  } else if (report != "master" && report != "reorder" && report != "suppliers") {
    return false;
  }
  PrivateFolder folder(settings.scratch_folder);
  if (folder.path().empty()) return false;
  for (const auto& [name, bytes] : files) {
    // A copy that cannot be made shows as a file missing from the report's folder.
    WriteFileQuietly(folder.path() / name, bytes);
  }
  CapturedPrinter io;
  try {
    System sys(&io, folder.path());
    sys.machine = ReadInstallationFile(sys.File(kMachineName));
    OpenRecordFiles(sys);
    ScanItems(sys, [](long) {});
    const ClockReading now = io.Now();
    char today[16];
    std::snprintf(today, sizeof today, "%02d/%02d/%02d", now.month % 100, now.day % 100,
                  now.year % 100);
    sys.TodayDate = today;
    if (report == "reorder") {
      PrintReorderReport(sys, sys.printer);
    } else if (report == "suppliers") {
      PrintSupplierListing(sys, {});
    } else {
      PrintItemReport(sys, kind, cost);
    }
    CloseRecordFiles(sys);
    PdfTarget target;
    target.where = (folder.path() / "pdf").string();
    target.paper = settings.paper;
    target.when = now;
    std::unique_ptr<PdfWriter> writer = OpenPdfWriter(target);
    writer->Write(io.printed);
    const std::string name = writer->Finish();
    pdf = ReadAll(folder.path() / "pdf" / name);
  } catch (const Failure&) {
    return false;
  }
  return !pdf.empty();
}

}  // namespace qs
