// CHK.DAT, MACHINE.DAT and LPO.DAT: exact bytes written, reading, too few values.
#include "storage/text_files.h"

#include <gtest/gtest.h>

#include "model/data_files.h"
#include "os/file_io.h"
#include "tests/support/fault_seam.h"
#include "tests/support/harness.h"
#include "text/failure.h"

namespace qs {
namespace {

using test::Blocks;
using test::Rig;

TEST(TextFiles, SettingsFileAtExitIsEighteenCharactersThenCrLfAnd1A) {
  Rig rig;
  SettingsFile s;
  // The other fields keep their initial values, which the expected bytes show as a blank and two
  // zeros.
  s.CHKDATE = "12/21/26";
  WriteSettingsFile(rig.Path(kChkName), s);
  EXPECT_EQ(rig.Bytes(kChkName), Blocks("\" \",\"12/21/26\",0,0\r\n\x1a"));
  EXPECT_FALSE(rig.Exists("CHK.TMP"));
  SettingsFile back = ReadSettingsFile(rig.Path(kChkName));
  EXPECT_EQ(back.CHKMARK, " ");
  EXPECT_EQ(back.CHKDATE, "12/21/26");
}

TEST(TextFiles, InstallationFileTwoLinesNumbersWithoutLeadingBlank) {
  Rig rig;
  InstallationFile m;
  m.CAPACITY = 2000;
  m.COMPANY = "ACME";
  m.STREET = "1 MAIN";
  m.CITYST = "TOWN, ST";
  m.ZIP = 2134;
  m.PHONE = "555";
  m.TAXRATE = 0.04f;
  // An empty text is still written, as a bare pair of quotes, and opens the second line.
  m.INSTTEXT = "";
  m.SUPPMAX = 99;
  m.RETKEY = 13;
  WriteInstallationFile(rig.Path(kMachineName), m);
  EXPECT_EQ(rig.Bytes(kMachineName),
            Blocks("2000,\"ACME\",\"1 MAIN\",\"TOWN, ST\",2134,\"555\",.04\r\n\"\",99,13\r\n\x1a"));
  InstallationFile back = ReadInstallationFile(rig.Path(kMachineName));
  // The comma inside the quotes belongs to the value and does not separate two.
  EXPECT_EQ(back.CITYST, "TOWN, ST");
  EXPECT_EQ(back.TAXRATE, 0.04f);
  EXPECT_EQ(back.RETKEY, 13.0f);
  // A negative number keeps its minus sign.
  WriteLpoFile(rig.Path(kLpoName), -5);
  EXPECT_EQ(rig.Bytes(kLpoName), Blocks("-5\r\n\x1a"));
}

TEST(TextFiles, ReadingSkipsLeadingBlanksAndStopsAt1A) {
  Rig rig;
  // Blanks stand both before values and between a value and its comma; neither kind may end up in
  // what is read.
  rig.WriteBytes(kChkName, "  \"X\",  \"01/02/03\" , 7 ,  8\r\n\x1a\"junk\",9,9");
  SettingsFile s = ReadSettingsFile(rig.Path(kChkName));
  EXPECT_EQ(s.CHKMARK, "X");
  EXPECT_EQ(s.CHKDATE, "01/02/03");
  EXPECT_EQ(s.CHKCOUNT, 7.0f);
  EXPECT_EQ(s.CHKMENU, 8.0f);
  rig.WriteBytes(kLpoName, "  42\r\n");  // no 0x1A: the end of the file ends the text
  EXPECT_EQ(ReadLpoFile(rig.Path(kLpoName)), 42.0f);
}

TEST(TextFiles, TooFewValuesIs62AndMissingFileIs53) {
  Rig rig;
  // Three values where four are read: the text ends at the 0x1A, so the fourth is input past the
  // end.
  rig.WriteBytes(kChkName, "\" \",\"12/21/26\",0\r\n\x1a");
  try {
    ReadSettingsFile(rig.Path(kChkName));
    // Reached only if nothing was thrown. It also leaves the test, so the missing-file half below
    // would not run.
    FAIL();
  } catch (const Failure& f) {
    EXPECT_EQ(f.code(), kInputPastEnd);
  }
  try {
    ReadInstallationFile(rig.Path(kMachineName));
    FAIL();
  } catch (const Failure& f) {
    EXPECT_EQ(f.code(), kFileNotFound);
  }
}

TEST(TextFiles, AFailedReplaceLeavesTheOldFile) {
  Rig rig;
  WriteLpoFile(rig.Path(kLpoName), 7);
  std::string before = rig.Bytes(kLpoName);
  for (long n = 1; n <= 4; ++n) {
    ArmFaults({n, ENOSPC, false});
    try {
      // A write that succeeds is accepted too, so there is no FAIL() after it; one that throws
      // must report the full disk.
      WriteLpoFile(rig.Path(kLpoName), 8);
    } catch (const Failure& f) {
      EXPECT_EQ(f.code(), kDiskFull);
    }
    // Disarmed before the file is read back, so that the armed fault cannot touch the check
    // itself.
    DisarmFaults();
    std::string now = rig.Bytes(kLpoName);
    // Either the whole old text or the whole new one, nothing in between. Once a pass has put 8 in
    // place, later passes start from that file, and both texts still count as whole.
    EXPECT_TRUE(now == before || now == Blocks("8\r\n\x1a")) << n;
  }
}

}  // namespace
}  // namespace qs
