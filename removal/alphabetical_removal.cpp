// The alphabetical walk: every removable item in stock-number order, one quantity each.
#include <string>

#include "console/console.h"
#include "model/sort_stock_numbers.h"
#include "removal/removal.h"
#include "text/number_text.h"

namespace qs {

namespace {

enum class Outcome { kNextItem, kQuit };

void ShowItem(System& sys, bool last, const ItemDetailRecord& d) {
  WriteAt(sys, 4, 10, last ? "LAST ITEM:    " : "ITEM:         ");
  ClearAt(sys, 16, 27, 20);
  WriteAt(sys, 8, 10, "MODEL#/TYPE:  ");
  Write(sys, Field(d.TYP));
  WriteAt(sys, 12, 10, "STK. ON HAND: ");
  Write(sys, Field(d.SOH));
}

// The quantity questions for one item, its stock number already on row 4: a quantity up to
// what is on hand is taken off; none or a negative one shows the item again.
Outcome AskQuantity(System& sys, RecordNumber slot, bool last) {
  ItemDetailRecord d = ReadDetail(sys, slot);
  for (;;) {
    ShowItem(sys, last, d);
    for (;;) {
      WriteAt(sys, 16, 1, "Number of Items Removed  ? ");
      std::string text = ReadLine(sys);
      if (text == "Q") return Outcome::kQuit;
      if (text.empty()) return Outcome::kNextItem;
      float n = ReadNumber(text);
      float s = Number(d.SOH);
      if (n <= 0) break;  // shows the item again
      if (s <= 0 || s - n < 0) {
        NoStockMessage(sys);
        continue;
      }
      if (!RemoveFromStock(sys, slot, d, n)) {
        TooLargeMessage(sys);
        continue;
      }
      return Outcome::kNextItem;
    }
  }
}

}  // namespace

void AlphabeticalRemoval(System& sys) {
  SortedStockNumbers sorted;
  SortStockNumbersStandBy(sys, sorted);
  sys.screen.Clear();
  WriteAt(sys, 1, 33, "ALPHABETICAL SORT");
  KeyBar(sys, 23, {{10, "Q = Quit"}, {50, "Ret = Next Item"}});
  const long n = sys.ItemCount;
  for (long pos = 0; pos <= n; ++pos) {
    // Passes over the empty position 0 and entries of zero bytes; 18 blanks go on to the
    // status check.
    if (CompareText(sorted[pos], " ") <= 0) continue;
    WriteAt(sys, 4, 24, sorted[pos]);
    const RecordNumber slot = FindSlot(sys, sorted[pos]);
    if (!Removable(ReadItem(sys, slot))) continue;
    if (AskQuantity(sys, slot, pos == sys.ItemCount) == Outcome::kQuit) return;
  }
}

}  // namespace qs
