// "LL": the lines of the order in progress on the screen, with extended costs and their
// total whatever the answer to the cost question. Nothing is written.
#include "console/console.h"
#include "model/open_orders.h"
#include "ordering/purchase_order.h"
#include "text/locations.h"
#include "text/number_text.h"

namespace qs {

void ListOrderLines(System& sys, const OrderInProgress& order) {
  float total = 0;
  sys.screen.Clear();
  WriteAt(sys, 1, 1, "PURCHASE ORDER # ");
  WriteAt(sys, 3, 1, std::string(79, '-'));
  WriteAt(sys, 2, 40, "QTY.");
  WriteAt(sys, 1, 70, sys.TodayDate);
  WriteAt(sys, 1, 19, NumberDisplay(order.po_number));
  WriteAt(sys, 2, 1, Field(order.supplier.SNAME));
  sys.screen.Locate(4, 1);
  // The order's first line may lie well past ItemCount + 20: read to the end of the file.
  OpenOrderLine line;
  for (RecordNumber rec = 1; !ReadOrderLine(sys, rec, line); ++rec) {
    if (!IsLineOf(line, order.po_number)) continue;
    LineItem li = ReadLineItem(sys, line, kOrderListSlotLocation);
    float cost = ExtendedCost(li, line, kOrderListCostLocation);
    Write(sys, Field(li.item.ITEM));
    sys.screen.Tab(41);
    Write(sys, Field(line.LQTY));
    sys.screen.Tab(60);
    Write(sys, MaskNumber("$$######.##", cost), true);
    total = SingleResult(static_cast<double>(total) + cost, kOrderListTotalLocation);
  }
  sys.screen.Tab(59);
  Write(sys, std::string(12, '-'), true);
  sys.screen.Tab(54);
  Write(sys, "TOTAL");
  Write(sys, MaskNumber("$$#######.##", total), true);
  Write(sys, "<RETURN>");
  ReturnPause(sys);
}

}  // namespace qs
