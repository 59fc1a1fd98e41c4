// The open purchase order list: every purchase order shown once, at its first open line,
// in listing mode on its own and in receiving mode as the first screen of receiving.
#include "console/console.h"
#include "model/number_field.h"
#include "model/open_orders.h"
#include "ordering/ordering.h"
#include "text/number_text.h"

namespace qs {

namespace {

struct Listed {
  bool any_line = false;  // a line was ever written, open or closed
  bool shown = false;     // at least one order was shown
};

// Shows the purchase-order numbers in one pass, which also tells whether the file holds any
// line at all.
Listed ShowOrders(System& sys) {
  int row = 3, col = 1;
  float last_shown = 0;
  Listed listed;
  listed.any_line = ForEachOpenLine(sys, [&](const OpenLine& open) {
    const float po = Number(open.line.LPONO);
    // Numbers rise through the file, so an order is shown at its first open line only.
    if (po <= last_shown) return true;
    sys.screen.Locate(row, col);
    if (row == 22) {
      col = 10;
      row = 3;
    }
    Write(sys, MaskNumber("#######", po));
    ++row;
    listed.shown = true;
    last_shown = po;
    return true;
  });
  return listed;
}

OrderStep NothingOnOrder(System& sys) {
  WriteAt(sys, 3, 31, "NO ITEMS ON ORDER!");
  Pause(sys, kBriefPause);
  return OrderStep::kOrderMenu;
}

}  // namespace

OrderStep OpenOrderList(System& sys, bool receiving) {
  sys.screen.Clear();
  sys.screen.SetCursorVisible(false);
  WriteAt(sys, 1, 30, "OPEN PURCHASE ORDERS");
  // With no line at all nothing is shown either: the screen is the same as if that were
  // asked first.
  const Listed listed = ShowOrders(sys);
  if (!listed.any_line) return NothingOnOrder(sys);
  const bool shown = listed.shown;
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
