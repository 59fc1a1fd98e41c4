// What the user's terminal can do, read once from its terminfo entry: cursor addressing, the
// alternate screen, clearing, cursor visibility, and the cheaper forms some terminals have
// (relative moves, a run of one character, erase to the end of the line). The fixed sequences
// are copied at start; the moves by position or count are worked out from the capability the
// first time the renderer asks for each, and kept.
#pragma once

#include <bitset>
#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "console/screen.h"

namespace qs {

// The sequences of one kind of move, entry n for n = 1..N (a column, a row, a count of
// cells), each worked out from the terminal's capability on first use: a frame needs only a
// few of them, and making them all at start cost hundreds of terminfo calls.
template <int N>
class MoveTable {
 public:
  using Builder = std::function<std::string(int)>;
  MoveTable() = default;
  explicit MoveTable(Builder build) : build_(std::move(build)) {}
  // Empty where the terminal has no such move (and always for n = 0).
  const std::string& operator[](int n) const {
    // The room is taken on first use too: the capabilities are moved about at start, and a
    // table not yet used is then only its builder.
    if (entries_.empty()) entries_.resize(N + 1);
    if (!made_[n]) {
      if (build_ && n > 0) entries_[n] = build_(n);
      made_[n] = true;
    }
    return entries_[n];
  }

 private:
  Builder build_;
  mutable std::vector<std::string> entries_;
  mutable std::bitset<N + 1> made_;
};

struct TerminalCaps {
  std::string name;   // the TERM it was read for
  std::string enter;  // takes the terminal over: alternate screen, plain attributes, cleared
  std::string leave;  // gives it back: cleared, plain attributes, cursor shown, normal screen
  std::string clear;  // clears the screen, the cursor at the top left
  std::string hide_cursor, show_cursor;  // empty: the terminal cannot hide its cursor
  std::string erase_to_end;              // empty: the terminal has no erase to end of line
  std::string erase_below;               // to the end of the screen; empty: none
  std::string bell = "\a";
  std::string carriage_return;  // empty: none
  bool auto_margins = true;     // writing the last column moves the cursor on
  bool wrap_waits = true;       // ...only when the next character comes (xenl)
  std::string insert_one;       // a blank inserted at the cursor (ich1 or ich); empty: none

  // The absolute move to (row, col), 1-based; worked out on first use, as most of the 2000
  // are never needed and making them all would slow the start.
  const std::string& Cup(int to_row, int to_col) const;
  std::string cup_form;  // the cup capability as terminfo gives it
  std::string home;      // the move to (1, 1) where shorter than cup's
  // Moves within a row or a column, empty where the terminal has none: column[col] (hpa),
  // row[row] (vpa), and by n cells right, left, up and down (cuf/cub/cuu/cud or their
  // one-cell forms repeated, whichever is shorter).
  MoveTable<kCols> column;
  MoveTable<kRows> row;
  MoveTable<kCols> right, left;
  MoveTable<kRows> up, down;

  // A run of n of one single-byte character (rep), as the bytes before and after the
  // character; empty `repeat_after` where the terminal has no rep.
  MoveTable<kCols> repeat_before, repeat_after;

 private:
  // cup_[row][col], made on first use; a row's room is taken on its first move, so a start
  // that reaches a few rows does not clear room for all 2000.
  mutable std::vector<std::vector<std::string>> cup_;
};

// The capabilities of terminal `term` from terminfo; nullopt with `error` set when TERM is
// unset or empty, terminfo has no such terminal, or the terminal cannot address the cursor.
std::optional<TerminalCaps> LoadTerminalCaps(const char* term, std::string& error);

}  // namespace qs
