// The clock of a command's run: the moment and the date its history lines carry. The screen
// program takes both from its Io; a command, which has no operator to confirm a date, from
// the system clock, read here and nowhere else below terminal/ and printer/.
#pragma once

#include "model/stock.h"

namespace qs {

// Sets the stock's history clock to the system clock and its date to today's (mm/dd/yy).
void UseSystemClock(Stock& stock);

}  // namespace qs
