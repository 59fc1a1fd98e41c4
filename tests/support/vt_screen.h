// A small model of a VT-class terminal of 80x25 for checking what the renderer sends: the
// sequences the supported terminal types use (cursor moves absolute and relative, erase,
// repeat, insert, cursor visibility, the alternate screen), UTF-8 text, and the wrap that
// waits after the last column, or, for the terminals that wrap at once, the wrap as soon as
// the last column is written, which scrolls the screen at the bottom right. Anything else is
// recorded as not understood.
#pragma once

#include <array>
#include <string>
#include <string_view>

#include "console/screen.h"

namespace qs::test {

class VtScreen {
 public:
  // `wraps_at_once`: a terminal with automatic margins and no wait before the wrap.
  explicit VtScreen(bool wraps_at_once = false);
  void Feed(std::string_view bytes);

  // Row 1..25 as UTF-8 text, 80 cells.
  std::string Row(int row) const;
  int cursor_row() const { return row_ + 1; }
  int cursor_col() const { return col_ + 1; }
  bool cursor_visible() const { return visible_; }
  int bells() const { return bells_; }
  int scrolls() const { return scrolls_; }  // times the whole screen moved up a row
  // The sequences met that this model does not know (empty: all understood).
  const std::string& unknown() const { return unknown_; }

 private:
  void Put(char32_t cp);
  void Csi(std::string_view params, char final);

  std::array<std::array<char32_t, kCols>, kRows> cells_;
  int row_ = 0, col_ = 0;
  bool wrap_pending_ = false;
  bool wraps_at_once_ = false;
  int scrolls_ = 0;
  bool visible_ = true;
  int bells_ = 0;
  char32_t last_ = U' ';
  std::string unknown_;
  std::string pending_;  // an escape sequence or a UTF-8 character cut between feeds
};

}  // namespace qs::test
