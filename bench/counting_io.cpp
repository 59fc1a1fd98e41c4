// The counting Io.
#include "bench/counting_io.h"

#include <stdexcept>
#include <utility>

#include "text/cp437.h"

namespace qs::bench {

namespace {

// A screen written out whole without regard to what the terminal shows: home, each row's 80
// cells after a move to its start, then the cursor put in its place.
std::size_t EveryCellBytes(const Screen& screen) {
  std::size_t n = std::string("\x1b[H").size();
  for (int r = 1; r <= kRows; ++r) {
    n += ("\x1b[" + std::to_string(r) + ";1H").size();
    for (int c = 1; c <= kCols; ++c) {
      unsigned char cell = screen.Cell(r, c);
      n += std::string(Cp437Glyph(cell == 0 ? ' ' : cell)).size();
    }
  }
  n += ("\x1b[" + std::to_string(screen.row()) + ";" + std::to_string(screen.CursorCol()) + "H")
           .size();
  return n;
}

}  // namespace

CountingIo::CountingIo(const std::string& printer_path, const char* term)
    : printer_path_(printer_path) {
  std::string error;
  auto caps = LoadTerminalCaps(term, error);
  if (!caps) throw std::runtime_error(error);
  caps_ = std::move(*caps);
  RestartPrinter();
}

void CountingIo::RestartPrinter() {
  if (printer_ != nullptr) std::fclose(printer_);
  printer_ = nullptr;
  if (!printer_path_.empty()) printer_ = std::fopen(printer_path_.c_str(), "wb");
}

CountingIo::~CountingIo() {
  if (printer_ != nullptr) std::fclose(printer_);
}

void CountingIo::Show() {
  if (screen_ == nullptr) return;
  std::string bytes = RenderFrame(*screen_, shown_, {caps_, charset_});
  frame_bytes += static_cast<long long>(bytes.size());
  if (!bytes.empty()) ++frames_changed;
  if (keep_shows) shows.emplace_back(keys_read, bytes);
  // A terminal whose contents are unknown: cleared and every cell drawn.
  ShownFrame fresh;
  fresh.beeps = screen_->beeps();
  redraw_bytes += static_cast<long long>(RenderFrame(*screen_, fresh, {caps_, charset_}).size());
  every_cell_bytes += static_cast<long long>(EveryCellBytes(*screen_));
}

int CountingIo::ReadKey() {
  Show();
  if (next_ >= keys_.size()) {
    ran_out = true;
    throw ScriptEnd{};
  }
  ++keys_read;
  unsigned char k = static_cast<unsigned char>(keys_[next_++]);
  if (k == '\n') return kEnterKey;
  return k;
}

void CountingIo::Pause(long) {
  Show();
}

void CountingIo::PrinterWrite(std::string_view bytes) {
  printed_bytes += static_cast<long long>(bytes.size());
  if (printer_ != nullptr) std::fwrite(bytes.data(), 1, bytes.size(), printer_);
}

void CountingIo::PrinterEnd() {
  if (printer_ != nullptr) std::fflush(printer_);
}

}  // namespace qs::bench
