// The search: the stock number asked on row 1, the capacity limit, and the choice between
// the view of a present item and the entry of a new one.
#include <string>

#include "console/console.h"
#include "items/items.h"

namespace qs {

namespace {

// Below this many items the lookup is quick enough to need no notice.
constexpr long kSearchingFrom = 50;

// The slot is at or beyond the installation's capacity.
bool BeyondCapacity(const System& sys) {
  return static_cast<float>(sys.CurrentSlot) >= sys.machine.CAPACITY;
}

}  // namespace

ItemStep ItemSearch(System& sys, ItemInHand& slot) {
  sys.screen.Clear();
  std::string typed;
  for (;;) {
    WriteAt(sys, 1, 70, sys.TodayDate, true);
    WriteAt(sys, 1, 51, "*", true);
    WriteAt(sys, 1, 1, kItemFields[1].label);
    typed = ReadLine(sys);
    if (typed.empty()) return ItemStep::kMainMenu;
    if (static_cast<int>(typed.size()) <= kStockNumberLen) break;
    ClearAt(sys, 1, 32, 40);
  }
  if (sys.ItemCount >= kSearchingFrom) WriteAt(sys, 2, 4, "SEARCHING", true);
  slot.stock_number = IndexText(typed);
  sys.CurrentSlot = FindSlot(sys, slot.stock_number);
  if (BeyondCapacity(sys)) {
    Write(sys, " MAXIMUM ITEM CAPACITY!", true);
    ReturnPause(sys);
    return ItemStep::kMainMenu;
  }
  LoadItem(sys, slot);
  if (sys.CurrentSlot <= sys.ItemCount && IsPresent(StatusOf(slot.item))) {
    return ItemStep::kView;
  }
  return ItemStep::kNewItem;
}

}  // namespace qs
