// The printer's destination: a file or device to which each line is appended, or a command
// ("|lp") that each report is piped to. Every failure is the printer's: 24 when the
// destination cannot be opened or the command started, 27 when it has no room, 25 otherwise.
#pragma once

#include <sys/types.h>

#include <string>
#include <string_view>

#include "storage/locations.h"

namespace qs {

// Where printed lines go when QUILLSTOCK_PRINTER names nothing: beside the data files.
inline constexpr const char* kDefaultPrinterFile = "PRINTER.TXT";

// The destination named by a QUILLSTOCK_PRINTER value (null or empty: the default file).
std::string PrinterDestination(const char* setting);

class PrinterPort {
 public:
  explicit PrinterPort(std::string destination) : destination_(std::move(destination)) {}
  ~PrinterPort();
  PrinterPort(const PrinterPort&) = delete;
  PrinterPort& operator=(const PrinterPort&) = delete;

  // Sends the bytes at once; the destination is opened by the first write of a report.
  void Write(std::string_view bytes);
  // Ends the report: the file is closed, a command's input closed and its exit awaited.
  void End();

 private:
  bool piped() const { return !destination_.empty() && destination_[0] == '|'; }
  void Open();
  void StartCommand();
  // Closes whatever is open; with a command, returns its wait status (or -1).
  int Close();

  std::string destination_;
  int fd_ = -1;
  pid_t child_ = -1;
};

}  // namespace qs
