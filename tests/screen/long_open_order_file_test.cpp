// An open-order file of more than 32,767 records (years of orders never received, each placed
// past the end): every ordering screen still reads it to its end and places lines after it.
#include <gtest/gtest.h>

#include <string>

#include "ordering/ordering.h"
#include "storage/records.h"
#include "tests/support/order_fixtures.h"
#include "text/failure.h"

namespace qs {
namespace {

using test::Cols;
using test::LineBytes;
using test::OrderShop;
using test::Record;
using test::Rig;

constexpr int kFarRecord = 40000;

// The one open line, of order 3 for DEF (on order), far out in the file; zero bytes before it.
std::string FarOpenPo() {
  std::string bytes(static_cast<std::size_t>(kFarRecord - 1) * kOpenLineLen, '\0');
  return test::Blocks(bytes + LineBytes(" 2", " 3", "4"));
}

TEST(LongOpenOrderFile, OpenOrderListShowsAnOrderPastRecord32767) {
  Rig rig;
  OrderShop(rig, FarOpenPo());
  rig.Keys("4\r5");
  rig.Run(OrderReceiveMenu);
  // The screen at the RETURN below the list.
  const std::string& listed = rig.io.screens_at_keys.at(1);
  EXPECT_EQ(test::DumpRow(listed, 1), Cols({{30, "OPEN PURCHASE ORDERS"}}));
  EXPECT_EQ(test::DumpRow(listed, 3), "      3");
}

TEST(LongOpenOrderFile, ReceivingClosesTheFarLineAndTheCompactionEmptiesTheFile) {
  Rig rig;
  OrderShop(rig, FarOpenPo());
  // The order, its first item, four received and confirmed: nothing is left on order.
  rig.Keys("23\r1\r4\rY");
  rig.Run(OrderReceiveMenu);
  EXPECT_EQ(Record(rig.Bytes("INVENT2.DAT"), kDetailLen, 2).substr(48, 6), "     5");
  EXPECT_EQ(Record(rig.Bytes("INVENT.DAT"), kItemLen, 2), test::ItemBytes("DEF", 'A', " 3    "));
  EXPECT_EQ(Record(rig.Bytes("OPENPO.DAT"), kOpenLineLen, kFarRecord),
            LineBytes(" 2", " 3", "4", ' '));
  // Purchase-order creation left at once compacts the file past the far line.
  rig.Keys("3Q5");
  rig.Run(OrderReceiveMenu);
  EXPECT_EQ(rig.Bytes("OPENPO.DAT").size(), 0u);
}

TEST(LongOpenOrderFile, OrderFromTheReorderListGoesElevenRecordsPastTheEnd) {
  Rig rig;
  OrderShop(rig, FarOpenPo());
  // The reorder list (JKL), on into a purchase order of one line.
  rig.Keys("1N\rNN3\rABC\rY5\r");
  rig.Run(OrderReceiveMenu);
  // The file ends in the block of record 40002: record 40003 is the first read to meet its end.
  const std::string openpo = rig.Bytes("OPENPO.DAT");
  EXPECT_EQ(Record(openpo, kOpenLineLen, 40014), " 1    12/21/26   1    3 5     A");
  EXPECT_EQ(Record(openpo, kOpenLineLen, kFarRecord), LineBytes(" 2", " 3", "4"));
  EXPECT_EQ(openpo.size(), (40014u * kOpenLineLen + 127) / 128 * 128);
}

// Many thousand open lines between closed ones and gaps: the compaction keeps every open line,
// in order, whatever the runs it copies them in.
TEST(LongOpenOrderFile, CompactionKeepsEveryOpenLineInOrder) {
  std::string openpo, open;
  for (int k = 1; k <= 9000; ++k) {
    const std::string line = LineBytes(" " + std::to_string(k % 100 + 1),
                                       " " + std::to_string(k / 10 + 1), std::to_string(k % 97));
    if (k % 3 == 0) {
      openpo += LineBytes(" 1", " 1", "1", ' ');
    } else {
      openpo += line;
      open += line;
    }
    if (k % 10 == 0) openpo += std::string(10 * kOpenLineLen, '\0');
  }
  Rig rig;
  OrderShop(rig, test::Blocks(openpo));
  rig.Run(OpenOrderCompaction);
  EXPECT_TRUE(rig.Bytes("OPENPO.DAT") == test::Blocks(open));
  OpenOrderLine line;
  EXPECT_FALSE(rig.sys.openpo.Get(6000, line));
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(&line), sizeof line),
            open.substr(5999 * kOpenLineLen, kOpenLineLen));
}

// Numbers the operator types keep their limit: supplier 32768 names no record at all.
TEST(LongOpenOrderFile, TypedRecordNumbersKeepTheirLimit) {
  Rig rig;
  OrderShop(rig);
  SupplierRecord s;
  EXPECT_NO_THROW(rig.sys.supplier.Get(32767, s));
  try {
    rig.sys.supplier.Get(32768, s);
    ADD_FAILURE() << "supplier record 32768 read";
  } catch (const Failure& f) {
    EXPECT_EQ(f.code(), kOverflow);
    EXPECT_EQ(f.location(), 1032);
  }
  OpenOrderLine line;
  EXPECT_TRUE(rig.sys.openpo.Get(1'000'000'000'000LL, line));
}

}  // namespace
}  // namespace qs
