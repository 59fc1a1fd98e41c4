// Frame rendering against the previous frame: the changed cells, reached by the cheapest way
// the terminal has (an absolute move, moves along the row or column, a carriage return, or
// the unchanged cells in between written again), runs of one character sent as one repeat
// where the terminal can, rows ending in blanks erased to their end, and a clear and redraw
// instead whenever that writes fewer bytes.
#include "terminal/frame_render.h"

#include <algorithm>
#include <array>
#include <string>

namespace qs {

namespace {

// A frame of this many bytes or more is drawn with the cursor hidden.
constexpr std::size_t kLongFrame = 128;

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

class Renderer {
 public:
  Renderer(const Screen& screen, ShownFrame& shown, const TerminalOutput& out)
      : screen_(screen), shown_(shown), caps_(out.caps), cs_(out.charset) {}

  std::string Render();

 private:
  const std::string& Glyph(int c) const { return cs_.Glyph(static_cast<unsigned char>(c)); }
  // The bytes that take the cursor from where `shown_` has it to (row, col).
  std::string Reach(int row, int col) const;
  // The ways along one row from column `from` (known) to `col`, on row `row`.
  std::string Along(int row, int from, int col) const;
  // The shortest move from row `from` to row `to` in the same column (down, up or to the row
  // by its number); empty when the terminal has none.
  std::string Vertical(int from, int to) const;
  // To column `col` from a cursor waiting to wrap after the last column, where only a return
  // or a move to a column by its number is sure; empty when the terminal has neither.
  std::string FromWrapWait(int col) const;
  // How a row's changed cells ended: written one by one, or the rest of the row or of the
  // whole screen blanked with one erase.
  enum class RowEnd { kWritten, kRowErased, kScreenErased };
  // The cells that differ from what is shown, with `shown_` brought up to date.
  std::string ChangedCells();
  // The changed cells of row `r` onto `cells`; `blank_below` when every later row of the
  // model is blank, so one erase may clear them with the rest of this one.
  RowEnd ChangedRow(int r, bool blank_below, std::string& cells);
  // A blank that an erase will give, there being one: it needs no character written.
  bool Erased(int want) const {
    return want == ' ' && !(caps_.erase_to_end.empty() && caps_.erase_below.empty());
  }
  // The cursor taken to (row, col) onto `cells`.
  void GoTo(int row, int col, std::string& cells);
  // The rest of the screen, from (row, col) on, blanked with one erase.
  void EraseBelow(int row, int col, std::string& cells);
  // The rest of the row from `col` blanked with one erase; the cursor stays where it is.
  void EraseToEnd(int row, int col, std::string& cells);
  // Whether a run of `run` cells of `glyph` costs fewer bytes as one repeat.
  bool RepeatPays(int run, const std::string& glyph) const;
  // `want` written at (row, col), where the cursor is, and over the run of it that follows
  // when one repeat is shorter; returns how many cells were written.
  int WriteFrom(int row, int col, int want, std::string& cells);
  // How many cells from (r, c) on the model holds as one run of `want` worth repeating,
  // ending at the last of them that changes.
  int RunLength(int r, int c, int want) const;
  void Finish(std::string& out);
  void Moved(int row, int col) {
    shown_.cursor_row = row;
    shown_.cursor_col = col;
  }
  // The cursor after a character is written in column `col` of row `row`.
  void Wrote(int row, int col);
  // Whether a character written in the bottom right cell scrolls the whole screen up: the
  // terminal wraps as soon as the last column is written, and there is no row to wrap to.
  bool LastCellScrolls() const { return caps_.auto_margins && !caps_.wrap_waits; }
  // The bottom right cell on such a terminal, `want` in it.
  std::string LastCell(int want);

