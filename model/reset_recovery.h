// Finishing an open purchase-order reset that was committed but cut off before its end.
#pragma once

#include "model/stock.h"

namespace qs {

// Present in the data folder from the moment HOLD1.DAT and HOLD2.DAT are complete on the
// disk until the item files are replaced and OPENPO.DAT is gone.
inline constexpr const char* kResetMarkerName = "RESET.DAT";

// Writes the marker: from now on the reset is finished whatever happens.
void CommitReset(Stock& stock);

// When the marker is there: renames each scratch file still present over its item file,
// deletes OPENPO.DAT and then the marker. Scratch files without the marker are left alone.
// Every step can be repeated, so a cut during this finishing is finished the next time.
void FinishCommittedReset(Stock& stock);

}  // namespace qs
