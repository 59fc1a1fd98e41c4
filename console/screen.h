// The console model: an 80x25 grid of PC characters with a cursor, and the write rules
// shared by the screen and the printer (the fit rule, tab, print zones, blanks).
#pragma once

#include <array>
#include <string>
#include <string_view>

namespace qs {

inline constexpr int kRows = 25;
inline constexpr int kCols = 80;

// Column bookkeeping and the write rules, for anything written in 80-column lines.
// Column 81 means the row is full: the next character starts a new row.
class LineWriter {
 public:
  virtual ~LineWriter() = default;
  int col() const { return col_; }

  // A text that does not fit the rest of the row starts on the next row, unless the
  // cursor already stands at column 1; a longer text wraps.
  void Put(std::string_view text);
  void LineBreak();
  // Blanks up to column n - 1; a cursor already past column n first moves to the next row.
  void Tab(int n);
  void Blanks(int n);
  // Blanks up to the next 14-column zone (1, 15, 29, 43, 57, 71), or the next row.
  void NextZone();

 protected:
  virtual void PutCharAt(unsigned char c) = 0;  // at col_, which is 1..80
  virtual void NextLine() = 0;                  // to column 1 of the next line
  void PutChar(unsigned char c);
  int col_ = 1;
};

class Screen : public LineWriter {
 public:
  Screen() { Clear(); }
  void Clear();
  // Fails with 5 for a position outside the screen.
  void Locate(int row, int col);
  int row() const { return row_; }
  // The cursor's column as the terminal shows it (a full row shows it on column 80).
  int CursorCol() const { return col_ > kCols ? kCols : col_; }
  void SetCursorVisible(bool on) { cursor_visible_ = on; }
  bool cursor_visible() const { return cursor_visible_; }
  void Beep() { ++beeps_; }
  long beeps() const { return beeps_; }
  // Moves the cursor back one cell (Backspace in a typed line).
  void StepBack();

  unsigned char Cell(int row, int col) const { return cells_[row - 1][col - 1]; }
  std::string RowText(int row) const;
  std::string Text(int row, int col, int len) const;
  // The whole screen, one line per row.
  std::string Dump() const;

 protected:
  void PutCharAt(unsigned char c) override;
  void NextLine() override;

 private:
  std::array<std::array<unsigned char, kCols>, kRows> cells_{};
  int row_ = 1;
  bool cursor_visible_ = false;
  long beeps_ = 0;
};

}  // namespace qs
