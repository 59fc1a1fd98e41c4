// The reorder rule.
#include "model/reorder_rule.h"

#include "model/item_status.h"
#include "model/item_store.h"
#include "model/number_field.h"
#include "text/locations.h"
#include "text/number_text.h"

namespace qs {

bool ReorderRule(const ItemRecord& item, const ItemDetailRecord& detail, float& quantity) {
  const double on_hand = Number(detail.SOH);
  const double level = Number(detail.ROL);
  if (on_hand > level) return false;
  if (StatusOf(item) != ItemStatus::kActive) return false;
  const double average = Number(detail.QTR);
  if (level == 0 && average == 0) return false;
  quantity = SingleResult(average - on_hand, kReorderQuantityLocation);
  // On hand 4, level 5 and average 4 give 0, and an average below the quantity on hand gives a
  // negative number; both become 1.
  if (quantity <= 0) quantity = 1;
  return true;
}

bool SelectForReorder(Stock& stock, RecordNumber slot, ItemDetailRecord& detail, ItemRecord& item,
                      float& quantity) {
  detail = ReadDetail(stock, slot);
  // The rule's own first test, made early to spare the item read; on this return `item` stays as
  // the caller passed it.
  if (Number(detail.SOH) > Number(detail.ROL)) return false;
  item = ReadItem(stock, slot);
  return ReorderRule(item, detail, quantity);
}

}  // namespace qs
