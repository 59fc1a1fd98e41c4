// The master inventory list in a real terminal, printed to a file and read back line by line.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/support/harness.h"
#include "tests/support/tmux_session.h"

namespace qs {
namespace {

using test::Blocks;
using test::DetailBytes;
using test::FromCol;
using test::ItemBytes;

// Prints the master inventory list to a file and checks the page line by line. The four items are
// stored out of order, with differing status and cost, so a single page shows the sorting, the
// item left out and the rounding. The test walks the menus first and reads the printed file after
// the program has ended.
class ItemReportEndToEnd : public test::TmuxTest {};

TEST_F(ItemReportEndToEnd, MasterInventoryListOfAFewItemsInStockNumberOrder) {
  WriteInstallation();
  // Items and details pair by position: WIDGET is first in both files. Status C marks GIZMO as on
  // the order being made, O marks BOLT as on order.
  Write("INVENT.DAT", Blocks(ItemBytes("WIDGET", 'A') + ItemBytes("BOLT", 'O') +
                             ItemBytes("GIZMO", 'C') + ItemBytes("A100", 'A')));
  Write("INVENT2.DAT",
        Blocks(DetailBytes("BLUE WIDGET", "3.2", "EA", "12.5", "5", "10", "2", "7") +
               DetailBytes("HEX 1/4", ".1", "BX", "0.25", "5", "10", "2", "12") +
               DetailBytes("BEING ORDERED", "1", "EA", "2", "5", "10", "2", "1") +
               DetailBytes("ANCHOR", "1234.567", "EA", "1500", "5", "10", "2", "3")));

  ToMainMenu({}, "QUILLSTOCK_PRINTER=" + Path("printer.txt").string());
  Keys("6");
  ASSERT_TRUE(WaitFor("PRINT MENU")) << Screen();
  EXPECT_EQ(Row(7), FromCol(28, "1 .... Master Inventory List"));
  Keys("1");
  ASSERT_TRUE(WaitFor("Do You Want To Print YOUR COST  ?")) << Screen();
  // Yes brings in the YOUR COST column that the heading and rows below expect.
  Keys("Y");
  ASSERT_TRUE(WaitFor("ALIGN PRINTER THEN PRESS  <RETURN>")) << Screen();
  EXPECT_EQ(Row(23), FromCol(34, "< Q > to Quit"));
  Keys("\r");
  ASSERT_TRUE(WaitFor("PRINT MENU")) << Screen();  // back when the report is done
  Keys("3");
  ASSERT_TRUE(WaitFor("MAIN MENU")) << Screen();
  ExitProgram();

  const std::string printed = Bytes("printer.txt");
  EXPECT_EQ(printed.find('\f'), std::string::npos);
  const std::vector<std::string> lines = test::PrintedLines(printed);
  // This must stop the test on failure, since the checks below index lines up to 65.
  ASSERT_EQ(lines.size(), 66u);
  const std::string rule(79, '-');
  const std::vector<std::string> heading = {
      "",
      "",
      FromCol(24, "ACME SUPPLY"),
      FromCol(24, "12 MAIN ST"),
      FromCol(24, "SPRINGFIELD, IL     62701 "),
      "",
      "",
      "",
      FromCol(24, "MASTER ITEM LISTING"),
      FromCol(30, "12/21/26"),
      FromCol(60, "PAGE  1 "),
      rule,
      "    STOCK                   MODEL/                       YOUR       YOUR   SUPP",
      "    NUMBER                  TYPE                         COST       SELL    NO.",
      rule,
      "",
  };
  // The heading has 16 entries, indexes 0 to 15, so the first item stands at lines[16].
  for (std::size_t i = 0; i < heading.size(); ++i) EXPECT_EQ(lines[i], heading[i]) << i + 1;
  // A100, BOLT (on order), WIDGET; GIZMO, on the order being made, is left out.
  EXPECT_EQ(lines[16],
            "A100                    ANCHOR                          1234.57    1500.00    3");
  // Costs come out with two decimals however they are stored: 1234.567 above as 1234.57, .1 here
  // as 0.10.
  EXPECT_EQ(lines[17],
            "BOLT                    HEX 1/4                            0.10       0.25   12");
  EXPECT_EQ(lines[18],
            "WIDGET                  BLUE WIDGET                        3.20      12.50    7");
  // Blank lines fill the page: 16 of heading, 3 items and 47 blanks make 66.
  for (std::size_t i = 19; i < 66; ++i) EXPECT_EQ(lines[i], "") << i + 1;
}

}  // namespace
}  // namespace qs
