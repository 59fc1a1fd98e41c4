// The open purchase order list: every purchase order shown once, at its first open line,
// in listing mode on its own and in receiving mode as the first screen of receiving.
#include "core/console.h"
#include "core/number_text.h"
#include "core/records.h"
#include "ordering/ordering.h"

namespace qs {

namespace {

// Lines are written a few records past the old end of the file, so a bound tied to
// ItemCount would miss whole orders: both passes read up to the end of the file.
RecordNumber CountLines(System& sys) {
  RecordNumber count = 0;
  OpenOrderLine line;
  for (RecordNumber rec = 1; !sys.openpo.Get(rec, line); ++rec) {
    if (line.LSTAT[0] != '\0') ++count;
  }
  return count;
}

// Shows the purchase-order numbers; true when at least one was shown.
bool ShowOrders(System& sys) {
  int row = 3, col = 1;
  float last_shown = 0;
  bool shown = false;
  OpenOrderLine line;
  for (RecordNumber rec = 1; !sys.openpo.Get(rec, line); ++rec) {
    float po = ReadNumber(Field(line.LPONO));
    // Numbers rise through the file, so an order is shown at its first open line only.
    if (po <= last_shown) continue;
    if (line.LSTAT[0] != 'A') continue;
    sys.screen.Locate(row, col);
    if (row == 22) {
      col = 10;
      row = 3;
    }
    Write(sys, MaskNumber("#######", po));
    ++row;
    shown = true;
    last_shown = po;
  }
  return shown;
}

OrderStep NothingOnOrder(System& sys) {
  WriteAt(sys, 3, 31, "NO ITEMS ON ORDER!");
  Pause(sys, 1300);
  return OrderStep::kOrderMenu;
}

}  // namespace

OrderStep OpenOrderList(System& sys, bool receiving) {
  sys.screen.Clear();
  sys.screen.SetCursorVisible(false);
  WriteAt(sys, 1, 30, "OPEN PURCHASE ORDERS");
  if (CountLines(sys) == 0) return NothingOnOrder(sys);
  bool shown = ShowOrders(sys);
  if (receiving) {
    sys.screen.Beep();
    sys.screen.LineBreak();
    return shown ? OrderStep::kReceiving : NothingOnOrder(sys);
  }
  if (!shown) return NothingOnOrder(sys);
  WriteAt(sys, 23, 35, "  RETURN  ");
  sys.screen.Beep();
  ReturnPause(sys);
  return OrderStep::kOrderMenu;
}

}  // namespace qs
