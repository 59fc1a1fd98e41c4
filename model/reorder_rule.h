// Which items need ordering and how many: the rule the reorder list and the web view's
// reorder page share.
#pragma once

#include "model/stock.h"
#include "storage/records.h"

namespace qs {

// True when the item of these records is to be reordered, with the quantity to order: an
// active item at or below its reorder level, ordered up to its average quantity (at least 1).
// An item with neither a level nor an average is not kept in stock at all.
bool ReorderRule(const ItemRecord& item, const ItemDetailRecord& detail, float& quantity);

// Reads the slot's records as the rule needs them (the item record only when the quantity
// is at or below the level); true when the item is to be reordered.
bool SelectForReorder(Stock& stock, RecordNumber slot, ItemDetailRecord& detail, ItemRecord& item,
                      float& quantity);

}  // namespace qs
