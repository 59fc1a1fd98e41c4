// Reading and writing the records of a slot, and finding the slot of a stock number.
#include "model/item_store.h"

#include <algorithm>

#include "model/number_field.h"
#include "storage/change.h"
#include "storage/locations.h"
#include "storage/number_text.h"

namespace qs {

ItemRecord ReadItem(Stock& stock, RecordNumber slot) {
  ItemRecord item;
  stock.invent.Get(slot, item);
  return item;
}

ItemDetailRecord ReadDetail(Stock& stock, RecordNumber slot) {
  ItemDetailRecord detail;
  stock.invent2.Get(slot, detail);
  return detail;
}

SlotRecords ReadSlot(Stock& stock, RecordNumber slot) {
  SlotRecords records;
  stock.invent.Get(slot, records.item);
  stock.invent2.Get(slot, records.detail);
  return records;
}

void WriteItem(Stock& stock, RecordNumber slot, const ItemRecord& item) {
  stock.invent.Put(slot, item);
}

void WriteDetail(Stock& stock, RecordNumber slot, const ItemDetailRecord& detail) {
  stock.invent2.Put(slot, detail);
}

void WriteSlot(Stock& stock, RecordNumber slot, const SlotRecords& records) {
  // One change: never an item without its details, nor details under another item.
  Change change(stock.journal);
  stock.invent.Put(slot, records.item);
  stock.invent2.Put(slot, records.detail);
  change.Commit();
}

std::string IndexText(std::string_view stock_number) {
  std::string text(stock_number);
  if (text.size() < kStockNumberLen) text.resize(kStockNumberLen, ' ');
  return text;
}

RecordNumber FindSlot(const Stock& stock, std::string_view stock_number) {
  // Padded in place on the stack: a search runs at every typed stock number.
  char padded[kStockNumberLen];
  std::string_view text = stock_number;
  if (text.size() < kStockNumberLen) {
    std::fill(std::copy(text.begin(), text.end(), padded), padded + kStockNumberLen, ' ');
    text = std::string_view(padded, kStockNumberLen);
  }
  const RecordNumber bound = stock.ItemCount;
  for (RecordNumber slot = 1; slot <= bound; ++slot) {
    if (stock.StockIndex[static_cast<std::size_t>(slot)] == text) return slot;
  }
  return bound + 1;
}

SlotLookup::SlotLookup(const Stock& stock) : bound_(stock.ItemCount) {
  for (RecordNumber s = 1; s <= bound_; ++s) {
    first_.emplace(stock.StockIndex[static_cast<std::size_t>(s)], s);  // keeps the first
  }
}

RecordNumber SlotLookup::SlotOf(std::string_view stock_number) const {
  auto it = first_.find(IndexText(stock_number));
  return it == first_.end() ? bound_ + 1 : it->second;
}

bool StoreOnHand(Stock& stock, RecordNumber slot, ItemDetailRecord& detail, float on_hand) {
  if (!SetNumber(detail.SOH, on_hand)) return false;
  WriteDetail(stock, slot, detail);
  return true;
}

bool RemoveFromStock(Stock& stock, RecordNumber slot, ItemDetailRecord& detail, float quantity) {
  const double on_hand = Number(detail.SOH);
  return StoreOnHand(stock, slot, detail, SingleResult(on_hand - quantity, kRemovalOnHandLocation));
}

std::string ItemFieldText(const SlotRecords& slot, int k) {
  const ItemDetailRecord& d = slot.detail;
  switch (k) {
    case 1:
      return Field(slot.item.ITEM);
    case 2:
      return Field(d.TYP);
    case 3:
      return Field(d.CCD);
    case 4:
      return Field(d.COST);
    case 5:
      return Field(d.SELL);
    case 6:
      return Field(d.SOH);
    case 7:
      return Field(d.QTR);
    case 8:
      return Field(d.ROL);
    default:
      return Field(d.SUPP);
  }
}

void SetItemField(SlotRecords& slot, int k, std::string_view text) {
  ItemDetailRecord& d = slot.detail;
  switch (k) {
    case 1:
      SetLeft(slot.item.ITEM, text);
      break;
    case 2:
      SetLeft(d.TYP, text);
      break;
    case 3:
      SetLeft(d.CCD, text);
      break;
    case 4:
      SetLeft(d.COST, text);
      break;
    case 5:
      SetLeft(d.SELL, text);
      break;
    case 6:
      SetRight(d.SOH, text);
      break;
    case 7:
      SetRight(d.QTR, text);
      break;
    case 8:
      SetRight(d.ROL, text);
      break;
    default:
      SetLeft(d.SUPP, text);
      break;
  }
}

void EnterItem(Stock& stock, RecordNumber slot, SlotRecords& records,
               const std::string& stock_number) {
  SetStatus(records.item, ItemStatus::kActive);
  WriteSlot(stock, slot, records);
  if (slot == stock.ItemCount + 1) ++stock.ItemCount;
  stock.StockIndex[static_cast<std::size_t>(slot)] = stock_number;
}

void DeleteItem(Stock& stock, RecordNumber slot, SlotRecords& records) {
  SetLeft(records.item.ITEM, "");
  SetStatus(records.item, ItemStatus::kDeleted);
  WriteSlot(stock, slot, records);
}

}  // namespace qs
