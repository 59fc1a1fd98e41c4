// The item screen (main-menu entry 1): the dispatcher that runs one step after another
// until a step sends the operator back to the main menu.
#include "items/items.h"

namespace qs {

void ItemScreen(System& sys) {
  SlotRecords slot;
  ItemStep step = ItemStep::kSearch;
  while (step != ItemStep::kMainMenu) {
    switch (step) {
      case ItemStep::kSearch:
        step = ItemSearch(sys, slot);
        break;
      case ItemStep::kNewItem:
        step = NewItemEntry(sys, slot);
        break;
      case ItemStep::kView:
        step = ItemView(sys, slot);
        break;
      case ItemStep::kReloadView:
        step = ReloadView(sys, slot);
        break;
      case ItemStep::kDelete:
        step = ItemDelete(sys, slot);
        break;
      case ItemStep::kEdit:
        step = ItemEdit(sys, slot);
        break;
      case ItemStep::kMainMenu:
        break;
    }
  }
}

}  // namespace qs
