// Receiving against open purchase orders: choosing the order and the line, the display in
// pages of 15, full, partial and over-shipments, deletion, the release of the item, and
// the compaction on leaving.
#include <gtest/gtest.h>

#include <cstring>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "console/console.h"
#include "ordering/ordering.h"
#include "storage/records.h"
#include "tests/support/harness.h"
#include "tests/support/saved_screen.h"

namespace qs {
namespace {

using test::Blocks;
using test::DetailBytes;
using test::DumpRow;
using test::ItemBytes;
using test::Line;
using test::Pad;
using test::Place;
using test::Rig;
using test::SaveScreen;
using test::Step;

template <typename R>
std::string Bytes(const R& r) {
  return std::string(reinterpret_cast<const char*>(&r), sizeof r);
}

// Fixes the date and defaults to supplier 1. The quantity goes in exactly as given, and its form
// matters: "10" is text as typed at ordering, while " 6" with its blank is what a partial receipt
// leaves.
std::string LineBytes(const std::string& litem, const std::string& lpono, const std::string& lqty,
                      char lstat = 'A', const std::string& lsupp = "1") {
  return test::LineBytes(litem, lpono, lqty, lstat, lsupp, "12/01/26");
}

std::string SupplierBytes(const std::string& name, char sstat) {
  return test::SupplierBytes(
      {name, "1 DOCK RD", "PEORIA, IL", "61602", "555-0199", "AC-778", sstat});
}

// Records at their record numbers, zero bytes between them, in whole blocks.
std::string Records(std::size_t len, const std::map<int, std::string>& records) {
  std::string out;
  for (const auto& [n, bytes] : records) {
    // Record n starts at (n - 1) * len, so with 31-byte lines record 11 starts at byte 310. The
    // buffer grows when a record reaches past its end, and the gap stays zero bytes.
    std::size_t at = (static_cast<std::size_t>(n) - 1) * len;
    if (out.size() < at + len) out.resize(at + len, '\0');
    out.replace(at, len, bytes);
  }
  return Blocks(out);
}

// Row `row` of a screen dump, as 80 columns.
std::string RowOf(const std::string& dump, int row) {
  return Pad(DumpRow(dump, row), 80);
}

std::string Dashes() {
  return std::string(80, '-');
}

struct Item {
  std::string stock;
  char stat;
  std::string soh;  // right-justified
  std::string ytd;  // the 7 bytes of YTD
  std::string typ;
};

// The fields a receipt must not touch are constants here, so comparing a record with DetailOf of a
// changed Item also proves that nothing but on hand and year to date moved.
std::string DetailOf(const Item& it) {
  return DetailBytes(it.typ, "1.50", "EA", "2.00", it.soh, "20", "5", "1", it.ytd);
}

// Right-justifies in 7 bytes: " 30" gets four blanks in front. The text may be at most 7
// characters long, as the subtraction is unsigned and would wrap.
std::string YtdField(const std::string& right) {
  return std::string(7 - right.size(), ' ') + right;
}

// A folder with two items on order 105 from supplier 1, one of them also on order 106, an
// active item on no order, and a closed line of an older order 101 at the front of the file.
struct Shop {
  // Fills in the data without writing it, so a test can change items, lines or suppliers before it
  // calls Start. Items with status O are on order; the key of a line is its record number in
  // OPENPO.DAT.
  Shop() {
    items = {{"WIDGET-1", 'O', "5", YtdField(" 30"), "BLUE WIDGET"},
             {"GADGET-7", 'O', "12", YtdField(" 100"), "RED GADGET"},
             {"SPROCKET", 'A', "3", YtdField(" 0"), "STEEL SPROCKET"}};
    lines = {{1, LineBytes(" 2", " 101", "3", ' ')},
             {11, LineBytes(" 1", " 105", "10")},
             {12, LineBytes(" 2", " 105", " 6")},
             {20, LineBytes(" 2", " 106", "4")}};
    suppliers = {{1, SupplierBytes("NORTHWIND TRADING", 'A')}};
  }

