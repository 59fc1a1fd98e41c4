// Screen helpers shared by every screen.
#include "console/console.h"

#include <cstdio>

#include "text/number_text.h"

namespace qs {

// Puts text on the screen and reads keys for the screens. Positioned and plain writes end in
// Write, which also lets Io refresh the display; ClearAt and the echo in ReadLine go straight to
// the screen. Menus and yes/no answers filter single keys from GetKey, while ReadLine gathers
// characters until Enter. Refused keys are dropped silently and the wait goes on.
void WriteAt(System& sys, int row, int col, std::string_view text, bool line_break) {
  sys.screen.Locate(row, col);
  Write(sys, text, line_break);
}

void Write(System& sys, std::string_view text, bool line_break) {
  sys.screen.Put(text);
  if (line_break) sys.screen.LineBreak();
  // Every text a screen writes may be the busy message or the counter of long work.
  sys.io->Refresh();
}

void WriteNumber(System& sys, float value, bool line_break) {
  Write(sys, NumberDisplay(value), line_break);
}

void ClearAt(System& sys, int row, int col, int n) {
  sys.screen.Locate(row, col);
  sys.screen.Blanks(n);
}

int GetKey(System& sys) {
  return sys.io->ReadKey();
}

bool IsReturn(const System& sys, int key) {
  // The range test keeps codes outside the PC characters, such as kOtherKey, from being compared
  // with RETKEY.
  return key >= 0 && key < 256 && static_cast<float>(key) == sys.machine.RETKEY;
}

std::string ReadLine(System& sys, bool next_row) {
  bool was_visible = sys.screen.cursor_visible();
  sys.screen.SetCursorVisible(true);
  std::string text;
  for (;;) {
    int key = sys.io->ReadKey();
    if (key == kEnterKey) break;
    if (key == kBackspaceKey) {
      if (text.empty()) continue;
      text.pop_back();
      sys.screen.StepBack();
      // Writing the blank moves the cursor, so its place is kept and restored; the next character
      // then lands where the erased one stood.
      int row = sys.screen.row(), col = sys.screen.CursorCol();
      sys.screen.Put(" ");
      sys.screen.Locate(row, col);
      continue;
    }
    if (key < 32 || key == 127 || key > 255) continue;
    // A full line drops further characters without echo, but Backspace and Enter still work.
    if (static_cast<int>(text.size()) >= kMaxLine) continue;
    text += static_cast<char>(key);
    sys.screen.Put(std::string(1, static_cast<char>(key)));
  }
  // Restores the caller's cursor state instead of simply hiding the cursor.
  sys.screen.SetCursorVisible(was_visible);
  if (next_row) sys.screen.LineBreak();
  return text;
}

void PaintLabels(System& sys, std::initializer_list<ScreenLabel> labels) {
  for (const ScreenLabel& l : labels) WriteAt(sys, l.row, l.col, l.text);
}

void KeyBar(System& sys, int row, std::initializer_list<KeyLabel> keys) {
  for (const KeyLabel& k : keys) WriteAt(sys, row, k.col, k.text);
}

char WaitForKey(System& sys, std::string_view keys) {
  for (;;) {
    const int key = GetKey(sys);
    // Without this test the cast would fold larger codes onto characters: 0x159 would become 0x59,
    // which is 'Y'.
    if (key < 0 || key > 255) continue;
    const char c = static_cast<char>(key);
    if (keys.find(c) != std::string_view::npos) return c;
  }
}

bool AskYesNo(System& sys) {
  return WaitForKey(sys, "YN") == 'Y';
}

// The text is left on the screen after the pause; clearing it is up to the caller.
void TimedMessage(System& sys, int row, int col, std::string_view text, long pause) {
  WriteAt(sys, row, col, text);
  Pause(sys, pause);
}

void Pause(System& sys, long turns) {
  sys.io->Pause(turns);
}

char ConfirmPrompt(System& sys) {
  WriteAt(sys, 23, 1, "Is Info Correct    [Y/N] ? ");
  // Lower-case answers are accepted here only to show the reminder about capitals. They are
  // returned as typed, without asking again, so a caller must treat 'y' and 'n' as no answer yet.
  const char key = WaitForKey(sys, "YNyn");
  if (key == 'Y' || key == 'N') {
    Write(sys, std::string(1, key), true);
    return key;
  }
  WriteAt(sys, 23, 1, "PLEASE TURN ON YOUR <CAPS> KEY!!!", true);
  Pause(sys, kMessagePause);
  return key;
}

void ReturnPause(System& sys) {
  ReadLine(sys, true);
}

void MenuFrame(System& sys, int title_col, std::string_view title) {
  const std::string bar(kCols, '\xb1');
  sys.screen.Clear();
  WriteAt(sys, 1, 1, bar, true);
  WriteAt(sys, 2, 1, "\xb1");
  WriteAt(sys, 2, 80, "\xb1");
  WriteAt(sys, 3, 1, bar, true);
  // The title comes last, so the cursor is left just after it.
  WriteAt(sys, 2, title_col, title);
}

void MenuEntries(System& sys, int col, std::initializer_list<const char*> entries) {
  const int n = static_cast<int>(entries.size());
  for (int k = 1; k <= n; ++k) {
    WriteAt(sys, 6 + k, col, "");
    WriteNumber(sys, static_cast<float>(k), true);
  }
  int k = 0;
  // The texts follow in a second pass because a number written later would put its trailing blank
  // over them. The first entry is on row 7.
  for (const char* entry : entries) WriteAt(sys, 6 + ++k, col + 2, entry, true);
}

int DigitValue(int key) {
  // Since 0 also stands for keys that are not digits, MenuKey starts at 1, and a menu can offer at
  // most nine choices.
  return key >= '0' && key <= '9' ? key - '0' : 0;
}

int MenuKey(System& sys, int last) {
  for (;;) {
    int value = DigitValue(GetKey(sys));
    if (value >= 1 && value <= last) return value;
  }
}

std::string DateText(const ClockReading& now) {
  char buf[16];
  // The remainders hold each part to two digits, so 2005 gives 05.
  std::snprintf(buf, sizeof buf, "%02d/%02d/%02d", now.month % 100, now.day % 100, now.year % 100);
  return buf;
}

void SortStockNumbersStandBy(System& sys, SortedStockNumbers& sorted) {
  // Shown before the sort starts, so the notice is up while the work lasts.
  WriteAt(sys, 23, 33, "SORTING;STAND-BY");
  SortStockNumbers(sys, sorted);
}

}  // namespace qs
