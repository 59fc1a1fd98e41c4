// The parts of the reorder list: the selection rule with the quantity to order, the screen
// page and the item line on screen and printer, and the printer heading.
#pragma once

#include "console/system.h"
#include "storage/records.h"

namespace qs {

inline constexpr int kReorderHeadingLines = 7;

// Reads slot's records; true when the item is to be reordered, with the quantity to order.
bool SelectForReorder(Stock& stock, RecordNumber slot, ItemDetailRecord& detail, ItemRecord& item,
                      float& quantity);

// Clears the screen and draws the page heading; the cursor is left on row 4.
void DrawReorderPage(System& sys);
void ShowReorderLine(System& sys, const ItemRecord& item, const ItemDetailRecord& detail,
                     float quantity);
void PrintReorderLine(System& sys, const ItemRecord& item, const ItemDetailRecord& detail,
                      float quantity);
void PrintReorderHeading(System& sys);

}  // namespace qs
