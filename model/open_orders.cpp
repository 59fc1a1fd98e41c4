// The scans over OPENPO.DAT and the transactions of an order's lines.
#include "model/open_orders.h"

#include "model/item_status.h"
#include "model/number_field.h"
#include "model/order_number.h"
#include "storage/change.h"
#include "storage/locations.h"
#include "storage/number_text.h"

namespace qs {

bool ForEachOpenLine(Stock& stock, const std::function<bool(const OpenLine&)>& visit) {
  bool written = false;
  OpenOrderLine line;
  for (RecordNumber rec = 1; !stock.openpo.Get(rec, line); ++rec) {
    if (IsWritten(line)) written = true;
    if (!IsOpen(line)) continue;
    if (!visit(OpenLine{rec, line})) break;
  }
  return written;
}

OpenOrderLine ReadOrderLine(Stock& stock, RecordNumber record) {
  OpenOrderLine line;
  stock.openpo.Get(record, line);
  return line;
}

bool ReadOrderLine(Stock& stock, RecordNumber record, OpenOrderLine& line) {
  return stock.openpo.Get(record, line);
}

RecordNumber FirstLineRecord(Stock& stock) {
  OpenOrderLine line;
  if (stock.openpo.Get(1, line)) return 11;
  RecordNumber rec = 2;
  while (!stock.openpo.Get(rec, line)) ++rec;
  return rec + 11;
}

bool IsLineOf(const OpenOrderLine& line, float po_number) {
  return Number(line.LPONO) == po_number;
}

RecordNumber FindOrderLine(Stock& stock, float po_number, float slot) {
  OpenOrderLine line;
  for (RecordNumber rec = 1; !stock.openpo.Get(rec, line); ++rec) {
    if (Number(line.LPONO) == po_number && Number(line.LITEM) == slot) return rec;
  }
  return 0;
}

bool AnyOpenLineNames(Stock& stock, float slot) {
  bool named = false;
  ForEachOpenLine(stock, [&](const OpenLine& open) {
    named = Number(open.line.LITEM) == slot;
    return !named;
  });
  return named;
}

RecordNumber SlotOfLine(const OpenOrderLine& line, int location) {
  return WholeNumber(Number(line.LITEM), location);
}

void FileOrderLine(Stock& stock, RecordNumber record, RecordNumber slot, ItemRecord& item,
                   const NewLine& fields) {
  // One change: an item marked for the order always has its line, and a line its item.
  Change change(stock.journal);
  SetStatus(item, ItemStatus::kOnOrderBeingEntered);
  SetLeft(item.PONO, fields.po_text);
  WriteItem(stock, slot, item);
  OpenOrderLine line;
  SetLeft(line.LITEM, NumberText(static_cast<float>(slot)));
  SetLeft(line.LDATE, fields.date);
  SetLeft(line.LPONO, fields.po_text);
  SetLeft(line.LSUPP, fields.supplier_text);
  SetLeft(line.LQTY, fields.quantity);
  SetOpen(line, true);
  stock.openpo.Put(record, line);
  change.Commit();
}

void CommitCompletedOrder(Stock& stock, float po_number) {
  Change change(stock.journal);
  WriteNextOrderNumber(stock, po_number + 1);
  MarkOrderedItems(stock);
  change.Commit();
}

void MarkOrderedItems(Stock& stock) {
  // One change (or part of the order's): every item of the order goes on order, or none;
  // the items are flushed together when it commits, not one by one.
  Change change(stock.journal);
  ItemRecord item;
  for (RecordNumber slot = 1; slot <= stock.ItemCount + 10; ++slot) {
    stock.invent.Get(slot, item);
    if (StatusOf(item) != ItemStatus::kOnOrderBeingEntered) continue;
    SetStatus(item, ItemStatus::kOnOrder);
    stock.invent.Put(slot, item);
  }
  change.Commit();
}

namespace {

// The item goes back to active only when no open line of any order still names it.
void Release(Stock& stock, const LineInHand& in_hand) {
  if (AnyOpenLineNames(stock, in_hand.slot_value)) return;
  ItemRecord item = in_hand.item;
  SetStatus(item, ItemStatus::kActive);
  WriteItem(stock, in_hand.slot, item);
}

void CloseLine(Stock& stock, RecordNumber record, OpenOrderLine& line) {
  SetOpen(line, false);
  stock.openpo.Put(record, line);
}

}  // namespace

bool PrepareReceipt(Stock& stock, const LineInHand& in_hand, float received,
                    ItemDetailRecord& updated) {
  updated = ReadDetail(stock, in_hand.slot);
  const double ytd_before = Number(updated.YTD);
  const double soh_before = Number(updated.SOH);
  const float year_to_date = SingleResult(ytd_before + received, kReceivingYtdLocation);
  const float on_hand = SingleResult(soh_before + received, kReceivingOnHandLocation);
  ItemDetailRecord changed = updated;
  // Both are checked before either is kept: a refused receipt changes nothing.
  const bool fits = SetNumber(changed.YTD, year_to_date) && SetNumber(changed.SOH, on_hand);
  if (fits) updated = changed;
  return fits;
}

void ReceiveOnLine(Stock& stock, const LineInHand& in_hand, const ItemDetailRecord& updated,
                   float received, const std::function<void(ShipmentKind)>& announce) {
  // One change, the message between its writes included: the stock counted, the line
  // lowered or closed and the item released together, or none of them.
  Change change(stock.journal);
  WriteDetail(stock, in_hand.slot, updated);
  OpenOrderLine line = ReadOrderLine(stock, in_hand.line);
  const float outstanding = Number(line.LQTY);
  if (received == outstanding) {
    announce(ShipmentKind::kFull);
    CloseLine(stock, in_hand.line, line);
  } else if (received < outstanding) {
    announce(ShipmentKind::kPartial);
    // Cut to the field as it always was: the rest is smaller than a quantity that fitted.
    SetLeft(line.LQTY, NumberText(outstanding - received));
    stock.openpo.Put(in_hand.line, line);
  } else {
    announce(ShipmentKind::kOver);
    CloseLine(stock, in_hand.line, line);
  }
  Release(stock, in_hand);
  change.Commit();
}

void DeleteOrderLine(Stock& stock, const LineInHand& in_hand) {
  // One change: the line closed and the item released together.
  Change change(stock.journal);
  OpenOrderLine line = ReadOrderLine(stock, in_hand.line);
  CloseLine(stock, in_hand.line, line);
  Release(stock, in_hand);
  change.Commit();
}

}  // namespace qs
