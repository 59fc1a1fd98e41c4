// "E": the printed copy with its heading block, LPO.DAT advanced and the verification
// pass, also when the printer fails on the way.
#include <gtest/gtest.h>

#include <cstring>

#include "model/data_files.h"
#include "model/open_orders.h"
#include "ordering/ordering.h"
#include "ordering/purchase_order.h"
#include "os/file_io.h"
#include "program/program.h"
#include "storage/text_files.h"
#include "tests/support/fault_seam.h"
#include "tests/support/order_fixtures.h"
#include "text/failure.h"

namespace qs {
namespace {

using test::Cols;
using test::Heading;
using test::LineBytes;
using test::Order7;
using test::OrderShop;
using test::Pad;
using test::PrintedLines;
using test::Record;
using test::Rig;

// Takes purchase orders through their completion and checks the printed pages and the bytes of
// LPO.DAT, INVENT.DAT and OPENPO.DAT. Some tests type a whole order into CreatePurchaseOrders;
// others write the open lines themselves and call PrintOrderCopy, CompleteOrder or
// MarkOrderedItems directly. Completion prints the copy if one was asked for, advances the order
// number and turns items marked C into O, and a printer failure reaches the caller after the last
// two are done. ItemLine builds the expected print line of one item.
std::string ItemLine(const std::string& qty, const std::string& item, const std::string& typ,
                     const std::string& cost = "") {
  std::string line = Cols({{2, Pad(qty, 6)}, {9, ":" + Pad(item, 18)}, {38, ":" + Pad(typ, 30)}});
  // The type field ends in column 68, so the cost can be laid over the finished line from column
  // 70; without a cost the line stops at the type.
  if (!cost.empty()) line = Cols({{1, line}, {70, ":" + cost}});
  return line;
}

TEST(OrderCompletion, PrintedCopyOfThreeLinesWithCosts) {
  Rig rig;
  OrderShop(rig);
  WriteLpoFile(rig.Path("LPO.DAT"), 7);
  // The two answers are for costs and for a printed copy, then comes supplier 3. Each item is its
  // stock number, Y to confirm it and a quantity; E ends the order.
  rig.Keys("YY3\rABC\rY2\rDEF\rY3\rJKL\rY4\rE\r");
  rig.Run([](System& s) { CreatePurchaseOrders(s); });

  std::vector<std::string> expected = Heading(1);
  expected.push_back(Cols({{1, "QTY."}, {10, "ITEM"}, {39, "MODEL #/TYPE"}, {74, "COST"}}));
  expected.push_back(std::string(79, '-'));
  for (const auto& line :
       {ItemLine("2", "ABC", "WIDGET", "    5.00"), ItemLine("3", "DEF", "GADGET", "   30.00"),
        ItemLine("4", "JKL", "SPROCKET", "    2.00")}) {
    expected.push_back(line);
    expected.push_back("");
  }
  expected.push_back(Cols({{68, std::string(12, '-')}}));
  expected.push_back(Cols({{61, "TOTAL       $37.00"}}));
  // A page is 66 lines, filled up with empty ones. The next page starts by line count, which is
  // why no form feed may appear in the output.
  expected.resize(66, "");
  EXPECT_EQ(PrintedLines(rig.io.printed), expected);
  EXPECT_EQ(rig.io.printed.find('\f'), std::string::npos);
  EXPECT_EQ(rig.io.printer_jobs, 1);

  EXPECT_EQ(rig.Bytes("LPO.DAT"), FormatTextFile({{Num(8)}}));
  std::string invent = rig.Bytes("INVENT.DAT");
  EXPECT_EQ(Record(invent, 25, 1), test::ItemBytes("ABC", 'O', " 7    "));
  EXPECT_EQ(Record(invent, 25, 2), test::ItemBytes("DEF", 'O', " 7    "));
  // GHI is not on this order and keeps its own order number 1, yet it ends as O too: the pass goes
  // through the item file, not through the lines of the order.
  EXPECT_EQ(Record(invent, 25, 3), test::ItemBytes("GHI", 'O', " 1    "));
  EXPECT_EQ(Record(invent, 25, 4), test::ItemBytes("", ' '));
  EXPECT_EQ(Record(invent, 25, 5), test::ItemBytes("JKL", 'O', " 7    "));
  // The lines stay open for receiving.
  EXPECT_EQ(Record(rig.Bytes("OPENPO.DAT"), 31, 13), " 5    12/21/26   7    3 4     A");
  // A new order begins with the questions.
  EXPECT_EQ(rig.At(1, 28, 24), " MANUAL PURCHASE ORDERS ");
  EXPECT_EQ(rig.At(4, 20, 46), "DO YOU WANT TO DISPLAY COST FOR EACH ITEM  ?  ");
}

TEST(OrderCompletion, WithoutCopyNothingIsPrinted) {
  Rig rig;
  OrderShop(rig);
  WriteLpoFile(rig.Path("LPO.DAT"), 99998);
  rig.Keys("NN3\rABC\rY2\rE\r");
  rig.Run([](System& s) { CreatePurchaseOrders(s); });
  EXPECT_EQ(rig.io.printed, "");
  EXPECT_EQ(rig.io.printer_jobs, 0);
  EXPECT_EQ(rig.Bytes("LPO.DAT"), FormatTextFile({{Num(99999)}}));
  // With 99999 in the file the next order number is 1, so the numbering starts over instead of
  // growing to six digits.
  EXPECT_EQ(NextOrderNumber(rig.sys), 1);
  EXPECT_EQ(Record(rig.Bytes("INVENT.DAT"), 25, 1), test::ItemBytes("ABC", 'O', " 99998"));
}

TEST(OrderCompletion, MissingLpoFileIsWrittenWhenTheOrderCompletes) {
  Rig rig;
  OrderShop(rig);
  std::filesystem::remove(rig.Path("LPO.DAT"));
  rig.Keys("NN3\rABC\rY2\rE\r");
  rig.Run([](System& s) { CreatePurchaseOrders(s); });
  // Without LPO.DAT the order gets number 1, and its first line goes to record 11. The file is
  // then created holding 2, the number for the next order.
  EXPECT_EQ(Record(rig.Bytes("OPENPO.DAT"), 31, 11), " 1    12/21/26   1    3 2     A");
  EXPECT_EQ(rig.Bytes("LPO.DAT"), FormatTextFile({{Num(2)}}));
}

TEST(OrderCompletion, PrintedCopyWithoutCosts) {
  Rig rig;
  OrderShop(rig, test::Blocks(LineBytes(" 1", " 7", "2", 'A') + LineBytes(" 2", " 7", "3", 'A')));
  PrintOrderCopy(rig.sys, Order7(rig.sys, 'N'));
  std::vector<std::string> expected = Heading(1);
  // Without costs the COST heading is dropped, and so are the dashes and the total below the last
  // item.
  expected.push_back(Cols({{1, "QTY."}, {10, "ITEM"}, {39, "MODEL #/TYPE"}}));
  expected.push_back(std::string(79, '-'));
  expected.push_back(ItemLine("2", "ABC", "WIDGET"));
  expected.push_back("");
  expected.push_back(ItemLine("3", "DEF", "GADGET"));
  expected.resize(66, "");
  EXPECT_EQ(PrintedLines(rig.io.printed), expected);
}

TEST(OrderCompletion, ThirteenLinesAPage) {
  struct Case {
    int lines;
    char costs;
  };
  // Thirteen lines with costs still need a second page, because the total does not go on a full
  // first page. Fourteen lines carry one item over, with or without costs.
  for (const Case& c : {Case{13, 'Y'}, Case{14, 'Y'}, Case{14, 'N'}}) {
    std::string openpo;
    // The quantity equals the line's position, so each printed line can be told apart and a lost
    // or repeated one shows up.
    for (int i = 1; i <= c.lines; ++i) openpo += LineBytes(" 1", " 7", std::to_string(i), 'A');
    Rig rig;
    OrderShop(rig, test::Blocks(openpo));
    PrintOrderCopy(rig.sys, Order7(rig.sys, c.costs));
    std::vector<std::string> printed = PrintedLines(rig.io.printed);
    ASSERT_EQ(printed.size(), 132u) << c.lines << c.costs;
    std::vector<std::string> page2(printed.begin() + 66, printed.end());
    std::vector<std::string> heading = Heading(2);
    EXPECT_EQ(std::vector<std::string>(page2.begin(), page2.begin() + 17), heading);
    // Page 1: the first 13 lines, each followed by an empty line.
    for (int i = 1; i <= 13; ++i) {
      // The heading takes 17 lines and the column titles with their dashes two more, so item 1 is
      // at index 19 and item 13 at 17 + 26 = 43.
      EXPECT_EQ(printed[static_cast<std::size_t>(17 + 2 * i)].substr(0, 10),
                Cols({{2, Pad(std::to_string(i), 6)}, {9, ":A"}}));
    }
    EXPECT_EQ(printed[45], "");
    // Page 2 repeats the 17 heading lines and the two title lines, so its first free line is index
    // 19.
    std::size_t at = 19;
    if (c.lines == 14) {
      EXPECT_EQ(page2[at].substr(0, 10), " 14     :A");
      EXPECT_EQ(page2[at + 1], "");
      at += 2;
    }
    if (c.costs == 'Y') {
      // Quantities 1 to n at 2.50 each.
      EXPECT_EQ(page2[at], Cols({{68, std::string(12, '-')}}));
      // The total covers both pages: 1 to 13 add up to 91, and 91 x 2.50 = 227.50; with the
      // fourteenth line it is 105 x 2.50 = 262.50.
      EXPECT_EQ(page2[at + 1],
                Cols({{61, "TOTAL  "}}) + (c.lines == 13 ? "    $227.50" : "    $262.50"));
      at += 2;
    }
    for (; at < 66; ++at) EXPECT_EQ(page2[at], "") << at;
  }
}

TEST(OrderCompletion, OnlyOpenLinesOfThisOrderArePrinted) {
  Rig rig;
  // Three of the lines must stay out: one is closed (blank status), one belongs to order 70, whose
  // text begins with 7, and one to order 8.
  OrderShop(rig, test::Blocks(LineBytes(" 1", " 7", "1", ' ') + LineBytes(" 1", " 70", "2", 'A') +
                              LineBytes(" 2", " 7", "3", 'A') + LineBytes(" 5", " 8", "4", 'A')));
  PrintOrderCopy(rig.sys, Order7(rig.sys, 'Y'));
  std::vector<std::string> printed = PrintedLines(rig.io.printed);
  EXPECT_EQ(printed[19], ItemLine("3", "DEF", "GADGET", "   30.00"));
  EXPECT_EQ(printed[21], Cols({{68, std::string(12, '-')}}));
  EXPECT_EQ(printed[22], Cols({{61, "TOTAL       $30.00"}}));
}

TEST(OrderCompletion, LongInstallationTextsKeepTheHeadingAtSeventeenLines) {
  Rig rig;
  OrderShop(rig, test::Blocks(LineBytes(" 1", " 7", "2", 'A')));
  rig.sys.machine.COMPANY = std::string(40, 'C');
  rig.sys.machine.CITYST = std::string(28, 'S');
  PrintOrderCopy(rig.sys, Order7(rig.sys, 'Y'));
  std::vector<std::string> printed = PrintedLines(rig.io.printed);
  ASSERT_EQ(printed.size(), 66u);
  // Columns 50 to 80 leave 31 characters, so a company name of 40 is cut there and does not run on
  // to another line.
  EXPECT_EQ(printed[11], Cols({{10, Pad("PAPER MILLS INC", 25)}, {50, std::string(31, 'C')}}));
  EXPECT_EQ(printed[13].substr(49), std::string(28, 'S') + "   ");
  // A heading that had grown by a line would push the column titles below index 17, and the count
  // of items per page would no longer fit.
  EXPECT_EQ(printed[17].substr(0, 4), "QTY.");
}

TEST(OrderCompletion, PrinterFailureStillCommitsTheOrder) {
  for (int code : {kDeviceTimeout, kDeviceFault, kOutOfPaper}) {
    Rig rig;
    OrderShop(rig, test::Blocks(LineBytes(" 1", " 7", "2", 'A')));
    WriteLpoFile(rig.Path("LPO.DAT"), 7);
    rig.io.fail_printer_with = code;
    rig.io.printer_writes_before_failure = 5;
    OrderInProgress order = Order7(rig.sys, 'Y');
    ItemRecord placed;
    // The lines were written straight to the file, so the item is marked C for order 7 by hand, as
    // the state for the pass to change. The bytes are copied over the record as they are, which
    // needs ItemRecord to have the exact layout of the file.
    std::memcpy(&placed, test::ItemBytes("ABC", 'C', " 7    ").data(), sizeof placed);
    rig.sys.invent.Put(1, placed);
    try {
      CompleteOrder(rig.sys, order);
      ADD_FAILURE() << "no failure";
    } catch (const Failure& f) {
      // The failure must still come out of CompleteOrder with the printer's own code, although the
      // checks below find the order committed.
      EXPECT_EQ(f.code(), code);
    }
    EXPECT_EQ(PrintedLines(rig.io.printed).size(), 5u);
    EXPECT_EQ(rig.Bytes("LPO.DAT"), FormatTextFile({{Num(8)}}));
    std::string invent = rig.Bytes("INVENT.DAT");
    EXPECT_EQ(Record(invent, 25, 1), test::ItemBytes("ABC", 'O', " 7    "));
    EXPECT_EQ(Record(invent, 25, 3), test::ItemBytes("GHI", 'O', " 1    "));
    EXPECT_EQ(rig.Row(23), Cols({{23, "****NOW VERIFYING DATA FILES****"}}) + std::string(26, ' '));
  }
}

TEST(OrderCompletion, PrinterFailureShowsThePrinterErrorAfterTheCommit) {
  Rig rig;
  OrderShop(rig);
  WriteLpoFile(rig.Path("LPO.DAT"), 7);
  rig.io.fail_printer_with = kDeviceTimeout;
  // Main menu 2, order/receive menu 3, one line, "E" with a copy; then the error screen.
  rig.Keys("23YY3\rABC\rY2\rE\r");
  // Repeats the main menu until an exit is asked for and gives a failure that escapes it to the
  // error screen. The keys run out there, so the error text is what remains on the screen.
  rig.Run([](System& s) {
    while (!s.exit_requested) {
      try {
        MainMenu(s);
      } catch (const Failure& f) {
        ErrorScreen(s, f);
      }
    }
  });
  EXPECT_EQ(rig.At(12, 20, 44), "PRINTER ERROR, MAKE SURE YOUR PRINTER IS ON!");
  EXPECT_EQ(rig.Bytes("LPO.DAT"), FormatTextFile({{Num(8)}}));
  EXPECT_EQ(Record(rig.Bytes("INVENT.DAT"), 25, 1), test::ItemBytes("ABC", 'O', " 7    "));
}

TEST(OrderCompletion, TheVerificationPassTurnsEveryCIntoO) {
  Rig rig;
  OrderShop(rig);
  // Slot 8 lies past ItemCount (5) but within ItemCount + 10.
  std::string before = rig.Bytes("INVENT.DAT");
  // Five records of 25 bytes are kept, and 50 zero bytes fill slots 6 and 7, which puts XYZ in
  // slot 8.
  std::string items =
      before.substr(0, 125) + std::string(50, '\0') + test::ItemBytes("XYZ", 'C', " 2    ");
  rig.WriteBytes("INVENT.DAT", test::Blocks(items));
  // The record files keep what they have read: reopened, they see the new bytes.
  CloseRecordFiles(rig.sys);
  OpenRecordFiles(rig.sys);
  ShowVerification(rig.sys);
  MarkOrderedItems(rig.sys);
  std::string after = rig.Bytes("INVENT.DAT");
  // Items that are not marked C must come through byte for byte, and so must the blank slot 4 and
  // the zero slot 6.
  EXPECT_EQ(Record(after, 25, 1), Record(before, 25, 1));
  EXPECT_EQ(Record(after, 25, 2), Record(before, 25, 2));
  EXPECT_EQ(Record(after, 25, 3), test::ItemBytes("GHI", 'O', " 1    "));
  EXPECT_EQ(Record(after, 25, 4), Record(before, 25, 4));
  EXPECT_EQ(Record(after, 25, 6), std::string(25, '\0'));
  EXPECT_EQ(Record(after, 25, 8), test::ItemBytes("XYZ", 'O', " 2    "));
  EXPECT_EQ(rig.Row(23), Cols({{23, "****NOW VERIFYING DATA FILES****"}}) + std::string(26, ' '));
}

// The pass writes every item of the order and then flushes once, however many there are; a
// single-record screen afterwards still flushes its own write.
TEST(OrderCompletion, TheVerificationPassFlushesOnceForTheWholeOrder) {
  for (int items : {3, 300}) {
    SCOPED_TRACE(items);
    Rig rig;
    rig.Install();
    std::string invent;
    for (int i = 1; i <= items; ++i) invent += test::ItemBytes("P" + std::to_string(i), 'C', " 9");
    rig.WriteBytes("INVENT.DAT", test::Blocks(invent));
    rig.Start();
    // Arming an empty set of faults makes nothing fail; it starts the flush count again from zero.
    ArmFaults({});
    MarkOrderedItems(rig.sys);
    // One change, whatever the number of items: its journal, then INVENT.DAT and HISTORY.CSV
    // (the lines of every item) with one flush of the disk.
    EXPECT_EQ(FlushesCounted(), 2);
    // The last item is checked so that a pass stopping early cannot keep its flush count low
    // unnoticed.
    EXPECT_EQ(Record(rig.Bytes("INVENT.DAT"), 25, items),
              test::ItemBytes("P" + std::to_string(items), 'O', " 9"));
    ArmFaults({});
    ItemRecord item;
    rig.sys.invent.Get(1, item);
    // The change's finished mark goes to the disk before the first write of a file it named
    // that is made without a change, then the write itself; after that, one flush a write.
    rig.sys.invent.Put(1, item);
    EXPECT_EQ(FlushesCounted(), 2);
    ArmFaults({});
    rig.sys.invent.Put(1, item);
    EXPECT_EQ(FlushesCounted(), 1);
    // The fault seam is shared state outside the rig, so it is released before the next round or
    // test.
    DisarmFaults();
  }
}

}  // namespace
}  // namespace qs