  // Writes the files first and then starts the system, whose ItemCount depends on what is on disk.
  // Later changes to the members reach no file; the members then serve as the expected contents.
  void Start() {
    std::string inv, det;
    for (const auto& it : items) {
      inv += ItemBytes(it.stock, it.stat, " 105  ");
      det += DetailOf(it);
    }
    rig.WriteBytes("INVENT.DAT", Blocks(inv));
    rig.WriteBytes("INVENT2.DAT", Blocks(det));
    rig.WriteBytes("OPENPO.DAT", Records(kOpenLineLen, lines));
    rig.WriteBytes("SUPPLIER.DAT", Records(kSupplierLen, suppliers));
    rig.Install();
    rig.Start();
    // The open purchase order list in receiving mode, as it hands over.
    WriteAt(rig.sys, 1, 30, "OPEN PURCHASE ORDERS");
    WriteAt(rig.sys, 3, 1, "    105", true);
    WriteAt(rig.sys, 4, 1, "    106", true);
  }

  std::optional<OrderStep> Run(std::string_view keys) {
    rig.Keys(keys);
    return RunReceiving();
  }
  std::optional<OrderStep> Run(const std::vector<Step>& steps) {
    rig.Script(steps);
    return RunReceiving();
  }
  // The result is empty if the keys run out before Receiving returns, which is how a test stops on
  // a screen. A second call on the same shop carries on with the files the first one left.
  std::optional<OrderStep> RunReceiving() {
    std::optional<OrderStep> step;
    rig.Run([&](System& s) { step = Receiving(s); });
    return step;
  }

  std::string Record(const std::string& file, std::size_t len, int n) const {
    return rig.Bytes(file).substr((static_cast<std::size_t>(n) - 1) * len, len);
  }
  std::string ItemRec(int slot) const { return Record("INVENT.DAT", kItemLen, slot); }
  std::string DetailRec(int slot) const { return Record("INVENT2.DAT", kDetailLen, slot); }
  std::string LineRec(int n) const { return Record("OPENPO.DAT", kOpenLineLen, n); }
  // The screen when the key numbered `index` (from 0) was read.
  const std::string& ScreenAtKey(std::size_t index) const {
    // The index equals the number of keys read before it, so the length of a key string gives the
    // screen that followed those keys. The call to at() throws if the flow never asked for that
    // key.
    return rig.io.screens_at_keys.at(index);
  }

