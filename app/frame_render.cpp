// Frame rendering against the previous frame: the changed cells, reached by the cheapest of a
// cursor move or the unchanged cells in between, rows ending in blanks erased to their end,
// and a clear and redraw instead whenever that writes fewer bytes.
#include "app/frame_render.h"

#include <string>

#include "storage/cp437.h"

namespace qs {

namespace {

constexpr const char* kClear = "\x1b[0m\x1b[H\x1b[2J";
constexpr const char* kHideCursor = "\x1b[?25l";
constexpr const char* kShowCursor = "\x1b[?25h";
constexpr const char* kEraseToEnd = "\x1b[K";

std::string MoveText(int row, int col) {
  return "\x1b[" + std::to_string(row) + ";" + std::to_string(col) + "H";
}

int Drawn(unsigned char c) {
  return c == 0 ? ' ' : c;
}

// The last column of row `row` of the model that is not blank (0 for a blank row).
int LastNotBlank(const Screen& screen, int row) {
  for (int c = kCols; c >= 1; --c) {
    if (Drawn(screen.Cell(row, c)) != ' ') return c;
  }
  return 0;
}

// The bytes that take the cursor from (at_row, at_col) to (row, col): the cells between
// written again when they are shorter than a move.
std::string Reach(const ShownFrame& shown, int at_row, int at_col, int row, int col) {
  if (row == at_row && col == at_col) return {};
  std::string move = MoveText(row, col);
  if (row != at_row || at_col == ShownFrame::kUnknown || col < at_col) return move;
  std::string between;
  for (int c = at_col; c < col; ++c) {
    between += Cp437Glyph(static_cast<unsigned char>(shown.cells[row - 1][c - 1]));
    if (between.size() >= move.size()) return move;
  }
  return between;
}

// The cells that differ from what is shown, with `shown` brought up to date; a cursor left
// where the last of them puts it.
std::string ChangedCells(const Screen& screen, ShownFrame& shown) {
  std::string cells;
  int at_row = shown.cursor_row, at_col = shown.cursor_col;
  for (int r = 1; r <= kRows; ++r) {
    const int last = LastNotBlank(screen, r);
    for (int c = 1; c <= kCols; ++c) {
      int want = Drawn(screen.Cell(r, c));
      int& have = shown.cells[r - 1][c - 1];
      if (have == want) continue;
      cells += Reach(shown, at_row, at_col, r, c);
      at_row = r;
      if (c > last) {
        // The rest of the row goes blank with one erase; the cursor stays where it is.
        cells += kEraseToEnd;
        for (int k = c; k <= kCols; ++k) shown.cells[r - 1][k - 1] = ' ';
        at_col = c;
        break;
      }
      cells += Cp437Glyph(static_cast<unsigned char>(want));
      have = want;
      // After the last column the terminal's cursor waits to wrap: its place is unsure.
      at_col = c < kCols ? c + 1 : ShownFrame::kUnknown;
    }
  }
  shown.cursor_row = at_row;
  shown.cursor_col = at_col;
  return cells;
}

// Everything after the cells: the cursor's place and visibility, the new beeps.
void Finish(const Screen& screen, ShownFrame& shown, std::string& out) {
  int row = screen.row(), col = screen.CursorCol();
  if (shown.cursor_row != row || shown.cursor_col != col) {
    out += MoveText(row, col);
    shown.cursor_row = row;
    shown.cursor_col = col;
  }
  int visible = screen.cursor_visible() ? 1 : 0;
  if (shown.cursor_visible != visible) {
    out += visible ? kShowCursor : kHideCursor;
    shown.cursor_visible = visible;
  }
  for (; shown.beeps < screen.beeps(); ++shown.beeps) out += '\a';
}

// The frame drawn over what `shown` says the terminal holds (nothing, when it is unknown).
std::string Render(const Screen& screen, ShownFrame& shown) {
  std::string out;
  if (!shown.drawn) {
    out += kClear;
    for (auto& row : shown.cells) row.fill(' ');
    shown.drawn = true;
    shown.cursor_row = 1;
    shown.cursor_col = 1;
  }
  int from_row = shown.cursor_row, from_col = shown.cursor_col;
  std::string cells = ChangedCells(screen, shown);
  if (!cells.empty()) {
    // Typing at the cursor needs no hiding; a cursor that jumps over the screen would
    // flicker.
    bool jumps = cells.find('\x1b') != std::string::npos || from_row != screen.row() ||
                 from_col == ShownFrame::kUnknown || shown.cursor_visible == ShownFrame::kUnknown;
    if (jumps && shown.cursor_visible != 0) {
      out += kHideCursor;
      shown.cursor_visible = 0;
    }
    out += cells;
  }
  Finish(screen, shown, out);
  return out;
}

// No redraw can be shorter than this: the clear and a byte for each cell not blank.
std::size_t LeastRedraw(const Screen& screen) {
  std::size_t n = std::string(kClear).size();
  for (int r = 1; r <= kRows; ++r) {
    for (int c = 1; c <= kCols; ++c) n += Drawn(screen.Cell(r, c)) != ' ' ? 1 : 0;
  }
  return n;
}

}  // namespace

std::string RenderFrame(const Screen& screen, ShownFrame& shown) {
  ShownFrame changed = shown;
  std::string out = Render(screen, changed);
  // A change over most of the screen costs less as a clear and a redraw.
  if (shown.drawn && out.size() > LeastRedraw(screen)) {
    ShownFrame fresh = shown;
    fresh.Forget();
    std::string redraw = Render(screen, fresh);
    if (redraw.size() < out.size()) {
      shown = fresh;
      return redraw;
    }
  }
  shown = changed;
  return out;
}

std::string RenderTooSmall(ShownFrame& shown) {
  shown.Forget();
  return std::string(kClear) + kTooSmallMessage;
}

}  // namespace qs
