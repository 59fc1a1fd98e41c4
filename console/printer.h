// Printer lines: texts placed by the same column rules as the screen, each line ended by
// CR LF and sent to the printer at once.
#pragma once

#include <string>
#include <string_view>

#include "console/io.h"
#include "console/screen.h"

namespace qs {

class Printer : public LineWriter {
 public:
  explicit Printer(Io* io) : io_(io) {}
  void set_io(Io* io) { io_ = io; }
  // Put the text, then end the line.
  void Line(std::string_view text = {}) {
    Put(text);
    LineBreak();
  }
  // n empty lines.
  void EmptyLines(int n) {
    for (int i = 0; i < n; ++i) LineBreak();
  }
  // The end of a report: a partly written line is ended, a piped command closed.
  void End();
  // Forgets a partly built line after a failure.
  void Abandon() {
    line_.clear();
    col_ = 1;
  }

 protected:
  void PutCharAt(unsigned char c) override { line_ += static_cast<char>(c); }
  void NextLine() override;

 private:
  Io* io_;
  std::string line_;
};

}  // namespace qs
