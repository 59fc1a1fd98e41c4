// Purchase-order creation: where the order's lines go, the two questions, the supplier
// check, and the loop over the order's steps. It is left only through "Q".
#include "ordering/order_entry.h"

#include <cmath>

#include "console/console.h"
#include "console/steps.h"
#include "model/data_files.h"
#include "model/open_orders.h"
#include "model/supplier_store.h"
#include "ordering/ordering.h"
#include "text/number_text.h"

namespace qs {

namespace {

// 'Y', 'N' or 'Q', shown after the question unless it is 'Q'.
char YesNoOrQuit(System& sys) {
  const char key = WaitForKey(sys, "QYN");
  if (key != 'Q') Write(sys, std::string(1, key), true);
  return key;
}

// Returning to kFindLineRecord drops the whole start of the order: the line record is looked up
// again and both questions are asked anew, not just the supplier number.
EntryStep NoSupplier(System& sys, float number) {
  WriteAt(sys, 8, 20, "THERE IS NO SUPPLIER LISTED FOR NUMBER # > ");
  WriteNumber(sys, number);
  Pause(sys, kMessagePause);
  TimedMessage(sys, 10, 20, "CHECK SUPPLIER RECORDS TO VERIFY LISTINGS. ", kMessagePause);
  return EntryStep::kFindLineRecord;
}

// Turns supplier_text into a number, a slot and a record. The range checks come before the read,
// so ReadSupplier is only given slots from 1 to 32767.
EntryStep CheckSupplier(System& sys, OrderInProgress& order) {
  order.supplier_number = ReadNumber(order.supplier_text);
  // Zero or a negative number starts over without a message.
  if (order.supplier_number <= 0) return EntryStep::kFindLineRecord;
  // A number that names no record at all is simply no supplier.
  if (order.supplier_number >= 32767.5f) return NoSupplier(sys, order.supplier_number);
  // Halves round away from zero, so 0.5 names record 1 and 32767.4 names 32767; the limit above
  // keeps the result from reaching 32768.
  order.supplier_slot = std::lround(order.supplier_number);
  // A positive fraction such as 0.4 passes the first check but rounds to 0, which is no record.
  if (order.supplier_slot < 1) return NoSupplier(sys, order.supplier_number);
  order.supplier = ReadSupplier(sys, order.supplier_slot);
  if (!IsActive(order.supplier)) return NoSupplier(sys, order.supplier_number);
  return EntryStep::kOrderNumber;
}

// Runs at the start of each order and again when "Q" is typed at the stock-number prompt. Clearing
// lines_filed here makes StockNumberEntry accept "Q", and treat "E" and "LL" as stock numbers,
// until a line is filed.
EntryStep Questions(System& sys, OrderInProgress& order) {
  sys.screen.Clear();
  order.lines_filed = 0;
  WriteAt(sys, 23, 30, "Press < Q > to Quit");
  WriteAt(sys, 1, 28, " MANUAL PURCHASE ORDERS ");
  WriteAt(sys, 4, 20, "DO YOU WANT TO DISPLAY COST FOR EACH ITEM  ? ");
  order.show_costs = YesNoOrQuit(sys);
  if (order.show_costs == 'Q') return EntryStep::kQuit;
  WriteAt(sys, 6, 20, "DO YOU WANT A HARD COPY OF THIS PO#  ? ");
  order.printed_copy = YesNoOrQuit(sys);
  if (order.printed_copy == 'Q') return EntryStep::kQuit;
  WriteAt(sys, 8, 20, "ENTER SUPPLIER # TO ORDER FROM:  ");
  order.supplier_text = ReadLine(sys);
  if (order.supplier_text == "Q") return EntryStep::kQuit;
  return CheckSupplier(sys, order);
}

}  // namespace

// One OrderInProgress lives through all the steps, so whatever a step does not reset carries over
// to the next. kQuit has no handler because it ends the loop.
OrderStep CreatePurchaseOrders(System& sys) {
  OrderInProgress order;
  RunSteps<EntryStep, OrderInProgress>(sys, order, EntryStep::kFindLineRecord, {EntryStep::kQuit},
                                       {{EntryStep::kFindLineRecord,
                                         [](System& s, OrderInProgress& o) {
                                           // Looked up once for each order; FileLine then advances
                                           // it. "Q" may go back to kQuestions without a new
                                           // lookup because it is accepted only while no line has
                                           // been filed.
                                           o.next_line_record = FirstLineRecord(s);
                                           return EntryStep::kQuestions;
                                         }},
                                        {EntryStep::kQuestions, Questions},
                                        {EntryStep::kOrderNumber,
                                         [](System& s, OrderInProgress& o) {
                                           // NextOrderNumber only reads LPO.DAT, so passing here
                                           // again after a listing or a refused stock number uses
                                           // up no number.
                                           o.po_number = NextOrderNumber(s);
                                           return EntryStep::kDraw;
                                         }},
                                        {EntryStep::kDraw,
                                         [](System& s, OrderInProgress& o) {
                                           DrawOrderScreen(s, o);
                                           return EntryStep::kStockNumber;
                                         }},
                                        {EntryStep::kStockNumber, StockNumberEntry},
                                        {EntryStep::kList,
                                         [](System& s, OrderInProgress& o) {
                                           // The listing clears the screen, so the way back must
                                           // lead through kDraw.
                                           ListOrderLines(s, o);
                                           return EntryStep::kOrderNumber;
                                         }},
                                        {EntryStep::kComplete, [](System& s, OrderInProgress& o) {
                                           CompleteOrder(s, o);
                                           return EntryStep::kFindLineRecord;
                                         }}});
  // Runs after the last step, when next_line_record is no longer needed.
  OpenOrderCompaction(sys);
  return OrderStep::kOrderMenu;
}

}  // namespace qs
