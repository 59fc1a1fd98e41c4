// The print menu: the choice of report, the cost question and the printer question.
#include "core/console.h"
#include "core/screens.h"
#include "reports/item_report.h"

namespace qs {

namespace {

constexpr const char* kEntries[3] = {
    " .... Master Inventory List",
    " .... Year to Date (YTD) Totals",
    " .... Return to Main Menu",
};

int DigitValue(int key) {
  return key >= '0' && key <= '9' ? key - '0' : 0;
}

int MenuSelection(System& sys) {
  MenuFrame(sys, 33, "PRINT MENU");
  for (int k = 1; k <= 3; ++k) {
    WriteAt(sys, 6 + k, 27, "");
    WriteNumber(sys, static_cast<float>(k), true);
  }
  for (int k = 1; k <= 3; ++k) WriteAt(sys, 6 + k, 29, kEntries[k - 1], true);
  sys.screen.Beep();
  WriteAt(sys, 16, 28, "Your Selection:");
  for (;;) {
    int choice = DigitValue(GetKey(sys));
    if (choice >= 1 && choice <= 3) return choice;
  }
}

char CostAnswer(System& sys) {
  for (int row = 8; row <= 16; ++row) ClearAt(sys, row, 27, 40);
  WriteAt(sys, 9, 27, "Do You Want To Print YOUR COST  ?");
  for (;;) {
    int key = GetKey(sys);
    if (key == 'Y' || key == 'N') return static_cast<char>(key);
  }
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
