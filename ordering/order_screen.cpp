// The order screen: the supplier, the purchase-order number, the column heads and the
// commands open at this point of the order.
#include "console/console.h"
#include "model/supplier_store.h"
#include "ordering/order_entry.h"

namespace qs {

// Reads the supplier record afresh into order.supplier before painting, so the caller's order is
// changed too and whatever uses it next sees this copy.
void DrawOrderScreen(System& sys, OrderInProgress& order) {
  order.supplier = ReadSupplier(sys, order.supplier_slot);
  const SupplierRecord& s = order.supplier;
  sys.screen.Clear();
  PaintLabels(
      sys, {{1, 32, "PURCHASE ORDER"}, {8, 2, "QTY."}, {8, 12, "ITEM"}, {8, 41, "MODEL #/TYPE"}});
  WriteAt(sys, 2, 35, sys.TodayDate);
  if (order.lines_filed > 0) {
    WriteAt(sys, 10, 1, "Total items on this order > ");
    WriteNumber(sys, order.lines_filed);
  }
  PaintLabels(sys, {{4, 1, "SUPPLIER:"},
                    {5, 1, "ADDRESS:"},
                    {6, 1, "CITY/ST:"},
                    {5, 54, "PHONE:"},
                    {4, 54, "PURCHASE ORDER:"},
                    {6, 54, "ACCOUNT #:"}});
  WriteAt(sys, 4, 11, Field(s.SNAME));
  // WriteNumber takes no position, so the cursor is put at row 4, column 69 first.
  WriteAt(sys, 4, 69, "");
  WriteNumber(sys, order.po_number);
  WriteAt(sys, 5, 11, Field(s.SADDR));
  WriteAt(sys, 6, 11, Field(s.SCITY));
  // The ZIP code has no fixed column: it goes in the next zone after the city.
  sys.screen.NextZone();
  Write(sys, Field(s.SZIP));
  WriteAt(sys, 5, 61, Field(s.SPHONE));
  WriteAt(sys, 6, 65, Field(s.SACCT));
  if (order.show_costs == 'Y') WriteAt(sys, 8, 70, "COST");
  WriteAt(sys, 9, 1, std::string(79, '-'));
  // With no line filed only Q is offered; from the first line on, LL and E take its place.
  if (order.lines_filed != 0) {
    KeyBar(sys, 23, {{4, "LL = List items on this PO"}, {44, "E = End"}});
  } else {
    KeyBar(sys, 23, {{66, "Q = Quit"}});
  }
}

}  // namespace qs
