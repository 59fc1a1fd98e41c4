// The master inventory list and the year-to-date totals: page heading, item lines and the
// empty lines that fill each page to 66, since the printer gets no form feeds.
#include "reports/item_report.h"

#include <string>

#include "console/company_heading.h"
#include "console/console.h"
#include "model/item_store.h"
#include "model/number_field.h"
#include "model/sort_stock_numbers.h"
#include "storage/records.h"
#include "text/number_text.h"

namespace qs {

namespace {

// Lines PrintHeading sends: 13 of its own, so the count holds with three from PrintCompanyAddress.
// A line added to the heading has to be added here too, or each page drifts from the 66.
constexpr int kHeadingLines = 16;
constexpr int kItemsPerPage = 44;
constexpr int kPageLines = 66;

// Carried through the whole run: the kind and cost choice stay fixed, while PrintHeading, the item
// loop and EndPage keep the page state up to date.
struct Report {
  ReportKind kind;
  bool with_cost;
  int page = 1;
  int items_on_page = 0;
};

void Rule(Printer& p) {
  p.Line(std::string(79, '-'));
}

void PrintHeading(System& sys, Report& r) {
  Printer& p = sys.printer;
  p.EmptyLines(2);
  PrintCompanyAddress(sys, 24);
  p.EmptyLines(3);
  p.Tab(24);
  p.Line(r.kind == ReportKind::kMasterList ? "MASTER ITEM LISTING" : "YEAR TO DATE TOTALS");
  // The date's column lies left of where the title ends, so it always takes its own line.
  p.Tab(30);
  p.Line(sys.TodayDate);
  p.Tab(60);
  p.Put("PAGE ");
  p.Line(NumberDisplay(static_cast<float>(r.page)));
  Rule(p);

  p.Tab(5);
  p.Put("STOCK");
  p.Tab(29);
  p.Put("MODEL/");
  if (r.kind == ReportKind::kYearToDate) {
    p.Tab(65);
    p.Put("CURRENT (YTD)");
  } else {
    if (r.with_cost) {
      p.Tab(58);
      p.Put("YOUR");
    }
    p.Tab(69);
    p.Put("YOUR");
    p.Tab(76);
    p.Put("SUPP");
  }
  p.LineBreak();

  p.Tab(5);
  p.Put("NUMBER");
  p.Tab(29);
  p.Put("TYPE");
  if (r.kind == ReportKind::kYearToDate) {
    p.Tab(66);
    p.Put("TOTAL");
  } else {
    if (r.with_cost) {
      p.Tab(58);
      p.Put("COST");
    }
    p.Tab(69);
    p.Put("SELL");
    p.Tab(77);
    p.Put("NO.");
  }
  p.LineBreak();
  Rule(p);
  p.EmptyLines(1);
  // Zeroed here and not in EndPage, which still needs the count to work out its filling.
  r.items_on_page = 0;
}

// The branches and Tab columns mirror those of PrintHeading; a column moved or added in one has to
// follow in the other.
void PrintItemLine(System& sys, const Report& r, const ItemRecord& item,
                   const ItemDetailRecord& d) {
  Printer& p = sys.printer;
  p.Put(Field(item.ITEM));
  p.Tab(25);
  p.Put(Field(d.TYP));
  if (r.kind == ReportKind::kYearToDate) {
    p.Tab(66);
    p.Put(MaskNumber("#######", Number(d.YTD)));
  } else {
    if (r.with_cost) {
      p.Tab(55);
      p.Put(MaskNumber("######.##", Number(d.COST)));
    }
    p.Tab(66);
    p.Put(MaskNumber("######.##", Number(d.SELL)));
    p.Tab(78);
    p.Put(MaskNumber("##", Number(d.SUPP)));
  }
  p.LineBreak();
}

// Fills the page to its full length: 44 items leave 66 - 16 - 44 = 6 empty lines, 10 items leave
// 40.
void EndPage(System& sys, Report& r) {
  sys.printer.EmptyLines(kPageLines - kHeadingLines - r.items_on_page);
  ++r.page;
}

// Blank entries and stock numbers beginning below "0" ("-", ".", "#", a blank) are never
// listed.
bool Listable(const std::string& entry) {
  // Strictly greater, so an entry that compares equal to "0" is left out too.
  return CompareText(entry, "0") > 0;
}

}  // namespace

void PrintItemReport(System& sys, ReportKind kind, char cost_answer) {
  // The year-to-date report has no cost column whatever the answer; in the master list anything
  // but 'N' prints it.
  Report r{kind, kind == ReportKind::kMasterList && cost_answer != 'N'};
  PrintHeading(sys, r);
  SortedStockNumbers sorted;
  SortStockNumbersStandBy(sys, sorted);
  const SlotLookup slots(sys);
  const long n = sys.ItemCount;
  for (long pos = 1; pos <= n; ++pos) {
    if (!Listable(sorted[pos])) continue;
    const SlotRecords records = ReadSlot(sys, slots.SlotOf(sorted[pos]));
    // An item passed over here takes no line and does not count towards the 44.
    if (!IsStocked(StatusOf(records.item))) continue;
    PrintItemLine(sys, r, records.item, records.detail);
    if (++r.items_on_page < kItemsPerPage) continue;
    EndPage(sys, r);
    // The page just filled was the last; going on would print a heading with no items under it.
    if (pos == n) {
      sys.printer.End();
      return;
    }
    PrintHeading(sys, r);
  }
  // Closes a part-filled page; with nothing listed, page 1 is its heading and 50 empty lines.
  EndPage(sys, r);
  sys.printer.End();
}

}  // namespace qs
