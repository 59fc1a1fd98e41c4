// Placeholder until the order/receive menu is built: the main menu is shown again.
#include "core/screens.h"
#include "ordering/ordering.h"

namespace qs {

void OrderReceiveMenu(System&) {}

OrderStep OpenOrderList(System&, bool) { return OrderStep::kOrderMenu; }
OrderStep CreatePurchaseOrders(System&) { return OrderStep::kOrderMenu; }

}  // namespace qs
