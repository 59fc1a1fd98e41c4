// The printed reorder list: a heading, a line for each item to order, 66-line pages. Built
// here apart from the screen, so the reorder list's hardcopy and the web view's download are
// the same pages; it only prints, and draws nothing.
#pragma once

#include "console/printer.h"
#include "model/stock.h"
#include "storage/records.h"

namespace qs {

// The report a line at a time, so the screen's list can print each item as it shows it.
class ReorderReport {
 public:
  explicit ReorderReport(Printer& printer) : printer_(printer) {}

  // The first page's heading.
  void Start();
  // An item's line; a full page is finished and the next one headed.
  void Line(const ItemRecord& item, const ItemDetailRecord& detail, float quantity);
  // The end of the report: with items listed the paper is left at the top of the next page.
  void Finish(bool listed);

 private:
  Printer& printer_;
  int lines_ = 0;  // on the page under way, its heading's included
};

// The whole report for every item the reorder rule selects.
void PrintReorderReport(Stock& stock, Printer& printer);

}  // namespace qs
