// Stock removal: the two ways of picking items and what they share, the messages on row 16
// and the rewriting of the quantity on hand.
#pragma once

#include <string>

#include "console/system.h"
#include "model/item_status.h"
#include "model/item_store.h"
#include "model/number_field.h"
#include "storage/records.h"

namespace qs {

// The item/sales menu, from the main menu.
void ItemSalesMenu(System& sys);

// The alphabetical walk over every item in stock-number order; returns on "Q" or after
// the last item.
void AlphabeticalRemoval(System& sys);
// Removal by typed stock number; returns on "Q".
void RemoveByStockNumber(System& sys);

// "There are no items currently on hand, please check stock!" and its <RETURN>.
void NoStockMessage(System& sys);
// Refusal of a new quantity whose number text would not fit the quantity on hand field.
void TooLargeMessage(System& sys);

// "A" and "O" items can be removed from; "C", deleted and never-written slots cannot.
inline bool Removable(const ItemRecord& item) {
  return IsStocked(StatusOf(item));
}

}  // namespace qs
