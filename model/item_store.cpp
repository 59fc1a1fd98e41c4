// Reading and writing the records of a slot, and finding the slot of a stock number.
#include "model/item_store.h"

#include <algorithm>
#include <cstring>

#include "model/number_field.h"
#include "storage/change.h"
#include "text/failure.h"
#include "text/locations.h"
#include "text/number_text.h"

namespace qs {

// Reads and writes the pair of records that share a slot number in the two item files, and finds
// that slot from a stock number through the index in memory. Entering, editing, deleting and
// removing stock follow one path: open a Change, write the records, add a history line built from
// the states before and after, then commit. WriteSlot opens its own Change within theirs. Slots
// count from 1, and a search that finds nothing answers one more than ItemCount.
ItemRecord ReadItem(Stock& stock, RecordNumber slot) {
  ItemRecord item;
  stock.invent.Get(slot, item);
  return item;
}

// Get's answer, on which ScanItems ends its loop, is dropped here as in ReadItem and ReadSlot: the
// caller gets a record either way and is not told.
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

// Pads but never cuts: a text longer than the field stays whole, so it is not mistaken for the
// shorter number it begins with.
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
  // The lowest slot wins when a number occurs twice. With 3 items a miss answers 4, which is also
  // the slot where IndexNewItem extends the index.
  const RecordNumber bound = stock.ItemCount;
  for (RecordNumber slot = 1; slot <= bound; ++slot) {
    if (stock.StockIndex[static_cast<std::size_t>(slot)] == text) return slot;
  }
  return bound + 1;
}

// Built once from the index as it stands, for many searches with FindSlot's answers. An item
// entered afterwards is not found, and bound_ keeps the old count, so a lookup must not outlive a
// change to the index.
SlotLookup::SlotLookup(const Stock& stock) : bound_(stock.ItemCount) {
  for (RecordNumber s = 1; s <= bound_; ++s) {
    first_.emplace(stock.StockIndex[static_cast<std::size_t>(s)], s);  // keeps the first
  }
}

RecordNumber SlotLookup::SlotOf(std::string_view stock_number) const {
  auto it = first_.find(IndexText(stock_number));
  return it == first_.end() ? bound_ + 1 : it->second;
}

std::optional<double> OnHandOf(const ItemDetailRecord& detail) {
  try {
    return Number(detail.SOH);
  } catch (const Failure&) {
    // A history line never stops a change: an unreadable quantity is left out.
    return std::nullopt;
  }
}

HistoryLine ItemHistoryLine(HistoryKind change, const SlotRecords* before,
                            const SlotRecords& after) {
  HistoryLine line;
  line.change = change;
  line.stock_number = HistoryText(after.item.ITEM);
  // When the number in the new record has been cleared, it is taken from the old one, so the line
  // still names its item; ParseHistoryFields refuses a row without a stock number.
  if (line.stock_number.empty() && before != nullptr) {
    line.stock_number = HistoryText(before->item.ITEM);
  }
  if (before != nullptr) line.on_hand_before = OnHandOf(before->detail);
  line.on_hand_after = OnHandOf(after.detail);
  return line;
}

namespace {

// Number fields are right-justified: their leading blanks say nothing.
std::string_view TrimLeft(std::string_view text) {
  const std::size_t from = text.find_first_not_of(' ');
  return from == std::string_view::npos ? std::string_view() : text.substr(from);
}

// The names the history gives fields 1 to 9, as the export's columns name them.
constexpr const char* kFieldNames[10] = {
    "",      "stock_number", "description",      "unit",          "cost",
    "price", "on_hand",      "average_quantity", "reorder_level", "supplier"};

// "cost 1.25 -> 1.30; on_hand 7 -> 9": each field whose text changed.
std::string ChangedFields(const SlotRecords& before, const SlotRecords& after) {
  std::string out;
  // The padded texts are compared and trimmed only for display. The status letter is not among the
  // nine fields, so a change of status alone gives an empty text.
  for (int k = 1; k <= 9; ++k) {
    const std::string was = ItemFieldText(before, k), now = ItemFieldText(after, k);
    if (was == now) continue;
    if (!out.empty()) out += "; ";
    out += std::string(kFieldNames[k]) + " " + HistoryText(TrimLeft(was)) + " -> " +
           HistoryText(TrimLeft(now));
  }
  return out;
}

}  // namespace

