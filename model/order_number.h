// LPO.DAT: the number the next purchase order is given.
#pragma once

#include "model/stock.h"
#include "storage/text_files.h"

namespace qs {

// The number in LPO.DAT, normalised: 0 or above 99998 is used as 1, and a missing file reads
// as 1 (it is written when the order completes).
float NextOrderNumber(Stock& stock);
// Replaces LPO.DAT with the number the next order is to use.
void WriteNextOrderNumber(Stock& stock, float next_po);
// The number as setup shows and changes it: as stored, a missing LPO.DAT read as 1, since
// setup is where that file is written. A file without a number still fails.
float StoredOrderNumber(Stock& stock);

// The three text files saved as one change, so a start never finds two different saves (or,
// after a new installation, finds all three or none): CHK.DAT and MACHINE.DAT as given, and
// LPO.DAT with the next order's number. Setup saves the stock's own values with it.
void SaveSettingsFiles(Stock& stock, const InstallationFile& machine, const SettingsFile& chk,
                       float po_number);

}  // namespace qs
