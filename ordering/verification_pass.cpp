// The verification pass: once an order is complete, every item placed on an order ("C")
// becomes an item on order ("O"), which is what receiving looks for.
#include "core/console.h"
#include "ordering/purchase_order.h"

namespace qs {

void VerificationPass(System& sys) {
  ClearAt(sys, 23, 1, 79);
  WriteAt(sys, 23, 23, "****NOW VERIFYING DATA FILES****");
  ItemRecord item;
  // The whole order's items are written, then flushed together: one flush, not one each.
  FlushOnce batch(sys.invent);
  for (long slot = 1; slot <= sys.ItemCount + 10; ++slot) {
    sys.invent.Get(slot, item);
    if (item.STAT[0] != 'C') continue;
    item.STAT[0] = 'O';
    sys.invent.Put(slot, item);
  }
  batch.Done();
}

}  // namespace qs
