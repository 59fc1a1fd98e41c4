// "LL": the lines of the order in progress on the screen, with costs and a total.
#include <gtest/gtest.h>

#include "ordering/ordering.h"
#include "ordering/purchase_order.h"
#include "tests/support/order_fixtures.h"

namespace qs {
namespace {

using test::Cols;
using test::LineBytes;
using test::OrderShop;
using test::Rig;

OrderInProgress Order(Rig& rig, float po) {
  OrderInProgress order;
  order.show_costs = 'N';
  order.supplier_slot = 3;
  rig.sys.supplier.Get(3, order.supplier);
  order.po_number = po;
  return order;
}

TEST(OrderListing, ShowsTheOrdersLinesWithCostsEvenWhenCostsAreNotShown) {
  Rig rig;
  // Lines of orders 50 and 55 begin with the text of order 5 but are not its lines.
  OrderShop(rig, test::Blocks(LineBytes(" 1", " 5", "2", 'A') + LineBytes(" 2", " 50", "3", 'A') +
                              LineBytes(" 5", " 5", "4", 'A') + LineBytes(" 1", " 55", "9", 'A')));
  OrderInProgress order = Order(rig, 5);
  rig.Keys("\r");
  rig.Run([&](System& s) { ListOrderLines(s, order); });
  std::string expected =
      Cols({{1, "PURCHASE ORDER # "}, {19, " 5"}, {70, "12/21/26"}}) + "\n" +
      Cols({{1, "PAPER MILLS INC"}, {40, "QTY."}}) + "\n" + std::string(79, '-') + "\n" +
      Cols({{1, "ABC"}, {41, "2"}, {60, "      $5.00"}}) + "\n" +
      Cols({{1, "JKL"}, {41, "4"}, {60, "      $2.00"}}) + "\n" +
      Cols({{59, std::string(12, '-')}}) + "\n" + Cols({{54, "TOTAL       $7.00"}}) + "\n" +
      "<RETURN>\n" + std::string(17, '\n');
  EXPECT_EQ(rig.Dump(), expected);
  EXPECT_EQ(rig.io.screens_at_keys.size(), 1u);
  EXPECT_EQ(rig.sys.screen.row(), 9);
}

TEST(OrderListing, LeadsBackToTheOrderScreenWithTheSameNextLineRecord) {
  Rig rig;
  OrderShop(rig);
  rig.Keys("NN3\rABC\rY2\rLL\r\rDEF\rY3\r");
  rig.Run([](System& s) { CreatePurchaseOrders(s); });
  std::string openpo = rig.Bytes("OPENPO.DAT");
  EXPECT_EQ(test::Record(openpo, 31, 11), " 1    12/21/26   1    3 2     A");
  EXPECT_EQ(test::Record(openpo, 31, 12), " 2    12/21/26   1    3 3     A");
  EXPECT_EQ(rig.At(10, 1, 31), "Total items on this order >  2 ");
  // The screen at the Enter that ends the listing.
  const std::string& listed = rig.io.screens_at_keys[14];
  EXPECT_EQ(test::DumpRow(listed, 4), Cols({{1, "ABC"}, {41, "2"}, {60, "      $5.00"}}));
  EXPECT_EQ(test::DumpRow(listed, 6), Cols({{54, "TOTAL       $5.00"}}));
}

TEST(OrderListing, ALongListScrolls) {
  std::string openpo;
  for (int i = 1; i <= 30; ++i) openpo += LineBytes(" 1", " 9", std::to_string(i), 'A');
  Rig rig;
  OrderShop(rig, test::Blocks(openpo));
  OrderInProgress order = Order(rig, 9);
  rig.Keys("\r");
  rig.Run([&](System& s) { ListOrderLines(s, order); });
  // 30 lines from row 4, the dash line, the total and <RETURN>, then the Enter's new row.
  EXPECT_EQ(rig.Row(21),
            Cols({{1, "ABC"}, {41, "30"}, {60, "     $75.00"}}) + std::string(10, ' '));
  EXPECT_EQ(rig.Row(23).substr(53, 17), "TOTAL    $1162.50");
}

}  // namespace
}  // namespace qs
