// The item screen (main-menu entry 1): the dispatcher that runs one step after another
// until a step sends the operator back to the main menu.
#include "console/steps.h"
#include "items/items.h"

namespace qs {

void ItemScreen(System& sys) {
  ItemInHand slot;
  RunSteps<ItemStep, ItemInHand>(sys, slot, ItemStep::kSearch, {ItemStep::kMainMenu},
                                 {{ItemStep::kSearch, ItemSearch},
                                  {ItemStep::kNewItem, NewItemEntry},
                                  {ItemStep::kView, ItemView},
                                  {ItemStep::kReloadView, ReloadView},
                                  {ItemStep::kDelete, ItemDelete},
                                  {ItemStep::kEdit, ItemEdit}});
}

}  // namespace qs
