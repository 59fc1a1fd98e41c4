// Start-up and a walk through every screen on data files no installation writes: none of
// them crashes or hangs the program; each run ends at the main menu or the error screen.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "program/program.h"
#include "storage/text_files.h"
#include "tests/support/reliability_shop.h"

namespace qs::test {
namespace {

struct Hostile {
  const char* name;
  const char* file;
  std::string bytes;
};

std::string Noise(std::size_t n, unsigned seed) {
  std::string out(n, '\0');
  for (char& c : out) {
    seed = seed * 1103515245u + 12345u;
    c = static_cast<char>(seed >> 16);
  }
  return out;
}

std::string Machine(const std::string& capacity, const std::string& suppmax) {
  return capacity + ",\"ACME\",\"1 ST\",\"TOWN\",1,\"555\",.04\r\n\"\"," + suppmax + ",13\r\n\x1a";
}

std::string WithQuantity(const std::string& soh) {
  return Blocks(DetailBytes("WIDGET", "2.50", "EA", "4", soh, soh, soh, "1", soh));
}

std::vector<Hostile> Cases() {
  std::vector<Hostile> c = {
      {"truncated item file", kInventName, ItemBytes("ABC", 'A').substr(0, 7)},
      {"item file of 129 bytes", kInventName, Blocks(ItemBytes("ABC", 'A')) + "A"},
      {"detail file cut in a record", kInvent2Name, std::string(100, ' ')},
      {"random item file", kInventName, Noise(1000, 1)},
      {"random detail file", kInvent2Name, Noise(1000, 2)},
      {"random supplier file", kSupplierName, Noise(1000, 3)},
      {"random open-order file", kOpenPoName, Noise(1000, 4)},
      {"status bytes above 127", kInventName, Blocks(std::string(25 * 5, '\xc1'))},
      {"open lines of status 0xff", kOpenPoName, Blocks(std::string(31 * 4, '\xff'))},
      {"quantities of 1E+30", kInvent2Name, WithQuantity("1E+30")},
      {"quantities of -1E+30", kInvent2Name, WithQuantity("-1E+30")},
      {"CAPACITY 0", kMachineName, Machine("0", "99")},
      {"CAPACITY negative", kMachineName, Machine("-5", "99")},
      {"CAPACITY 1E+09", kMachineName, Machine("1E+09", "99")},
      {"SUPPMAX 0", kMachineName, Machine("2000", "0")},
      {"SUPPMAX negative", kMachineName, Machine("2000", "-3")},
      {"SUPPMAX 1E+09", kMachineName, Machine("2000", "1E+09")},
      {"MACHINE.DAT of too few values", kMachineName, "2000,\"ACME\"\r\n\x1a"},
      {"CHK.DAT of too few values", kChkName, "\" \"\r\n\x1a"},
      {"LPO.DAT empty", kLpoName, ""},
      {"LPO.DAT of 1E+30", kLpoName, "1E+30\r\n\x1a"},
      {"random CHK.DAT", kChkName, Noise(300, 5)},
      {"random MACHINE.DAT", kMachineName, Noise(300, 6)},
  };
  return c;
}

// Every screen once, each left again; then the exit.
const std::string kWalk = std::string("Y") + "1ABC\rE733\rY\r\r" + kNewItemKeys + "1\r" +
                          "21Y\r\rQ5" + "221\r1\r4\rY5" + "23YY1\rABC\rY2\rJKL\rY3\rE\rQ5" +
                          "24\r5" + "31A\r\rQ3" + "31IABC\r2\rQ\r3" + "41Y.05\r9\rY3" + "422Y33" +
                          "421Y" + "5M\rY\r" + "52\rBOLTS\r1 LANE\rDAYTON\r45402\r555\rA17\rY\r\r" +
                          "61Y\r3" + "62\r3" + "7";

TEST(HostileFiles, NoneCrashesOrHangsTheProgram) {
  int tried = 0;
  for (const Hostile& h : Cases()) {
    SCOPED_TRACE(h.name);
    Rig rig;
    LayShop(rig);
    rig.WriteBytes(h.file, h.bytes);
    rig.io.screen = nullptr;
    rig.io.max_steps_between_keys = 100000;  // a loop that never asks for a key aborts
    rig.Keys(kWalk);
    rig.RunProgram();
    ++tried;
    // Every key is taken by a screen that asked for it; the run ends at the exit or the keys'
    // end, never in a loop.
    EXPECT_TRUE(rig.sys.exit_requested || rig.io.keys.empty());
  }
  std::printf("%d hostile files tried\n", tried);
}

}  // namespace
}  // namespace qs::test