void EditItem(Stock& stock, RecordNumber slot, const SlotRecords& records, const ChangeNote* note) {
  // Read before the write, since afterwards the old values are gone from the files. The caller's
  // records already hold the new ones.
  const SlotRecords before = ReadSlot(stock, slot);
  Change change(stock.journal);
  WriteSlot(stock, slot, records);
  // Saving an item unchanged still writes its records but adds no history line. A note replaces
  // both the kind and the list of changed fields.
  if (std::memcmp(&before, &records, sizeof before) != 0) {
    HistoryLine line =
        ItemHistoryLine(note != nullptr ? note->kind : HistoryKind::kItemEdited, &before, records);
    line.detail = note != nullptr ? note->detail : ChangedFields(before, records);
    RecordHistory(stock, std::move(line));
  }
  change.Commit();
}

bool StoreOnHand(Stock& stock, RecordNumber slot, ItemDetailRecord& detail, float on_hand) {
  // Copied first because SetNumber works on the caller's record. If the number cannot be set, the
  // function returns before a Change is opened, and nothing is written.
  const ItemDetailRecord before = detail;
  if (!SetNumber(detail.SOH, on_hand)) return false;
  // One change: the quantity removed never without its history line.
  Change change(stock.journal);
  WriteDetail(stock, slot, detail);
  const SlotRecords was{ReadItem(stock, slot), before};
  HistoryLine line = ItemHistoryLine(HistoryKind::kRemoval, &was, {was.item, detail});
  if (line.on_hand_before && line.on_hand_after) {
    // Taken from the two stored texts, not from the argument, so the three columns of the row
    // agree: 10 before and 7 after give 3. If either is unreadable, the quantity stays empty.
    line.quantity = *line.on_hand_before - *line.on_hand_after;
  }
  if (std::memcmp(&before, &detail, sizeof before) != 0) RecordHistory(stock, std::move(line));
  change.Commit();
  return true;
}

bool RemoveFromStock(Stock& stock, RecordNumber slot, ItemDetailRecord& detail, float quantity) {
  // A Failure is not caught here, unlike in OnHandOf: an unreadable quantity stops the removal
  // before anything is written.
  const double on_hand = Number(detail.SOH);
  return StoreOnHand(stock, slot, detail, SingleResult(on_hand - quantity, kRemovalOnHandLocation));
}

// The numbers 1 to 9 mean the same fields here, in SetItemField and in kFieldNames, and must
// change together. Any number outside 1 to 8 gives the supplier.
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

// Fields 6 to 8 are set to the right and the others to the left. That includes cost and price, so
// their text must come already aligned if it is to stand at the right.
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
               const std::string& stock_number, const ChangeNote* note) {
  // Set in the caller's records, so they match what is stored when this returns.
  SetStatus(records.item, ItemStatus::kActive);
  Change change(stock.journal);
  WriteSlot(stock, slot, records);
  HistoryLine line =
      ItemHistoryLine(note != nullptr ? note->kind : HistoryKind::kNewItem, nullptr, records);
  if (note != nullptr) line.detail = note->detail;
  RecordHistory(stock, std::move(line));
  change.Commit();
  // The index follows only after the commit, so a failure before it does not leave a number in
  // memory that the files lack.
  IndexNewItem(stock, slot, stock_number);
}

void IndexNewItem(Stock& stock, RecordNumber slot, const std::string& stock_number) {
  // With 5 items, slot 6 raises the count to 6, while slot 3 is used again and leaves it at 5. The
  // number is stored as given, so it must be padded as IndexText pads it, or FindSlot will not
  // match it.
  if (slot == stock.ItemCount + 1) ++stock.ItemCount;
  stock.StockIndex[static_cast<std::size_t>(slot)] = stock_number;
}

void DeleteItem(Stock& stock, RecordNumber slot, SlotRecords& records) {
  // Kept because the lines below change the caller's records, and the history needs the old
  // number. The details are written back unchanged, so the line shows the same quantity before and
  // after. ItemCount is left alone: the slot stays counted and can be filled again.
  const SlotRecords before = records;
  SetLeft(records.item.ITEM, "");
  SetStatus(records.item, ItemStatus::kDeleted);
  Change change(stock.journal);
  WriteSlot(stock, slot, records);
  RecordHistory(stock, ItemHistoryLine(HistoryKind::kItemDeleted, &before, records));
  change.Commit();
}

}  // namespace qs