  const Screen& screen_;
  ShownFrame& shown_;
  const TerminalCaps& caps_;
  const Charset& cs_;
  bool moved_ = false;
};

// The shortest of the candidates that exist (empty when none does).
void Keep(std::string& best, bool& found, std::string candidate) {
  if (found && candidate.size() >= best.size()) return;
  best = std::move(candidate);
  found = true;
}

std::string Renderer::Along(int row, int from, int col) const {
  if (col == from) return {};
  std::string best;
  bool found = false;
  if (col > from) {
    if (!caps_.right[col - from].empty()) Keep(best, found, caps_.right[col - from]);
    // The cells in between written again, when they are shorter.
    std::string between;
    for (int c = from; c < col && (!found || between.size() < best.size()); ++c) {
      between += Glyph(shown_.cells[row - 1][c - 1]);
    }
    if (!found || between.size() < best.size()) Keep(best, found, between);
  } else if (!caps_.left[from - col].empty()) {
    Keep(best, found, caps_.left[from - col]);
  }
  if (!caps_.column[col].empty()) Keep(best, found, caps_.column[col]);
  if (!caps_.carriage_return.empty()) {
    if (col == 1) Keep(best, found, caps_.carriage_return);
    if (col > 1 && !caps_.right[col - 1].empty()) {
      Keep(best, found, caps_.carriage_return + caps_.right[col - 1]);
    }
  }
  return found ? best : caps_.Cup(row, col);
}

std::string Renderer::Vertical(int from, int to) const {
  std::string vertical = to > from ? caps_.down[to - from] : caps_.up[from - to];
  if (!caps_.row[to].empty() && (vertical.empty() || caps_.row[to].size() < vertical.size())) {
    vertical = caps_.row[to];
  }
  return vertical;
}

std::string Renderer::FromWrapWait(int col) const {
  std::string horizontal;
  if (!caps_.column[col].empty()) horizontal = caps_.column[col];
  if (!caps_.carriage_return.empty()) {
    std::string back = caps_.carriage_return + (col > 1 ? caps_.right[col - 1] : "");
    if ((col == 1 || !caps_.right[col - 1].empty()) &&
        (horizontal.empty() || back.size() < horizontal.size())) {
      horizontal = back;
    }
  }
  return horizontal;
}

std::string Renderer::Reach(int row, int col) const {
  const int at_row = shown_.cursor_row, at_col = shown_.cursor_col;
  if (row == at_row && col == at_col) return {};
  const std::string& absolute = caps_.Cup(row, col);
  if (at_row == ShownFrame::kUnknown) return absolute;
  std::string vertical;
  if (row != at_row) {
    vertical = Vertical(at_row, row);
    if (vertical.empty() || vertical.size() >= absolute.size()) return absolute;
  }
  std::string horizontal;
  if (at_col == ShownFrame::kUnknown) {
    horizontal = FromWrapWait(col);
    if (horizontal.empty()) return absolute;
  } else {
    horizontal = Along(row, at_col, col);
  }
  std::string relative = vertical + horizontal;
  return relative.size() < absolute.size() ? relative : absolute;
}

void Renderer::Wrote(int row, int col) {
  if (col < kCols) {
    Moved(row, col + 1);
  } else if (caps_.wrap_waits || !caps_.auto_margins) {
    // The terminal's cursor waits at the last column: its row is sure, its column not.
    Moved(row, ShownFrame::kUnknown);
  } else {
    Moved(ShownFrame::kUnknown, ShownFrame::kUnknown);
  }
}

int Renderer::RunLength(int r, int c, int want) const {
  int run = 0;
  for (int k = c; k <= kCols && Drawn(screen_.Cell(r, k)) == want; ++k) {
    if (shown_.cells[r - 1][k - 1] != want) run = k - c + 1;
  }
  return run;
}

std::string Renderer::LastCell(int want) {
  // Written in the cell before and pushed over into the last by a blank inserted there, the
  // cell before then written again: nothing is ever written in the last cell itself. A
  // terminal that cannot insert keeps what it shows there.
  if (caps_.insert_one.empty()) return {};
  const int before = shown_.cells[kRows - 1][kCols - 2];
  std::string out = Reach(kRows, kCols - 1) + Glyph(want);
  Moved(kRows, kCols);
  out += Reach(kRows, kCols - 1) + caps_.insert_one + Glyph(before);
  Moved(kRows, kCols);
  shown_.cells[kRows - 1][kCols - 1] = want;
  moved_ = true;
  return out;
}

// blank_below[r]: every row of the model after row r is blank.
std::array<bool, kRows + 1> BlankBelow(const Screen& screen) {
  std::array<bool, kRows + 1> blank_below{};
  blank_below[kRows] = true;
  for (int r = kRows - 1; r >= 1; --r)
    blank_below[r] = blank_below[r + 1] && LastNotBlank(screen, r + 1) == 0;
  return blank_below;
}

std::string Renderer::ChangedCells() {
  std::string cells;
  const std::array<bool, kRows + 1> blank_below = BlankBelow(screen_);
  for (int r = 1; r <= kRows; ++r) {
    if (ChangedRow(r, blank_below[r], cells) == RowEnd::kScreenErased) break;
  }
  return cells;
}

Renderer::RowEnd Renderer::ChangedRow(int r, bool blank_below, std::string& cells) {
  const int last = LastNotBlank(screen_, r);
  for (int c = 1; c <= kCols; ++c) {
    const int want = Drawn(screen_.Cell(r, c));
    if (shown_.cells[r - 1][c - 1] == want) continue;
    if (r == kRows && c == kCols && LastCellScrolls() && !Erased(want)) {
      cells += LastCell(want);
      continue;
    }
    GoTo(r, c, cells);
    if (c > last && blank_below && !caps_.erase_below.empty()) {
      EraseBelow(r, c, cells);
      return RowEnd::kScreenErased;
    }
    if (c > last && !caps_.erase_to_end.empty()) {
      EraseToEnd(r, c, cells);
      return RowEnd::kRowErased;
    }
    c += WriteFrom(r, c, want, cells) - 1;
  }
  return RowEnd::kWritten;
}

void Renderer::GoTo(int row, int col, std::string& cells) {
  std::string move = Reach(row, col);
  if (!move.empty()) moved_ = true;
  cells += move;
  Moved(row, col);
}

void Renderer::EraseBelow(int row, int col, std::string& cells) {
  cells += caps_.erase_below;
  for (int k = col; k <= kCols; ++k) shown_.cells[row - 1][k - 1] = ' ';
  for (int b = row + 1; b <= kRows; ++b) shown_.cells[b - 1].fill(' ');
}

void Renderer::EraseToEnd(int row, int col, std::string& cells) {
  cells += caps_.erase_to_end;
  for (int k = col; k <= kCols; ++k) shown_.cells[row - 1][k - 1] = ' ';
}

bool Renderer::RepeatPays(int run, const std::string& glyph) const {
  // Only a character of one byte is repeated: terminals that answer to TERM=xterm do not all
  // repeat one of several (tmux repeats ASCII alone).
  if (run < 2 || glyph.size() != 1 || caps_.repeat_after[run].empty()) return false;
  const std::size_t repeat =
      caps_.repeat_before[run].size() + glyph.size() + caps_.repeat_after[run].size();
  return repeat < glyph.size() * static_cast<std::size_t>(run);
}

int Renderer::WriteFrom(int row, int col, int want, std::string& cells) {
  const std::string& glyph = Glyph(want);
  int run = RunLength(row, col, want);
  if (row == kRows && LastCellScrolls()) run = std::min(run, kCols - col);
  if (RepeatPays(run, glyph)) {
    cells += caps_.repeat_before[run] + glyph + caps_.repeat_after[run];
    for (int k = col; k < col + run; ++k) shown_.cells[row - 1][k - 1] = want;
    Wrote(row, col + run - 1);
    return run;
  }
  cells += glyph;
  shown_.cells[row - 1][col - 1] = want;
  Wrote(row, col);
  return 1;
}

// Everything after the cells: the cursor's place and visibility, the new beeps.
void Renderer::Finish(std::string& out) {
  int row = screen_.row(), col = screen_.CursorCol();
  if (shown_.cursor_row != row || shown_.cursor_col != col) {
    out += Reach(row, col);
    Moved(row, col);
  }
  int visible = screen_.cursor_visible() ? 1 : 0;
  if (shown_.cursor_visible != visible && !caps_.hide_cursor.empty()) {
    out += visible ? caps_.show_cursor : caps_.hide_cursor;
    shown_.cursor_visible = visible;
  }
  for (; shown_.beeps < screen_.beeps(); ++shown_.beeps) out += caps_.bell;
}

// The frame drawn over what `shown_` says the terminal holds (nothing, when it is unknown).
std::string Renderer::Render() {
  std::string out;
  if (!shown_.drawn) {
    out += caps_.clear;
    for (auto& row : shown_.cells) row.fill(' ');
    shown_.drawn = true;
    Moved(1, 1);
  }
  int from_row = shown_.cursor_row, from_col = shown_.cursor_col;
  std::string cells = ChangedCells();
  if (!cells.empty()) {
    // Typing at the cursor needs no hiding; a cursor that jumps over the screen would
    // flicker, where the frame is long enough to be seen arriving (128 bytes take 133 ms at
    // 9600 baud); hiding and showing it again would cost more than a short frame itself.
    bool jumps = moved_ || from_row != screen_.row() || from_col == ShownFrame::kUnknown ||
                 shown_.cursor_visible == ShownFrame::kUnknown;
    jumps = jumps && cells.size() >= kLongFrame;
    if (jumps && shown_.cursor_visible != 0 && !caps_.hide_cursor.empty()) {
      out += caps_.hide_cursor;
      shown_.cursor_visible = 0;
    }
    out += cells;
  }
  Finish(out);
  return out;
}

// No redraw can be shorter than this: the clear and a byte for each run of one character
// that is not blank.
std::size_t LeastRedraw(const Screen& screen, const TerminalCaps& caps) {
  std::size_t n = caps.clear.size();
  for (int r = 1; r <= kRows; ++r) {
    int before = ' ';
    for (int c = 1; c <= kCols; ++c) {
      int cell = Drawn(screen.Cell(r, c));
      if (cell != ' ' && cell != before) ++n;
      before = cell;
    }
  }
  return n;
}

}  // namespace

std::string RenderFrame(const Screen& screen, ShownFrame& shown, const TerminalOutput& out) {
  ShownFrame changed = shown;
  std::string bytes = Renderer(screen, changed, out).Render();
  // A change over most of the screen costs less as a clear and a redraw.
  if (shown.drawn && bytes.size() > LeastRedraw(screen, out.caps)) {
    ShownFrame fresh = shown;
    fresh.Forget();
    std::string redraw = Renderer(screen, fresh, out).Render();
    if (redraw.size() < bytes.size()) {
      shown = fresh;
      return redraw;
    }
  }
  shown = changed;
  return bytes;
}

std::string RenderTooSmall(ShownFrame& shown, const TerminalOutput& out) {
  shown.Forget();
  return out.caps.clear + kTooSmallMessage;
}

}  // namespace qs
