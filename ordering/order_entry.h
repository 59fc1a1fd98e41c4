// The steps of purchase-order creation: each screen of it returns the step that follows.
#pragma once

#include "ordering/purchase_order.h"

namespace qs {

enum class EntryStep {
  kFindLineRecord,  // where the first line of a new order goes, then the questions
  kQuestions,       // the two questions and the supplier number
  kQuit,            // compaction, then the order/receive menu
  kOrderNumber,     // LPO.DAT read again, then the order screen
  kDraw,            // the order screen drawn afresh
  kStockNumber,     // the stock-number prompt
  kList,            // "LL"
  kComplete,        // "E"
};

// Draws the order screen, reading the supplier record again.
void DrawOrderScreen(System& sys, OrderInProgress& order);
// The stock-number prompt and everything that follows from the typed text.
EntryStep StockNumberEntry(System& sys, OrderInProgress& order);

}  // namespace qs
