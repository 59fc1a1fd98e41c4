// The signals that would end a command (Ctrl-C, Ctrl-\, SIGHUP, SIGTERM) wait while a change
// is written, as they wait in the screen program: a command stopped in its commit would leave
// a journal that blocks the next command until the screen program is started.
#pragma once

namespace qs {

// Holds (true) or releases (false) them; holds nest. A signal that came meanwhile acts when
// the last hold is released, as it would have acted.
void HoldEndingSignals(bool hold);

}  // namespace qs
