// The open purchase order list in both modes, and the order/receive menu that leads to it.
#include <gtest/gtest.h>

#include "ordering/ordering.h"
#include "ordering/purchase_order.h"
#include "program/program.h"
#include "tests/support/order_fixtures.h"
#include "tests/support/saved_screen.h"

namespace qs {
namespace {

using test::Choose;
using test::Cols;
using test::Enter;
using test::Line;
using test::LineBytes;
using test::OrderShop;
using test::Rig;
using test::SaveScreen;
using test::Type;
using test::Yes;

// Runs the open order list in both modes, and the menu around it, on open-order files built line
// by line, and checks the rows shown and the step handed back. List passes on the OrderStep that
// tells the caller where to go next: back to the order menu, or on to receiving with the list
// still displayed. The cases fix which lines earn a row, how the columns fill and that lines
// placed far past the item count are still found. The menu tests then walk through the same list
// from its choices.
OrderStep List(Rig& rig, bool receiving) {
  // A start value that none of the tests expects, so a list that never returned a step would be
  // noticed.
  OrderStep step = OrderStep::kMainMenu;
  rig.Run([&](System& s) { step = OpenOrderList(s, receiving); });
  return step;
}

std::string Orders(int from, int to) {
  std::string bytes;
  // One open line per order, both ends included, for item 1. The bytes are bare records; callers
  // add the block padding with Blocks.
  for (int po = from; po <= to; ++po) bytes += LineBytes(" 1", " " + std::to_string(po), "1", 'A');
  return bytes;
}

TEST(OpenOrderList, EachOrderOnceAtItsFirstOpenLine) {
  struct Case {
    std::string name;
    std::string openpo;
    std::vector<std::string> rows;  // rows 3 on, columns 1-7
  };
  // A closed line earns no row, so order 4 appears through its second line, and its third adds
  // nothing. Order 101 behind 105 gets no row. The 31 zero bytes are one empty record, which the
  // scan passes to reach order 12. The blank last row in each case shows that the list ends there.
  for (const Case& c : {
           Case{"closed first line",
                LineBytes(" 1", " 4", "1", ' ') + LineBytes(" 2", " 4", "1", 'A') +
                    LineBytes(" 5", " 4", "1", 'A'),
                {"      4", "       "}},
           Case{"falling numbers",
                LineBytes(" 1", " 105", "1", 'A') + LineBytes(" 2", " 101", "1", 'A'),
                {"    105", "       "}},
           Case{"two orders",
                LineBytes(" 1", " 3", "1", 'A') + LineBytes(" 2", " 3", "1", 'A') +
                    std::string(31, '\0') + LineBytes(" 2", " 12", "1", 'A'),
                {"      3", "     12", "       "}},
       }) {
    Rig rig;
    OrderShop(rig, test::Blocks(c.openpo));
    rig.Keys("\r");
    EXPECT_EQ(List(rig, false), OrderStep::kOrderMenu) << c.name;
    EXPECT_EQ(rig.At(1, 30, 20), "OPEN PURCHASE ORDERS");
    for (std::size_t i = 0; i < c.rows.size(); ++i)
      EXPECT_EQ(rig.At(3 + static_cast<int>(i), 1, 7), c.rows[i]) << c.name << " row " << 3 + i;
    EXPECT_EQ(rig.io.screens_at_keys.size(), 1u);
    EXPECT_EQ(test::DumpRow(rig.io.screens_at_keys[0], 23), Cols({{35, "  RETURN"}}));
  }
}

std::string Right7(int po) {
  // Needs a number of at most seven digits: the subtraction is unsigned and would wrap for a
  // longer one. For 12 it gives five blanks and the two digits.
  std::string digits = std::to_string(po);
  return std::string(7 - digits.size(), ' ') + digits;
}

TEST(OpenOrderList, TwentyOrdersFillTheFirstColumn) {
  for (int count : {20, 21, 40}) {
    Rig rig;
    OrderShop(rig, test::Blocks(Orders(1, count)));
    rig.Keys("\r");
    List(rig, false);
    // Order 1 stands in row 3 and order 20 in row 22, the last row of the column.
    for (int po = 1; po <= 20; ++po) EXPECT_EQ(rig.At(2 + po, 1, 7), Right7(po)) << count;
    EXPECT_EQ(rig.At(22, 1, 9), "     20  ");
    // The 21st stands at row 4, column 10.
    EXPECT_EQ(rig.At(4, 10, 7), count == 20 ? "       " : count == 21 ? "     21" : "     40");
    // From the 40th on, column 10 is written again from row 4.
    if (count == 40) {
      EXPECT_EQ(rig.At(22, 10, 7), "     39");
      EXPECT_EQ(rig.At(5, 10, 7), "     22");
    }
  }
}

// An empty file and one with closed lines alone must end alike in both modes: the message, one
// pause and back to the menu without asking for a key, so receiving is not entered with nothing to
// receive.
TEST(OpenOrderList, NothingOnOrder) {
  for (const std::string& openpo : {std::string(), test::Blocks(LineBytes(" 1", " 4", "1", ' ') +
                                                                LineBytes(" 2", " 6", "1", ' '))}) {
    for (bool receiving : {false, true}) {
      Rig rig;
      OrderShop(rig, openpo);
      EXPECT_EQ(List(rig, receiving), OrderStep::kOrderMenu);
      EXPECT_EQ(rig.At(3, 31, 18), "NO ITEMS ON ORDER!");
      EXPECT_EQ(rig.io.pauses, std::vector<long>{1300});
      EXPECT_TRUE(rig.io.screens_at_keys.empty());
    }
  }
}

TEST(OpenOrderList, ReceivingModeHandsOverWithTheListOnTheScreen) {
  Rig rig;
  OrderShop(rig, test::Blocks(Orders(7, 8)));
  EXPECT_EQ(List(rig, true), OrderStep::kReceiving);
  EXPECT_EQ(rig.At(3, 1, 7), "      7");
  EXPECT_EQ(rig.At(4, 1, 7), "      8");
  // The RETURN prompt would stand here. Receiving takes over without it, and the list has asked
  // for no key.
  EXPECT_EQ(rig.At(23, 35, 10), std::string(10, ' '));
  EXPECT_EQ(rig.sys.screen.beeps(), 1);
  EXPECT_FALSE(rig.sys.screen.cursor_visible());
  EXPECT_TRUE(rig.io.screens_at_keys.empty());
}

// Lines are placed 11 records past the old end of the file, so with few items an order
// can start beyond ItemCount + 20; every reader must still find it.
TEST(OpenOrderList, OrdersFarPastTheItemCountAreFoundByEveryReader) {
  Rig rig;
  // 640 bytes are 20 whole records of 31 bytes and a part of record 21, so the first line goes to
  // 21 + 11 = 32. A reader that stopped at ItemCount + 20 would end at record 25 and miss it.
  OrderShop(rig, std::string(640, '\0'));  // ItemCount 5; the first line goes to record 32
  rig.Script({Yes(), Yes(), Line("3"), Line("ABC"), Yes(), Line("2"), Line("DEF"), Yes(), Line("3"),
              Line("LL"), SaveScreen("order_listing_two_lines_far_past"), Enter(), Line("E")});
  rig.Run([](System& s) { CreatePurchaseOrders(s); });
  std::string openpo = rig.Bytes("OPENPO.DAT");
  EXPECT_EQ(test::Record(openpo, 31, 32), " 1    12/21/26   1    3 2     A");
  EXPECT_EQ(test::Record(openpo, 31, 33), " 2    12/21/26   1    3 3     A");
  // The listing, at the Enter that ends it.
  EXPECT_TRUE(SavedScreenMatches(rig, "order_listing_two_lines_far_past"));
  // The printed copy.
  std::vector<std::string> printed = test::PrintedLines(rig.io.printed);
  // One page of 66 lines. 17 heading lines, the column titles and a rule come first, so the items
  // start at index 19, and the empty line after each puts the second at 21.
  ASSERT_EQ(printed.size(), 66u);
  EXPECT_EQ(printed[19].substr(0, 13), " 2      :ABC ");
  EXPECT_EQ(printed[21].substr(0, 13), " 3      :DEF ");
  // The open purchase order list.
  rig.Keys("\r");
  EXPECT_EQ(List(rig, false), OrderStep::kOrderMenu);
  EXPECT_EQ(rig.At(3, 1, 7), "      1");
}

TEST(OrderReceiveMenu, IgnoresOtherKeysAndShowsTheChoice) {
  Rig rig;
  OrderShop(rig);
  rig.Script({Type("06A"), Enter(), Choose('5')});
  rig.Run(OrderReceiveMenu);
  EXPECT_TRUE(ScreenMatches(rig, "order_receive_menu_choice_5"));
  EXPECT_EQ(rig.sys.MenuChoice, 5);
  EXPECT_EQ(rig.sys.screen.beeps(), 1);
  // The four other keys changed nothing on the screen.
  for (int k = 1; k < 5; ++k) EXPECT_EQ(rig.io.screens_at_keys[k], rig.io.screens_at_keys[0]);
}

TEST(OrderReceiveMenu, ChoicesLeadToTheirScreensAndBack) {
  Rig rig;
  OrderShop(rig, test::Blocks(Orders(7, 7)));
  // 4: the list and back; 3: creation, quit at once; 5: the main menu.
  rig.Script({Choose('4'), SaveScreen("open_order_list_order_7"), Enter(),
              SaveScreen("order_receive_menu"), Choose('3'),
              SaveScreen("order_entry_costs_question"), Choose('Q'), Choose('5')});
  rig.Run(OrderReceiveMenu);
  // One screen for each of the keys 4, RETURN, 3, Q and 5; saving a screen takes no key.
  EXPECT_EQ(rig.io.screens_at_keys.size(), 5u);
  EXPECT_TRUE(SavedScreenMatches(rig, "open_order_list_order_7"));
  EXPECT_TRUE(SavedScreenMatches(rig, "order_receive_menu"));
  EXPECT_TRUE(SavedScreenMatches(rig, "order_entry_costs_question"));
  // Quitting order creation compacts the open orders and sets this flag, which saving the settings
  // looks at to skip its rescan.
  EXPECT_TRUE(rig.sys.OpenOrdersCompacted);
  EXPECT_EQ(rig.At(15, 27, 17), "Your Selection: 5");
}

}  // namespace
}  // namespace qs
