// Deleting the item in view: the slot is blanked in place and keeps its detail record;
// StockIndex keeps the old stock number, so the slot is found again in this run.
#include "console/console.h"
#include "items/items.h"

namespace qs {

ItemStep ItemDelete(System& sys, SlotRecords& slot) {
  WriteAt(sys, 1, 13, " ITEM DELETE ", true);
  ClearAt(sys, 23, 1, 79);
  sys.screen.Locate(23, 1);
  sys.screen.Tab(15);
  Write(sys, "Y = Yes ");
  sys.screen.Tab(35);
  Write(sys, "N = No");
  sys.screen.Tab(53);
  Write(sys, "Q = Quit", true);
  WriteAt(sys, 21, 1, "ARE YOU SURE YOU WANT THIS ITEM DELETED  ? ");
  for (;;) {
    int key = GetKey(sys);
    if (key == 'Y') {
      SetLeft(slot.item.ITEM, "");
      slot.item.STAT[0] = ' ';
      WriteSlot(sys, slot);
      return ItemStep::kSearch;
    }
    if (key == 'N') {
      ClearAt(sys, 21, 1, 70);
      return ItemStep::kView;
    }
    if (key == 'Q') return ItemStep::kSearch;
  }
}

}  // namespace qs
