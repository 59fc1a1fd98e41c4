// The maintenance menu, program setup and saving the settings when the menu is left.
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "console/console.h"
#include "model/data_files.h"
#include "program/program.h"
#include "storage/text_files.h"
#include "tests/support/harness.h"
#include "tests/support/saved_screen.h"
#include "text/failure.h"

namespace qs {
namespace {

using test::Blocks;
using test::Choose;
using test::DumpRow;
using test::Indent;
using test::ItemBytes;
using test::Line;
using test::Rig;
using test::SaveScreen;
using test::Yes;

// Runs the maintenance menu on scripted keys and checks the screens it shows, the settings held in
// memory and the exact bytes of the files saved on leaving. All tests but the one that comes in
// from the main menu start from Installed, which writes the files and then starts the system.
// Machine builds the machine file expected for a capacity, a tax rate and a supplier limit. Setup
// changes memory first; the files follow when key 3 leaves the menu.
std::string Machine(const std::string& capacity, const std::string& taxrate,
                    const std::string& suppmax) {
  return Blocks(capacity +
                ",\"ACME SUPPLY\",\"12 MAIN ST\",\"SPRINGFIELD, IL\",62701,\"555-0100\"," +
                taxrate + "\r\n\"\"," + suppmax + ",13\r\n\x1a");
}

// An installation with capacity 500, supplier limit 20, tax .04, next order 42 and two items.
void Installed(Rig& rig) {
  rig.Install(500, 20);
  // These files are in place before Start, which builds the stock index from the item file; an
  // item written later stays out of the index until a rescan.
  WriteLpoFile(rig.Path(kLpoName), 42);
  rig.WriteBytes(kInventName, Blocks(ItemBytes("BOLT", 'A') + ItemBytes("NUT", 'O')));
  rig.Start();
}

TEST(MaintenanceMenu, DrawsTheMenuAndTakesOnly1To3) {
  Rig rig;
  Installed(rig);
  // Counted after start-up, so the comparison below covers the menu alone: one beep in all, and
  // none added by the eleven refused keys.
  long beeps = rig.sys.screen.beeps();
  rig.Keys("0456789AZa\r3");
  rig.Run(MaintenanceMenu);

  const std::string& first = rig.io.screens_at_keys.front();
  EXPECT_EQ(DumpRow(first, 2), Indent(31, "MAINTENANCE MENU"));
  EXPECT_EQ(DumpRow(first, 7), Indent(25, " 1 .... Program Setup"));
  EXPECT_EQ(DumpRow(first, 8), Indent(25, " 2 .... Reset Data Files"));
  EXPECT_EQ(DumpRow(first, 9), Indent(25, " 3 .... Return to Main Menu"));
  EXPECT_EQ(DumpRow(first, 15), Indent(26, "Your Selection:"));
  for (const std::string& at_key : rig.io.screens_at_keys) EXPECT_EQ(at_key, first);
  EXPECT_EQ(rig.At(15, 27, 19), "Your Selection:  3 ");
  EXPECT_EQ(rig.sys.screen.beeps(), beeps + 1);
  EXPECT_EQ(rig.sys.MenuChoice, 3);
}

TEST(MaintenanceMenu, EnteredFromTheMainMenuAndBackToIt) {
  Rig rig;
  rig.Install();
  rig.Keys("Y43");
  rig.RunProgram();
  EXPECT_EQ(rig.At(2, 35, 9), "MAIN MENU");
  EXPECT_EQ(rig.Bytes(kChkName), Blocks("\" \",\"12/21/26\",0,3\r\n\x1a"));
}

TEST(ProgramSetup, ShowsTheValuesThenTakesNewOnes) {
  Rig rig;
  Installed(rig);
  std::string machine_before = rig.Bytes(kMachineName);
  rig.Script({Choose('1'), SaveScreen("program_setup_values"), Yes(), Line(".05"), Line("123"),
              SaveScreen("program_setup_new_values_question"), Yes()});
  rig.Run(MaintenanceMenu);

  // The script gives 1 + 1 + 4 + 4 + 1 = 11 keys, each typed line counting its RETURN; the twelfth
  // screen is the menu waiting when the keys have run out.
  ASSERT_EQ(rig.io.screens_at_keys.size(), 12u);
  EXPECT_TRUE(SavedScreenMatches(rig, "program_setup_values"));
  EXPECT_TRUE(SavedScreenMatches(rig, "program_setup_new_values_question"));

  // Back on the menu with the new values in memory only.
  EXPECT_EQ(rig.At(2, 32, 16), "MAINTENANCE MENU");
  // The keys gave just a tax rate and an order number; accepting setup also raises the capacity
  // from 500 to 2000 and the supplier limit from 20 to 99.
  EXPECT_EQ(rig.sys.machine.CAPACITY, 2000);
  EXPECT_EQ(rig.sys.machine.SUPPMAX, 99);
  EXPECT_FLOAT_EQ(rig.sys.machine.TAXRATE, 0.05f);
  EXPECT_EQ(rig.Bytes(kMachineName), machine_before);
}

struct SaveCase {
  const char* keys;
  std::string machine;
  // The bare number; the test adds the line end, the end mark and the padding.
  std::string lpo;
};

TEST(SaveSettings, WritesTheThreeFilesFromMemory) {
  // Refusing setup with N keeps the old values. A bare RETURN for the order number is saved as 0,
  // and N at the closing question asks for both values again, so .06 and 88 replace X and 7. A
  // second visit ended with N keeps what the first one set.
  const SaveCase cases[] = {
      {"3", Machine("500", ".04", "20"), "42"},
      {"1N3", Machine("500", ".04", "20"), "42"},
      {"1Y.04\r42\rY3", Machine("2000", ".04", "99"), "42"},
      {"1Y.05\r123\rY3", Machine("2000", ".05", "99"), "123"},
      {"1Y4\r\rY3", Machine("2000", "4", "99"), "0"},
      {"1YX\r7\rN.06\r88\rY3", Machine("2000", ".06", "99"), "88"},
      {"1Y.05\r9\rY1N3", Machine("2000", ".05", "99"), "9"},
  };
  for (const SaveCase& c : cases) {
    SCOPED_TRACE(c.keys);
    Rig rig;
    Installed(rig);
    rig.Keys(c.keys);
    rig.Run(MaintenanceMenu);
    EXPECT_TRUE(rig.io.keys.empty());
    EXPECT_EQ(rig.Bytes(kChkName), Blocks("\" \",\"12/21/26\",5,3\r\n\x1a"));
    EXPECT_EQ(rig.Bytes(kMachineName), c.machine);
    EXPECT_EQ(rig.Bytes(kLpoName), Blocks(c.lpo + "\r\n\x1a"));
    EXPECT_FALSE(rig.Exists("CHK.TMP") || rig.Exists("MACHINE.TMP") || rig.Exists("LPO.TMP"));
  }
}

TEST(SaveSettings, RescansUnlessTheOpenOrdersWereCompacted) {
  for (bool compacted : {false, true}) {
    SCOPED_TRACE(compacted);
    Rig rig;
    Installed(rig);
    rig.sys.OpenOrdersCompacted = compacted;
    // PIN is added behind the running system's back, so slot 3 of the index can hold it only if
    // leaving the menu scans the item file again.
    rig.WriteBytes(kInventName,
                   Blocks(ItemBytes("BOLT", 'A') + ItemBytes("NUT", 'O') + ItemBytes("PIN", 'A')));
    rig.Keys("3");
    rig.Run(MaintenanceMenu);
    ASSERT_TRUE(rig.sys.invent.IsOpen() && rig.sys.openpo.IsOpen());
    std::string pin = "PIN" + std::string(15, ' ');
    EXPECT_EQ(rig.sys.StockIndex[3] == pin, !compacted);
    EXPECT_EQ(rig.At(23, 30, 14) == "SCANNING ITEM:", !compacted);
  }
}

TEST(MaintenanceMenu, MissingLpoFileReadsAsOne) {
  Rig rig;
  Installed(rig);
  std::filesystem::remove(rig.Path(kLpoName));
  rig.Keys("1N3");
  rig.Run(MaintenanceMenu);
  EXPECT_EQ(rig.io.screens_at_keys.size(), 3u);
  EXPECT_EQ(DumpRow(rig.io.screens_at_keys[1], 7), Indent(19, "CURRENT PURCHASE ORDER #:  1"));
  EXPECT_EQ(rig.Bytes(kLpoName), Blocks("1\r\n\x1a"));
}

TEST(MaintenanceMenu, LpoFileWithoutANumberFails) {
  Rig rig;
  Installed(rig);
  // A file that exists but holds no number is an error, unlike a missing one, which counts as 1.
  rig.WriteBytes(kLpoName, Blocks("\r\n\x1a"));
  rig.Keys("3");
  try {
    rig.Run(MaintenanceMenu);
    FAIL() << "no failure";
  } catch (const Failure& f) {
    EXPECT_EQ(f.code(), kInputPastEnd);
    EXPECT_EQ(f.location(), kLpoLocation);
  }
}

}  // namespace
}  // namespace qs
