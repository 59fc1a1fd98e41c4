// The model without a screen: item statuses, number fields, the slot of a stock number, the
// open-order scans and the order transactions, checked against the bytes of the files.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "model/item_status.h"
#include "model/item_store.h"
#include "model/item_values.h"
#include "model/number_field.h"
#include "model/open_orders.h"
#include "model/order_number.h"
#include "model/resets.h"
#include "model/supplier_store.h"
#include "storage/text_files.h"
#include "tests/support/harness.h"
#include "text/failure.h"

namespace qs {
namespace {

using test::Blocks;
using test::DetailBytes;
using test::ItemBytes;
using test::Rig;

// Sets up a small shop by writing exact bytes into its data files, calls the model functions on
// the opened system, and checks the returned values together with the bytes left on disk. Tests
// that supply their own files install the rig, write the files and then start it, in that order.
// The order and receipt tests share one starting shop, and their later steps build on what earlier
// steps stored, so the expected numbers accumulate. Refusals are checked as carefully as
// successes: a number too wide for its field must leave the record as it was.
std::string Line(const std::string& litem, const std::string& lpono, const std::string& lqty,
                 char lstat = 'A') {
  return test::LineBytes(litem, lpono, lqty, lstat, "3", "12/01/26");
}

// BOLT and NUT on order; BOLT on orders 7 and 8, NUT on order 7.
void OrderedShop(Rig& rig) {
  rig.Install();
  rig.WriteBytes("INVENT.DAT",
                 Blocks(ItemBytes("BOLT", 'O', " 7    ") + ItemBytes("NUT", 'O', " 7    ")));
  // BOLT starts with 5 on hand and 10 for the year to date; the receipt test adds to these two
  // numbers, so changing them changes its expected fields.
  rig.WriteBytes(
      "INVENT2.DAT",
      Blocks(DetailBytes("HEX BOLT", "2", "EA", "3", "     5", "     4", "    2", "1", "     10") +
             DetailBytes("HEX NUT", "1", "EA", "2", "     1", "     4", "    2", "1", "      0")));
  // The lines become records 1 to 3. BOLT is named by records 1 and 3, so closing its line on
  // order 7 still leaves an open line for it, while NUT has record 2 alone.
  rig.WriteBytes("OPENPO.DAT",
                 Blocks(Line(" 1", " 7", "5") + Line(" 2", " 7", "3") + Line(" 1", " 8", "2")));
  rig.Start();
}

TEST(ItemStatus, EveryStoredByteHasOneMeaning) {
  const struct {
    char stat;
    ItemStatus status;
    bool stocked, present, on_order, known;
  } cases[] = {
      {'A', ItemStatus::kActive, true, true, false, true},
      {'C', ItemStatus::kOnOrderBeingEntered, false, true, true, true},
      {'O', ItemStatus::kOnOrder, true, true, true, true},
      {' ', ItemStatus::kDeleted, false, false, false, true},
      {'\0', ItemStatus::kNeverWritten, false, false, false, true},
      {'a', ItemStatus::kUnknown, false, false, false, false},
  };
  for (const auto& c : cases) {
    ItemRecord item{};
    item.STAT[0] = c.stat;
    const ItemStatus s = StatusOf(item);
    EXPECT_EQ(s, c.status) << int(c.stat);
    EXPECT_EQ(IsStocked(s), c.stocked) << int(c.stat);
    EXPECT_EQ(IsPresent(s), c.present) << int(c.stat);
    EXPECT_EQ(IsOnOrder(s), c.on_order) << int(c.stat);
    EXPECT_EQ(HasKnownStatus(item), c.known) << int(c.stat);
    if (c.status == ItemStatus::kNeverWritten || c.status == ItemStatus::kUnknown) continue;
    ItemRecord written{};
    SetStatus(written, c.status);
    EXPECT_EQ(written.STAT[0], c.stat);
  }
}

// Only a line written for an order, open or closed, holds a number already given.
TEST(ItemStatus, OrderLinesThatHoldAGivenNumber) {
  const struct {
    char stat;
    bool open, closed, holds_number, known;
  } cases[] = {
      {'A', true, false, true, true},
      {' ', false, true, true, true},
      {'\0', false, false, false, true},
      {'a', false, false, false, false},
  };
  for (const auto& c : cases) {
    OpenOrderLine line{};
    line.LSTAT[0] = c.stat;
    EXPECT_EQ(IsOpen(line), c.open) << int(c.stat);
    EXPECT_EQ(IsClosed(line), c.closed) << int(c.stat);
    EXPECT_EQ(HoldsGivenOrderNumber(line), c.holds_number) << int(c.stat);
    EXPECT_EQ(HasKnownStatus(line), c.known) << int(c.stat);
  }
}

// A number taken as a record number rounds to the nearest, 1 to 32767; anything else names none.
TEST(NumberField, TheRecordANumberNames) {
  const struct {
    float value;
    long record;
  } cases[] = {{0, 0},         {0.49f, 0},         {0.5f, 1},     {1, 1},  {2.5f, 3},
               {32767, 32767}, {32767.49f, 32767}, {32767.5f, 0}, {-1, 0}, {std::nanf(""), 0}};
  for (const auto& c : cases) EXPECT_EQ(RecordNamed(c.value), c.record) << c.value;
}

// Supplier numbers run to SUPPMAX itself, and no further.
TEST(SupplierNumbers, RunToTheInstallationsLimit) {
  EXPECT_TRUE(WithinSupplierNumbers(99, 99));
  EXPECT_FALSE(WithinSupplierNumbers(100, 99));
  EXPECT_TRUE(WithinSupplierNumbers(1, 1));
  EXPECT_FALSE(WithinSupplierNumbers(1, 0.5f));
}

TEST(NumberField, WritesOnlyTextThatFits) {
  // The field is six characters wide and the text of a positive number starts with a blank for the
  // sign. So 99999 fills it exactly, and 1.25e9, as " 1.25E+09", needs nine.
  const struct {
    float value;
    Align align;
    bool fits;
    std::string field;
  } cases[] = {
      {5, Align::kRight, true, "     5"},        {5, Align::kLeft, true, " 5    "},
      {-2.5f, Align::kRight, true, "  -2.5"},    {99999, Align::kRight, true, " 99999"},
      {100000, Align::kRight, false, "xxxxxx"},  // " 100000" is seven characters
      {1.25e9f, Align::kRight, false, "xxxxxx"},
  };
  for (const auto& c : cases) {
    ItemDetailRecord d;
    // The filler shows whether a refused number touched the field: after a refusal all six x's
    // must still stand.
    SetLeft(d.SOH, "xxxxxx");
    EXPECT_EQ(SetNumber(d.SOH, c.value, c.align), c.fits) << c.value;
    EXPECT_EQ(Field(d.SOH), c.field) << c.value;
    if (c.fits) {
      // Exact comparison works because 5, -2.5 and 99999 have exact single-precision values and
      // their text is complete.
      EXPECT_EQ(Number(d.SOH), c.value);
    }
  }
}

TEST(ItemStore, OneSearchAndOnePassFindTheSameSlots) {
  Rig rig;
  rig.sys.ItemCount = 4;
  // An entry of zero bytes is not a match for an empty typed number, which is why "" is expected
  // to be not found rather than in slot 1.
  rig.sys.StockIndex[1] = std::string(18, '\0');
  rig.sys.StockIndex[2] = IndexText("XY");
  rig.sys.StockIndex[3] = IndexText("AB");
  // A duplicate of slot 2: both searches must give the lower slot, so the lookup may not let a
  // later entry replace an earlier one.
  rig.sys.StockIndex[4] = IndexText("XY");
  rig.sys.StockIndex[5] = IndexText("CD");  // beyond ItemCount
  // Not found is ItemCount + 1, here 5. Trailing blanks do not matter, so "AB  " finds slot 3, but
  // case does, so "ab" finds nothing.
  const struct {
    std::string typed;
    RecordNumber slot;
  } cases[] = {{"AB", 3}, {"AB  ", 3}, {"XY", 2}, {"ab", 5}, {"CD", 5}, {"", 5}};
  // Built once the index and ItemCount are filled in, and then used for all the cases without
  // further changes to either.
  const SlotLookup lookup(rig.sys);
  for (const auto& c : cases) {
    EXPECT_EQ(FindSlot(rig.sys, c.typed), c.slot) << "[" << c.typed << "]";
    EXPECT_EQ(lookup.SlotOf(c.typed), c.slot) << "[" << c.typed << "]";
  }
}

// An item's fields from a row's values: a new item gets every field the screen asks for, an
// item on order keeps its reorder level, a total given empty is blanked.
TEST(ItemValues, SetAsTheItemScreenStoresItsFields) {
  const std::string nut = DetailBytes("HEX NUT", "1", "EA", "2", "5", "", "4", "3", "     12");
  auto values = [](std::initializer_list<std::pair<int, std::string>> fields,
                   std::optional<std::string> ytd = std::nullopt) {
    ItemValues v;
    v.stock_number = IndexText("NEW-1");
    for (const auto& [k, text] : fields) v.field[k] = text;
    v.ytd = std::move(ytd);
    return v;
  };
  const struct {
    const char* what;
    char status;  // the slot's, before
    bool entering;
    ItemValues values;
    std::string item, detail;
    bool reorder_level_kept;
  } cases[] = {
      {"a new item: the rest empty, nothing on hand, the slot's total kept", ' ', true,
       values({{4, "1.5"}}), ItemBytes("NEW-1", 'A'),
       DetailBytes("", "1.5", "", "", "0", "", "", "", "     12"), false},
      {"a new item given its total, and a quantity on hand given empty", ' ', true,
       values({{6, ""}}, "7"), ItemBytes("NEW-1", 'A'),
       DetailBytes("", "", "", "", "0", "", "", "", "      7"), false},
      {"a new item given an empty total keeps the slot's", ' ', true, values({}, ""),
       ItemBytes("NEW-1", 'A'), DetailBytes("", "", "", "", "0", "", "", "", "     12"), false},
      {"an item changes only in the values given", 'A', false, values({{6, "9"}, {9, "4"}}),
       ItemBytes("NUT", 'A'), DetailBytes("HEX NUT", "1", "EA", "2", "9", "", "4", "4", "     12"),
       false},
      {"an item's total given empty is blanked", 'A', false, values({}, ""), ItemBytes("NUT", 'A'),
       DetailBytes("HEX NUT", "1", "EA", "2", "5", "", "4", "3", "       "), false},
      {"an item on order keeps its reorder level", 'O', false, values({{8, "6"}, {6, "1"}}),
       ItemBytes("NUT", 'O'), DetailBytes("HEX NUT", "1", "EA", "2", "1", "", "4", "3", "     12"),
       true},
      {"an item on order given the same reorder level", 'O', false, values({{8, "4"}}),
       ItemBytes("NUT", 'O'), nut, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    SlotRecords records;
    std::memcpy(&records.item, ItemBytes("NUT", c.status).data(), sizeof records.item);
    std::memcpy(&records.detail, nut.data(), sizeof records.detail);
    if (c.entering) SetItemField(records, 1, "");
    EXPECT_EQ(SetItemValues(records, c.values, c.entering), c.reorder_level_kept);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(&records.item), sizeof records.item),
              c.item);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(&records.detail), sizeof records.detail),
              c.detail);
  }
}

