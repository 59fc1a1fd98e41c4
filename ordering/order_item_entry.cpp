// One item of the order: the stock number and the commands typed in its place, the item
// confirmation, the quantity, and the filing of the line at once, so nothing of the order
// lives only in memory.
#include "console/console.h"
#include "model/item_store.h"
#include "model/number_field.h"
#include "model/open_orders.h"
#include "ordering/order_entry.h"
#include "text/locations.h"
#include "text/number_text.h"

namespace qs {

namespace {

// Only the entry is refused: lines already filed and lines_filed stay as they are, and the order
// screen is drawn again.
EntryStep NotFound(System& sys) {
  Write(sys, ".....ITEM NOT FOUND!");
  Pause(sys, kMessagePause);
  return EntryStep::kOrderNumber;
}

// Both counters move only after FileOrderLine returns. The first line filed also switches the
// commands StockNumberEntry accepts from "Q" to "E" and "LL".
void FileLine(System& sys, OrderInProgress& order, RecordNumber slot, ItemRecord& item,
              const std::string& quantity) {
  order.po_text = NumberText(order.po_number);
  FileOrderLine(sys, order.next_line_record, slot, item,
                {order.po_text, sys.TodayDate, order.supplier_text, quantity});
  ++order.next_line_record;
  ++order.lines_filed;
}

// Shows the item, then asks for confirmation and a quantity. Declining or an empty quantity goes
// back to kDraw with nothing filed, and the order goes on under the same number.
EntryStep OfferItem(System& sys, OrderInProgress& order, RecordNumber slot, ItemRecord& item) {
  const ItemDetailRecord detail = ReadDetail(sys, slot);
  bool costs = order.show_costs == 'Y';
  float cost = costs ? Number(detail.COST) : 0;
  WriteAt(sys, 10, 9, ":");
  Write(sys, Field(item.ITEM));
  WriteAt(sys, 10, 38, ":");
  Write(sys, Field(detail.TYP));
  if (costs) {
    WriteAt(sys, 10, 69, ":");
    Write(sys, MaskNumber("######.##", cost));
    WriteAt(sys, 10, 6, Field(detail.CCD));
  }
  WriteAt(sys, 14, 1, "IS THIS THE ITEM YOU WANT  ? ");
  if (!AskYesNo(sys)) return EntryStep::kDraw;
  Write(sys, "Y");
  Write(sys, "                QUANTITY TO ORDER  ? ");
  std::string quantity = ReadLine(sys);
  if (quantity.empty()) return EntryStep::kDraw;
  float qty = ReadNumber(quantity);
  if (costs) {
    // The product is formed in double and then reduced to single, for example 12 at 2.50 gives
    // 30.00. This comes before FileLine, so a failure here leaves no line behind.
    const float extended = SingleResult(static_cast<double>(qty) * cost, kOrderEntryCostLocation);
    WriteAt(sys, 11, 53, "x");
    Write(sys, MaskNumber("#########", qty));
    Write(sys, " = ");
    Write(sys, MaskNumber("$$########.##", extended));
  }
  WriteAt(sys, 10, 1, NumberDisplay(qty));
  ClearAt(sys, 14, 1, 79);
  TimedMessage(sys, 15, 20, "FILING, STAND-BY", kStandByPause);
  // The quantity is filed as the typed text; qty serves only the display.
  FileLine(sys, order, slot, item, quantity);
  return EntryStep::kDraw;
}

}  // namespace

EntryStep StockNumberEntry(System& sys, OrderInProgress& order) {
  WriteAt(sys, 14, 1, "ENTER STOCK NUMBER OF ITEM:  ");
  std::string text = ReadLine(sys);
  // The commands are open only at their point of the order; elsewhere they are stock numbers.
  if (order.lines_filed == 0) {
    if (text == "Q") return EntryStep::kQuestions;
  } else {
    if (text == "E") return EntryStep::kComplete;
    if (text == "LL") return EntryStep::kList;
  }
  // Length is checked on the typed text, before IndexText and the lookup; an empty text just asks
  // again.
  if (text.size() > kStockNumberLen) return NotFound(sys);
  if (text.empty()) return EntryStep::kStockNumber;
  text = IndexText(text);
  const RecordNumber slot = FindSlot(sys, text);
  ItemRecord item = ReadItem(sys, slot);
  // The slot found is accepted only if its record carries the same stock number, which also turns
  // away a slot holding another item.
  if (Field(item.ITEM) != text) return NotFound(sys);
  const ItemStatus status = StatusOf(item);
  // Keeps an item from being ordered twice in one order. It is tested ahead of IsStocked so that
  // the operator gets this message and not "not found".
  if (status == ItemStatus::kOnOrderBeingEntered) {
    TimedMessage(sys, 14, 1, "ITEM IS ALREADY CONTAINED IN THIS PURCHASE ORDER!", kMessagePause);
    return EntryStep::kOrderNumber;
  }
  if (!IsStocked(status)) return NotFound(sys);
  return OfferItem(sys, order, slot, item);
}

}  // namespace qs
