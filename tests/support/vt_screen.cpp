// The terminal model.
#include "tests/support/vt_screen.h"

#include <cstdlib>
#include <vector>

#include "text/cp437.h"

namespace qs::test {

namespace {

// Replays the bytes a renderer sends onto a grid of cells, so that a test can read back what a
// terminal would show. Feed cuts the stream into control bytes, escape sequences and UTF-8
// characters; Csi applies the bracketed sequences, with parameters split by Numbers, and Put
// writes characters at the cursor and does the wrapping. They share the cursor position and a
// pending-wrap flag that the next character acts on. Input cut short at the end of one Feed is
// finished by the next, so the calls must follow the order of the stream.
std::vector<int> Numbers(std::string_view params) {
  std::vector<int> n;
  int v = 0;
  bool any = false;
  for (char c : params) {
    if (c >= '0' && c <= '9') {
      v = v * 10 + (c - '0');
      any = true;
    } else if (c == ';') {
      n.push_back(any ? v : 0);
      v = 0;
      any = false;
    }
  }
  // Pushed even when no digit was read, so the list has at least one entry and Csi may use n[0]
  // unchecked: "" gives {0} and ";5" gives {0, 5}.
  n.push_back(any ? v : 0);
  return n;
}

int Clamp(int v, int lo, int hi) {
  return v < lo ? lo : v > hi ? hi : v;
}

}  // namespace

VtScreen::VtScreen(bool wraps_at_once) : wraps_at_once_(wraps_at_once) {
  for (auto& r : cells_) r.fill(U' ');
}

void VtScreen::Put(char32_t cp) {
  if (wrap_pending_) {
    wrap_pending_ = false;
    col_ = 0;
    if (row_ < kRows - 1) ++row_;  // no scrolling is expected of the renderer
  }
  cells_[row_][col_] = cp;
  last_ = cp;
  if (col_ < kCols - 1) {
    ++col_;
  } else if (!wraps_at_once_) {
    wrap_pending_ = true;
  } else if (row_ < kRows - 1) {
    col_ = 0;
    ++row_;
  } else {
    // The bottom right written: the screen moves up a row.
    for (int r = 0; r + 1 < kRows; ++r) cells_[r] = cells_[r + 1];
    cells_[kRows - 1].fill(U' ');
    col_ = 0;
    ++scrolls_;
  }
}

void VtScreen::Csi(std::string_view params, char final) {
  bool priv = !params.empty() && params[0] == '?';
  std::vector<int> n = Numbers(priv ? params.substr(1) : params);
  // For counts and positions a missing or zero parameter means 1, so both "CSI A" and "CSI 0 A" go
  // up one row. Mode numbers and J look at the raw n[0] instead.
  int a = n[0] == 0 ? 1 : n[0];
  if (priv) {
    if ((final == 'h' || final == 'l') && n[0] == 25) visible_ = final == 'h';
    // 1049 (alternate screen), 12 (blinking), and the Linux console's cursor shape: no
    // effect on the cells.
    if (n[0] == 1049 || n[0] == 12 || (final == 'c')) return;
    if (n[0] == 25) return;
    unknown_ += std::string("CSI ") + std::string(params) + final + " ";
    return;
  }
  // Repeat works through Put and has to find the pending wrap as the last character left it: with
  // the last column just written, the first copy belongs at the start of the next row.
  if (final != 'b') wrap_pending_ = false;
  switch (final) {
    case 'H':
      row_ = Clamp(a, 1, kRows) - 1;
      col_ = Clamp(n.size() > 1 && n[1] != 0 ? n[1] : 1, 1, kCols) - 1;
      return;
    case 'G':
    case '`':
      col_ = Clamp(a, 1, kCols) - 1;
      return;
    case '@':
      // From right to left, so that each cell is read before it is overwritten. With col_ 10 and a
      // 2, cell 12 takes cell 10, cells 10 and 11 become blanks, and the last two cells of the row
      // are lost.
      for (int c = kCols - 1; c >= col_; --c)
        cells_[row_][c] = c - a >= col_ ? cells_[row_][c - a] : U' ';
      return;
    case 'd':
      row_ = Clamp(a, 1, kRows) - 1;
      return;
    case 'A':
      // Counted from 1 to suit Clamp: from row_ 3, five up gives 3 + 1 - 5 = -1, held at 1, so
      // row_ becomes 0.
      row_ = Clamp(row_ + 1 - a, 1, kRows) - 1;
      return;
    case 'B':
      row_ = Clamp(row_ + 1 + a, 1, kRows) - 1;
      return;
    case 'C':
      col_ = Clamp(col_ + 1 + a, 1, kCols) - 1;
      return;
    case 'D':
      col_ = Clamp(col_ + 1 - a, 1, kCols) - 1;
      return;
    case 'K':
      for (int c = col_; c < kCols; ++c) cells_[row_][c] = U' ';
      return;
    case 'J':
      if (n[0] == 2) {
        for (auto& r : cells_) r.fill(U' ');
      } else {
        for (int c = col_; c < kCols; ++c) cells_[row_][c] = U' ';
        for (int r = row_ + 1; r < kRows; ++r) cells_[r].fill(U' ');
      }
      return;
    case 'b':
      for (int i = 0; i < a; ++i) Put(last_);
      return;
    case 'm':
    case 't':  // xterm's title stack
      return;
    case 'h':
    case 'l':
      if (n[0] == 34) return;  // screen's cursor visibility mode
      break;
    default:
      break;
  }
  // Reached only by a break: a sequence added to the switch has to return, or it is still recorded
  // as unknown.
  unknown_ += std::string("CSI ") + std::string(params) + final + " ";
}

void VtScreen::Feed(std::string_view input) {
  // What was held back is parsed again from its escape or lead byte: "\x1b[1" followed by "2;5H"
  // moves to row 12, column 5.
  std::string bytes = pending_ + std::string(input);
  pending_.clear();
  std::size_t i = 0;
  while (i < bytes.size()) {
    auto b = static_cast<unsigned char>(bytes[i]);
    if (b == 0x1b) {
      if (i + 1 >= bytes.size()) {
        pending_ = bytes.substr(i);
        return;
      }
      char kind = bytes[i + 1];
      if (kind == '[') {
        // j looks for the final byte, the first from 0x40 to 0x7E; digits, ';' and '?' all lie
        // below that range.
        std::size_t j = i + 2;
        while (j < bytes.size() && !(bytes[j] >= 0x40 && bytes[j] <= 0x7E)) ++j;
        if (j >= bytes.size()) {
          pending_ = bytes.substr(i);
          return;
        }
        Csi(std::string_view(bytes).substr(i + 2, j - i - 2), bytes[j]);
        i = j + 1;
      } else if (kind == 'M') {  // reverse index: up a row
        wrap_pending_ = false;
        if (row_ > 0) --row_;
        i += 2;
      } else if (kind == '(') {  // character set designation: ASCII only here
        i += 3;
      } else {
        unknown_ += std::string("ESC ") + kind + " ";
        i += 2;
      }
      continue;
    }
    if (b == '\r') {
      col_ = 0;
      wrap_pending_ = false;
    } else if (b == '\n') {
      if (row_ < kRows - 1) ++row_;
    } else if (b == '\b') {
      wrap_pending_ = false;
      if (col_ > 0) --col_;
    } else if (b == '\a') {
      ++bells_;
    } else if (b == 0x0f || b == 0x0e) {
      // shift in / out: the renderer never leaves the normal set
    } else if (b < 0x20 || b == 0x7f) {
      unknown_ += "control " + std::to_string(b) + " ";
    } else if (b < 0x80) {
      Put(b);
    } else {
      std::size_t len = b >= 0xF0 ? 4 : b >= 0xE0 ? 3 : 2;
      if (i + len > bytes.size()) {
        pending_ = bytes.substr(i);
        return;
      }
      // The lead byte gives its low bits and each following byte six more: 0xC3 0xA9 is 0x03 << 6
      // | 0x29 = 0xE9.
      char32_t cp = b & (len == 2 ? 0x1F : len == 3 ? 0x0F : 0x07);
      for (std::size_t k = 1; k < len; ++k) cp = (cp << 6) | (bytes[i + k] & 0x3F);
      Put(cp);
      i += len;
      continue;
    }
    ++i;
  }
}

std::string VtScreen::Row(int row) const {
  std::string out;
  for (char32_t cp : cells_[static_cast<std::size_t>(row - 1)]) out += Utf8(cp);
  return out;
}

}  // namespace qs::test