  std::vector<Item> items;
  std::map<int, std::string> lines;
  std::map<int, std::string> suppliers;
  Rig rig;
};

// These answers have the value zero or less, which ends receiving and compacts the file: the
// closed line of order 101 goes, and records 11, 12 and 20 become 1, 2 and 3.
TEST(Receiving, OrderNumberOfZeroOrNoneCompactsAndReturnsToTheMenu) {
  for (const char* keys : {"0\r", "\r", "-5\r", "ABC\r"}) {
    SCOPED_TRACE(keys);
    Shop shop;
    shop.Start();
    ASSERT_EQ(shop.Run(keys), OrderStep::kOrderMenu);
    EXPECT_EQ(shop.rig.At(23, 23, 30), "ENTER PURCHASE ORDER NUMBER:  ");
    EXPECT_EQ(shop.rig.At(23, 78, 1), "*");
    EXPECT_EQ(
        shop.rig.Bytes("OPENPO.DAT"),
        Records(kOpenLineLen, {{1, shop.lines[11]}, {2, shop.lines[12]}, {3, shop.lines[20]}}));
  }
}

// Order 101 has just its closed line. Unlike an answer of zero, this returns to the list and
// leaves the file uncompacted, with the closed line still in record 1.
TEST(Receiving, OrderWithoutOpenLinesBringsTheListBack) {
  Shop shop;
  shop.Start();
  const std::string before = shop.rig.Bytes("OPENPO.DAT");
  ASSERT_EQ(shop.Run("101\r"), OrderStep::kReceiveList);
  EXPECT_EQ(shop.rig.Row(1), Place({{30, "OPEN PURCHASE ORDERS"}}));
  EXPECT_EQ(shop.rig.Row(23), Place({{23, "ENTER PURCHASE ORDER NUMBER:  101"}}));
  EXPECT_EQ(shop.rig.Bytes("OPENPO.DAT"), before);
}

TEST(Receiving, DisplaysTheOrderWithItsHeadingAndOpenLines) {
  Shop shop;
  shop.Start();
  ASSERT_EQ(shop.Run({Line("105"), SaveScreen("receiving_order_105"), Line("0")}),
            OrderStep::kReceiveList);
  // A quantity as typed at ordering is shown whole, one left by a receipt without its blank
  // (10 and 6 on rows 7 and 8).
  EXPECT_TRUE(SavedScreenMatches(shop.rig, "receiving_order_105"));
  EXPECT_EQ(shop.rig.sys.screen.beeps(), 1);
}

TEST(Receiving, SupplierShownInTheHeading) {
  struct Case {
    std::string lsupp;
    std::string name, account, phone;
  };
  const std::vector<Case> cases = {
      {"1", "NORTHWIND TRADING", "AC-778", "555-0199"},
      {"2", "GONE AWAY LTD", "", "555-0199"},  // deleted: no account number
      {"0", "", "", ""},                       // no supplier at all
      {"-1", "", "", ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.lsupp);
    Shop shop;
    shop.suppliers[2] = SupplierBytes("GONE AWAY LTD", ' ');
    shop.lines[30] = LineBytes(" 1", " 107", "2", 'A', c.lsupp);
    shop.Start();
    shop.Run("107\r");
    EXPECT_EQ(shop.rig.Row(2),
              Place({{1, "SUPPLIER:"}, {11, c.name}, {50, "ACCOUNT #:"}, {61, c.account}}));
    EXPECT_EQ(shop.rig.Row(3), Place({{1, "PHONE:"}, {11, c.phone}}));
  }
}

// A receipt adds its quantity to on hand and year to date: 5 and 30 with 4 received become 9 and
// 34. A partial one lowers the line to 10 - 4 = 6 and keeps line and item open; 10 or 12 closes
// the line with its 10 unchanged and sets the item to A. The last case shows that a small y also
// confirms and that a single item gets the singular wording.
TEST(Receiving, PostsFullPartialAndOverShipments) {
  struct Case {
    std::string quantity;
    char confirm;
    std::string confirmation;  // row 12
    int message_col;
    std::string message;  // row 14
    std::string soh, ytd, lqty;
    char lstat, stat;
  };
  const std::vector<Case> cases = {
      {"10", 'Y', "ITEMS RECEIVED  >> 10", 25, "FULL SHIPMENT OF THIS ITEM!", "15", "40", "10", ' ',
       'A'},
      {"4", 'Y', "ITEMS RECEIVED  >> 4", 25, "PARTIAL SHIPMENT OF THIS ITEM!", "9", "34", " 6", 'A',
       'O'},
      {"12", 'Y', "ITEMS RECEIVED  >> 12", 27, "OVERSHIPMENT OF THIS ITEM!", "17", "42", "10", ' ',
       'A'},
      {"2.5", 'Y', "ITEMS RECEIVED  >> 2.5", 25, "PARTIAL SHIPMENT OF THIS ITEM!", "7.5", "32.5",
       " 7.5", 'A', 'O'},
      {"1", 'y', "ITEM RECEIVED  >> 1", 25, "PARTIAL SHIPMENT OF THIS ITEM!", "6", "31", " 9", 'A',
       'O'},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.quantity);
    Shop shop;
    shop.Start();
    const std::string before_confirm = "105\r1\r" + c.quantity + "\r";
    ASSERT_EQ(shop.Run(before_confirm + c.confirm + "0\r"), OrderStep::kReceiveList);

    // The keys before the confirmation have the indexes 0 to size - 1, so this is the screen on
    // which the confirmation is typed.
    const std::string& at_confirm = shop.ScreenAtKey(before_confirm.size());
    EXPECT_EQ(RowOf(at_confirm, 2), Place({{1, "ITEM               >> "}, {25, "WIDGET-1"}}));
    EXPECT_EQ(RowOf(at_confirm, 4), Place({{1, "MODEL#/TYPE        >> "}, {25, "BLUE WIDGET"}}));
    EXPECT_EQ(RowOf(at_confirm, 10),
              Place({{20, "HOW MANY ITEMS RECEIVED THIS ORDER  ? " + c.quantity}}));
    EXPECT_EQ(RowOf(at_confirm, 12), Place({{1, c.confirmation}}));
    EXPECT_EQ(RowOf(at_confirm, 23), Place({{1, "Is Info Correct    [Y/N] ?"}}));
    ASSERT_FALSE(shop.rig.io.screens_at_pauses.empty());
    EXPECT_EQ(RowOf(shop.rig.io.screens_at_pauses.back(), 14), Place({{c.message_col, c.message}}));
    EXPECT_EQ(shop.rig.io.pauses.back(), 2500);

    Item posted = shop.items[0];
    posted.soh = c.soh;
    posted.ytd = YtdField(" " + c.ytd);
    EXPECT_EQ(shop.DetailRec(1), DetailOf(posted));
    EXPECT_EQ(shop.LineRec(11), LineBytes(" 1", " 105", c.lqty, c.lstat));
    EXPECT_EQ(shop.ItemRec(1), ItemBytes("WIDGET-1", c.stat, " 105  "));
    // The other line and item of the order are untouched.
    EXPECT_EQ(shop.LineRec(12), shop.lines[12]);
    EXPECT_EQ(shop.DetailRec(2), DetailOf(shop.items[1]));
  }
}

TEST(Receiving, ItemOnTwoOrdersStaysOnOrderUntilItsLastLineCloses) {
  Shop shop;
  shop.Start();
  ASSERT_EQ(shop.Run("105\r2\r6\rY0\r"), OrderStep::kReceiveList);
  EXPECT_EQ(shop.ItemRec(2), ItemBytes("GADGET-7", 'O', " 105  "));
  ASSERT_EQ(shop.Run("106\r1\r4\rY"), OrderStep::kReceiveList);
  EXPECT_EQ(shop.ItemRec(2), ItemBytes("GADGET-7", 'A', " 105  "));
  Item posted = shop.items[1];
  posted.soh = "22";
  posted.ytd = YtdField(" 110");
  EXPECT_EQ(shop.DetailRec(2), DetailOf(posted));
  EXPECT_EQ(shop.LineRec(12), LineBytes(" 2", " 105", " 6", ' '));
  EXPECT_EQ(shop.LineRec(20), LineBytes(" 2", " 106", "4", ' '));
}

// Deletion closes the line with its quantity of 10 left in it and releases the item, as a full
// receipt does, but the detail record keeps its totals.
TEST(Receiving, DeletingALineChangesNoQuantity) {
  Shop shop;
  shop.Start();
  const std::string before_answer = "105\r1\rDELETE\r";
  ASSERT_EQ(shop.Run(before_answer + "Y0\r"), OrderStep::kReceiveList);
  EXPECT_EQ(RowOf(shop.ScreenAtKey(before_answer.size()), 11),
            Place({{20, "DO YOU WANT THIS ITEM DELETED  ?"}}));
  EXPECT_EQ(shop.LineRec(11), LineBytes(" 1", " 105", "10", ' '));
  EXPECT_EQ(shop.DetailRec(1), DetailOf(shop.items[0]));
  EXPECT_EQ(shop.ItemRec(1), ItemBytes("WIDGET-1", 'A', " 105  "));
}

// The screen tells two ways back apart. N stays on the receiving screen for the same line, and the
// other answers return to the order display. No record changes, and the order file is not
// compacted either.
TEST(Receiving, AnswersThatReceiveNothingChangeNothing) {
  struct Case {
    std::string keys;  // after the item number
    std::string screen_at_last_key;
  };
  const std::vector<Case> cases = {
      {"\r", "display"},           // just looking
      {"0\r", "display"},          // no quantity
      {"-3\r", "display"},         //
      {"LOTS\r", "display"},       // not a number
      {"delete\r", "display"},     // only the capitals delete
      {"5\rN", "receiving"},       // not confirmed: the same line again
      {"DELETE\rN", "receiving"},  // not deleted: the same line again
      {"DELETE\rX", "display"},    // neither: the order again
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.keys);
    Shop shop;
    shop.Start();
    const std::string keys = "105\r1\r" + c.keys;
    shop.Run(keys);
    if (c.screen_at_last_key == "display") {
      EXPECT_EQ(shop.rig.Row(23), Place({{26, "ENTER ITEM # TO RECEIVE:"}}));
      EXPECT_EQ(shop.rig.At(7, 10, 8), "WIDGET-1");
    } else {
      EXPECT_EQ(shop.rig.Row(10), Place({{20, "HOW MANY ITEMS RECEIVED THIS ORDER  ?"}}));
      EXPECT_EQ(shop.rig.Row(23),
                Place({{10, "DELETE = Delete Item"}, {45, "Ret = Just Looking"}}));
    }
    EXPECT_EQ(shop.rig.Bytes("OPENPO.DAT"), Records(kOpenLineLen, shop.lines));
    EXPECT_EQ(shop.DetailRec(1), DetailOf(shop.items[0]));
    EXPECT_EQ(shop.ItemRec(1), ItemBytes("WIDGET-1", 'O', " 105  "));
  }
}

