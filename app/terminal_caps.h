// What the user's terminal can do, read once from its terminfo entry: cursor addressing, the
// alternate screen, clearing, cursor visibility, and the cheaper forms some terminals have
// (relative moves, a run of one character, erase to the end of the line). Every sequence the
// renderer may need is worked out here beforehand, so drawing a frame asks terminfo nothing.
#pragma once

#include <array>
#include <optional>
#include <string>

#include "console/screen.h"

namespace qs {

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
  std::array<std::string, kCols + 1> column;
  std::array<std::string, kRows + 1> row;
  std::array<std::string, kCols + 1> right, left;
  std::array<std::string, kRows + 1> up, down;

  // A run of n of one single-byte character (rep), as the bytes before and after the
  // character; empty `repeat_after` where the terminal has no rep.
  std::array<std::string, kCols + 1> repeat_before, repeat_after;

 private:
  mutable std::array<std::array<std::string, kCols + 1>, kRows + 1> cup_;
};

// The capabilities of terminal `term` from terminfo; nullopt with `error` set when TERM is
// unset or empty, terminfo has no such terminal, or the terminal cannot address the cursor.
std::optional<TerminalCaps> LoadTerminalCaps(const char* term, std::string& error);

}  // namespace qs
