// The terminal's mode, entered and restored in this one place: raw mode, the alternate screen,
// and the terminal restored on every way out (exit, an uncaught exception, a fatal signal),
// with Ctrl-Z suspending cleanly and a resize or resume asking for a full redraw.
#pragma once

#include <string>

namespace qs::terminal_mode {

// Saves the terminal's settings, installs the handlers, enters raw mode and sends `enter`
// (the terminal's own sequence for the alternate screen, plain and cleared); `leave` is sent
// on every way out. False when `in_fd` is not a terminal.
bool Enter(int in_fd, int out_fd, const std::string& enter, const std::string& leave);

// Leaves the alternate screen and puts the saved settings back; safe to call more than once
// and from a signal handler.
void Restore();

// While a change of the data is written: Ctrl-C, Ctrl-\, SIGHUP (the terminal gone) and
// SIGTERM wait and act as soon as the last hold is released. Holds nest.
void HoldSignals();
void ReleaseSignals();

// Readable after a resize or a resume: lets a wait for a key wake up to redraw.
int WakeFd();
// Empties the wake pipe.
void DrainWake();

// True once after each resize or resume: the whole screen has to be drawn again.
bool TakeRedraw();

}  // namespace qs::terminal_mode
