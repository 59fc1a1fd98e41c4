// The ordering cycle in a real terminal: an item at its reorder level is listed, ordered,
// received in full and back in stock.
#include <gtest/gtest.h>

#include <string>

#include "tests/support/order_fixtures.h"
#include "tests/support/tmux_session.h"

namespace qs {
namespace {

using test::Blocks;
using test::DetailBytes;
using test::ItemBytes;
using test::Record;

class OrderingCycleEndToEnd : public test::TmuxTest {};

TEST_F(OrderingCycleEndToEnd, AnItemAtItsReorderLevelIsOrderedReceivedAndActiveAgain) {
  WriteInstallation(1);
  // ABC stands at its reorder level of 5 (average 20); JKL is above its own.
  Write("INVENT.DAT", Blocks(ItemBytes("ABC", 'A') + ItemBytes("JKL", 'A')));
  const std::string jkl_detail = DetailBytes("SPROCKET", ".5", "PK", "1", "10", "9", "3", "3");
  Write("INVENT2.DAT",
        Blocks(DetailBytes("WIDGET", "2.50", "EA", "4", "5", "20", "5", "3", "     40") +
               jkl_detail));
  Write("SUPPLIER.DAT",
        Blocks(std::string(2 * 110, '\0') + test::SupplierBytes("PAPER MILLS INC", 'A')));

  ToMainMenu();
  Keys("2");
  ASSERT_TRUE(WaitFor("ORDER/RECEIVE MENU")) << Screen();
  Keys("1");
  ASSERT_TRUE(WaitFor("DO YOU WANT A HARDCOPY OF ITEMS TO REORDER  ?")) << Screen();
  Keys("N");
  ASSERT_TRUE(WaitFor("NOW LISTING ITEMS AT REORDER LEVEL")) << Screen();
  ASSERT_TRUE(WaitFor("RETURN")) << Screen();
  EXPECT_EQ(Row(4), test::Cols({{1, "ABC"}, {22, "WIDGET"}, {60, " 15"}, {76, "3"}})) << Screen();
  EXPECT_EQ(Row(5), "");
  Keys("\r");

  ASSERT_NO_FATAL_FAILURE(OrderOneLine("NN3", "ABC", "15"));
  EXPECT_EQ(Record(Bytes("INVENT.DAT"), 25, 1), ItemBytes("ABC", 'O', " 1    "));
  EXPECT_EQ(Bytes("OPENPO.DAT"), Blocks(" 1    12/21/26   1    3 15    A"));

  Keys("2");
  ASSERT_TRUE(WaitFor("ENTER PURCHASE ORDER NUMBER:")) << Screen();
  Keys("1\r");
  ASSERT_TRUE(WaitFor("ENTER ITEM # TO RECEIVE:")) << Screen();
  EXPECT_EQ(Row(7), test::Cols({{1, " 1"}, {10, "ABC"}, {34, ":WIDGET"}, {73, "15"}})) << Screen();
  Keys("1\r");
  ASSERT_TRUE(WaitFor("HOW MANY ITEMS RECEIVED THIS ORDER  ?")) << Screen();
  Keys("15\r");
  ASSERT_TRUE(WaitFor("Is Info Correct    [Y/N] ?")) << Screen();
  EXPECT_EQ(Row(12), "ITEMS RECEIVED  >> 15") << Screen();
  // Pauses take no time here, so the shipment message is gone at once; with no open line
  // left, the open purchase order list finds nothing on order and goes back to the menu.
  Keys("Y");
  ASSERT_TRUE(WaitFor("ORDER/RECEIVE MENU")) << Screen();
  Keys("5");
  ASSERT_TRUE(WaitFor("MAIN MENU")) << Screen();
  ExitProgram();

  // Back in stock: 5 + 15 on hand, 40 + 15 this year, active, the line closed.
  EXPECT_EQ(Bytes("INVENT.DAT"), Blocks(ItemBytes("ABC", 'A', " 1    ") + ItemBytes("JKL", 'A')));
  EXPECT_EQ(Bytes("INVENT2.DAT"),
            Blocks(DetailBytes("WIDGET", "2.50", "EA", "4", "20", "20", "5", "3", "     55") +
                   jkl_detail));
  EXPECT_EQ(Bytes("OPENPO.DAT"), Blocks(" 1    12/21/26   1    3 15     "));
}

}  // namespace
}  // namespace qs
