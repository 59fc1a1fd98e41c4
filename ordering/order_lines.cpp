// Reading an order's lines back: the items they name and their extended costs.
#include "model/item_store.h"
#include "model/number_field.h"
#include "model/open_orders.h"
#include "ordering/purchase_order.h"

namespace qs {

LineItem ReadLineItem(System& sys, const OpenOrderLine& line, int location) {
  const SlotRecords records = ReadSlot(sys, SlotOfLine(line, location));
  return LineItem{records.item, records.detail};
}

float ExtendedCost(const LineItem& li, const OpenOrderLine& line, int location) {
  const double cost = Number(li.detail.COST);
  return SingleResult(cost * Number(line.LQTY), location);
}

}  // namespace qs
