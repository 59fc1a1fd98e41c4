// What each flow costs in flushes of the disk, which on a slow disk or a network folder is
// most of its time: a change of any number of records two (its journal, then its files), the
// compaction of closed lines one more.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "storage/journal.h"
#include "storage/records.h"
#include "tests/support/fault_seam.h"
#include "tests/support/flow_keys.h"
#include "tests/support/harness.h"
#include "tests/support/reliability_shop.h"

namespace qs {
namespace {

using test::Rig;

// What a run of the whole program on the small shop (start-up, `keys`, the exit) flushed,
// and how many changes it wrote a journal for and how many compactions it made.
struct Counted {
  long flushes = 0, changes = 0, compactions = 0;
};

Counted RunFlow(const std::string& keys) {
  Rig rig;
  test::LayShop(rig);
  rig.Keys("Y" + keys + "7");
  std::vector<TracedOp> ops;
  ArmFaults({});
  TraceFileOps(&ops);
  rig.RunProgram();
  TraceFileOps(nullptr);
  Counted counted;
  counted.flushes = FlushesCounted();
  DisarmFaults();
  for (const TracedOp& op : ops) {
    const std::string name = op.path.filename().string();
    // A journal is written whole at the start of its file; its finished mark further in.
    counted.changes += op.kind == TracedOp::kWrite && name == kJournalName && op.offset == 0;
    counted.compactions += op.kind == TracedOp::kRename && name == kHoldName;
  }
  return counted;
}

TEST(FlushCount, EachChangeFlushesTwiceAndACompactionOnce) {
  struct Flow {
    const char* name;
    std::string keys;
    long changes, compactions;
    long more;  // flushes besides, for what the exit writes over the flow's last change
  };
  const Flow flows[] = {
      {"a receipt", test::ReceiptKeys("4"), 1, 0, 0},
      {"a new item", test::NewItemFlowKeys(), 1, 0, 0},
      // The order's two lines, each filed as it is accepted, then its completion; leaving
      // receiving compacts the open-order file.
      {"an order's completion", test::PurchaseOrderKeys(), 3, 1, 0},
      // The three text files in one change. The exit's CHK.DAT is written over the save's:
      // the save's finished mark is flushed first.
      {"setup's save", test::SetupKeys(), 1, 0, 1},
  };
  const Counted start_and_exit = RunFlow("");
  // The first change in a folder makes its JOURNAL.DAT, every later one writes over it: each
  // flow is counted again after a supplier entered in the same run.
  const std::string earlier = test::SupplierEntryKeys("7");
  const Counted earlier_change = RunFlow(earlier);
  for (const Flow& flow : flows) {
    SCOPED_TRACE(flow.name);
    for (bool first : {true, false}) {
      SCOPED_TRACE(first ? "the folder's first change" : "after another change");
      const Counted base = first ? start_and_exit : earlier_change;
      const Counted run = RunFlow(first ? flow.keys : earlier + flow.keys);
      const long flushes = run.flushes - base.flushes;
      EXPECT_EQ(run.changes - base.changes, flow.changes);
      EXPECT_EQ(run.compactions - base.compactions, flow.compactions);
      EXPECT_LE(flushes, 2 * flow.changes + flow.compactions + flow.more);
      if (!first) std::printf("%-22s %ld flushes\n", flow.name, flushes);
    }
  }
}

}  // namespace
}  // namespace qs
