// The company's address block of the printed reports.
#include "console/company_heading.h"

#include "text/number_text.h"

namespace qs {

void PrintCompanyAddress(System& sys, int col) {
  Printer& p = sys.printer;
  p.Tab(col);
  p.Line(sys.machine.COMPANY);
  p.Tab(col);
  p.Line(sys.machine.STREET);
  p.Tab(col);
  p.Put(sys.machine.CITYST);
  p.NextZone();
  p.Line(NumberDisplay(sys.machine.ZIP));
}

}  // namespace qs
