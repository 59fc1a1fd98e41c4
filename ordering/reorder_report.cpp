// The printed reorder list's pages.
#include "ordering/reorder_report.h"

#include "model/reorder_rule.h"
#include "ordering/reorder_lines.h"

namespace qs {

namespace {

// Lays the reorder list out on pages of fixed length by counting lines: the heading sets the
// count, each item adds one, and empty lines fill what is left. Start must come before the first
// Line, and Finish ends the report once.
constexpr int kPrinterPageLines = 66;
// Heading plus 43 items: the page is then finished with empty lines.
constexpr int kPrinterFullPage = 50;

}  // namespace

void ReorderReport::Start() {
  PrintReorderHeading(printer_);
  lines_ = kReorderHeadingLines;
}

void ReorderReport::Line(const ItemRecord& item, const ItemDetailRecord& detail, float quantity) {
  PrintReorderLine(printer_, item, detail, quantity);
  if (++lines_ == kPrinterFullPage) {
    printer_.EmptyLines(kPrinterPageLines - kPrinterFullPage);
    Start();
  }
}

void ReorderReport::Finish(bool listed) {
  // With 10 lines on the page, 66 - 10 = 56 empty lines follow. Without items the heading's page
  // is left unfilled.
  if (listed) printer_.EmptyLines(kPrinterPageLines - lines_);
  printer_.End();
}

void PrintReorderReport(Stock& stock, Printer& printer) {
  ReorderReport report(printer);
  report.Start();
  bool listed = false;
  for (long slot = 1; slot <= stock.ItemCount + 10; ++slot) {
    ItemDetailRecord detail;
    ItemRecord item;
    float quantity = 0;
    if (!SelectForReorder(stock, slot, detail, item, quantity)) continue;
    report.Line(item, detail, quantity);
    listed = true;
  }
  report.Finish(listed);
}

}  // namespace qs
