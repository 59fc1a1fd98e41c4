// Frame rendering against the previous frame.
#include "app/frame_render.h"

#include <string>

#include "app/cp437.h"

namespace qs {

namespace {

constexpr const char* kClear = "\x1b[0m\x1b[H\x1b[2J";
constexpr const char* kHideCursor = "\x1b[?25l";
constexpr const char* kShowCursor = "\x1b[?25h";

void MoveTo(std::string& out, int row, int col) {
  out += "\x1b[" + std::to_string(row) + ";" + std::to_string(col) + "H";
}

int Drawn(unsigned char c) {
  return c == 0 ? ' ' : c;
}

}  // namespace

std::string RenderFrame(const Screen& screen, ShownFrame& shown) {
  std::string out;
  if (!shown.drawn) {
    out += kClear;
    for (auto& row : shown.cells) row.fill(' ');
    shown.drawn = true;
    shown.cursor_row = 1;
    shown.cursor_col = 1;
  }
  std::string cells;
  int at_row = shown.cursor_row, at_col = shown.cursor_col;
  for (int r = 1; r <= kRows; ++r) {
    for (int c = 1; c <= kCols; ++c) {
      int want = Drawn(screen.Cell(r, c));
      int& have = shown.cells[r - 1][c - 1];
      if (have == want) continue;
      if (r != at_row || c != at_col) MoveTo(cells, r, c);
      cells += Cp437Glyph(static_cast<unsigned char>(want));
      have = want;
      at_row = r;
      // After the last column the terminal's cursor waits to wrap: its place is unsure.
      at_col = c < kCols ? c + 1 : ShownFrame::kUnknown;
    }
  }
  if (!cells.empty()) {
    // A cursor hidden while the cells change keeps it from flickering across the screen.
    if (shown.cursor_visible != 0) out += kHideCursor;
    shown.cursor_visible = 0;
    out += cells;
  }
  shown.cursor_row = at_row;
  shown.cursor_col = at_col;
  int row = screen.row(), col = screen.CursorCol();
  if (shown.cursor_row != row || shown.cursor_col != col) {
    MoveTo(out, row, col);
    shown.cursor_row = row;
    shown.cursor_col = col;
  }
  int visible = screen.cursor_visible() ? 1 : 0;
  if (shown.cursor_visible != visible) {
    out += visible ? kShowCursor : kHideCursor;
    shown.cursor_visible = visible;
  }
  for (; shown.beeps < screen.beeps(); ++shown.beeps) out += '\a';
  return out;
}

std::string RenderTooSmall(ShownFrame& shown) {
  shown.Forget();
  return std::string(kClear) + kTooSmallMessage;
}

}  // namespace qs
