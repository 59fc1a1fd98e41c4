// The heading block of every page of a printed purchase order: exactly 17 lines.
#include "ordering/purchase_order.h"
#include "text/number_text.h"

namespace qs {

namespace {

// Installation texts are cut at column 80, so that a long one cannot push a heading line
// onto a second printed line and break the page count.
void PutCut(Printer& p, const std::string& text) {
  std::size_t room = static_cast<std::size_t>(kCols + 1 - p.col());
  p.Put(text.substr(0, room));
}

}  // namespace

void PrintOrderHeading(System& sys, const OrderInProgress& order, int page) {
  Printer& p = sys.printer;
  const SupplierRecord& s = order.supplier;
  const InstallationFile& m = sys.machine;
  p.EmptyLines(2);
  p.Tab(32);
  p.Line("PURCHASE ORDER");
  p.Tab(35);
  p.Put(sys.TodayDate);
  p.Tab(65);
  p.Line("PAGE " + NumberDisplay(static_cast<float>(page)));
  p.EmptyLines(2);
  p.Tab(25);
  p.Line("ACCOUNT # " + Field(s.SACCT));
  p.Tab(25);
  p.Line("PURCHASE ORDER ........ " + NumberDisplay(order.po_number) + " ........");
  p.EmptyLines(2);
  p.Tab(7);
  p.Put("TO: ");
  p.Tab(45);
  p.Line("FROM: ");
  p.Tab(10);
  p.Put(Field(s.SNAME));
  p.Tab(50);
  PutCut(p, m.COMPANY);
  p.LineBreak();
  p.Tab(10);
  p.Put(Field(s.SADDR));
  p.Tab(50);
  PutCut(p, m.STREET);
  p.LineBreak();
  p.Tab(10);
  p.Put(Field(s.SCITY));
  p.Put(Field(s.SZIP));
  p.Tab(50);
  PutCut(p, m.CITYST + "   " + NumberDisplay(m.ZIP));
  p.LineBreak();
  p.Tab(10);
  p.Put(Field(s.SPHONE));
  p.Tab(50);
  PutCut(p, m.PHONE);
  p.LineBreak();
  p.EmptyLines(2);
}

}  // namespace qs
