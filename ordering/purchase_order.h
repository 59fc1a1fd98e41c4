// The purchase order being composed, and the routines that number it, list it, print it
// and complete it. Purchase-order creation owns the state; the others only read it.
#pragma once

#include <string>

#include "console/system.h"
#include "model/order_number.h"
#include "storage/records.h"

namespace qs {

struct OrderInProgress {
  char show_costs = 'N';      // answer to the first question
  char printed_copy = 'N';    // answer to the second question
  std::string supplier_text;  // as typed; its first two characters go into every line
  float supplier_number = 0;  // its value
  long supplier_slot = 0;     // the SUPPLIER.DAT record it names
  SupplierRecord supplier{};  // as last read
  float po_number = 0;
  std::string po_text;  // number text of po_number, made again for every line filed
  float lines_filed = 0;
  RecordNumber next_line_record = 0;  // OPENPO.DAT record of the next line
};

// The item records named by a line's LITEM.
struct LineItem {
  ItemRecord item;
  ItemDetailRecord detail;
};
LineItem ReadLineItem(System& sys, const OpenOrderLine& line, int location);
// COST times LQTY, in single precision; beyond its range it fails with overflow at `location`.
float ExtendedCost(const LineItem& li, const OpenOrderLine& line, int location);

// "LL": the lines filed so far with their extended costs and the total, on the screen.
void ListOrderLines(System& sys, const OrderInProgress& order);
// "E": the printed copy when asked for, LPO.DAT advanced and the verification pass.
void CompleteOrder(System& sys, const OrderInProgress& order);
// The printed copy: 13 order lines a page, 66 lines a page.
void PrintOrderCopy(System& sys, const OrderInProgress& order);
// The 17 lines that head every page of the printed copy.
void PrintOrderHeading(System& sys, const OrderInProgress& order, int page);
// The verification pass's line on row 23, shown before the order is committed.
void ShowVerification(System& sys);

}  // namespace qs
