// New item entry: fields 2 to 9 asked below the stock number, then stored in the slot the
// search chose, which is either the next free slot or a slot without a present item.
#include <string>

#include "console/console.h"
#include "items/items.h"

namespace qs {

namespace {

// A quantity on hand that is empty, zero or starts with a blank, sign or point is taken as
// none at all.
std::string FirstQuantity(const std::string& typed) {
  return typed <= "0" ? "0" : typed;
}

}  // namespace

ItemStep NewItemEntry(System& sys, ItemInHand& slot) {
  WriteAt(sys, 1, 70, "NEW ITEM", true);
  std::string values[kFieldCount + 1];
  for (int k = 2; k <= kFieldCount; ++k) {
    for (;;) {
      FieldPrompt(sys, k);
      values[k] = ReadLine(sys);
      if (static_cast<int>(values[k].size()) <= kItemFields[k].width) break;
      ClearAt(sys, k, kValueCol, 40);
    }
    if (values[k] == "X") return ItemStep::kSearch;
  }
  char answer = ConfirmPrompt(sys);
  if (answer == 'N' || answer == 'n') return ItemStep::kSearch;

  SetItemField(slot, 1, slot.stock_number);
  values[kQuantityField] = FirstQuantity(values[kQuantityField]);
  for (int k = 2; k <= kFieldCount; ++k) SetItemField(slot, k, values[k]);
  EnterItem(sys, sys.CurrentSlot, slot, slot.stock_number);
  sys.screen.Clear();
  return ItemStep::kView;
}

}  // namespace qs
