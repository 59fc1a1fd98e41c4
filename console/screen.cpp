// The console model and the write rules of an 80-column line.
#include "console/screen.h"

#include <cstring>

#include "text/failure.h"
#include "text/locations.h"

namespace qs {

void LineWriter::PutChar(unsigned char c) {
  // The wrap waits for the next character: writing column 80 leaves col_ at 81, so a text that
  // ends exactly there neither opens a new row nor scrolls the screen.
  if (col_ > kCols) {
    NextLine();
    col_ = 1;
  }
  PutCharAt(c);
  ++col_;
}

void LineWriter::Put(std::string_view text) {
  // The room left is 81 - col_: at column 75 six characters fit and seven move down. At column 81
  // the room is 0, so a non-empty text moves.
  if (col_ != 1 && static_cast<int>(text.size()) > kCols + 1 - col_) {
    NextLine();
    col_ = 1;
  }
  for (char c : text) PutChar(static_cast<unsigned char>(c));
}

void LineWriter::LineBreak() {
  NextLine();
  col_ = 1;
}

void LineWriter::Tab(int n) {
  if (n < 1) n = 1;
  // Wraps into 1..80: 81 becomes 1, 95 becomes 15.
  if (n > kCols) n = (n - 1) % kCols + 1;
  if (col_ > n) LineBreak();
  while (col_ < n) PutChar(' ');
}

void LineWriter::Blanks(int n) {
  for (int i = 0; i < n; ++i) PutChar(' ');
}

void LineWriter::NextZone() {
  // Column 14 gives 15 and column 15 gives 29; from column 71 on the result is 85, past the last
  // zone.
  int next = ((col_ - 1) / 14 + 1) * 14 + 1;
  if (next > 71) {
    LineBreak();
    return;
  }
  while (col_ < next) PutChar(' ');
}

void Screen::Clear() {
  for (auto& r : cells_) r.fill(' ');
  row_ = 1;
  col_ = 1;
}

void Screen::Locate(int row, int col) {
  if (row < 1 || row > kRows || col < 1 || col > kCols)
    throw Failure(kIllegalFunctionCall, kScreenPositionLocation);
  row_ = row;
  col_ = col;
}

void Screen::StepBack() {
  // From a full row (81) this lands on column 80.
  if (col_ > 1) {
    --col_;
  } else if (row_ > 1) {
    --row_;
    col_ = kCols;
  }
}

void Screen::PutCharAt(unsigned char c) {
  cells_[row_ - 1][col_ - 1] = c;
}

void Screen::NextLine() {
  // Only row_ moves here; the callers in LineWriter set col_ back to 1.
  if (row_ < kRows) {
    ++row_;
    return;
  }
  // Past the last row the screen scrolls up by one row.
  for (int r = 0; r + 1 < kRows; ++r) cells_[r] = cells_[r + 1];
  cells_[kRows - 1].fill(' ');
}

std::string Screen::RowText(int row) const {
  return std::string(reinterpret_cast<const char*>(cells_[row - 1].data()), kCols);
}

std::string Screen::Text(int row, int col, int len) const {
  return RowText(row).substr(col - 1, len);
}

std::string Screen::Dump() const {
  std::string out;
  for (int r = 1; r <= kRows; ++r) {
    std::string line = RowText(r);
    while (!line.empty() && line.back() == ' ') line.pop_back();
    out += line + "\n";
  }
  return out;
}

}  // namespace qs
