// The verification pass: once an order is complete, every item placed on an order ("C")
// becomes an item on order ("O"), which is what receiving looks for.
#include "console/console.h"
#include "model/open_orders.h"
#include "ordering/purchase_order.h"

namespace qs {

void VerificationPass(System& sys) {
  ClearAt(sys, 23, 1, 79);
  WriteAt(sys, 23, 23, "****NOW VERIFYING DATA FILES****");
  MarkOrderedItems(sys);
}

}  // namespace qs
