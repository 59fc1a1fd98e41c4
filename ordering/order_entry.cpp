// Purchase-order creation: where the order's lines go, the two questions, the supplier
// check, and the loop over the order's steps. It is left only through "Q".
#include "ordering/order_entry.h"

#include <cmath>

#include "console/console.h"
#include "model/data_files.h"
#include "storage/number_text.h"
#include "model/open_orders.h"
#include "model/supplier_store.h"
#include "ordering/ordering.h"

namespace qs {

namespace {

// 'Y', 'N' or 'Q', shown after the question unless it is 'Q'.
char YesNoOrQuit(System& sys) {
  for (;;) {
    int key = GetKey(sys);
    if (key == 'Q') return 'Q';
    if (key != 'Y' && key != 'N') continue;
    Write(sys, std::string(1, static_cast<char>(key)), true);
    return static_cast<char>(key);
  }
}

EntryStep NoSupplier(System& sys, float number) {
  WriteAt(sys, 8, 20, "THERE IS NO SUPPLIER LISTED FOR NUMBER # > ");
  WriteNumber(sys, number);
  Pause(sys, kMessagePause);
  WriteAt(sys, 10, 20, "CHECK SUPPLIER RECORDS TO VERIFY LISTINGS. ");
  Pause(sys, kMessagePause);
  return EntryStep::kFindLineRecord;
}

EntryStep CheckSupplier(System& sys, OrderInProgress& order) {
  order.supplier_number = ReadNumber(order.supplier_text);
  if (order.supplier_number <= 0) return EntryStep::kFindLineRecord;
  // A number that names no record at all is simply no supplier.
  if (order.supplier_number >= 32767.5f) return NoSupplier(sys, order.supplier_number);
  order.supplier_slot = std::lround(order.supplier_number);
  if (order.supplier_slot < 1) return NoSupplier(sys, order.supplier_number);
  order.supplier = ReadSupplier(sys, order.supplier_slot);
  if (!IsActive(order.supplier)) return NoSupplier(sys, order.supplier_number);
  return EntryStep::kOrderNumber;
}

EntryStep Questions(System& sys, OrderInProgress& order) {
  sys.screen.Clear();
  order.lines_filed = 0;
  WriteAt(sys, 23, 30, "Press < Q > to Quit");
  WriteAt(sys, 1, 28, " MANUAL PURCHASE ORDERS ");
  WriteAt(sys, 4, 20, "DO YOU WANT TO DISPLAY COST FOR EACH ITEM  ? ");
  order.show_costs = YesNoOrQuit(sys);
  if (order.show_costs == 'Q') return EntryStep::kQuit;
  WriteAt(sys, 6, 20, "DO YOU WANT A HARD COPY OF THIS PO#  ? ");
  order.printed_copy = YesNoOrQuit(sys);
  if (order.printed_copy == 'Q') return EntryStep::kQuit;
  WriteAt(sys, 8, 20, "ENTER SUPPLIER # TO ORDER FROM:  ");
  order.supplier_text = ReadLine(sys);
  if (order.supplier_text == "Q") return EntryStep::kQuit;
  return CheckSupplier(sys, order);
}

}  // namespace

OrderStep CreatePurchaseOrders(System& sys) {
  OrderInProgress order;
  EntryStep step = EntryStep::kFindLineRecord;
  for (;;) {
    switch (step) {
      case EntryStep::kFindLineRecord:
        order.next_line_record = FirstLineRecord(sys);
        step = EntryStep::kQuestions;
        break;
      case EntryStep::kQuestions:
        step = Questions(sys, order);
        break;
      case EntryStep::kQuit:
        OpenOrderCompaction(sys);
        return OrderStep::kOrderMenu;
      case EntryStep::kOrderNumber:
        order.po_number = NextOrderNumber(sys);
        step = EntryStep::kDraw;
        break;
      case EntryStep::kDraw:
        DrawOrderScreen(sys, order);
        step = EntryStep::kStockNumber;
        break;
      case EntryStep::kStockNumber:
        step = StockNumberEntry(sys, order);
        break;
      case EntryStep::kList:
        ListOrderLines(sys, order);
        step = EntryStep::kOrderNumber;
        break;
      case EntryStep::kComplete:
        CompleteOrder(sys, order);
        step = EntryStep::kFindLineRecord;
        break;
    }
  }
}

}  // namespace qs
