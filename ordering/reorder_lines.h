// The parts of the reorder list (its rule is the model's, model/reorder_rule.h): the screen
// page and the item line on screen and printer, and the printer heading.
#pragma once

#include "console/printer.h"
#include "console/system.h"
#include "model/reorder_rule.h"
#include "storage/records.h"

namespace qs {

inline constexpr int kReorderHeadingLines = 7;

// Clears the screen and draws the page heading; the cursor is left on row 4.
void DrawReorderPage(System& sys);
void ShowReorderLine(System& sys, const ItemRecord& item, const ItemDetailRecord& detail,
                     float quantity);
void PrintReorderLine(Printer& printer, const ItemRecord& item, const ItemDetailRecord& detail,
                      float quantity);
void PrintReorderHeading(Printer& printer);

}  // namespace qs
