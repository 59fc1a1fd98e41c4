// What the program needs from the world outside its files: keys, pauses, the clock and the
// printer. The terminal back end and the test harness each provide one.
#pragma once

#include <string_view>

namespace qs {

// Key codes: 0..255 are PC characters; 13 is Enter, 8 Backspace.
inline constexpr int kEnterKey = 13;
inline constexpr int kBackspaceKey = 8;
// Arrow and function keys: a key no prompt accepts.
inline constexpr int kOtherKey = 0x100;

struct ClockReading {
  int year, month, day;
  int hour, minute, second;
  long utc_offset_seconds = 0;  // east of UTC
};

// Thrown by a scripted key queue that has run out, so a test's flow ends where it stands.
// Nothing in the program catches it.
struct ScriptEnd {};

class Io {
 public:
  virtual ~Io() = default;
  // Shows the screen as it stands, then waits for a key.
  virtual int ReadKey() = 0;
  // Shows the screen, then waits `turns` pause turns without reading keys.
  virtual void Pause(long turns) = 0;
  // Long work calls this as it goes: the screen is shown when it has not been for a while
  // (about 50 ms), so a busy message or a counter is seen while the work lasts.
  virtual void Refresh() {}
  virtual ClockReading Now() = 0;
  // Printer bytes; failures are thrown as Failure 24, 25 or 27. The screen is shown before
  // the printer can keep the program waiting.
  virtual void PrinterWrite(std::string_view bytes) = 0;
  // The end of one report or printed copy (a piped printer command is closed here).
  virtual void PrinterEnd() = 0;
  // While a change of the data is written, signals that would end the program wait for
  // its end (see storage/change.h). Calls nest.
  virtual void HoldSignals(bool hold) { (void)hold; }
};

}  // namespace qs
