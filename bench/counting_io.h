// An Io for whole sessions in the benchmark's own process: scripted keys, a fixed clock, the
// printer into a file, and at every key and pause the bytes the terminal back end would
// write counted against the bytes of a full redraw.
#pragma once

#include <cstdio>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "console/io.h"
#include "console/screen.h"
#include "terminal/frame_render.h"

namespace qs::bench {

class CountingIo : public Io {
 public:
  // Printed bytes go to `printer_path` (nothing printed when empty).
  // Frames are drawn for terminal type `term` in UTF-8.
  explicit CountingIo(const std::string& printer_path = {}, const char* term = "xterm-256color");
  ~CountingIo() override;
  CountingIo(const CountingIo&) = delete;
  CountingIo& operator=(const CountingIo&) = delete;

  void Watch(const Screen* screen) { screen_ = screen; }
  void Keys(std::string_view keys) { keys_.append(keys); }
  // Starts the printer file afresh.
  void RestartPrinter();

  int ReadKey() override;
  void Pause(long turns) override;
  ClockReading Now() override { return {2026, 12, 21, 9, 30, 0}; }
  void PrinterWrite(std::string_view bytes) override;
  void PrinterEnd() override;

  long keys_read = 0;
  long frames_changed = 0;  // showings that sent any bytes
  long long printed_bytes = 0;
  long long frame_bytes = 0;       // changed cells only, as the terminal back end sends them
  long long redraw_bytes = 0;      // cleared, then every cell that is not blank drawn
  long long every_cell_bytes = 0;  // every one of the 2000 cells written, row by row
  bool ran_out = false;            // the script ended before the flow did
  // Each showing's bytes, in order, with the keys read before it (for finding the costly ones).
  std::vector<std::pair<long, std::string>> shows;
  bool keep_shows = false;
  std::string_view rest() const { return std::string_view(keys_).substr(next_); }

 private:
  void Show();

  const Screen* screen_ = nullptr;
  TerminalCaps caps_;
  Charset charset_;
  ShownFrame shown_;
  std::string keys_;
  std::size_t next_ = 0;
  std::string printer_path_;
  std::FILE* printer_ = nullptr;
};

}  // namespace qs::bench
