// Finishing, before start-up or the re-initialisation reads anything, a change that a stop of
// the program cut off: the journal's (storage/journal.h), and the commit marker of the open
// purchase-order reset that earlier versions of the program wrote.
#pragma once

#include "model/stock.h"

namespace qs {

// The marker of an earlier version's reset: present from the moment HOLD1.DAT and HOLD2.DAT
// were complete until the item files were replaced and OPENPO.DAT was gone.
inline constexpr const char* kResetMarkerName = "RESET.DAT";

// True when RESET.DAT holds exactly the earlier version's marker, the one start-up acts on.
bool IsEarlierResetMarker(const Stock& stock);

// Finishes a cut-off change, or fails (error screen) leaving everything as it is when its
// journal cannot be trusted. A RESET.DAT is acted on only when it holds exactly what the
// earlier version wrote; any other file of that name is left alone.
void FinishCutOffChange(Stock& stock);

}  // namespace qs
