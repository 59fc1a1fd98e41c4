// The printer's destination: a file, device or FIFO to which each line is appended, a
// command ("|lp") that each report is piped to, a folder ("pdf:DIR") that gets each report
// as one PDF file, or a CUPS queue ("cups:QUEUE", "cups:" the default one) that gets those
// PDF pages as a job. Every failure is the printer's: 24 when the destination cannot be
// opened, the command started or the scheduler reached (a FIFO that nobody reads within a few
// seconds included), 27 when it has no room, 25 otherwise (a reader that went away, a PDF that
// cannot be written, a queue that does not exist or refuses the job).
#pragma once

#include <sys/types.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "console/io.h"
#include "printer/pdf_writer.h"
#include "text/locations.h"

namespace qs {

// Where printed lines go when QUILLSTOCK_PRINTER names nothing: beside the data files.
inline constexpr const char* kDefaultPrinterFile = "PRINTER.TXT";
inline constexpr const char* kPdfPrefix = "pdf:";
inline constexpr const char* kQueuePrefix = "cups:";
// Where scratch files go when TMPDIR names no absolute folder.
inline constexpr const char* kDefaultScratchFolder = "/tmp";

// The destination named by a QUILLSTOCK_PRINTER value (null or empty: the default file).
std::string PrinterDestination(const char* setting);

// The folder scratch files are made in for a TMPDIR value: itself when it is an absolute path,
// else (null, empty or relative, which would put them wherever the program was started)
// kDefaultScratchFolder.
std::string ScratchFolderSetting(const char* tmpdir);

// The printer settings main reads once at start and checks: where printed lines go, the
// paper of PDF pages, and the folder a print queue's job waits in until it is sent.
struct PrinterSettings {
  std::string destination = kDefaultPrinterFile;
  Paper paper = Paper::kLetter;
  std::string scratch_folder = kDefaultScratchFolder;
};

// Why a destination cannot be used with the data files in `data_dir`, as a line for the
// operator; empty when it can. A command must name something to run, and a file must not be
// one of the data files (by any path or link), which printed lines would break. Resolved
// once: the destination's path is followed a single time, not once per data file.
std::string PrinterDestinationProblem(const std::string& destination,
                                      const std::filesystem::path& data_dir);

// How long opening a FIFO waits for its reader before the printer counts as off.
inline constexpr int kFifoReaderWaitMs = 3000;

class PrinterPort {
 public:
  // `clock` names the PDF files of a pdf:DIR destination and the jobs of a queue; a queue's
  // job waits in `scratch_folder`.
  explicit PrinterPort(std::string destination, Paper paper = Paper::kLetter,
                       std::function<ClockReading()> clock = nullptr,
                       std::string scratch_folder = kDefaultScratchFolder);
  ~PrinterPort();
  PrinterPort(const PrinterPort&) = delete;
  PrinterPort& operator=(const PrinterPort&) = delete;

  // Sends the bytes at once; the destination is opened by the first write of a report.
  void Write(std::string_view bytes);
  // Ends the report: the file is closed, a command's input closed and its exit awaited.
  void End();
  // Called before anything that may keep the program waiting on the destination (a FIFO's
  // reader, a full pipe, a command finishing), so the operator sees where the program is.
  void OnWait(std::function<void()> wait) { on_wait_ = std::move(wait); }
  // Holds (true) and releases (false) the signals that would end the program, around the
  // moment a PDF job's scratch file becomes known; the terminal that owns the port hands in
  // its own hold.
  void OnSignalHold(std::function<void(bool)> hold) { signal_hold_ = std::move(hold); }
  // The name of the PDF file the last report went to, in a pdf:DIR destination.
  const std::string& last_pdf() const { return last_pdf_; }

 private:
  bool piped() const { return !destination_.empty() && destination_[0] == '|'; }
  bool pdf() const { return destination_.rfind(kPdfPrefix, 0) == 0; }
  bool queue() const { return destination_.rfind(kQueuePrefix, 0) == 0; }
  void Waiting() const {
    if (on_wait_) on_wait_();
  }
  void Open();
  void OpenPdfJob();
  void EndPdfJob();
  // `follow` is O_NOFOLLOW for a name of the data folder, 0 for a destination the user set.
  void OpenFifo(bool follow_links);
  void StartCommand();
  // Closes whatever is open; with a command, returns its wait status (or -1).
  int Close();

  std::string destination_;
  Paper paper_;
  std::function<ClockReading()> clock_;
  std::string scratch_folder_;
  std::function<void()> on_wait_;
  std::function<void(bool)> signal_hold_;
  std::unique_ptr<PdfWriter> pdf_job_;
  std::string last_pdf_;
  int fd_ = -1;
  bool may_block_ = false;  // a pipe, FIFO or device, which a slow reader can hold back
  pid_t child_ = -1;
};

}  // namespace qs
