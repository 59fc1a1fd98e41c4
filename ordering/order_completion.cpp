// "E": the printed copy of the order when it was asked for, then LPO.DAT advanced and the
// verification pass, which commit the order.
#include "model/open_orders.h"
#include "ordering/purchase_order.h"
#include "text/failure.h"
#include "text/locations.h"
#include "text/number_text.h"

namespace qs {

namespace {

void CommitOrder(System& sys, const OrderInProgress& order) {
  ShowVerification(sys);
  CommitCompletedOrder(sys, order.po_number);
}

// A page of the copy is 17 heading lines, 2 column-head lines and 47 more.
void BeginPage(System& sys, const OrderInProgress& order, int page) {
  Printer& p = sys.printer;
  PrintOrderHeading(sys, order, page);
  p.Put("QTY.");
  p.Tab(10);
  p.Put("ITEM");
  p.Tab(39);
  p.Put("MODEL #/TYPE");
  if (order.show_costs == 'Y') {
    p.Tab(74);
    p.Put("COST");
  }
  p.LineBreak();
  p.Line(std::string(79, '-'));
}

void FeedOutPage(System& sys, int lines_used) {
  sys.printer.EmptyLines(47 - lines_used);
}

}  // namespace

void PrintOrderCopy(System& sys, const OrderInProgress& order) {
  Printer& p = sys.printer;
  bool costs = order.show_costs == 'Y';
  float total = 0;
  int page = 1;
  int lines_used = 0;
  BeginPage(sys, order, page);
  // The order's first line may lie well past ItemCount + 20: read to the end of the file.
  ForEachOpenLine(sys, [&](const OpenLine& open) {
    const OpenOrderLine& line = open.line;
    if (!IsLineOf(line, order.po_number)) return true;
    LineItem li = ReadLineItem(sys, line, kOrderCopySlotLocation);
    p.Tab(2);
    p.Put(Field(line.LQTY));
    p.Tab(9);
    p.Put(":");
    p.Put(Field(li.item.ITEM));
    p.Tab(38);
    p.Put(":");
    p.Put(Field(li.detail.TYP));
    if (costs) {
      float cost = ExtendedCost(li, line, kOrderCopyCostLocation);
      p.Tab(70);
      p.Put(":");
      p.Put(MaskNumber("#####.##", cost));
      total = SingleResult(static_cast<double>(total) + cost, kOrderCopyTotalLocation);
    }
    p.LineBreak();
    p.LineBreak();
    lines_used += 2;
    if (lines_used < 25) return true;
    FeedOutPage(sys, lines_used);
    lines_used = 0;
    BeginPage(sys, order, ++page);
    return true;
  });
  if (costs) {
    p.Tab(68);
    p.Line(std::string(12, '-'));
    p.Tab(61);
    p.Put("TOTAL  ");
    p.Line(MaskNumber("$$######.##", total));
    lines_used += 2;
  }
  FeedOutPage(sys, lines_used);
  p.End();
}

void CompleteOrder(System& sys, const OrderInProgress& order) {
  if (order.printed_copy != 'Y') {
    CommitOrder(sys, order);
    return;
  }
  // The lines are filed already: a copy cut short by the printer must not leave the number
  // to the next order nor the items marked "C", so the order is committed before the
  // failure goes on to the error screen.
  try {
    PrintOrderCopy(sys, order);
  } catch (const Failure&) {
    CommitOrder(sys, order);
    throw;
  }
  CommitOrder(sys, order);
}

}  // namespace qs
