// The screen helpers every screen is built from: positioned writes, single-key answers,
// typed lines, timed pauses, ConfirmPrompt, ReturnPause and MenuFrame.
#pragma once

#include <initializer_list>
#include <string>
#include <string_view>

#include "console/system.h"
#include "model/sort_stock_numbers.h"

namespace qs {

// Writes text at (row, col); with `line_break` the cursor then moves to the next row.
void WriteAt(System& sys, int row, int col, std::string_view text, bool line_break = false);
// Writes text at the cursor.
void Write(System& sys, std::string_view text, bool line_break = false);
// Writes a number in its display form (number text and one blank) at the cursor.
void WriteNumber(System& sys, float value, bool line_break = false);
// n blanks from (row, col): how a stretch is cleared.
void ClearAt(System& sys, int row, int col, int n);

// A single-key answer: no echo, keys typed ahead are taken in order.
int GetKey(System& sys);
// Waits for one of `keys` (capital letters are not the lower-case ones), ignoring every other
// key; returns the one pressed. Nothing is shown.
char WaitForKey(System& sys, std::string_view keys);
// WaitForKey(sys, "YN") == 'Y'.
bool AskYesNo(System& sys);

// True when the key is the Return key (the character of RETKEY).
bool IsReturn(const System& sys, int key);

// A typed line with echo and Backspace, ended by Enter (returned without it). With
// `next_row` the cursor moves to column 1 of the next row afterwards, otherwise it stays
// just after the text.
std::string ReadLine(System& sys, bool next_row = false);

inline constexpr int kMaxLine = 255;

// How long a message stays before the screen goes on, in pause turns.
inline constexpr long kBriefPause = 1300;    // a message that ends a function at once
inline constexpr long kStandByPause = 2000;  // "STAND-BY", "FILING", a notice before a clear
inline constexpr long kMessagePause = 2500;  // a message or refusal, then the same screen
inline constexpr long kLongPause = 3500;     // a refusal after a search of the items

// A message at (row, col) left for `pause` turns; keys typed meanwhile wait.
void TimedMessage(System& sys, int row, int col, std::string_view text, long pause);

// An idle pause of `turns` turns; keys typed meanwhile wait.
void Pause(System& sys, long turns);

// "Is Info Correct    [Y/N] ? " on row 23; returns 'Y', 'N', 'y' or 'n'.
char ConfirmPrompt(System& sys);
// A typed line thrown away; the cursor moves to the next row.
void ReturnPause(System& sys);
// Clears the screen and draws the frame of a menu with its title on row 2.
void MenuFrame(System& sys, int title_col, std::string_view title);

// A fixed text of a painted screen.
struct ScreenLabel {
  int row, col;
  const char* text;
};
// Writes the labels in their order (the cursor ends after the last one).
void PaintLabels(System& sys, std::initializer_list<ScreenLabel> labels);

// One key and what it does, at a column of the key bar.
struct KeyLabel {
  int col;
  const char* text;
};
// The keys open at this point, each at its column of `row` (the bottom row, mostly).
void KeyBar(System& sys, int row, std::initializer_list<KeyLabel> keys);

// The numbered entries of a menu: number k in its display form at (6 + k, col), each with a
// line break, then the entry texts at col + 2, over the numbers' trailing blanks.
void MenuEntries(System& sys, int col, std::initializer_list<const char*> entries);
// The value of a key as a menu reads it: a digit gives its value, any other key 0.
int DigitValue(int key);
// Waits for a key whose value is 1 to `last`, ignoring the others; returns the value.
int MenuKey(System& sys, int last);

// Shows "SORTING;STAND-BY" on row 23 and sorts the stock numbers into `sorted`.
void SortStockNumbersStandBy(System& sys, SortedStockNumbers& sorted);

// TodayDate from the clock: mm/dd/yy.
std::string DateText(const ClockReading& now);

}  // namespace qs
