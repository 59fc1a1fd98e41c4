// The item screen's shared parts: the item field table, the records of the slot in hand,
// and the steps of the flow. Every step returns the next one to the dispatcher in
// ItemScreen, so going back and forth between search, entry, view, edit and delete never
// deepens the stack.
#pragma once

#include <string>
#include <string_view>

#include "console/system.h"
#include "model/item_store.h"
#include "model/number_field.h"
#include "storage/records.h"

namespace qs {

// The item screen, from the main menu.
void ItemScreen(System& sys);

struct ItemField {
  const char* label;  // 32 characters, the value follows at column 33
  int width;          // the longest value accepted on entry
};

inline constexpr int kValueCol = 33;
inline constexpr int kFieldCount = 9;

// Field k at index k; index 0 is unused.
inline constexpr ItemField kItemFields[kFieldCount + 1] = {
    {"", 0},
    {"1.           STOCK NUMBER ----> ", kItemEntryWidths[1]},
    {"2.           MODEL #/TYPE ----> ", kItemEntryWidths[2]},
    {"3.           CONTROL/UNIT ----> ", kItemEntryWidths[3]},
    {"4.           YOUR COST -------> ", kItemEntryWidths[4]},
    {"5.           SELLING COST ----> ", kItemEntryWidths[5]},
    {"6.    CURRENT QTY. ON HAND ---> ", kItemEntryWidths[6]},
    {"7.    AVERAGE QTY. ON HAND ---> ", kItemEntryWidths[7]},
    {"8.           REORDER LEVEL ---> ", kItemEntryWidths[8]},
    {"9.           SUPPLIER --------> ", kItemEntryWidths[9]},
};

inline constexpr int kQuantityField = 6;
inline constexpr int kReorderField = 8;
inline constexpr int kSupplierField = 9;

// Both records of CurrentSlot as last read, and the padded stock number the search typed.
struct ItemInHand : SlotRecords {
  std::string stock_number;
};

enum class ItemStep {
  kSearch,      // a fresh item screen asking for a stock number
  kNewItem,     // new item entry over the search screen
  kView,        // the item view drawn over the screen as it stands
  kReloadView,  // clear the screen, read both records again, then the view
  kDelete,
  kEdit,
  kMainMenu,
};

// Both records of CurrentSlot read into, or written from, the item in hand.
void LoadItem(System& sys, ItemInHand& slot);
void SaveItem(System& sys, const ItemInHand& slot);

// The end mark after field k, then its label; the cursor is left at column 33.
void FieldPrompt(System& sys, int k);

ItemStep ItemSearch(System& sys, ItemInHand& slot);
ItemStep NewItemEntry(System& sys, ItemInHand& slot);
ItemStep ItemView(System& sys, ItemInHand& slot);
ItemStep ReloadView(System& sys, ItemInHand& slot);
ItemStep ItemDelete(System& sys, ItemInHand& slot);
ItemStep ItemEdit(System& sys, ItemInHand& slot);

}  // namespace qs
