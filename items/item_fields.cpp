// The prompt of an item field, and reading and writing both records of the slot in hand.
#include <string>

#include "console/console.h"
#include "items/items.h"
#include "storage/change.h"

namespace qs {

void LoadItem(System& sys, ItemInHand& slot) {
  static_cast<SlotRecords&>(slot) = ReadSlot(sys, sys.CurrentSlot);
}

void SaveItem(System& sys, const ItemInHand& slot) {
  EditItem(sys, sys.CurrentSlot, slot);
}

void FieldPrompt(System& sys, int k) {
  WriteAt(sys, k, kValueCol + kItemFields[k].width, "*", true);
  WriteAt(sys, k, 1, kItemFields[k].label);
}

}  // namespace qs
