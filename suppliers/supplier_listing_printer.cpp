// The printed supplier master listing: one page of 66 lines at a time, its heading, the
// blocks, the progress lines on the screen and the empty lines that finish the page.
#include "console/company_heading.h"
#include "console/console.h"
#include "suppliers/suppliers.h"
#include "text/number_text.h"

namespace qs {

namespace {

// 10 heading lines and 56 for blocks and empty lines make the page.
constexpr int kBodyLines = 56;
constexpr int kPageFull = 50;

void PrintHeading(System& sys, int page) {
  Printer& p = sys.printer;
  p.EmptyLines(3);
  PrintCompanyAddress(sys, 25);
  p.Line();
  p.Tab(29);
  p.Line("SUPPLIER MASTER LISTING");
  p.Tab(37);
  p.Put(sys.TodayDate);
  p.Tab(60);
  p.Line("PAGE " + NumberDisplay(static_cast<float>(page)));
  p.Line(SupplierRule());
}

void ShowProgress(System& sys, long number, const SupplierRecord& rec) {
  WriteNumber(sys, static_cast<float>(number));
  sys.screen.Tab(6);
  Write(sys, Field(rec.SNAME), true);
}

}  // namespace

void PrintSupplierPage(System& sys, long& number, int page) {
  PrintHeading(sys, page);
  int lines = 0;
  for (; static_cast<float>(number) <= sys.machine.SUPPMAX; ++number) {
    const SupplierRecord rec = ReadSupplier(sys, number);
    if (!InUse(rec)) continue;
    for (const std::string& line : SupplierBlock(number, rec)) sys.printer.Line(line);
    ShowProgress(sys, number, rec);
    lines += 3;
    if (lines >= kPageFull) break;
  }
  sys.printer.EmptyLines(kBodyLines - lines);
}

}  // namespace qs
