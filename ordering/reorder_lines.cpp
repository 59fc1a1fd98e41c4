// The reorder list's screen page and its printed page parts.
#include "ordering/reorder_lines.h"

#include <string>

#include "console/console.h"
#include "text/number_text.h"

namespace qs {

namespace {

// The same columns on screen and paper; headings and data deliberately do not line up.
void PutItemLine(LineWriter& out, const ItemRecord& item, const ItemDetailRecord& detail,
                 float quantity) {
  // Each Tab sets the start of the next column: type at 22, quantity at 60, supplier at 76. The
  // caller supplies the quantity already worked out.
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

void DrawReorderPage(System& sys) {
  sys.screen.Clear();
  PaintLabels(sys, {{1, 23, " NOW LISTING ITEMS AT REORDER LEVEL "},
                    {2, 2, "STOCK NUMBER"},
                    {2, 30, "DESCRIPTION"},
                    {2, 56, "QTY. TO ORDER"},
                    {2, 72, "SUPPLIER"}});
  // The closing true ends the line after the rule on row 3, so the first ShowReorderLine starts on
  // row 4.
  WriteAt(sys, 3, 1, std::string(79, '-'), true);
}

void ShowReorderLine(System& sys, const ItemRecord& item, const ItemDetailRecord& detail,
                     float quantity) {
  // Writes at the current cursor row and does no paging; the caller must count lines.
  PutItemLine(sys.screen, item, detail, quantity);
}

void PrintReorderLine(Printer& printer, const ItemRecord& item, const ItemDetailRecord& detail,
                      float quantity) {
  PutItemLine(printer, item, detail, quantity);
}

// Three empty lines, the title, one empty line, the column names and the rule make 7, which must
// stay equal to kReorderHeadingLines.
void PrintReorderHeading(Printer& p) {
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
