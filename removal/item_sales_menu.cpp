// The item/sales transaction menu and the question of how to pick the items to remove.
#include "console/console.h"
#include "removal/removal.h"

namespace qs {

namespace {

int MenuSelection(System& sys) {
  MenuFrame(sys, 26, "ITEM/SALES TRANSACTION MENU");
  for (int k = 1; k <= 3; ++k) {
    WriteAt(sys, 6 + k, 26, "");
    WriteNumber(sys, static_cast<float>(k));
    Write(sys, "....");
  }
  WriteAt(sys, 7, 34, "Remove Items From Stock");
  WriteAt(sys, 9, 34, "Exit to Main Program");
  sys.screen.Beep();
  WriteAt(sys, 13, 26, "Your Selection: ");
  return MenuKey(sys, 3);
}

// 'A' or 'I'.
char WayOfRemoval(System& sys) {
  sys.screen.Clear();
  WriteAt(sys, 10, 26, "DO YOU WANT TO REMOVE ITEMS ");
  WriteAt(sys, 11, 20, "BY <A>lphabetical or <I>ndividual SORT  ? ");
  return WaitForKey(sys, "AI");
}

}  // namespace

void ItemSalesMenu(System& sys) {
  for (;;) {
    int choice = MenuSelection(sys);
    if (choice == 3) return;
    if (choice == 2) continue;  // the entry without a label only redraws the menu
    if (WayOfRemoval(sys) == 'I') {
      RemoveByStockNumber(sys);
    } else {
      AlphabeticalRemoval(sys);
    }
  }
}

}  // namespace qs
