// Reading an order's lines back from OPENPO.DAT: which lines are the order's, the items
// they name and their extended costs.
#include "core/number_text.h"
#include "core/record_file.h"
#include "ordering/purchase_order.h"

namespace qs {

// By value, not by text: the text of order 5 begins the texts of orders 50 to 59 too.
bool IsLineOf(const OpenOrderLine& line, float po_number) {
  return ReadNumber(Field(line.LPONO)) == po_number;
}

LineItem ReadLineItem(System& sys, const OpenOrderLine& line, int location) {
  long slot = WholeNumber(ReadNumber(Field(line.LITEM)), location);
  LineItem li;
  sys.invent.Get(slot, li.item);
  sys.invent2.Get(slot, li.detail);
  return li;
}

float ExtendedCost(const LineItem& li, const OpenOrderLine& line, int location) {
  const double cost = ReadNumber(Field(li.detail.COST));
  return SingleResult(cost * ReadNumber(Field(line.LQTY)), location);
}

}  // namespace qs
