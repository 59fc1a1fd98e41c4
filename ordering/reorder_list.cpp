// The reorder list: every active item at or below its reorder level with the quantity to
// order, on the screen in pages of 15 and, when asked for, on the printer (reorder_report.*).
// It only reads the item files, then leads on into purchase-order creation.
#include <string>

#include "console/console.h"
#include "ordering/ordering.h"
#include "ordering/reorder_lines.h"
#include "ordering/reorder_report.h"
#include "storage/records.h"

namespace qs {

namespace {

constexpr int kScreenPageItems = 15;

bool AskHardcopy(System& sys) {
  sys.screen.Clear();
  WriteAt(sys, 8, 18, "DO YOU WANT A HARDCOPY OF ITEMS TO REORDER  ?");
  return AskYesNo(sys);
}

// Anything typed before the Enter is taken as fumbling with the paper, not as the go-ahead.
void AwaitAlignedPrinter(System& sys) {
  WriteAt(sys, 14, 25, "ALIGN PRINTER THEN <RETURN>");
  while (!ReadLine(sys).empty()) {
  }
}

}  // namespace

OrderStep ReorderList(System& sys) {
  const bool hardcopy = AskHardcopy(sys);
  ReorderReport report(sys.printer);
  if (hardcopy) {
    AwaitAlignedPrinter(sys);
    report.Start();
  }
  int screen_items = 0;
  bool listed = false;
  DrawReorderPage(sys);
  for (long slot = 1; slot <= sys.ItemCount + 10; ++slot) {
    ItemDetailRecord detail;
    ItemRecord item;
    float quantity = 0;
    if (!SelectForReorder(sys, slot, detail, item, quantity)) continue;
    ShowReorderLine(sys, item, detail, quantity);
    if (hardcopy) report.Line(item, detail, quantity);
    listed = true;
    if (++screen_items < kScreenPageItems) continue;
    sys.screen.Beep();
    WriteAt(sys, 23, 26, "PRESS <RETURN> TO CONTINUE");
    screen_items = 0;
    ReturnPause(sys);
    DrawReorderPage(sys);
  }
  sys.screen.LineBreak();
  if (!listed) {
    if (hardcopy) report.Finish(false);
    WriteAt(sys, sys.screen.row(), 23, " THERE ARE NO ITEMS TO BE ORDERED ");
    Pause(sys, kMessagePause);
    return OrderStep::kOrderMenu;
  }
  sys.screen.Beep();
  WriteAt(sys, 23, 34, "  RETURN  ");
  if (hardcopy) report.Finish(true);
  ReturnPause(sys);
  return OrderStep::kCreateOrders;
}

}  // namespace qs
