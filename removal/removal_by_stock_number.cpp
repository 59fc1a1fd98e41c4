// Removal by typed stock number: any typed quantity is taken off whatever its sign; only
// an item with nothing on hand refuses a positive one.
#include <string>

#include "console/console.h"
#include "removal/removal.h"
#include "text/locations.h"
#include "text/number_text.h"

namespace qs {

namespace {

constexpr long kSearchingFrom = 51;

// The slot of a removable item with that stock number, or 0.
RecordNumber FindItem(System& sys, const std::string& number) {
  if (number.size() > kStockNumberLen) return 0;
  if (sys.ItemCount >= kSearchingFrom) WriteAt(sys, 4, 10, "SEARCHING");
  const RecordNumber slot = FindSlot(sys, number);
  if (slot > sys.ItemCount) return 0;
  return Removable(ReadItem(sys, slot)) ? slot : 0;
}

void ItemNotFound(System& sys) {
  TimedMessage(sys, 20, 33, "ITEM NOT FOUND!", kLongPause);
  sys.screen.Clear();
}

void AskQuantity(System& sys, RecordNumber slot) {
  ItemDetailRecord d = ReadDetail(sys, slot);
  std::string number = sys.StockIndex[slot];
  WriteAt(sys, 4, 10, "ITEM:         ");
  Write(sys, number);
  WriteAt(sys, 8, 10, "MODEL#/TYPE:  ");
  Write(sys, Field(d.TYP));
  WriteAt(sys, 12, 10, "STK. ON HAND:");
  Write(sys, Field(d.SOH));
  ClearAt(sys, 20, 30, 20);
  for (;;) {
    ClearAt(sys, 16, 1, 79);
    WriteAt(sys, 16, 1, "Number of Items Removed  ? ");
    float n = ReadNumber(ReadLine(sys));
    float s = Number(d.SOH);
    if (n > 0 && s <= 0) {
      NoStockMessage(sys);
      continue;
    }
    // A negative quantity puts stock back: the sum can leave the range of the numbers.
    if (!RemoveFromStock(sys, slot, d, n)) {
      TooLargeMessage(sys);
      continue;
    }
    return;
  }
}

}  // namespace

void RemoveByStockNumber(System& sys) {
  for (;;) {
    sys.screen.Clear();
    WriteAt(sys, 20, 36, "Q = Quit");
    std::string text;
    do {
      WriteAt(sys, 1, 33, "INDIVIDUAL SORT");
      WriteAt(sys, 16, 1, "Enter Stock Number of Item to Remove  ? ");
      text = ReadLine(sys);
    } while (text.empty());
    if (text == "Q") return;
    RecordNumber slot = FindItem(sys, text);
    if (slot == 0) {
      ItemNotFound(sys);
      continue;
    }
    AskQuantity(sys, slot);
  }
}

}  // namespace qs
