// The two resets of the data files, run from system maintenance.
#pragma once

#include <functional>

#include "model/stock.h"

namespace qs {

// Told the record number just handled, for a progress count.
using Progress = std::function<void(RecordNumber)>;

// The open purchase-order reset: the present items copied down to slots 1, 2, 3, ... with
// status "A" into HOLD1.DAT and HOLD2.DAT, the copies committed and put in place of the item
// files, and OPENPO.DAT deleted. Leaves the record files closed for the re-initialisation.
void ResetOpenOrders(Stock& stock, const Progress& on_copy);

// YTD of every INVENT2.DAT record below the capacity set to "0": the new INVENT2.DAT made
// whole and put in place of the old one at once, so a cut leaves every old total or every new.
void ResetYearToDate(Stock& stock, const Progress& on_record);

}  // namespace qs
