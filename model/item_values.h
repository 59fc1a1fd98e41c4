// An item's fields set from values given outside the item screen (an import's row): the rules
// by which the screen's fields take them, so that the records come from the model however the
// values were read.
#pragma once

#include <optional>
#include <string>

#include "model/item_store.h"

namespace qs {

// The values a row gives an item; a field left out keeps what the slot holds.
struct ItemValues {
  std::string stock_number;  // a new item's, padded to the index's 18 characters
  // Fields 2 to 9 as the screen takes them typed (a number as its plain decimal); index 0 and
  // 1 unused.
  std::optional<std::string> field[10];
  // The year-to-date total as a plain decimal; empty blanks the field.
  std::optional<std::string> ytd;
};

// The field numbers of the values the rules look at.
inline constexpr int kOnHandField = 6;
inline constexpr int kReorderLevelField = 8;

// Sets the values in the slot's records as the item screen stores fields 2 to 9. A new item
// (`entering`) is given its stock number and is active, and every field the screen asks for
// is set (a missing one empty, a missing quantity on hand 0); the year-to-date total stays as
// the slot held it unless a value is given. An item on order keeps its reorder level until it
// is received: true when a value for it was left aside for that.
bool SetItemValues(SlotRecords& records, ItemValues values, bool entering);

}  // namespace qs
