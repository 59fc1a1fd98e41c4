// Receiving: the purchase-order number is asked below the open purchase order list, then
// the order is displayed and received line by line until the operator starts over.
#include <string>

#include "console/console.h"
#include "model/data_files.h"
#include "ordering/ordering.h"
#include "ordering/receiving_state.h"
#include "text/number_text.h"

namespace qs {

OrderStep Receiving(System& sys) {
  ReceivingState st;
  WriteAt(sys, 23, 23, "ENTER PURCHASE ORDER NUMBER:  ");
  st.po_text = " " + ReadLine(sys);
  st.sought = ReadNumber(st.po_text);
  if (st.sought <= 0) {
    // Leaving receiving is the moment the lines closed here are cleared out.
    OpenOrderCompaction(sys);
    return OrderStep::kOrderMenu;
  }
  for (;;) {
    const DisplayResult shown = ShowPurchaseOrder(sys, st);
    if (shown.end == DisplayEnd::kStartOver) return OrderStep::kReceiveList;
    if (shown.end == DisplayEnd::kConsult) return OrderStep::kMainMenu;
    ReceiveLine(sys, st, shown.item);
  }
}

}  // namespace qs
