// The print menu: the choice of report, the cost question and the printer question.
#include "console/console.h"
#include "reports/item_report.h"

namespace qs {

namespace {

int MenuSelection(System& sys) {
  MenuFrame(sys, 33, "PRINT MENU");
  MenuEntries(sys, 27,
              {" .... Master Inventory List", " .... Year to Date (YTD) Totals",
               " .... Return to Main Menu"});
  sys.screen.Beep();
  WriteAt(sys, 16, 28, "Your Selection:");
  return MenuKey(sys, 3);
}

char CostAnswer(System& sys) {
  for (int row = 8; row <= 16; ++row) ClearAt(sys, row, 27, 40);
  WriteAt(sys, 9, 27, "Do You Want To Print YOUR COST  ?");
  return WaitForKey(sys, "YN");
}

// Only a capital Q holds the report back; every other key starts printing.
bool PrinterReady(System& sys) {
  sys.screen.Clear();
  WriteAt(sys, 23, 34, "< Q > to Quit");
  WriteAt(sys, 8, 24, "ALIGN PRINTER THEN PRESS  <RETURN>");
  return GetKey(sys) != 'Q';
}

}  // namespace

void PrintMenu(System& sys) {
  for (;;) {
    int choice = MenuSelection(sys);
    if (choice == 3) return;
    ReportKind kind = choice == 1 ? ReportKind::kMasterList : ReportKind::kYearToDate;
    char cost = kind == ReportKind::kMasterList ? CostAnswer(sys) : 'Y';
    if (!PrinterReady(sys)) continue;
    PrintItemReport(sys, kind, cost);
  }
}

}  // namespace qs
