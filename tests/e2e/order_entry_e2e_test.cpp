// Purchase-order creation in a real terminal: an order of two items with a printed copy.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "storage/text_files.h"
#include "tests/support/order_fixtures.h"
#include "tests/support/tmux_session.h"

namespace qs {
namespace {

using test::Blocks;
using test::Cols;
using test::DetailBytes;
using test::Heading;
using test::ItemBytes;
using test::Pad;

// Enters a purchase order for two items and checks it on the screen, on the printed copy and in
// the data files. The files are read while the program is still running, to show that the order is
// filed when it ends and not at exit. The open order file is then read again after leaving the
// order screen, so the order of these checks matters.
class OrderEntryEndToEnd : public test::TmuxTest {};

TEST_F(OrderEntryEndToEnd, AnOrderOfTwoItemsIsPrintedAndFiled) {
  // The 7 is the number this order gets; it returns on the screen, in the order lines and in the
  // item records.
  WriteInstallation(7);
  Write("INVENT.DAT", Blocks(ItemBytes("ABC", 'A') + ItemBytes("JKL", 'A')));
  Write("INVENT2.DAT", Blocks(DetailBytes("WIDGET", "2.50", "EA", "4", "10", "20", "5", "3") +
                              DetailBytes("SPROCKET", ".5", "PK", "1", "0", "9", "3", "3")));
  // Two empty records of 110 bytes put the supplier in record 3, the number typed below.
  Write("SUPPLIER.DAT",
        Blocks(std::string(2 * 110, '\0') + test::SupplierBytes("PAPER MILLS INC", 'A')));
  const std::string printer = Path("printer.txt").string();

  ToMainMenu({}, "QUILLSTOCK_PRINTER=" + printer);
  Keys("2");
  ASSERT_TRUE(WaitFor("ORDER/RECEIVE MENU")) << Screen();
  Keys("3");
  ASSERT_TRUE(WaitFor("DO YOU WANT TO DISPLAY COST FOR EACH ITEM  ?")) << Screen();
  Keys("Y");
  ASSERT_TRUE(WaitFor("DO YOU WANT A HARD COPY OF THIS PO#  ?")) << Screen();
  Keys("Y");
  ASSERT_TRUE(WaitFor("ENTER SUPPLIER # TO ORDER FROM:")) << Screen();
  Keys("3\r");
  const struct {
    const char* item;
    const char* qty;
  } lines[] = {{"ABC", "2"}, {"JKL", "4"}};
  for (int n = 0; n < 2; ++n) {
    ASSERT_TRUE(WaitFor("ENTER STOCK NUMBER OF ITEM:")) << Screen();
    Keys(std::string(lines[n].item) + "\r");
    ASSERT_TRUE(WaitFor("IS THIS THE ITEM YOU WANT  ?")) << Screen();
    Keys("Y");
    ASSERT_TRUE(WaitFor("QUANTITY TO ORDER  ?")) << Screen();
    Keys(std::string(lines[n].qty) + "\r");
    // The running total, 1 and then 2, shows that the line was taken before the next item is
    // typed.
    ASSERT_TRUE(WaitFor("Total items on this order >  " + std::to_string(n + 1))) << Screen();
  }
  EXPECT_EQ(Row(4), "SUPPLIER: PAPER MILLS INC" + std::string(28, ' ') + "PURCHASE ORDER: 7");
  ASSERT_TRUE(WaitFor("ENTER STOCK NUMBER OF ITEM:")) << Screen();
  // E in place of a stock number ends the order.
  Keys("E\r");
  ASSERT_TRUE(WaitFor("MANUAL PURCHASE ORDERS")) << Screen();

  // The copy: one page of 66 lines, each ended by CR LF, no form feed.
  const std::string printed = Bytes("printer.txt");
  EXPECT_EQ(printed.find('\f'), std::string::npos);
  std::vector<std::string> expected = Heading(1);
  // The COST column is quantity times the item's cost, not its selling price: 2 * 2.50 = 5.00 and
  // 4 * .5 = 2.00, together 7.00.
  std::vector<std::string> body = {
      Cols({{1, "QTY."}, {10, "ITEM"}, {39, "MODEL #/TYPE"}, {74, "COST"}}),
      std::string(79, '-'),
      Cols({{2, Pad("2", 6)},
            {9, ":" + Pad("ABC", 18)},
            {38, ":" + Pad("WIDGET", 30)},
            {70, ":    5.00"}}),
      "",
      Cols({{2, Pad("4", 6)},
            {9, ":" + Pad("JKL", 18)},
            {38, ":" + Pad("SPROCKET", 30)},
            {70, ":    2.00"}}),
      "",
      Cols({{68, std::string(12, '-')}}),
      Cols({{61, "TOTAL        $7.00"}}),
  };
  expected.insert(expected.end(), body.begin(), body.end());
  expected.resize(66, "");
  EXPECT_EQ(test::PrintedLines(printed), expected);

  // Filed at once from record 11 of the empty file, and the items committed as on order.
  const std::string gap(10 * 31, '\0');
  // A record has 31 characters: line number, date, order number, supplier, quantity and a final A
  // while the line is open.
  const std::string abc = " 1    12/21/26   7    3 2     A";
  const std::string jkl = " 2    12/21/26   7    3 4     A";
  EXPECT_EQ(Bytes("OPENPO.DAT"), Blocks(gap + abc + jkl));
  EXPECT_EQ(Bytes("INVENT.DAT"),
            Blocks(ItemBytes("ABC", 'O', " 7    ") + ItemBytes("JKL", 'O', " 7    ")));
  // Number 7 is used up, so the file now holds 8 for the next order.
  EXPECT_EQ(Bytes("LPO.DAT"), FormatTextFile({{Num(8)}}));

  // Leaving compacts the open lines to the front of the file.
  Keys("Q");
  // The menu must be back before the file is read again, as the compacting happens on the way out.
  ASSERT_TRUE(WaitFor("ORDER/RECEIVE MENU")) << Screen();
  // The two records move from 11 and 12 to 1 and 2 with their contents unchanged.
  EXPECT_EQ(Bytes("OPENPO.DAT"), Blocks(abc + jkl));
  Keys("5");
  ASSERT_TRUE(WaitFor("MAIN MENU")) << Screen();
  ExitProgram();
}

}  // namespace
}  // namespace qs
