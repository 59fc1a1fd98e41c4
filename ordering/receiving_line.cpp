// The receiving screen of one order line: a receipt (full, partial or over-shipment) or
// the deletion of the line, and the release of the item once no open line names it.
#include <string>

#include "console/console.h"
#include "model/item_store.h"
#include "model/open_orders.h"
#include "ordering/receiving_state.h"
#include "text/locations.h"
#include "text/number_text.h"

namespace qs {

namespace {

// True when the receiving screen is to be shown again for the same line.
bool PostReceipt(System& sys, const LineInHand& c, float received) {
  ItemDetailRecord updated;
  if (!PrepareReceipt(sys, c, received, updated)) {
    TimedMessage(sys, 14, 9, "QUANTITY TOO LARGE: ON HAND OR YEAR-TO-DATE TOTAL WOULD NOT FIT!",
                 kMessagePause);
    return true;
  }
  sys.screen.LineBreak();
  sys.screen.LineBreak();
  Write(sys, received > 1 ? "ITEMS RECEIVED  >>" : "ITEM RECEIVED  >>");
  WriteNumber(sys, received, true);
  ClearAt(sys, 23, 1, 77);
  const char answer = ConfirmPrompt(sys);
  if (answer == 'N' || answer == 'n') return true;
  ReceiveOnLine(sys, c, updated, received, [&sys](ShipmentKind kind) {
    switch (kind) {
      case ShipmentKind::kFull:
        WriteAt(sys, 14, 25, "FULL SHIPMENT OF THIS ITEM!");
        break;
      case ShipmentKind::kPartial:
        WriteAt(sys, 14, 25, "PARTIAL SHIPMENT OF THIS ITEM!");
        break;
      case ShipmentKind::kOver:
        WriteAt(sys, 14, 27, "OVERSHIPMENT OF THIS ITEM!");
        break;
    }
    Pause(sys, kMessagePause);
  });
  return false;
}

// True when the receiving screen is to be shown again for the same line.
bool DeleteLine(System& sys, const LineInHand& c) {
  sys.screen.LineBreak();
  sys.screen.Tab(20);
  Write(sys, "DO YOU WANT THIS ITEM DELETED  ? ");
  const int key = GetKey(sys);
  if (key == 'N') {
    Write(sys, "N", true);
    return true;
  }
  if (key != 'Y') return false;
  Write(sys, "Y", true);
  DeleteOrderLine(sys, c);
  return false;
}

void NotFound(System& sys) {
  sys.screen.LineBreak();
  Write(sys, "...Item Not Found!", true);
  sys.screen.LineBreak();
  Write(sys, "<RETURN>");
  ReturnPause(sys);
}

// True when the receiving screen is to be shown again for the same line.
bool ReceiveOnce(System& sys, const ReceivingState& st, LineInHand& c) {
  const SlotRecords records = ReadSlot(sys, c.slot);
  const ItemDetailRecord& detail = records.detail;
  c.item = records.item;
  c.line = FindOrderLine(sys, st.sought, c.slot_value);
  if (c.line == 0) {
    NotFound(sys);
    return false;
  }
  sys.screen.Clear();
  WriteAt(sys, 2, 1, "ITEM               >> ");
  WriteAt(sys, 2, 25, Field(c.item.ITEM));
  WriteAt(sys, 4, 1, "MODEL#/TYPE        >> ");
  WriteAt(sys, 4, 25, Field(detail.TYP));
  KeyBar(sys, 23, {{10, "DELETE = Delete Item"}, {45, "Ret = Just Looking"}});
  WriteAt(sys, 10, 20, "HOW MANY ITEMS RECEIVED THIS ORDER  ? ");
  const std::string answer = ReadLine(sys);
  if (answer == "DELETE") return DeleteLine(sys, c);
  const float received = ReadNumber(answer);
  if (received <= 0) return false;
  return PostReceipt(sys, c, received);
}

}  // namespace

void ReceiveLine(System& sys, const ReceivingState& st, std::size_t item) {
  LineInHand c;
  c.slot_value = ReadNumber(st.listed[item - 1]);
  c.slot = WholeNumber(c.slot_value, kReceivingChosenSlotLocation);
  while (ReceiveOnce(sys, st, c)) {
  }
}

}  // namespace qs
