// The terminal back end.
#include "terminal/terminal.h"

#include <poll.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <ctime>
#include <utility>

#include "terminal/key_decoder.h"
#include "terminal/terminal_mode.h"

namespace qs {

namespace {

constexpr int kIn = STDIN_FILENO;
constexpr int kOut = STDOUT_FILENO;
// How long the rest of an escape sequence may take to arrive after its ESC.
constexpr int kSequenceWaitMs = 50;

long long MicrosecondsOf(clockid_t clock) {
  timespec ts{};
  ::clock_gettime(clock, &ts);
  return static_cast<long long>(ts.tv_sec) * 1000000 + ts.tv_nsec / 1000;
}

long long MonotonicUs() {
  return MicrosecondsOf(CLOCK_MONOTONIC);
}

// The monotonic clock as of the last timer tick (a few milliseconds at most behind it, never
// ahead): long work asks after every text it writes, a thousand times in the item scan of a
// start, and this reading costs a seventh of the exact one.
long long CoarseMonotonicUs() {
  return MicrosecondsOf(CLOCK_MONOTONIC_COARSE);
}

}  // namespace

long TurnMicroseconds(const char* setting, std::string& error) {
  if (setting == nullptr || *setting == '\0') return kDefaultTurnMicroseconds;
  char* end = nullptr;
  errno = 0;
  long v = std::strtol(setting, &end, 10);
  if (*end != '\0' || v < 0 || (errno != 0 && v != LONG_MAX)) return kDefaultTurnMicroseconds;
  if (errno != 0 || v > kLongestTurnMicroseconds) {
    error = std::string("QUILLSTOCK_TURN_US=") + setting + " is over 1000000 (one second a turn)";
    return -1;
  }
  return v;
}

PauseLength PauseFor(long turns, long turn_us) {
  if (turns <= 0 || turn_us <= 0) return {0, 0};
  // turns = whole * 10^6 + part: whole * turn_us fits as turn_us is at most 10^6, and
  // part * turn_us is below 10^12.
  constexpr long kMillion = 1000000;
  long long whole = turns / kMillion, part = turns % kMillion;
  long long part_us = part * turn_us;
  return {whole * turn_us + part_us / kMillion, static_cast<long>(part_us % kMillion)};
}

ClockReading LocalClock(long long seconds_since_epoch) {
  std::time_t t = static_cast<std::time_t>(seconds_since_epoch);
  std::tm tm{};
  ::localtime_r(&t, &tm);
  return {tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday,  tm.tm_hour,
          tm.tm_min,         tm.tm_sec,     tm.tm_gmtoff};
}

Terminal::Terminal(TerminalCaps caps, Charset charset, long turn_us, PrinterSettings printer)
    : caps_(std::move(caps)),
      charset_(std::move(charset)),
      turn_us_(turn_us),
      printer_(
          std::move(printer.destination), printer.paper, [this] { return Now(); },
          std::move(printer.scratch_folder)) {
  printer_.OnWait([this] { Show(); });
  printer_.OnSignalHold([this](bool hold) { HoldSignals(hold); });
}

Terminal::~Terminal() {
  Stop();
}

bool Terminal::Start(const Screen* screen) {
  screen_ = screen;
  if (!::isatty(kIn) || !::isatty(kOut)) return false;
  if (!terminal_mode::Enter(kIn, kOut, caps_.enter, caps_.leave)) return false;
  started_ = true;
  large_enough_ = LargeEnough();
  return true;
}

void Terminal::Stop() {
  if (!started_) return;
  started_ = false;
  terminal_mode::Restore();
}

int Terminal::ReadKey() {
  for (;;) {
    if (!Show()) {
      // Keys wait in the terminal until the screen can be seen again.
      WaitFor(false, -1);
      continue;
    }
    DecodedKey d = DecodeKey(pending_, false, &charset_);
    if (d.used == 0 && !pending_.empty()) {
      Wait w = WaitFor(true, kSequenceWaitMs);
      if (w == Wait::kInput) ReadInput();
      if (w != Wait::kTimeout) continue;
      d = DecodeKey(pending_, true, &charset_);
    }
    if (d.used > 0) {
      pending_.erase(0, d.used);
      if (d.key != kNoKey) return d.key;
      continue;
    }
    if (WaitFor(true, -1) == Wait::kInput) ReadInput();
  }
}

void Terminal::Pause(long turns) {
  Show();
  PauseLength length = PauseFor(turns, turn_us_);
  if (length.seconds == 0 && length.microseconds == 0) return;
  timespec left{static_cast<std::time_t>(length.seconds), length.microseconds * 1000};
  // A relative sleep: a clock set or faked meanwhile does not stretch it.
  while (::nanosleep(&left, &left) != 0 && errno == EINTR) Show();
  // The work after the pause is timed from its end, as the work after a key is timed from
  // the key: the screen it draws is not shown half done.
  shown_at_us_ = MonotonicUs();
}

void Terminal::Refresh() {
  // A show of long work comes at most a tick late, against a gap of 50 ms.
  if (CoarseMonotonicUs() - shown_at_us_ < kLongWorkShowMs * 1000) return;
  Show();
}

void Terminal::PrinterWrite(std::string_view bytes) {
  // Cheap enough before each line when the lines come fast; the port shows the screen at
  // once before anything that makes it wait.
  ShowEvery(kPrintingShowMs);
  printer_.Write(bytes);
}

void Terminal::ShowEvery(long long ms) {
  if (MonotonicUs() - shown_at_us_ < ms * 1000) return;
  Show();
}

ClockReading Terminal::Now() {
  timespec ts{};
  ::clock_gettime(CLOCK_REALTIME, &ts);
  return LocalClock(ts.tv_sec);
}

void Terminal::HoldSignals(bool hold) {
  if (hold) {
    terminal_mode::HoldSignals();
  } else {
    terminal_mode::ReleaseSignals();
  }
}

bool Terminal::Show() {
  if (!started_ || screen_ == nullptr) return true;
  shown_at_us_ = MonotonicUs();
  if (terminal_mode::TakeRedraw()) {
    large_enough_ = LargeEnough();
    small_message_shown_ = false;
    shown_.Forget();
  }
  if (!large_enough_) {
    if (!small_message_shown_) Emit(RenderTooSmall(shown_, {caps_, charset_}));
    small_message_shown_ = true;
    return false;
  }
  Emit(RenderFrame(*screen_, shown_, {caps_, charset_}));
  return true;
}

Terminal::Wait Terminal::WaitFor(bool keys, int timeout_ms) {
  pollfd fds[2] = {{terminal_mode::WakeFd(), POLLIN, 0}, {kIn, POLLIN, 0}};
  int n = ::poll(fds, keys ? 2 : 1, timeout_ms);
  if (n < 0) return Wait::kWake;  // a signal: look at the redraw flag
  if (n == 0) return Wait::kTimeout;
  if (fds[0].revents != 0) {
    terminal_mode::DrainWake();
    return Wait::kWake;
  }
  return Wait::kInput;
}

void Terminal::ReadInput() {
  char buf[256];
  ssize_t n = ::read(kIn, buf, sizeof buf);
  if (n > 0) {
    pending_.append(buf, static_cast<std::size_t>(n));
    return;
  }
  if (n < 0 && (errno == EINTR || errno == EAGAIN)) return;
  // The terminal has gone (hung up or closed): nobody is left to answer.
  Stop();
  throw TerminalGone{};
}

void Terminal::Emit(const std::string& bytes) {
  const char* p = bytes.data();
  std::size_t left = bytes.size();
  while (left > 0) {
    ssize_t n = ::write(kOut, p, left);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return;
    p += n;
    left -= static_cast<std::size_t>(n);
  }
}

bool Terminal::LargeEnough() const {
  winsize ws{};
  if (::ioctl(kOut, TIOCGWINSZ, &ws) != 0 || ws.ws_col == 0) return true;
  return ws.ws_col >= kCols && ws.ws_row >= kRows;
}

}  // namespace qs
