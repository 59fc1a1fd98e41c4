// The ordering subsystem's screens and where each one leads next. The order/receive menu
// is a dispatcher: every screen returns the next place instead of calling it, so the
// stack never grows however long the operator works.
#pragma once

#include "console/system.h"

namespace qs {

// The order/receive menu, from the main menu.
void OrderReceiveMenu(System& sys);
// Shows "*" on row 23 and compacts the open-order file.
void OpenOrderCompaction(System& sys);

enum class OrderStep {
  kOrderMenu,     // the order/receive menu
  kMainMenu,      // back to the main menu
  kReorderList,   // choice 1
  kReceiveList,   // choice 2: the open purchase order list in receiving mode
  kReceiving,     // receiving, with the open purchase order list still on the screen
  kCreateOrders,  // choice 3: purchase-order creation from its first step
  kListOrders,    // choice 4: the open purchase order list in listing mode
};

// The open purchase order list. Listing mode returns kOrderMenu; receiving mode returns
// kReceiving when at least one purchase order was shown, else kOrderMenu.
OrderStep OpenOrderList(System& sys, bool receiving);
// Receiving, entered with the open purchase order list on the screen.
OrderStep Receiving(System& sys);
// The reorder list; kCreateOrders when at least one item was listed.
OrderStep ReorderList(System& sys);
// Purchase-order creation, with the listing, printed copy and completion of each order.
OrderStep CreatePurchaseOrders(System& sys);

}  // namespace qs
