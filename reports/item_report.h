// The two printed item reports: the master inventory list and the year-to-date totals.
#pragma once

#include "console/system.h"

namespace qs {

// The print menu, from the main menu.
void PrintMenu(System& sys);

enum class ReportKind { kMasterList = 1, kYearToDate = 2 };

// Prints the report over every listed item in ascending stock-number order: the heading of
// page 1, the sort, then the item lines, 44 to a page of 66 lines. `cost_answer` "N" leaves
// the cost column out of the master list.
void PrintItemReport(System& sys, ReportKind kind, char cost_answer);

}  // namespace qs