TEST(ItemStore, OnHandThatWouldNotFitIsRefusedAndNotWritten) {
  Rig rig;
  OrderedShop(rig);
  const std::string before = rig.Bytes("INVENT2.DAT");
  ItemDetailRecord d = ReadDetail(rig.sys, 1);
  // 1234567 with its sign blank takes eight characters against the six of the field. The refusal
  // must leave both the record in memory and the file unchanged.
  EXPECT_FALSE(StoreOnHand(rig.sys, 1, d, 1234567));
  EXPECT_EQ(Field(d.SOH), "     5");
  EXPECT_EQ(rig.Bytes("INVENT2.DAT"), before);
  EXPECT_TRUE(StoreOnHand(rig.sys, 1, d, 4));
  EXPECT_EQ(Field(ReadDetail(rig.sys, 1).SOH), "     4");
}

// A removal may empty the item exactly, and put stock back up to the largest quantity the
// field holds; one more is refused with nothing written.
TEST(ItemStore, RemovalAtTheEdgesOfTheField) {
  const struct {
    float removed;
    bool stored;
    std::string on_hand;
  } cases[] = {
      {5, true, "     0"},       {6, true, "    -1"}, {-99994, true, " 99999"},
      {-99995, false, "     5"}, {0, true, "     5"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.removed);
    Rig rig;
    OrderedShop(rig);
    ItemDetailRecord d = ReadDetail(rig.sys, 1);
    EXPECT_EQ(RemoveFromStock(rig.sys, 1, d, c.removed), c.stored);
    EXPECT_EQ(Field(ReadDetail(rig.sys, 1).SOH), c.on_hand);
  }
}

