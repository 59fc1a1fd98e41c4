// Stock removal: the two ways of picking items and what they share, the messages on row 16
// and the rewriting of the quantity on hand.
#pragma once

#include <string>

#include "storage/records.h"
#include "console/system.h"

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

// The quantity on hand as a number.
float OnHand(const ItemDetailRecord& d);
// Stores `value` as number text in SOH, unless the text would not fit the field, where
// cutting it would store a tenth of the value or less; then false and nothing changes.
bool StoreOnHand(ItemDetailRecord& d, float value);

// "A" and "O" items can be removed from; "C", deleted and never-written slots cannot.
inline bool Removable(const ItemRecord& item) {
  char stat = Status(item.STAT);
  return stat == 'A' || stat == 'O';
}

}  // namespace qs
