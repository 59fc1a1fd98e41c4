// Results beyond the range of single precision: each computation that can leave it ends on
// overflow (6) at its own location before anything is shown, printed or filed with it.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "ordering/ordering.h"
#include "ordering/purchase_order.h"
#include "removal/removal.h"
#include "tests/support/harness.h"
#include "tests/support/order_fixtures.h"
#include "text/failure.h"

namespace qs {
namespace {

using test::Blocks;
using test::DetailBytes;
using test::ItemBytes;
using test::LineBytes;
using test::Order7;
using test::Rig;

// Feeds the ordering and removal flows numbers near the top of single precision and checks that
// each ends in an overflow failure at its own location. An Item gives the stock and detail values
// for one slot; a Case joins items, open lines, keys and the flow to run. One loop builds the
// files for a case, starts the system, runs the flow and compares the data files, the screen and
// the printed output.
struct Item {
  std::string stock;
  char stat;
  // Held as text because the data files store numbers as text. The defaults are small, so a case
  // spells out just the values that matter to it.
  std::string cost, soh, qtr = "10", rol = "2", ytd = "     12";
};

struct Case {
  const char* what;
  std::vector<Item> items;
  std::string openpo;
  std::string keys;
  std::function<void(System&)> flow;
  // The failure code is the same for all cases, so the location is what proves which computation
  // failed.
  int location;
};

TEST(OutOfRange, EndsOnOverflowBeforeAnythingIsWritten) {
  // 3E38 and 2E38 are near the top of the range: ten of one, or two of the other, lie beyond.
  const Item big{"BIG", 'A', "3E38", "5"};
  const Item half{"HALF", 'A', "2E38", "5"};
  const Item more{"MORE", 'A', "2E38", "5"};
  const std::string big_line = LineBytes(" 1", " 7", "10");
  // Each line alone is 2E38 and fits; their sum of 4E38 does not, so the failure comes from the
  // total and not from a line.
  const std::string two_lines = LineBytes(" 2", " 7", "1") + LineBytes(" 3", " 7", "1");
  const std::string on_order = LineBytes(" 1", " 105", "10");
  auto list = [](System& s) { ListOrderLines(s, Order7(s, 'N')); };
  auto print = [](System& s) { PrintOrderCopy(s, Order7(s, 'Y')); };
  auto create = [](System& s) { CreatePurchaseOrders(s); };
  auto reorder = [](System& s) { ReorderList(s); };
  auto receive = [](System& s) { Receiving(s); };
  // Each case lets one computation overflow. In the year-to-date receipt 5 + 3E38 on hand still
  // fits while 3E38 + 3E38 does not; the next case swaps the two. Taking -3E38 from 3E38 adds
  // them, giving 6E38.
  const std::vector<Case> cases = {
      {"order entry: quantity times cost", {big}, "", "YN3\rBIG\rY10\r", create, 5303},
      {"listing: a line", {big, half, more}, big_line, "", list, 5304},
      {"listing: the total", {big, half, more}, two_lines, "", list, 5305},
      {"printed copy: a line", {big, half, more}, big_line, "", print, 5306},
      {"printed copy: the total", {big, half, more}, two_lines, "", print, 5307},
      {"reorder list: average less on hand",
       {{"SHORT", 'A', "1", "-3E38", "3E38", "0"}},
       "",
       "Y\r",
       reorder,
       5308},
      {"receipt: year to date plus received",
       {{"BIG", 'O', "1", "5", "10", "2", "3E38"}},
       on_order,
       "105\r1\r3E38\r",
       receive,
       5404},
      {"receipt: on hand plus received",
       {{"BIG", 'O', "1", "3E38"}},
       on_order,
       "105\r1\r3E38\r",
       receive,
       5405},
      {"removal by stock number: a negative quantity",
       {{"BIG", 'A', "1", "3E38"}},
       "",
       "BIG\r-3E38\r",
       RemoveByStockNumber,
       5501},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Rig rig;
    rig.Install();
    std::string invent, invent2;
    for (const Item& i : c.items) {
      invent += ItemBytes(i.stock, i.stat, " 105  ");
      invent2 += DetailBytes("BOLT", i.cost, "EA", "2", i.soh, i.qtr, i.rol, "3", i.ytd);
    }
    rig.WriteBytes("INVENT.DAT", Blocks(invent));
    rig.WriteBytes("INVENT2.DAT", Blocks(invent2));
    rig.WriteBytes("OPENPO.DAT", Blocks(c.openpo));
    // The 220 zero bytes are two empty supplier slots, so the mill is supplier 3, the one the
    // order keys name.
    rig.WriteBytes("SUPPLIER.DAT",
                   Blocks(std::string(220, '\0') +
                          test::SupplierBytes({"MILL", "4 RIVER RD", "DAYTON, OH", "45402",
                                               "555-0199", "AC-1234", 'A'})));
    rig.Start();
    const std::vector<std::string> files = {"INVENT.DAT", "INVENT2.DAT", "OPENPO.DAT"};
    // Read after Start, so anything start-up writes is not mistaken for a write by the flow.
    std::vector<std::string> before;
    before.reserve(files.size());
    for (const auto& f : files) before.push_back(rig.Bytes(f));
    rig.Keys(c.keys);
    // A flow that ends without a failure leaves both at zero, and the comparisons below then
    // report it.
    int code = 0, location = 0;
    try {
      rig.Run(c.flow);
    } catch (const Failure& f) {
      code = f.code();
      location = f.location();
    }
    EXPECT_EQ(code, kOverflow);
    EXPECT_EQ(location, c.location);
    for (std::size_t k = 0; k < files.size(); ++k) EXPECT_EQ(rig.Bytes(files[k]), before[k]);
    for (const char* shown : {"inf", "nan", "1.701412"}) {
      EXPECT_EQ(rig.Dump().find(shown), std::string::npos) << shown;
      EXPECT_EQ(rig.io.printed.find(shown), std::string::npos) << shown;
    }
  }
}

}  // namespace
}  // namespace qs
