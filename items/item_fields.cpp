// The nine item fields: where each one lives in the records, how typed text is stored in
// it, and the prompt that asks for it; plus reading and writing both records of a slot.
#include <string>

#include "console/console.h"
#include "items/items.h"
#include "storage/change.h"

namespace qs {

void ReadSlot(System& sys, SlotRecords& slot) {
  sys.invent.Get(sys.CurrentSlot, slot.item);
  sys.invent2.Get(sys.CurrentSlot, slot.detail);
}

// Both records of a slot always go out together, as one change: never an item without its
// details, nor details under another item.
void WriteSlot(System& sys, const SlotRecords& slot) {
  Change change(sys.journal);
  sys.invent.Put(sys.CurrentSlot, slot.item);
  sys.invent2.Put(sys.CurrentSlot, slot.detail);
  change.Commit();
}

void FieldPrompt(System& sys, int k) {
  WriteAt(sys, k, kValueCol + kItemFields[k].width, "*", true);
  WriteAt(sys, k, 1, kItemFields[k].label);
}

std::string StoredField(const SlotRecords& slot, int k) {
  const ItemDetailRecord& d = slot.detail;
  switch (k) {
    case 1:
      return Field(slot.item.ITEM);
    case 2:
      return Field(d.TYP);
    case 3:
      return Field(d.CCD);
    case 4:
      return Field(d.COST);
    case 5:
      return Field(d.SELL);
    case 6:
      return Field(d.SOH);
    case 7:
      return Field(d.QTR);
    case 8:
      return Field(d.ROL);
    default:
      return Field(d.SUPP);
  }
}

void StoreTyped(SlotRecords& slot, int k, std::string_view text) {
  ItemDetailRecord& d = slot.detail;
  switch (k) {
    case 1:
      SetLeft(slot.item.ITEM, text);
      break;
    case 2:
      SetLeft(d.TYP, text);
      break;
    case 3:
      SetLeft(d.CCD, text);
      break;
    case 4:
      SetLeft(d.COST, text);
      break;
    case 5:
      SetLeft(d.SELL, text);
      break;
    case 6:
      SetRight(d.SOH, text);
      break;
    case 7:
      SetRight(d.QTR, text);
      break;
    case 8:
      SetRight(d.ROL, text);
      break;
    default:
      SetLeft(d.SUPP, text);
      break;
  }
}

}  // namespace qs