// Order numbers run from 1 to 99998 and then start over; a missing LPO.DAT starts at 1.
TEST(OrderNumber, RunsFromOneTo99998) {
  const struct {
    float stored;
    float next;
  } cases[] = {{0, 1}, {1, 1}, {2, 2}, {99998, 99998}, {99999, 1}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.stored);
    Rig rig;
    rig.Install();
    WriteLpoFile(rig.Path("LPO.DAT"), c.stored);
    EXPECT_EQ(NextOrderNumber(rig.sys), c.next);
  }
  Rig rig;
  rig.Install();
  std::filesystem::remove(rig.Path("LPO.DAT"));
  EXPECT_EQ(NextOrderNumber(rig.sys), 1);
}

// The number check expects the next order to be given is purchase-order entry's, and a number
// equal to one a line holds is given again.
TEST(OrderNumber, TheNumberToGiveAndOneGivenAgain) {
  for (float stored : {0.0f, 1.0f, 99998.0f, 99999.0f, 123456.0f}) {
    Rig rig;
    rig.Install();
    WriteLpoFile(rig.Path("LPO.DAT"), stored);
    EXPECT_EQ(OrderNumberToGive(stored), NextOrderNumber(rig.sys)) << stored;
  }
  EXPECT_TRUE(GivesNumberAgain(7, 7));
  EXPECT_TRUE(GivesNumberAgain(6, 7));
  EXPECT_FALSE(GivesNumberAgain(8, 7));
}