// Slot 3 has status A, so its line is open while its item is not on order. Such a line takes no
// row and no item number. With no listed line after it, the message appears in the row below the
// lines listed so far, 7 or 8; with one after it, WIDGET-1 becomes item 1 and nothing is reported.
TEST(Receiving, OpenLineWhoseItemIsNotOnOrderIsNeverListed) {
  struct Case {
    std::string name;
    std::vector<std::string> slots;  // the order's lines, in file order
    int consult_row;                 // 0: no consistency message
  };
  const std::vector<Case> cases = {
      {"only line", {" 3"}, 7},
      {"after a listed line", {" 1", " 3"}, 8},
      {"before a listed line", {" 3", " 1"}, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Shop shop;
    for (std::size_t i = 0; i < c.slots.size(); ++i) {
      shop.lines[30 + static_cast<int>(i)] = LineBytes(c.slots[i], " 107", "2");
    }
    shop.Start();
    const std::string before = shop.rig.Bytes("OPENPO.DAT");
    // The second Enter answers the consistency message in the first two cases and the item prompt
    // in the third.
    auto step = shop.Run("107\r\r");
    if (c.consult_row == 0) {
      EXPECT_EQ(step, OrderStep::kReceiveList);
      EXPECT_EQ(shop.rig.At(7, 1, 18), " 1       WIDGET-1 ");
      EXPECT_EQ(shop.rig.Row(8), Place({}));
      EXPECT_EQ(shop.rig.Row(23), Place({{26, "ENTER ITEM # TO RECEIVE:"}}));
      continue;
    }
    EXPECT_EQ(step, OrderStep::kMainMenu);
    EXPECT_EQ(RowOf(shop.ScreenAtKey(4), c.consult_row),
              Place({{1, "CONSULT FACTORY, INTERNAL SN(OP)!"}}));
    EXPECT_EQ(shop.rig.Bytes("OPENPO.DAT"), before);
    EXPECT_EQ(shop.ItemRec(3), ItemBytes("SPROCKET", 'A', " 105  "));
  }
}

// An order of n lines, each for its own item on order.
void LongOrder(Shop& shop, int n) {
  // Replaces the shop's data and calls Start itself, so a test must not call Start as well. Line i
  // goes to record 10 + i and names slot i, whose item has status O, without which the line would
  // not be listed.
  shop.items.clear();
  shop.lines.clear();
  for (int i = 1; i <= n; ++i) {
    shop.items.push_back({"STK" + std::to_string(i), 'O', "1", YtdField(" 0"), "PART"});
    shop.lines[10 + i] = LineBytes(" " + std::to_string(i), " 105", "1");
  }
  shop.Start();
}

// Fifteen lines take rows 7 to 21. Key 4 is the Enter at the continue prompt and key 5 is the 3
// typed on the second page. The run yields no step because the keys run out on the receiving
// screen.
TEST(Receiving, SixteenLinesMakeASecondPageThatStartsWithItemSixteen) {
  Shop shop;
  LongOrder(shop, 16);
  ASSERT_EQ(shop.Run("105\r\r3\r").has_value(), false);
  const std::string& at_continue = shop.ScreenAtKey(4);
  EXPECT_EQ(RowOf(at_continue, 7).substr(0, 15), " 1       STK1  ");
  EXPECT_EQ(RowOf(at_continue, 21).substr(0, 15), " 15      STK15 ");
  EXPECT_EQ(RowOf(at_continue, 22), Place({}));
  EXPECT_EQ(RowOf(at_continue, 23), Place({{24, "ENTER ITEM # OR <RETURN> TO CONTINUE"}}));
  const std::string& second_page = shop.ScreenAtKey(5);
  EXPECT_EQ(RowOf(second_page, 1).substr(49),
            Place({{50, "PURCHASE ORDER:"}, {66, " 105"}}).substr(49));
  EXPECT_EQ(RowOf(second_page, 7).substr(0, 15), " 16      STK16 ");
  EXPECT_EQ(RowOf(second_page, 8), Place({}));
  EXPECT_EQ(RowOf(second_page, 23), Place({{26, "ENTER ITEM # TO RECEIVE:"}}));
  // A line of the first page can still be chosen.
  EXPECT_EQ(shop.rig.Row(2), Place({{1, "ITEM               >> "}, {25, "STK3"}}));
}

// A full page asks to continue even when no line follows, so with exactly fifteen lines Enter
// leads to a page without lines and the plain item prompt.
TEST(Receiving, FifteenLinesLeaveAnEmptySecondPage) {
  Shop shop;
  LongOrder(shop, 15);
  shop.Run("105\r\r");
  EXPECT_EQ(shop.rig.Row(6), Dashes());
  EXPECT_EQ(shop.rig.Row(7), Place({}));
  EXPECT_EQ(shop.rig.Row(23), Place({{26, "ENTER ITEM # TO RECEIVE:"}}));
}

TEST(Receiving, FifteenthLineCanBeChosenAtTheContinuePrompt) {
  Shop shop;
  LongOrder(shop, 15);
  shop.Run("105\r15\r");
  EXPECT_EQ(shop.rig.Row(2), Place({{1, "ITEM               >> "}, {25, "STK15"}}));
}

TEST(Receiving, MoreThanAHundredLinesCanBeReceived) {
  Shop shop;
  LongOrder(shop, 101);
  // Six pages of 15 hold 90 lines and the seventh the other 11, so six Enters follow the one that
  // ends the order number.
  shop.Run("105\r\r\r\r\r\r\r101\r");
  EXPECT_EQ(shop.rig.Row(2), Place({{1, "ITEM               >> "}, {25, "STK101"}}));
}

// Answers are rounded to an item number: 2.6 gives 3, which is not listed, and 1.4 gives 1. An
// answer of .4 rounds to 0 yet is asked again, while a plain 0 leaves the order, so leaving
// depends on the number before rounding.
TEST(Receiving, ItemNumbersNamingNoListedLineAreAskedAgain) {
  Shop shop;
  shop.Start();
  const std::vector<std::string> refused = {"3", "-1", ".4", "2.6", "99"};
  std::string keys = "105\r";
  std::vector<std::size_t> asked;
  for (const auto& answer : refused) {
    keys += answer + "\r";
    asked.push_back(keys.size());
  }
  shop.Run(keys + "1.4\r");
  for (std::size_t i = 0; i < asked.size(); ++i) {
    SCOPED_TRACE(refused[i]);
    EXPECT_EQ(RowOf(shop.ScreenAtKey(asked[i]), 23), Place({{26, "ENTER ITEM # TO RECEIVE:"}}));
  }
  // One beep comes when the order is displayed and one for each of the five refused answers.
  EXPECT_EQ(shop.rig.sys.screen.beeps(), 6);
  EXPECT_EQ(shop.rig.Row(2), Place({{1, "ITEM               >> "}, {25, "WIDGET-1"}}));
}

TEST(Receiving, LinesFarOutInTheFileAreReceivedAndKeepTheItemOnOrder) {
  Shop shop;
  // Three items give ItemCount 5: these lines lie beyond every bound the scans once had, and
  // a stray line naming slot 40 stands before them.
  shop.lines[30] = LineBytes(" 40", " 110", "1");
  shop.lines[40] = LineBytes(" 1", " 108", "10");
  shop.lines[50] = LineBytes(" 1", " 109", "2");
  shop.Start();
  // The index file is padded to whole blocks, so the count comes out two slots above the three
  // items written.
  ASSERT_EQ(shop.rig.sys.ItemCount, 5);
  ASSERT_EQ(shop.Run("108\r1\r10\rY"), OrderStep::kReceiveList);
  EXPECT_EQ(RowOf(shop.ScreenAtKey(4), 7).substr(0, 18), " 1       WIDGET-1 ");
  EXPECT_EQ(shop.LineRec(40), LineBytes(" 1", " 108", "10", ' '));
  EXPECT_EQ(shop.ItemRec(1), ItemBytes("WIDGET-1", 'O', " 105  "));
  ASSERT_EQ(shop.Run("109\r1\r2\rY"), OrderStep::kReceiveList);
  EXPECT_EQ(shop.LineRec(50), LineBytes(" 1", " 109", "2", ' '));
  // Line 11 of order 105 still names the item.
  EXPECT_EQ(shop.ItemRec(1), ItemBytes("WIDGET-1", 'O', " 105  "));
  ASSERT_EQ(shop.Run("105\r1\r10\rY0\r"), OrderStep::kReceiveList);
  EXPECT_EQ(shop.ItemRec(1), ItemBytes("WIDGET-1", 'A', " 105  "));
  Item posted = shop.items[0];
  // Three receipts have been posted by now: on hand is 5 + 10 + 2 + 10 = 27 and year to date 30 +
  // 22 = 52.
  posted.soh = "27";
  posted.ytd = YtdField(" 52");
  EXPECT_EQ(shop.DetailRec(1), DetailOf(posted));
}

// On hand may reach 99999 and year to date 999999, and both limits must hold. The sum is tested
// with its fraction: 99990 + 9.5 = 99999.5 is already refused. The last case lands exactly on both
// limits, with 99989 + 10 and 999989 + 10, and is posted.
TEST(Receiving, ReceiptThatWouldNotFitIsRefused) {
  struct Case {
    std::string soh, ytd, quantity;
    bool refused;
  };
  const std::vector<Case> cases = {
      {"99990", " 30", "10", true},       // on hand 100000
      {"5", " 999995", "5", true},        // year to date 1000000
      {"99990", " 30", "9.5", true},      // on hand 99999.5
      {"99989", " 999989", "10", false},  // 99999 and 999999 still fit
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.soh + " " + c.ytd + " " + c.quantity);
    Shop shop;
    shop.items[0].soh = c.soh;
    shop.items[0].ytd = YtdField(c.ytd);
    shop.Start();
    const std::string keys = "105\r1\r" + c.quantity + "\r";
    // After a refusal the receiving screen is back, so Enter leaves it as just looking and 0
    // leaves the order. An accepted quantity goes on to the confirmation, which needs the Y.
    auto step = shop.Run(keys + (c.refused ? "\r0\r" : "Y0\r"));
    EXPECT_EQ(step, OrderStep::kReceiveList);
    if (!c.refused) {
      Item posted = shop.items[0];
      posted.soh = "99999";
      posted.ytd = YtdField(" 999999");
      EXPECT_EQ(shop.DetailRec(1), DetailOf(posted));
      continue;
    }
    ASSERT_EQ(shop.rig.io.pauses, std::vector<long>{2500});
    const std::string& refusal = shop.rig.io.screens_at_pauses[0];
    EXPECT_EQ(RowOf(refusal, 14),
              Place({{9, "QUANTITY TOO LARGE: ON HAND OR YEAR-TO-DATE TOTAL WOULD NOT FIT!"}}));
    // Row 12 is where the confirmation shows the quantity; a blank row means the refusal came
    // before it.
    EXPECT_EQ(RowOf(refusal, 12), Place({}));
    // The receiving screen comes back for a smaller quantity.
    EXPECT_EQ(RowOf(shop.ScreenAtKey(keys.size()), 10),
              Place({{20, "HOW MANY ITEMS RECEIVED THIS ORDER  ?"}}));
    EXPECT_EQ(shop.rig.Bytes("OPENPO.DAT"), Records(kOpenLineLen, shop.lines));
    EXPECT_EQ(shop.DetailRec(1), DetailOf(shop.items[0]));
    EXPECT_EQ(shop.ItemRec(1), ItemBytes("WIDGET-1", 'O', " 105  "));
  }
}

}  // namespace
}  // namespace qs
