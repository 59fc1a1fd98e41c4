// The reorder list's selection rule, its screen page and its printed page parts.
#include "ordering/reorder_lines.h"

#include <string>

#include "console/console.h"
#include "storage/number_text.h"

namespace qs {

namespace {

// The same columns on screen and paper; headings and data deliberately do not line up.
void PutItemLine(LineWriter& out, const ItemRecord& item, const ItemDetailRecord& detail,
                 float quantity) {
  out.Put(Field(item.ITEM));
  out.Tab(22);
  out.Put(Field(detail.TYP));
  out.Tab(60);
  out.Put(NumberDisplay(quantity));
  out.Tab(76);
  out.Put(Field(detail.SUPP));
  out.LineBreak();
}

}  // namespace

bool SelectForReorder(System& sys, long slot, ItemDetailRecord& detail, ItemRecord& item,
                      float& quantity) {
  sys.invent2.Get(slot, detail);
  const double on_hand = ReadNumber(Field(detail.SOH));
  const double level = ReadNumber(Field(detail.ROL));
  if (on_hand > level) return false;
  sys.invent.Get(slot, item);
  if (Status(item.STAT) != 'A') return false;
  const double average = ReadNumber(Field(detail.QTR));
  // An item with neither a level nor an average is not kept in stock at all.
  if (level == 0 && average == 0) return false;
  quantity = SingleResult(average - on_hand, 5308);
  if (quantity <= 0) quantity = 1;
  return true;
}

void DrawReorderPage(System& sys) {
  sys.screen.Clear();
  WriteAt(sys, 1, 23, " NOW LISTING ITEMS AT REORDER LEVEL ");
  WriteAt(sys, 2, 2, "STOCK NUMBER");
  WriteAt(sys, 2, 30, "DESCRIPTION");
  WriteAt(sys, 2, 56, "QTY. TO ORDER");
  WriteAt(sys, 2, 72, "SUPPLIER");
  WriteAt(sys, 3, 1, std::string(79, '-'), true);
}

void ShowReorderLine(System& sys, const ItemRecord& item, const ItemDetailRecord& detail,
                     float quantity) {
  PutItemLine(sys.screen, item, detail, quantity);
}

void PrintReorderLine(System& sys, const ItemRecord& item, const ItemDetailRecord& detail,
                      float quantity) {
  PutItemLine(sys.printer, item, detail, quantity);
}

void PrintReorderHeading(System& sys) {
  Printer& p = sys.printer;
  p.EmptyLines(3);
  p.Tab(25);
  p.Line("STOCK ITEMS AT REORDER LEVEL");
  p.EmptyLines(1);
  p.Tab(2);
  p.Put("STOCK NUMBER");
  p.Tab(30);
  p.Put("DESCRIPTION");
  p.Tab(56);
  p.Put("QTY. TO ORDER");
  p.Tab(72);
  p.Line("SUPPLIER");
  p.Line(std::string(79, '-'));
}

}  // namespace qs
