// The printed supplier master listing: pages of 66 lines, each its heading, the blocks and
// the empty lines that finish it. What the screen shows meanwhile is the caller's.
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

}  // namespace

// The listing of one page from `number` on. On return `number` is where the page stopped:
// the last supplier printed when the page filled, else past SUPPMAX.
void PrintSupplierPage(System& sys, long& number, int page, const SupplierPrinting& progress) {
  PrintHeading(sys, page);
  int lines = 0;
  for (; static_cast<float>(number) <= sys.machine.SUPPMAX; ++number) {
    const SupplierRecord rec = ReadSupplier(sys, number);
    if (!InUse(rec)) continue;
    for (const std::string& line : SupplierBlock(number, rec)) sys.printer.Line(line);
    if (progress.printed) progress.printed(number, rec);
    lines += 3;
    if (lines >= kPageFull) break;
  }
  sys.printer.EmptyLines(kBodyLines - lines);
}

bool FindNextInUse(Stock& stock, long& number, SupplierRecord& rec) {
  for (; static_cast<float>(number) <= stock.machine.SUPPMAX; ++number) {
    rec = ReadSupplier(stock, number);
    if (InUse(rec)) return true;
  }
  return false;
}

bool PrintSupplierListing(System& sys, const SupplierPrinting& progress) {
  long number = 1;
  bool printed = false;
  for (int page = 1;; ++page) {
    SupplierRecord rec;
    if (!FindNextInUse(sys, number, rec)) break;
    PrintSupplierPage(sys, number, page, progress);
    printed = true;
    if (static_cast<float>(number) >= sys.machine.SUPPMAX) {
      sys.printer.End();
      return true;
    }
    ++number;
    if (progress.next_page) progress.next_page();
  }
  if (printed) sys.printer.End();
  return false;
}

}  // namespace qs
