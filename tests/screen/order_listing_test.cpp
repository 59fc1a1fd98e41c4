// "LL": the lines of the order in progress on the screen, with costs and a total.
#include <gtest/gtest.h>

#include "ordering/ordering.h"
#include "ordering/purchase_order.h"
#include "tests/support/order_fixtures.h"
#include "tests/support/saved_screen.h"

namespace qs {
namespace {

using test::Cols;
using test::Enter;
using test::Line;
using test::LineBytes;
using test::No;
using test::OrderShop;
using test::Rig;
using test::SaveScreen;
using test::Yes;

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
  EXPECT_TRUE(ScreenMatches(rig, "order_listing_order_5"));
  EXPECT_EQ(rig.io.screens_at_keys.size(), 1u);
  EXPECT_EQ(rig.sys.screen.row(), 9);
}

TEST(OrderListing, LeadsBackToTheOrderScreenWithTheSameNextLineRecord) {
  Rig rig;
  OrderShop(rig);
  rig.Script({No(), No(), Line("3"), Line("ABC"), Yes(), Line("2"), Line("LL"),
              SaveScreen("order_listing_one_line"), Enter(), Line("DEF"), Yes(), Line("3")});
  rig.Run([](System& s) { CreatePurchaseOrders(s); });
  std::string openpo = rig.Bytes("OPENPO.DAT");
  EXPECT_EQ(test::Record(openpo, 31, 11), " 1    12/21/26   1    3 2     A");
  EXPECT_EQ(test::Record(openpo, 31, 12), " 2    12/21/26   1    3 3     A");
  EXPECT_EQ(rig.At(10, 1, 31), "Total items on this order >  2 ");
  // The screen at the Enter that ends the listing.
  EXPECT_TRUE(SavedScreenMatches(rig, "order_listing_one_line"));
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