TEST(OpenOrders, ScansSkipClosedLinesBeforeReadingTheirNumbers) {
  Rig rig;
  rig.Install();
  // A closed line whose order number overflows single precision, then two open lines.
  rig.WriteBytes("OPENPO.DAT", Blocks(Line(" 1", "9E99", "1", ' ') + Line(" 2", " 4", "1") +
                                      std::string(31, '\0') + Line(" 3", " 5", "1")));
  rig.Start();
  std::vector<RecordNumber> seen;
  // The visitor returns true to go on and false to stop. Record 1 is closed and record 3 is zero
  // bytes, so records 2 and 4 are visited.
  ForEachOpenLine(rig.sys, [&](const OpenLine& open) {
    seen.push_back(open.record);
    return true;
  });
  EXPECT_EQ(seen, (std::vector<RecordNumber>{2, 4}));
  seen.clear();
  ForEachOpenLine(rig.sys, [&](const OpenLine& open) {
    seen.push_back(open.record);
    return false;
  });
  EXPECT_EQ(seen, (std::vector<RecordNumber>{2}));
  // Item 3 is named by the open record 4. Item 1 is named by record 1 alone, which is closed and
  // therefore does not count.
  EXPECT_TRUE(AnyOpenLineNames(rig.sys, 3));
  EXPECT_FALSE(AnyOpenLineNames(rig.sys, 1));
  // Written lines were met, open or closed.
  EXPECT_TRUE(ForEachOpenLine(rig.sys, [](const OpenLine&) { return true; }));
  // The line sought is record 4, but the search starts with record 1, whose 9E99 is beyond the
  // single-precision range of about 3.4E38.
  try {
    FindOrderLine(rig.sys, 5, 3);  // reads every line's order number, closed or not
    ADD_FAILURE() << "no overflow";
  } catch (const Failure& f) {
    EXPECT_EQ(f.code(), kOverflow);
  }
}

TEST(OpenOrders, FirstLineOfANewOrder) {
  // An empty file gives plain 11; otherwise 11 is added to the record where reading meets the end.
  // Five zero-byte records need two blocks of four, so records 1 to 8 can be read, 9 meets the end
  // and the result is 20.
  const struct {
    std::string bytes;
    RecordNumber record;
  } cases[] = {
      {"", 11},
      {Blocks(Line(" 1", " 1", "1")), 5 + 11},      // a block holds 4 lines; record 5 meets the end
      {Blocks(std::string(5 * 31, '\0')), 9 + 11},  // zero-byte records are read past
  };
  for (const auto& c : cases) {
    Rig rig;
    rig.Install();
    rig.WriteBytes("OPENPO.DAT", c.bytes);
    rig.Start();
    EXPECT_EQ(FirstLineRecord(rig.sys), c.record) << c.bytes.size();
  }
}

