// The item view: the nine fields as stored, the year-to-date total, the on-order marks
// and the choice of delete, edit or back to the search.
#include "console/console.h"
#include "items/items.h"
#include "text/number_text.h"

namespace qs {

namespace {

void DrawView(System& sys, const ItemInHand& slot) {
  WriteAt(sys, 1, 70, sys.TodayDate, true);
  for (int k = 1; k <= kFieldCount; ++k) WriteAt(sys, k, 1, kItemFields[k].label, true);
  for (int k = 1; k <= kFieldCount; ++k) WriteAt(sys, k, kValueCol, ItemFieldText(slot, k), true);
  WriteAt(sys, 11, 7, "YEAR-TO-DATE TOTAL ----->");
  WriteNumber(sys, Number(slot.detail.YTD), true);
  sys.screen.Locate(23, 1);
  sys.screen.Tab(6);
  Write(sys, "D = Delete");
  sys.screen.Tab(33);
  Write(sys, "E = Edit");
  sys.screen.Tab(56);
  Write(sys, "RET = Just Looking", true);
  if (!IsOnOrder(StatusOf(slot.item))) return;
  // The marks stand in the blank part of the first three labels.
  WriteAt(sys, 1, 4, "CURRENTLY", true);
  WriteAt(sys, 2, 7, "ON", true);
  WriteAt(sys, 3, 5, "ORDER!!", true);
}

}  // namespace

ItemStep ItemView(System& sys, ItemInHand& slot) {
  DrawView(sys, slot);
  for (;;) {
    WriteAt(sys, 21, 1, "Your Selection: ");
    int key = GetKey(sys);
    if (key == 'D' && IsOnOrder(StatusOf(slot.item))) {
      Write(sys, "You cannot DELETE this item while it is on order!      <RETURN> ", true);
      ReturnPause(sys);
      return ItemStep::kReloadView;
    }
    if (key == 'D') return ItemStep::kDelete;
    if (key == 'E') return ItemStep::kEdit;
    if (IsReturn(sys, key)) return ItemStep::kSearch;
  }
}

ItemStep ReloadView(System& sys, ItemInHand& slot) {
  sys.screen.Clear();
  LoadItem(sys, slot);
  return ItemStep::kView;
}

}  // namespace qs
