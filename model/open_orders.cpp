// The scans over OPENPO.DAT and the transactions of an order's lines.
#include "model/open_orders.h"

#include <algorithm>

#include "model/history.h"
#include "model/item_status.h"
#include "model/number_field.h"
#include "model/order_number.h"
#include "storage/change.h"
#include "text/failure.h"
#include "text/locations.h"
#include "text/number_text.h"

namespace qs {

namespace {

// A number field of a line as the history writes it: no padding either side.
template <std::size_t N>
std::string NumberFieldText(const char (&field)[N]) {
  std::string text = HistoryText(field);
  return text.substr(std::min(text.find_first_not_of(' '), text.size()));
}

std::optional<double> QuantityOf(std::string_view text) {
  try {
    return ReadNumber(text);
  } catch (const Failure&) {
    return std::nullopt;
  }
}

// The line of a change to one item that leaves its quantity on hand as it is.
HistoryLine OrderHistoryLine(Stock& stock, HistoryKind change, RecordNumber slot,
                             const ItemRecord& item, const OpenOrderLine& line) {
  const SlotRecords records{item, ReadDetail(stock, slot)};
  HistoryLine h = ItemHistoryLine(change, &records, records);
  h.quantity = QuantityOf(std::string_view(line.LQTY, sizeof line.LQTY));
  h.order_number = NumberFieldText(line.LPONO);
  h.supplier = NumberFieldText(line.LSUPP);
  return h;
}

}  // namespace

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
  RecordHistory(stock, OrderHistoryLine(stock, HistoryKind::kOrderLine, slot, item, line));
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
    const SlotRecords records{item, ReadDetail(stock, slot)};
    HistoryLine h = ItemHistoryLine(HistoryKind::kOrderPlaced, &records, records);
    h.order_number = NumberFieldText(item.PONO);
    RecordHistory(stock, std::move(h));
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
  const SlotRecords before{in_hand.item, ReadDetail(stock, in_hand.slot)};
  WriteDetail(stock, in_hand.slot, updated);
  OpenOrderLine line = ReadOrderLine(stock, in_hand.line);
  HistoryLine h = ItemHistoryLine(HistoryKind::kReceipt, &before, {in_hand.item, updated});
  h.quantity = received;
  h.order_number = NumberFieldText(line.LPONO);
  h.supplier = NumberFieldText(line.LSUPP);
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
    h.detail = "OVERSHIPMENT OF THIS ITEM!";
    CloseLine(stock, in_hand.line, line);
  }
  Release(stock, in_hand);
  RecordHistory(stock, std::move(h));
  change.Commit();
}

void DeleteOrderLine(Stock& stock, const LineInHand& in_hand) {
  // One change: the line closed and the item released together.
  Change change(stock.journal);
  OpenOrderLine line = ReadOrderLine(stock, in_hand.line);
  RecordHistory(stock, OrderHistoryLine(stock, HistoryKind::kOrderLineDeleted, in_hand.slot,
                                        in_hand.item, line));
  CloseLine(stock, in_hand.line, line);
  Release(stock, in_hand);
  change.Commit();
}

}  // namespace qs