TEST(OrderTransactions, FiledLinesAreMarkedOnOrderWhenTheOrderCompletes) {
  Rig rig;
  rig.Install();
  rig.WriteBytes("INVENT.DAT", Blocks(ItemBytes("BOLT", 'A') + ItemBytes("NUT", 'A')));
  rig.Start();
  ItemRecord nut = ReadItem(rig.sys, 2);
  FileOrderLine(rig.sys, 11, 2, nut, {" 12", "12/21/26", "07X", "4"});
  // Filing a line already writes the order number into the item and sets 'C'; the final 'O' comes
  // from MarkOrderedItems.
  EXPECT_EQ(rig.Bytes("INVENT.DAT"),
            Blocks(ItemBytes("BOLT", 'A') + ItemBytes("NUT", 'C', " 12   ")));
  // The line goes to record 11, so ten zero-byte records fill the gap before it. The text "07X" is
  // stored as "07".
  EXPECT_EQ(rig.Bytes("OPENPO.DAT"),
            Blocks(std::string(10 * 31, '\0') +
                   test::LineBytes(" 2", " 12", "4", 'A', "07", "12/21/26")));
  // Turns the 'C' of NUT into 'O' and must pass over BOLT, which is still 'A'.
  MarkOrderedItems(rig.sys);
  EXPECT_EQ(rig.Bytes("INVENT.DAT"),
            Blocks(ItemBytes("BOLT", 'A') + ItemBytes("NUT", 'O', " 12   ")));
}

TEST(OrderTransactions, ReceiptsCloseOrLowerTheLineAndReleaseTheLastOne) {
  Rig rig;
  OrderedShop(rig);
  LineInHand bolt{1, 1, FindOrderLine(rig.sys, 7, 1), ReadItem(rig.sys, 1)};
  ASSERT_EQ(bolt.line, 1);
  std::vector<ShipmentKind> told;
  auto tell = [&](ShipmentKind k) { told.push_back(k); };

  ItemDetailRecord updated;
  // PrepareReceipt works out the new numbers and can refuse; ReceiveOnLine then takes them.
  // Receiving 2 of 5 is partial and leaves 3 on the line, so the following 4 is more than is left
  // and is reported as over.
  ASSERT_TRUE(PrepareReceipt(rig.sys, bolt, 2, updated));
  ReceiveOnLine(rig.sys, bolt, updated, 2, tell);
  ASSERT_TRUE(PrepareReceipt(rig.sys, bolt, 4, updated));
  ReceiveOnLine(rig.sys, bolt, updated, 4, tell);
  EXPECT_EQ(told, (std::vector<ShipmentKind>{ShipmentKind::kPartial, ShipmentKind::kOver}));
  const ItemDetailRecord d = ReadDetail(rig.sys, 1);
  // On hand is 5 + 2 + 4 = 11 and the year to date 10 + 2 + 4 = 16: the surplus unit counts too.
  // The closed line keeps its last quantity of 3.
  EXPECT_EQ(Field(d.SOH), "    11");
  EXPECT_EQ(Field(d.YTD), "     16");
  // Order 8 still names BOLT: it stays on order.
  EXPECT_EQ(rig.Bytes("OPENPO.DAT"),
            Blocks(Line(" 1", " 7", " 3", ' ') + Line(" 2", " 7", "3") + Line(" 1", " 8", "2")));
  EXPECT_EQ(StatusOf(ReadItem(rig.sys, 1)), ItemStatus::kOnOrder);

  LineInHand bolt8{1, 1, FindOrderLine(rig.sys, 8, 1), ReadItem(rig.sys, 1)};
  // Deleting the line receives nothing, so on hand stays 11. It was the last open line for BOLT,
  // so the item returns to 'A' but keeps its old order number text.
  DeleteOrderLine(rig.sys, bolt8);
  EXPECT_EQ(Field(ReadDetail(rig.sys, 1).SOH), "    11");
  EXPECT_EQ(rig.Bytes("INVENT.DAT"),
            Blocks(ItemBytes("BOLT", 'A', " 7    ") + ItemBytes("NUT", 'O', " 7    ")));

  LineInHand nut{2, 2, FindOrderLine(rig.sys, 7, 2), ReadItem(rig.sys, 2)};
  ASSERT_TRUE(PrepareReceipt(rig.sys, nut, 3, updated));
  ReceiveOnLine(rig.sys, nut, updated, 3, tell);
  EXPECT_EQ(told.back(), ShipmentKind::kFull);
  EXPECT_EQ(StatusOf(ReadItem(rig.sys, 2)), ItemStatus::kActive);
}

