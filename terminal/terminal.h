// The program's Io in the user's terminal: the console model drawn with changed cells only,
// keys read and decoded, timed pauses as real sleeps, the local clock and the printer port.
#pragma once

#include <string>
#include <string_view>

#include "console/io.h"
#include "console/screen.h"
#include "printer/printer_port.h"
#include "terminal/charset.h"
#include "terminal/frame_render.h"
#include "terminal/terminal_caps.h"

namespace qs {

// How often the screen is shown at most while printing, and at least during long work.
inline constexpr long long kPrintingShowMs = 4;
inline constexpr long long kLongWorkShowMs = 50;

// One pause turn, in microseconds, when QUILLSTOCK_TURN_US does not say: 2500 turns take
// 1.5 seconds.
inline constexpr long kDefaultTurnMicroseconds = 600;

// The longest pause turn a QUILLSTOCK_TURN_US value may ask for: one second.
inline constexpr long kLongestTurnMicroseconds = 1000000;

// The length of a pause turn named by a QUILLSTOCK_TURN_US value (null, negative or not a
// number: the default); -1 with `error` set for a value above one second.
long TurnMicroseconds(const char* setting, std::string& error);

// How long `turns` pause turns of `turn_us` microseconds last, exact for any number of
// turns (no product that could overflow is formed).
struct PauseLength {
  long long seconds;
  long microseconds;
};
PauseLength PauseFor(long turns, long turn_us);

// The local date and time of a moment.
ClockReading LocalClock(long long seconds_since_epoch);

// Thrown by `ReadKey` when the terminal has gone (hung up or closed), after the terminal has
// been given back: nobody is left to answer, and the run ends with status 1.
struct TerminalGone {};

class Terminal : public Io {
 public:
  // A terminal of the type `caps` describes, in the locale's `charset`, with pauses of
  // `turn_us` microseconds a turn, printing as `printer` says (settings already checked by
  // the caller).
  Terminal(TerminalCaps caps, Charset charset, long turn_us, PrinterSettings printer = {});
  ~Terminal() override;
  Terminal(const Terminal&) = delete;
  Terminal& operator=(const Terminal&) = delete;

  // Takes over the terminal to show `screen`; false when standard input or output is not a
  // terminal.
  bool Start(const Screen* screen);
  // Gives the terminal back as it was.
  void Stop();

  int ReadKey() override;
  void Pause(long turns) override;
  ClockReading Now() override;
  void Refresh() override;
  void PrinterWrite(std::string_view bytes) override;
  void PrinterEnd() override { printer_.End(); }
  void HoldSignals(bool hold) override;

 private:
  enum class Wait { kInput, kWake, kTimeout };
  // Brings the terminal up to date; false while it is too small to show the screen.
  bool Show();
  Wait WaitFor(bool keys, int timeout_ms);
  void ReadInput();
  void Emit(const std::string& bytes);
  bool LargeEnough() const;
  // Shows the screen when it was last shown at least `ms` milliseconds ago.
  void ShowEvery(long long ms);

  TerminalCaps caps_;
  Charset charset_;
  const Screen* screen_ = nullptr;
  ShownFrame shown_;
  bool started_ = false;
  bool large_enough_ = true;
  bool small_message_shown_ = false;
  std::string pending_;  // key bytes read but not yet decoded
  long turn_us_;
  // When the screen was last shown or a pause ended (monotonic clock).
  long long shown_at_us_ = 0;
  PrinterPort printer_;
};

}  // namespace qs
