// The item screen's field rules for values given from outside it.
#include "model/item_values.h"

#include "model/item_status.h"
#include "model/number_field.h"
#include "text/number_text.h"

namespace qs {

// Settles which of the given values apply, then stores those in the caller's records in memory;
// writing the slot is left to the caller.
bool SetItemValues(SlotRecords& records, ItemValues values, bool entering) {
  bool reorder_level_kept = false;
  std::optional<std::string>& on_hand = values.field[kOnHandField];
  std::optional<std::string>& reorder_level = values.field[kReorderLevelField];
  if (entering) {
    if (!on_hand || on_hand->empty()) on_hand = "0";
    // Quantity on hand already has its "0" here, so this loop leaves it; the empty strings
    // overwrite whatever the slot's earlier item left in the other fields.
    for (int k = 2; k <= 9; ++k) {
      if (!values.field[k]) values.field[k] = "";
    }
    // Dropped here, an empty total cannot reach the blanking below.
    if (values.ytd && values.ytd->empty()) values.ytd.reset();
    SetItemField(records, 1, values.stock_number);
    SetStatus(records.item, ItemStatus::kActive);
  } else if (IsOnOrder(StatusOf(records.item)) && reorder_level &&
             ReadNumber(*reorder_level) != ReadNumber(Field(records.detail.ROL))) {
    // Compared by value, so "5" given for a padded 5 is no change and is not reported.
    reorder_level.reset();
    reorder_level_kept = true;
  }
  for (int k = 2; k <= 9; ++k) {
    if (values.field[k]) SetItemField(records, k, *values.field[k]);
  }
  if (values.ytd && values.ytd->empty()) SetRight(records.detail.YTD, "");
  if (values.ytd && !values.ytd->empty()) SetNumber(records.detail.YTD, ReadNumber(*values.ytd));
  return reorder_level_kept;
}

}  // namespace qs
