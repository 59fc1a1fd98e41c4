// The open orders: the lines of OPENPO.DAT, the scans over them and the order transactions
// (filing a line, receiving on it, deleting it, completing an order). Every scan runs to
// the end of the file: lines are written past the old end, so a bound tied to ItemCount
// would miss whole orders.
#pragma once

#include <functional>
#include <string>

#include "model/item_store.h"
#include "model/stock.h"
#include "storage/records.h"

namespace qs {

// An open line and its record in OPENPO.DAT.
struct OpenLine {
  RecordNumber record;
  const OpenOrderLine& line;
};

// Calls `visit` for each open line from record 1 to the end of the file, in record order;
// `visit` returns false to stop. No number is read here: the status is tested first, so a
// closed line never fails on its numbers, and each visitor reads only the ones it needs.
// True when a written line (open or closed) was met on the way: so one pass serves a screen
// that needs both.
bool ForEachOpenLine(Stock& stock, const std::function<bool(const OpenLine&)>& visit);

OpenOrderLine ReadOrderLine(Stock& stock, RecordNumber record);
// The line at `record`; false when the read met the end of the file.
bool ReadOrderLine(Stock& stock, RecordNumber record, OpenOrderLine& line);

// Where a new order's first line goes: record 11 of an empty file, otherwise 11 records
// past the first record whose read meets the end of the file.
RecordNumber FirstLineRecord(Stock& stock);

// A line belongs to an order when the value of its LPONO equals the order's number: by
// value, not by text, as the text of order 5 begins the texts of orders 50 to 59 too.
bool IsLineOf(const OpenOrderLine& line, float po_number);
// The first line of the order naming the slot, open or not; 0 when there is none.
RecordNumber FindOrderLine(Stock& stock, float po_number, float slot);
// True when an open line of any order names the slot.
bool AnyOpenLineNames(Stock& stock, float slot);

// The item slot a line names (LITEM as a whole number; `location` for an overflow).
RecordNumber SlotOfLine(const OpenOrderLine& line, int location);

// Files one line of an order at `record`: the item (`slot`, with its record as read)
// marked on the order being entered with the order's number, then the line itself.
struct NewLine {
  std::string po_text;        // number text of the order's number
  std::string date;           // mm/dd/yy
  std::string supplier_text;  // as typed; cut to its two characters
  std::string quantity;       // as typed
};
void FileOrderLine(Stock& stock, RecordNumber record, RecordNumber slot, ItemRecord& item,
                   const NewLine& line);

// Once an order is complete, every item slot up to ItemCount + 10 placed on an order ("C")
// becomes an item on order ("O"), which is what receiving looks for.
void MarkOrderedItems(Stock& stock);

// An order completed: LPO.DAT given the number after it and its items marked on order, in one
// change, so the next order's number never advances without this order's items on order.
void CommitCompletedOrder(Stock& stock, float po_number);

// The line being received: the slot it names (LITEM's value as read, and as a record number),
// the item record as read when the line was chosen, and the OPENPO.DAT record of the line.
struct LineInHand {
  float slot_value = 0;
  RecordNumber slot = 0;
  RecordNumber line = 0;  // 0 when the order has no line naming the slot
  ItemRecord item;
};

enum class ShipmentKind { kFull, kPartial, kOver };

// The slot's detail with `received` added to on hand and year to date, into `updated`;
// false when either number text would not fit, and the receipt is refused.
bool PrepareReceipt(Stock& stock, const LineInHand& in_hand, float received,
                    ItemDetailRecord& updated);
// Writes the updated detail, then the line: closed when the shipment is full or over (an
// over-shipment is taken in whole and the line is done with), its quantity lowered when
// partial. `announce` is told which, before the line is written. Then the item is released.
void ReceiveOnLine(Stock& stock, const LineInHand& in_hand, const ItemDetailRecord& updated,
                   float received, const std::function<void(ShipmentKind)>& announce);
// The line closed with nothing received: quantities and totals stay as they are. Then the
// item is released.
void DeleteOrderLine(Stock& stock, const LineInHand& in_hand);

}  // namespace qs
