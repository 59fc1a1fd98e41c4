// Deleting the item in view, after its question.
#include "console/console.h"
#include "items/items.h"

namespace qs {

ItemStep ItemDelete(System& sys, ItemInHand& slot) {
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
  switch (WaitForKey(sys, "YNQ")) {
    case 'Y':
      DeleteItem(sys, sys.CurrentSlot, slot);
      return ItemStep::kSearch;
    case 'N':
      // ItemView draws over the screen without clearing it, and its own row 21 prompt is shorter
      // than this question, whose tail would otherwise stay visible.
      ClearAt(sys, 21, 1, 70);
      return ItemStep::kView;
    // Q ends here: the item stays stored and the search starts afresh.
    default:
      return ItemStep::kSearch;
  }
}

}  // namespace qs
