// The program's Io in the user's terminal: the console model drawn with changed cells only,
// keys read and decoded, timed pauses as real sleeps, the local clock and the printer port.
#pragma once

#include <string>
#include <string_view>

#include "app/frame_render.h"
#include "app/printer_port.h"
#include "console/io.h"
#include "console/screen.h"

namespace qs {

// One pause turn, in microseconds, when QUILLSTOCK_TURN_US does not say: 2500 turns take
// 1.5 seconds.
inline constexpr long kDefaultTurnMicroseconds = 600;

// The length of a pause turn named by a QUILLSTOCK_TURN_US value (null or not a number: the
// default).
long TurnMicroseconds(const char* setting);

// The local date and time of a moment.
ClockReading LocalClock(long long seconds_since_epoch);

class Terminal : public Io {
 public:
  Terminal();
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
  void PrinterWrite(std::string_view bytes) override { printer_.Write(bytes); }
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

  const Screen* screen_ = nullptr;
  ShownFrame shown_;
  bool started_ = false;
  bool large_enough_ = true;
  bool small_message_shown_ = false;
  std::string pending_;  // key bytes read but not yet decoded
  long turn_us_;
  PrinterPort printer_;
};

}  // namespace qs
