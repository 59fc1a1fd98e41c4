// Start-up in a real terminal: the first start in an empty folder, and a printer that
// cannot be reached.
#include <gtest/gtest.h>

#include <string>

#include "tests/support/harness.h"
#include "tests/support/tmux_session.h"

namespace qs {
namespace {

// Drives the program through a terminal session along two start-up paths, sending keys and
// comparing what the screen and the data files then hold. One test writes no data files first, so
// the five company questions must be answered before the title screen and main menu; the other
// lays down an installation with one item and points the printer into a folder that is not there.
// Waits before keys are ASSERTs, because keys sent to the wrong screen would make every later
// check meaningless.
std::string Shade(int n) {
  std::string out;
  for (int i = 0; i < n; ++i) out += "▒";
  return out;
}

class StartupEndToEnd : public test::TmuxTest {};

TEST_F(StartupEndToEnd, NewInstallationAsksForTheCompanyThenStartsAsUsual) {
  Launch();
  ASSERT_TRUE(WaitFor("NEW INSTALLATION: PLEASE ENTER YOUR COMPANY")) << Screen();
  EXPECT_EQ(Row(1), std::string(25, ' ') + "QUILLSTOCK");
  EXPECT_EQ(Row(8), "1.    COMPANY NAME --------> " + std::string(30, ' ') + "*");
  const std::string answers[] = {"ACME SUPPLY", "12 MAIN ST", "SPRINGFIELD, IL", "62701",
                                 "555-0100"};
  const char* labels[] = {"1.    COMPANY NAME --------> ", "2.    STREET ADDRESS ------> ",
                          "3.    CITY AND STATE ------> ", "4.    ZIP CODE ------------> ",
                          "5.    PHONE NUMBER --------> "};
  for (int k = 0; k < 5; ++k) {
    ASSERT_TRUE(WaitFor(labels[k])) << Screen();
    Keys(answers[k] + "\r");
  }
  ASSERT_TRUE(WaitFor("Is Info Correct    [Y/N] ?")) << Screen();
  // The questions stand on every second row, 8 to 16, and the asterisk that ended the 30-column
  // blank must be gone once each is answered.
  for (int k = 0; k < 5; ++k) EXPECT_EQ(Row(8 + 2 * k), labels[k] + answers[k]);
  Keys("Y");

  ASSERT_TRUE(WaitFor("items listed in this system.")) << Screen();
  EXPECT_EQ(Row(1), "                         QUILLSTOCK");
  EXPECT_EQ(Row(13), "           There are approximately  0  items listed in this system.");
  EXPECT_EQ(Row(16), "                     Today's Date --->  12/21/26");
  std::string machine(
      "2000,\"ACME SUPPLY\",\"12 MAIN ST\",\"SPRINGFIELD, IL\",62701,\"555-0100\",0\r\n"
      "\"\",99,13\r\n\x1a");
  // The text ends with CR, LF and byte 0x1A, and zero bytes fill the file to 128.
  machine.resize(128, '\0');
  EXPECT_EQ(Bytes("MACHINE.DAT"), machine);
  EXPECT_EQ(Bytes("LPO.DAT").substr(0, 4), "1\r\n\x1a");

  Keys("Y");
  ASSERT_TRUE(WaitFor("Your Selection:")) << Screen();
  // The terminal shows the main menu as the screen model holds it, the PC shading included.
  EXPECT_TRUE(WaitForSavedScreen("main_menu"));
  EXPECT_EQ(Row(2), "▒" + std::string(33, ' ') + "MAIN MENU" + std::string(36, ' ') + "▒");
  // The frame is 80 columns wide: 13 for the shade, blank and name, then 67 shades.
  EXPECT_EQ(Row(3), "▒ ACME SUPPLY" + Shade(67));
  ExitProgram();
  // The explicit length 21 counts the text through 0x1A; CHK.DAT is read only after the program
  // has exited.
  std::string chk = std::string("\" \",\"12/21/26\",0,0\r\n\x1a", 21);
  chk.resize(128, '\0');
  EXPECT_EQ(Bytes("CHK.DAT"), chk);
}

TEST_F(StartupEndToEnd, APrinterInAMissingFolderShowsThePrinterMessage) {
  WriteInstallation();
  Write("INVENT.DAT", test::Blocks(test::ItemBytes("BOLT", 'A')));
  Write("INVENT2.DAT",
        test::Blocks(test::DetailBytes("HEX 1/4", "0.10", "EA", "0.25", "40", "50", "10", "1")));

  ToMainMenu({}, "QUILLSTOCK_PRINTER=" + Path("missing/printer.txt").string());
  StartMasterInventory();
  ASSERT_TRUE(WaitFor("PRINTER ERROR, MAKE SURE YOUR PRINTER IS ON!")) << Screen();
  EXPECT_EQ(Row(3), std::string(19, ' ') + "EXECUTION ERROR");
  EXPECT_EQ(Row(12), std::string(19, ' ') + "PRINTER ERROR, MAKE SURE YOUR PRINTER IS ON!");
  EXPECT_EQ(Row(14), "");
  EXPECT_EQ(Row(20), std::string(25, ' ') + "BE SURE TO WRITE DOWN THIS IMPORTANT DATA");

  Keys(" ");
  ASSERT_TRUE(WaitFor("Your Selection:")) << Screen();
  EXPECT_EQ(Row(2), "▒" + std::string(33, ' ') + "MAIN MENU" + std::string(36, ' ') + "▒");
  // The failed report must not have created the folder either.
  EXPECT_FALSE(Exists("missing"));
  ExitProgram();
}

}  // namespace
}  // namespace qs
