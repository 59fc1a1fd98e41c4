// LPO.DAT: the number the next purchase order is given.
#pragma once

#include "model/stock.h"
#include "storage/text_files.h"

namespace qs {

// Orders are numbered from 1 to 99998 and then start over.
inline constexpr float kFirstOrderNumber = 1;
inline constexpr float kLastOrderNumber = 99998;
// The number the next order is given for the number LPO.DAT holds: 0 or one beyond the last
// starts over at the first.
inline float OrderNumberToGive(float stored) {
  return (stored == 0 || stored > kLastOrderNumber) ? kFirstOrderNumber : stored;
}
// Whether giving `next` could give a second order a number an order line already holds
// (`highest_held`, the highest such number).
inline bool GivesNumberAgain(float next, float highest_held) {
  return next <= highest_held;
}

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
