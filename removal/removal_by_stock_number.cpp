// Removal by typed stock number: any typed quantity is taken off whatever its sign; only
// an item with nothing on hand refuses a positive one.
#include <string>

#include "console/console.h"
#include "storage/number_text.h"
#include "removal/removal.h"

namespace qs {

namespace {

constexpr long kSearchingFrom = 51;

// The slot of a removable item with that stock number, or 0.
long FindItem(System& sys, std::string number) {
  if (number.size() > kStockNumberLen) return 0;
  if (sys.ItemCount >= kSearchingFrom) WriteAt(sys, 4, 10, "SEARCHING");
  StockNumberLookup(sys, number);
  if (sys.CurrentSlot > sys.ItemCount) return 0;
  ItemRecord item;
  sys.invent.Get(sys.CurrentSlot, item);
  return Removable(item) ? sys.CurrentSlot : 0;
}

void ItemNotFound(System& sys) {
  WriteAt(sys, 20, 33, "ITEM NOT FOUND!");
  Pause(sys, kLongPause);
  sys.screen.Clear();
}

void RemoveFromItem(System& sys, long slot) {
  ItemDetailRecord d;
  sys.invent2.Get(slot, d);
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
    float s = OnHand(d);
    if (n > 0 && s <= 0) {
      NoStockMessage(sys);
      continue;
    }
    // A negative quantity puts stock back: the sum can leave the range of the numbers.
    if (!StoreOnHand(d, SingleResult(static_cast<double>(s) - n, 5501))) {
      TooLargeMessage(sys);
      continue;
    }
    sys.invent2.Put(slot, d);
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
    long slot = FindItem(sys, text);
    if (slot == 0) {
      ItemNotFound(sys);
      continue;
    }
    RemoveFromItem(sys, slot);
  }
}

}  // namespace qs
