// Reading and writing the records of a slot, and finding the slot of a stock number.
#include "model/item_store.h"

#include "model/number_field.h"
#include "storage/change.h"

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
  const std::string text = IndexText(stock_number);
  const RecordNumber bound = stock.ItemCount;
  for (RecordNumber slot = 1; slot <= bound && slot <= kIndexSlots; ++slot) {
    if (stock.StockIndex[static_cast<std::size_t>(slot)] == text) return slot;
  }
  return bound + 1;
}

SlotLookup::SlotLookup(const Stock& stock) : bound_(stock.ItemCount) {
  for (RecordNumber s = 1; s <= bound_ && s <= kIndexSlots; ++s) {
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

}  // namespace qs
