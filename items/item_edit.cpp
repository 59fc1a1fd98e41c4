// Editing one field of the item in view. The stock number cannot be edited (its slot is
// found by it), nor the reorder level of an item on order; the supplier must stay within
// the supplier limit.
#include <string>

#include "console/console.h"
#include "items/items.h"
#include "model/supplier_store.h"
#include "text/number_text.h"

namespace qs {

namespace {

// A refusal waits for Return, then shows the view afresh from the file.
ItemStep Refused(System& sys) {
  ReturnPause(sys);
  return ItemStep::kReloadView;
}

// The new value of field k, within its width and, for the supplier, within the limit.
std::string AskValue(System& sys, int k) {
  for (;;) {
    ClearAt(sys, k, kValueCol, 30);
    FieldPrompt(sys, k);
    std::string typed = ReadLine(sys);
    if (static_cast<int>(typed.size()) > kItemFields[k].width) continue;
    if (k != kSupplierField || WithinSupplierNumbers(ReadNumber(typed), sys.machine.SUPPMAX)) {
      return typed;
    }
    WriteAt(sys, 16, 1, "Maximum supplier listing cannot exceed ");
    WriteNumber(sys, sys.machine.SUPPMAX);
    Write(sys, "   <RETURN>  ");
    ReturnPause(sys);
  }
}

}  // namespace

ItemStep ItemEdit(System& sys, ItemInHand& slot) {
  ClearAt(sys, 23, 6, 10);
  ClearAt(sys, 23, 56, 20);
  WriteAt(sys, 23, 33, "EDITING ", true);
  WriteAt(sys, 21, 1, "WHICH ITEM  ?    ");
  int key = GetKey(sys);
  int n = DigitValue(key);
  Write(sys, "#");
  WriteNumber(sys, static_cast<float>(n), true);
  if (n == 0) {
    ClearAt(sys, 21, 18, 20);
    return ItemStep::kView;
  }
  if (n == 1) {
    WriteAt(sys, 1, 1, "To edit this level you must DELETE item, then re-enter data! ");
    Write(sys, "        <RETURN>");
    return Refused(sys);
  }
  if (n == kReorderField && IsOnOrder(StatusOf(slot.item))) {
    WriteAt(sys, 8, 1, "You cannot edit this level while item is on order!     <RETURN>");
    return Refused(sys);
  }
  std::string typed = AskValue(sys, n);
  char answer = ConfirmPrompt(sys);
  if (answer == 'Y' || answer == 'y') {
    SetItemField(slot, n, typed);
    SaveItem(sys, slot);
  }
  return ItemStep::kReloadView;
}

}  // namespace qs
