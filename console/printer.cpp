// Printer lines.
#include "console/printer.h"

namespace qs {

void Printer::NextLine() {
  std::string out;
  // Emptied before the write, so a failure thrown there leaves no text behind.
  out.swap(line_);
  out += "\r\n";
  io_->PrinterWrite(out);
}

void Printer::End() {
  if (!line_.empty() || col_ != 1) LineBreak();
  io_->PrinterEnd();
}

}  // namespace qs
