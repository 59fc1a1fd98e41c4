// The items: the two records of a slot (INVENT.DAT and INVENT2.DAT, same record number),
// the slot of a stock number, and the item transactions that are not part of an order.
#pragma once

#include <string>
#include <string_view>
#include <unordered_map>

#include "model/history.h"
#include "model/item_status.h"
#include "model/stock.h"
#include "storage/records.h"

namespace qs {

// Both records of one slot.
struct SlotRecords {
  ItemRecord item{};
  ItemDetailRecord detail{};
};

ItemRecord ReadItem(Stock& stock, RecordNumber slot);
ItemDetailRecord ReadDetail(Stock& stock, RecordNumber slot);
SlotRecords ReadSlot(Stock& stock, RecordNumber slot);
void WriteItem(Stock& stock, RecordNumber slot, const ItemRecord& item);
void WriteDetail(Stock& stock, RecordNumber slot, const ItemDetailRecord& detail);
// Both records of a slot always go out together, the item record first.
void WriteSlot(Stock& stock, RecordNumber slot, const SlotRecords& records);

// A stock number as the index holds it: padded with blanks to 18 characters.
std::string IndexText(std::string_view stock_number);

// The lowest slot up to ItemCount whose index entry is the stock number (padded), or
// ItemCount + 1 when none is.
RecordNumber FindSlot(const Stock& stock, std::string_view stock_number);

// FindSlot for many stock numbers, after one pass over the index: a search for every line
// made a report quadratic in the number of items. Valid while the index is unchanged.
class SlotLookup {
 public:
  explicit SlotLookup(const Stock& stock);
  RecordNumber SlotOf(std::string_view stock_number) const;

 private:
  RecordNumber bound_;
  std::unordered_map<std::string, RecordNumber> first_;
};

// The longest text taken for field k (1 to 9, index 0 unused), wherever it is entered: the
// item screen and an import check it alike.
inline constexpr int kItemEntryWidths[10] = {0, 18, 25, 2, 8, 8, 6, 6, 5, 2};

// Field k (1 to 9: stock number, model/type, control/unit, cost, selling cost, on hand,
// average on hand, reorder level, supplier) as stored, padding included.
std::string ItemFieldText(const SlotRecords& records, int k);
// Field k from typed text: quantities and levels right-justified, the rest left-justified,
// cut to the field.
void SetItemField(SlotRecords& records, int k, std::string_view text);

// The history line of a change of one item from `before` to `after` (its stock number, on
// hand before and after; none before for an item that was not there).
HistoryLine ItemHistoryLine(HistoryKind change, const SlotRecords* before,
                            const SlotRecords& after);
// The quantity on hand of a detail record; none when its text is beyond single precision.
std::optional<double> OnHandOf(const ItemDetailRecord& detail);

// What the history line of an item's entry or edit says when the change comes from elsewhere
// than the item screen: an import's lines are of their own kind and name its file.
struct ChangeNote {
  HistoryKind kind = HistoryKind::kImport;
  std::string detail;
};

// The item screen's edit of the slot's fields: both records written, with a history line
// naming each field that changed (nothing at all when none did), or saying `note`.
void EditItem(Stock& stock, RecordNumber slot, const SlotRecords& records,
              const ChangeNote* note = nullptr);

// A new item in `slot` (the slot of its stock number, or ItemCount + 1): active, both records
// written, the index and ItemCount brought up to date (IndexNewItem); its history line a new
// item's, or saying `note`.
void EnterItem(Stock& stock, RecordNumber slot, SlotRecords& records,
               const std::string& stock_number, const ChangeNote* note = nullptr);
// The index as a new item's entry leaves it, so that later searches find the item: the slot
// named by the stock number, and ItemCount taking in a slot just past it.
void IndexNewItem(Stock& stock, RecordNumber slot, const std::string& stock_number);
// The slot blanked in place: stock number and status cleared, the detail record kept.
// StockIndex keeps the old stock number, so the slot is found again in this run.
void DeleteItem(Stock& stock, RecordNumber slot, SlotRecords& records);

// Stores `on_hand` as the quantity on hand of the slot; false, writing nothing, when its
// number text would not fit.
bool StoreOnHand(Stock& stock, RecordNumber slot, ItemDetailRecord& detail, float on_hand);
// Takes `quantity` off the slot's quantity on hand (a negative one puts stock back), the
// difference in single precision (beyond it, overflow at the removal's location); false,
// writing nothing, when the new quantity's number text would not fit.
bool RemoveFromStock(Stock& stock, RecordNumber slot, ItemDetailRecord& detail, float quantity);

}  // namespace qs