TEST(OrderTransactions, ReceiptThatWouldNotFitChangesNothing) {
  // Adding 1 gives 100000, seven characters for a field of six, and 1000000, eight for a field of
  // seven.
  const struct { std::string soh, ytd; } cases[] = {{" 99999", "      0"}, {"     1", " 999999"}};
  for (const auto& c : cases) {
    Rig rig;
    rig.Install();
    rig.WriteBytes("INVENT.DAT", Blocks(ItemBytes("BOLT", 'O', " 7    ")));
    rig.WriteBytes("INVENT2.DAT",
                   Blocks(DetailBytes("HEX BOLT", "2", "EA", "3", c.soh, "", "", "1", c.ytd)));
    rig.WriteBytes("OPENPO.DAT", Blocks(Line(" 1", " 7", "5")));
    rig.Start();
    LineInHand bolt{1, 1, 1, ReadItem(rig.sys, 1)};
    ItemDetailRecord updated = ReadDetail(rig.sys, 1);
    const ItemDetailRecord before = updated;
    EXPECT_FALSE(PrepareReceipt(rig.sys, bolt, 1, updated)) << c.soh << c.ytd;
    // Both fields are checked because in the second case on hand alone would fit, 1 + 1 = 2; it
    // must not be raised when the year to date is refused.
    EXPECT_EQ(Field(updated.SOH), Field(before.SOH));
    EXPECT_EQ(Field(updated.YTD), Field(before.YTD));
  }
}

TEST(Resets, YearToDateIsZeroBelowTheCapacity) {
  Rig rig;
  rig.Install(3);  // slots 1 and 2
  const std::string nut = DetailBytes("HEX NUT", "1", "EA", "2", "     1", "", "", "1", "     12");
  // The third record lies beyond the slots of this capacity and must keep its 12, and the callback
  // must not name it.
  rig.WriteBytes("INVENT2.DAT", Blocks(nut + nut + nut));
  rig.Start();
  std::vector<RecordNumber> done;
  ResetYearToDate(rig.sys, [&](RecordNumber r) { done.push_back(r); });
  const std::string reset = DetailBytes("HEX NUT", "1", "EA", "2", "     1", "", "", "1", "0");
  EXPECT_EQ(rig.Bytes("INVENT2.DAT"), Blocks(reset + reset + nut));
  EXPECT_EQ(done, (std::vector<RecordNumber>{1, 2}));
}

// A detail file that does not end on a block: the reset's new file takes whole blocks, as a
// record written into the old one would have made it, whether the file stops inside the last
// record or after it.
TEST(Resets, YearToDateMakesTheLastBlockWhole) {
  const std::string nut = DetailBytes("HEX NUT", "1", "EA", "2", "     1", "", "", "1", "     12");
  const std::string reset = DetailBytes("HEX NUT", "1", "EA", "2", "     1", "", "", "1", "0");
  // Record 2 cut short inside its block: what is there, zero bytes after, its total reset.
  std::string cut = nut.substr(0, 56) + std::string(18, '\0');
  cut.replace(67, 7, "0      ");
  const struct {
    std::string bytes;
    std::string reset;
  } cases[] = {
      {nut + std::string(26, '\0'), Blocks(reset)},    // ends after record 1, in its block
      {nut + nut.substr(0, 56), Blocks(reset + cut)},  // ends inside record 2 (130 bytes)
      {Blocks(nut), Blocks(reset)},                    // whole blocks already
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.bytes.size());
    Rig rig;
    rig.Install(3);
    rig.WriteBytes("INVENT2.DAT", c.bytes);
    rig.Start();
    ResetYearToDate(rig.sys, [](RecordNumber) {});
    EXPECT_EQ(rig.Bytes("INVENT2.DAT"), c.reset);
  }
}

}  // namespace
}  // namespace qs
