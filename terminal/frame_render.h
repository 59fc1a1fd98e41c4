// Drawing the console model on a terminal: the bytes that bring what the terminal shows up to
// date with the model, changed cells only, with the cursor and the bell, in the terminal's
// own sequences and the locale's characters.
#pragma once

#include <array>
#include <string>

#include "console/screen.h"
#include "terminal/charset.h"
#include "terminal/terminal_caps.h"

namespace qs {

// What the terminal shows, as far as the program knows.
struct ShownFrame {
  static constexpr int kUnknown = -1;
  // The PC character drawn in each cell (0x00 counts as the blank it is drawn as).
  std::array<std::array<int, kCols>, kRows> cells;
  bool drawn = false;  // false: the terminal's contents are unknown (start, resize, resume)
  int cursor_row = kUnknown, cursor_col = kUnknown;
  int cursor_visible = kUnknown;
  long beeps = 0;  // beeps of the model already sounded

  // After a resize or a resume: everything is drawn again (beeps already sounded stay so).
  void Forget() {
    drawn = false;
    cursor_row = cursor_col = cursor_visible = kUnknown;
  }
};

// The terminal a frame is drawn for: its sequences and the characters of its locale.
struct TerminalOutput {
  const TerminalCaps& caps;
  const Charset& charset;
};

// The bytes to send so that the terminal shows `screen`; `shown` is updated to match. A frame
// with nothing changed gives no bytes.
std::string RenderFrame(const Screen& screen, ShownFrame& shown, const TerminalOutput& out);

// The message for a terminal too small for the 80x25 screen; `shown` is forgotten.
std::string RenderTooSmall(ShownFrame& shown, const TerminalOutput& out);

inline constexpr const char* kTooSmallMessage = "Please make the terminal at least 80x25";

}  // namespace qs
