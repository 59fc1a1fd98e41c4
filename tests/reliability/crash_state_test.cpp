// Every flow that writes, stopped by a crash at each moment the disk could show: the program
// started again reaches the main menu, with the folder as before the flow or as after it.
#include <gtest/gtest.h>

#include <cstdio>
#include <set>

#include "model/history.h"
#include "tests/support/crash_states.h"
#include "tests/support/flow_keys.h"
#include "tests/support/harness.h"
#include "tests/support/reliability_shop.h"

namespace qs::test {
namespace {

struct CrashFlow {
  const char* name;
  std::string keys;  // from the main menu back to it
};

FolderImage Shop() {
  Rig rig;
  LayShop(rig);
  return ReadFolder(rig.dir);
}

// Each flow run from the main menu on the shop (the date confirmed first, the exit last), and
// every state a crash could leave tried: more than the two ends, none wrong. The states tried.
long CheckFlows(const FolderImage& shop, const std::vector<CrashFlow>& flows) {
  long total = 0;
  for (const CrashFlow& flow : flows) {
    SCOPED_TRACE(flow.name);
    CrashReport report = CheckCrashStates(shop, "Y" + flow.keys + "7");
    total += report.states;
    std::printf("%-20s %ld states, %zu wrong\n", flow.name, report.states, report.wrong.size());
    EXPECT_GT(report.states, 2);
    for (std::size_t i = 0; i < report.wrong.size() && i < 5; ++i) ADD_FAILURE() << report.wrong[i];
  }
  return total;
}

TEST(CrashStates, EveryFlowThatWritesLeavesTheStateBeforeOrAfter) {
  const std::vector<CrashFlow> flows = {
      {"receipt, full", ReceiptKeys("4")},
      {"receipt, partial", ReceiptKeys("3")},
      {"receipt, over", ReceiptKeys("9")},
      {"line deleted", LineDeletedKeys()},
      {"new item", NewItemFlowKeys()},
      {"edit", EditKeys("ABC")},
      {"delete", DeleteKeys()},
      {"removal", RemovalKeys("ABC")},
      {"supplier entry", SupplierEntryKeys("2")},
      {"purchase order", PurchaseOrderKeys()},
      {"setup, choice 3", SetupKeys()},
      {"compaction", CompactionKeys()},
      {"open order reset", OpenOrderResetKeys()},
      {"year-to-date reset", YearToDateResetKeys()},
  };
  const FolderImage shop = Shop();
  const long total = CheckFlows(shop, flows);
  std::printf("%ld crash states\n", total);
}

// The history's lines go at the end of a file that holds some already, and a crash at any
// moment leaves them as before the change or as after it, beside the records they tell of.
TEST(CrashStates, AHistoryThatHoldsLinesTakesEachChangesLinesWhole) {
  const std::vector<CrashFlow> flows = {
      {"receipt, over", ReceiptKeys("9")},           {"removal", RemovalKeys("ABC")},
      {"purchase order", PurchaseOrderKeys()},       {"open order reset", OpenOrderResetKeys()},
      {"year-to-date reset", YearToDateResetKeys()},
  };
  FolderImage shop = Shop();
  shop[kHistoryName] = HistoryHeader() +
                       "2026-12-20T17:00:00+00:00,12/20/26,removal,GONE,3,1,2,,,\n" +
                       std::string(40, '\0');
  CheckFlows(shop, flows);
}

// 60 items and 37 suppliers: detail record 56 (bytes 4070 to 4143 of INVENT2.DAT) and
// supplier 38, the next one entered (bytes 4070 to 4179 of SUPPLIER.DAT), cross a 4 KiB page.
FolderImage LargeShop() {
  Rig rig;
  LayShop(rig);
  FolderImage image = ReadFolder(rig.dir);
  std::string items, details, suppliers;
  for (int s = 1; s <= 60; ++s) {
    items += ItemBytes("P" + std::to_string(s), 'A');
    details += DetailBytes("PART " + std::to_string(s), "1", "EA", "2", "30", "40", "5", "1");
  }
  for (int s = 1; s <= 37; ++s)
    suppliers += SupplierBytes(
        {"SUPPLIER " + std::to_string(s), "1 ROAD", "TOWN", "12345", "555", "A1", 'A'});
  image[kInventName] = Blocks(items);
  image[kInvent2Name] = Blocks(details);
  image[kSupplierName] = Blocks(suppliers);
  image[kOpenPoName] = "";
  return image;
}

TEST(CrashStates, ARecordAcrossAPageIsNeverLeftTorn) {
  const std::vector<CrashFlow> flows = {
      {"edit of item 56", EditKeys("P56")},
      {"removal from item 56", RemovalKeys("P56")},
      {"new supplier 38", SupplierEntryKeys("38")},
  };
  const FolderImage shop = LargeShop();
  CheckFlows(shop, flows);
}

TEST(CrashStates, TheNewInstallationIsWholeOrAskedForAgain) {
  CrashReport report =
      CheckCrashStates({}, "ACME SUPPLY\r12 MAIN ST\rSPRINGFIELD, IL\r62701\r555-0100\rYY7");
  std::printf("%-20s %ld states, %zu wrong\n", "new installation", report.states,
              report.wrong.size());
  EXPECT_GT(report.states, 2);
  for (std::size_t i = 0; i < report.wrong.size() && i < 5; ++i) ADD_FAILURE() << report.wrong[i];
}

// The states themselves: a write lost until its flush, a write torn at its page boundary.
TEST(CrashStates, UnflushedWritesAreLostAndWritesAcrossAPageTorn) {
  FolderImage before = {{"F.DAT", std::string(8192, 'o')}};
  std::vector<TracedOp> ops = {
      {TracedOp::kWrite, "F.DAT", {}, 4000, std::string(200, 'n')},
      {TracedOp::kFlush, "F.DAT", {}, 0, {}},
      {TracedOp::kCreate, "G.DAT", {}, 0, {}},
      {TracedOp::kWrite, "G.DAT", {}, 0, "g"},
  };
  std::set<FolderImage> found;
  for (const CrashState& s : CrashStates(before, ops)) found.insert(s.image);
  const std::string old_f(8192, 'o');
  std::string new_f = old_f;
  new_f.replace(4000, 200, std::string(200, 'n'));
  std::string first_part = old_f, second_part = old_f;
  first_part.replace(4000, 96, std::string(96, 'n'));
  second_part.replace(4096, 104, std::string(104, 'n'));
  const std::set<FolderImage> expected = {
      before,                              // nothing yet
      {{"F.DAT", new_f}},                  // the write, flushed or not
      {{"F.DAT", first_part}},             // torn: the first page only
      {{"F.DAT", second_part}},            // torn: the second page only
      {{"F.DAT", new_f}, {"G.DAT", ""}},   // made, its data not yet on the disk
      {{"F.DAT", new_f}, {"G.DAT", "g"}},  // and with it
  };
  EXPECT_EQ(found, expected);
}

}  // namespace
}  // namespace qs::test
