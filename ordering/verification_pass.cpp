// The verification pass as the operator sees it: its line on row 23 while the model marks
// every item placed on an order ("C") as on order ("O").
#include "console/console.h"
#include "ordering/purchase_order.h"

namespace qs {

void ShowVerification(System& sys) {
  ClearAt(sys, 23, 1, 79);
  WriteAt(sys, 23, 23, "****NOW VERIFYING DATA FILES****");
}

}  // namespace qs
