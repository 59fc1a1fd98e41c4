// Every flow that writes, stopped by a crash at each moment the disk could show: the program
// started again reaches the main menu, with the folder as before the flow or as after it.
#include <gtest/gtest.h>

#include <cstdio>

#include "tests/crash_states.h"
#include "tests/harness.h"
#include "tests/reliability_shop.h"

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

TEST(CrashStates, EveryFlowThatWritesLeavesTheStateBeforeOrAfter) {
  const std::vector<CrashFlow> flows = {
      {"edit", "1ABC\rE733\rY\r\r"},
      {"delete", "1ABC\rDY\r"},
      {"removal", "31IABC\r2\rQ\r3"},
      {"supplier entry", "52\rBOLTS\r1 LANE\rDAYTON\r45402\r555\rA17\rY\r\r"},
      {"compaction", "22\r5"},
      {"open order reset", "421Y"},
  };
  const FolderImage shop = Shop();
  long total = 0;
  for (const CrashFlow& flow : flows) {
    SCOPED_TRACE(flow.name);
    CrashReport report = CheckCrashStates(shop, "Y" + flow.keys + "7");
    total += report.states;
    std::printf("%-20s %ld states, %zu wrong\n", flow.name, report.states, report.wrong.size());
    EXPECT_GT(report.states, 2);
    for (std::size_t i = 0; i < report.wrong.size() && i < 5; ++i) ADD_FAILURE() << report.wrong[i];
  }
  std::printf("%ld crash states\n", total);
}

}  // namespace
}  // namespace qs::test
