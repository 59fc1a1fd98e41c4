// Start-up, the item scan, the title screen, the main menu, exit and the error screen.
#include <gtest/gtest.h>

#include "console/console.h"
#include "model/data_files.h"
#include "program/program.h"
#include "tests/support/harness.h"
#include "tests/support/saved_screen.h"
#include "text/failure.h"

namespace qs {
namespace {

using test::Blocks;
using test::ItemBytes;
using test::Rig;
using test::SaveScreen;
using test::Yes;

TEST(StartUp, TitleScreenAndMainMenu) {
  Rig rig;
  rig.Install();
  rig.WriteBytes("INVENT.DAT",
                 Blocks(ItemBytes("A1", 'A') + ItemBytes("B2", 'O') + ItemBytes("C3", 'A')));
  rig.Script({SaveScreen("title_3_items"), Yes()});
  rig.RunProgram();
  ASSERT_GE(rig.io.screens_at_keys.size(), 1u);
  // The title screen as it stood when the answer was read.
  EXPECT_TRUE(SavedScreenMatches(rig, "title_3_items"));
  EXPECT_EQ(rig.sys.ItemCount, 5);  // three records and two zero records in the block
  EXPECT_EQ(rig.sys.ActiveCount, 3);
  // Now the main menu waits for its key.
  EXPECT_TRUE(ScreenMatches(rig, "main_menu"));
  EXPECT_EQ(rig.Row(1), std::string(80, '\xb1'));
  EXPECT_EQ(rig.At(2, 35, 9), "MAIN MENU");
  EXPECT_EQ(rig.At(3, 1, 14), "\xb1 ACME SUPPLY\xb1");
  EXPECT_EQ(rig.At(7, 26, 25), " 1 .... Enter/Edit Items ");
  EXPECT_EQ(rig.At(13, 26, 21), " 7 .... Exit Program ");
  EXPECT_EQ(rig.At(17, 27, 17), "Your Selection:  ");
  EXPECT_EQ(rig.sys.screen.beeps(), 2);  // title and menu
}

TEST(StartUp, ScanCountsDeletedAndPlacedSlotsButNotAsActive) {
  Rig rig;
  rig.Install(26);
  std::string bytes;
  for (int i = 1; i <= 40; ++i)
    bytes += ItemBytes("S" + std::to_string(i), i == 2 ? ' ' : i == 3 ? 'C' : 'A');
  rig.WriteBytes("INVENT.DAT", Blocks(bytes));
  rig.Start();
  EXPECT_EQ(rig.sys.ItemCount, 25);  // capacity 26: slots 1..25
  EXPECT_EQ(rig.sys.ActiveCount, 23);
  EXPECT_EQ(rig.sys.StockIndex[2], "S2" + std::string(16, ' '));
  EXPECT_EQ(rig.sys.StockIndex[1], "S1" + std::string(16, ' '));
}

TEST(StartUp, EmptyFolderOfRecordsGivesZeroItems) {
  Rig rig;
  rig.Install();
  rig.Keys("Y");
  rig.RunProgram();
  EXPECT_EQ(rig.sys.ItemCount, 0);
  EXPECT_NE(
      rig.io.screens_at_keys[0].find("There are approximately  0  items listed in this system."),
      std::string::npos);
  for (const char* f : {"INVENT.DAT", "INVENT2.DAT", "SUPPLIER.DAT", "OPENPO.DAT"})
    EXPECT_TRUE(rig.Exists(f)) << f;
}

TEST(StartUp, TimeOfDayTexts) {
  struct Case {
    int h, m;
    const char* text;
  } cases[] = {{0, 15, " 12:15 am"}, {12, 5, "12:05 pm"},   {13, 7, " 1:07 pm"},
               {9, 30, "09:30 am"},  {23, 59, " 11:59 pm"}, {11, 0, "11:00 am"}};
  for (const auto& c : cases) EXPECT_EQ(TimeText(c.h, c.m), c.text) << c.h << ":" << c.m;
}

TEST(StartUp, LowerCaseYesWarnsTwiceAndAsksAgain) {
  Rig rig;
  rig.Install();
  rig.Keys("y");
  rig.RunProgram();
  ASSERT_EQ(rig.io.pauses.size(), 2u);
  EXPECT_EQ(rig.io.pauses[0], 2500);
  EXPECT_EQ(rig.io.pauses[1], 2000);
  // The title screen is drawn again and asks again.
  EXPECT_EQ(rig.At(1, 26, 10), "QUILLSTOCK");
  EXPECT_EQ(rig.Row(23).substr(0, 27), "Is Info Correct    [Y/N] ? ");
  EXPECT_EQ(rig.sys.screen.beeps(), 2);
}

TEST(StartUp, NoEndsTheRunAndStillWritesChk) {
  for (const char* key : {"N", "n"}) {
    Rig rig;
    rig.Install();
    rig.Keys(key);
    rig.RunProgram();
    EXPECT_TRUE(rig.sys.exit_requested);
    std::string chk = rig.Bytes("CHK.DAT");
    EXPECT_EQ(chk.substr(0, 21), "\" \",\"12/21/26\",0,0\r\n\x1a");
    EXPECT_EQ(chk.size(), 128u);
    EXPECT_EQ(rig.Dump(), std::string(25, '\n'));  // the exit sequence cleared the screen
  }
}

TEST(MainMenu, IgnoresOtherKeysAndExitsWithSeven) {
  Rig rig;
  rig.Install();
  rig.io.clock = {2026, 12, 21, 14, 0, 0};
  rig.Keys("Y089A\r7");
  rig.RunProgram();
  EXPECT_TRUE(rig.sys.exit_requested);
  // The screen just before the exit: nothing was echoed for the ignored keys.
  const std::string& before7 = rig.io.screens_at_keys.back();
  EXPECT_NE(before7.find("Your Selection:\n"), std::string::npos);
  EXPECT_EQ(rig.Bytes("CHK.DAT"),
            std::string("\" \",\"12/21/26\",0,0\r\n\x1a") + std::string(107, '\0'));
  EXPECT_EQ(rig.sys.ItemCount, 0);
  EXPECT_EQ(rig.sys.MenuChoice, 0);
}

TEST(MainMenu, EmptyCompanyShowsOneBlankInTheFrame) {
  Rig rig;
  rig.Install(2000, 99, "");
  rig.Keys("Y");
  rig.RunProgram();
  EXPECT_EQ(rig.At(3, 1, 3), "\xb1 \xb1");
}

TEST(ErrorScreen, MissingChkGives53ThenTheMainMenuUnstarted) {
  Rig rig;
  rig.Install();
  std::filesystem::remove(rig.Path("CHK.DAT"));
  rig.Keys(" ");
  rig.RunProgram();
  const std::string& err = rig.io.screens_at_keys[0];
  EXPECT_EQ(test::DumpRow(err, 3), std::string(19, ' ') + "EXECUTION ERROR");
  EXPECT_EQ(test::DumpRow(err, 12), std::string(19, ' ') + "ERROR NUMBER        OCCURED AT");
  EXPECT_EQ(test::DumpRow(err, 14), std::string(20, ' ') + " 53 " + std::string(16, ' ') + " 1101");
  EXPECT_EQ(test::DumpRow(err, 20),
            std::string(25, ' ') + "BE SURE TO WRITE DOWN THIS IMPORTANT DATA");
  // Then the main menu, with nothing loaded.
  EXPECT_EQ(rig.At(2, 35, 9), "MAIN MENU");
  EXPECT_FALSE(rig.sys.invent.IsOpen());
  EXPECT_EQ(rig.sys.machine.CAPACITY, 0.0f);
  EXPECT_EQ(rig.sys.ItemCount, 0);
}

TEST(ErrorScreen, PrinterErrorsShowTheMessageAndNoNumbers) {
  for (int code : {24, 25}) {
    Rig rig;
    rig.Run([&](System& s) { ErrorScreen(s, Failure(code, 4001)); });
    EXPECT_EQ(rig.At(12, 20, 44), "PRINTER ERROR, MAKE SURE YOUR PRINTER IS ON!");
    EXPECT_EQ(rig.Row(14), std::string(80, ' '));
    EXPECT_EQ(rig.sys.screen.beeps(), 2);
  }
  Rig rig;
  rig.Run([&](System& s) { ErrorScreen(s, Failure(27, 4001)); });
  EXPECT_EQ(rig.At(12, 20, 12), "ERROR NUMBER");
  EXPECT_EQ(rig.At(14, 21, 4), " 27 ");
}

TEST(ErrorScreen, TwoFailuresInOneRunEachShowTheScreen) {
  Rig rig;
  rig.Install();
  std::filesystem::remove(rig.Path("MACHINE.DAT"));
  // Start-up fails (53); exit then fails too, since CHK.DAT cannot be replaced in a
  // folder that is gone; both show the error screen.
  rig.Keys(" ");
  rig.Run([&](System& s) {
    try {
      StartUp(s);
    } catch (const Failure& f) {
      ErrorScreen(s, f);
    }
    std::filesystem::remove_all(rig.dir);
    try {
      ExitSequence(s);
    } catch (const Failure& f) {
      ErrorScreen(s, f);
    }
  });
  EXPECT_EQ(rig.io.screens_at_keys.size(), 2u);
  EXPECT_EQ(rig.At(3, 20, 15), "EXECUTION ERROR");
  EXPECT_EQ(rig.At(14, 21, 4), " 53 ");
  EXPECT_FALSE(rig.sys.exit_requested);
}

}  // namespace
}  // namespace qs

namespace qs {
namespace {

TEST(NewInstallation, AsksForTheCompanyThenStartsAsUsual) {
  Rig rig;
  // A too long ZIP code is cleared and asked again; "N" asks everything again.
  rig.Keys("X\rX\rX\rX\rX\rN");
  // A double quote is refused like a too long text.
  rig.Keys("ACME \"A\"\rACME SUPPLY\r12 MAIN ST\rSPRINGFIELD, IL\r0627011234\r06270\r555-0100\rY");
  rig.Keys("Y");
  rig.RunProgram();
  std::string machine(
      "2000,\"ACME SUPPLY\",\"12 MAIN ST\",\"SPRINGFIELD, IL\",6270,\"555-0100\",0\r\n"
      "\"\",99,13\r\n\x1a");
  machine.resize(128, '\0');
  EXPECT_EQ(rig.Bytes("MACHINE.DAT"), machine);
  EXPECT_EQ(rig.Bytes("CHK.DAT").substr(0, 21), "\" \",\"12/21/26\",0,0\r\n\x1a");
  EXPECT_EQ(rig.Bytes("LPO.DAT").substr(0, 4), "1\r\n\x1a");
  // Start-up went on: the title screen, then the main menu with the company.
  EXPECT_EQ(rig.At(3, 1, 14), "\xb1 ACME SUPPLY\xb1");
  // The dialogue as it stood at the final answer (then came the title and the menu).
  const std::string& dialogue = rig.io.screens_at_keys[rig.io.screens_at_keys.size() - 3];
  EXPECT_NE(dialogue.find("NEW INSTALLATION: PLEASE ENTER YOUR COMPANY"), std::string::npos);
  EXPECT_NE(dialogue.find("1.    COMPANY NAME --------> ACME SUPPLY"), std::string::npos);
  EXPECT_NE(dialogue.find("4.    ZIP CODE ------------> 06270"), std::string::npos);
}

TEST(NewInstallation, AFolderWithDataButNoTextFileTakesTheErrorPath) {
  Rig rig;
  rig.WriteBytes("INVENT.DAT", Blocks(ItemBytes("A1", 'A')));
  rig.Keys(" ");
  rig.RunProgram();
  EXPECT_NE(rig.io.screens_at_keys[0].find("EXECUTION ERROR"), std::string::npos);
  EXPECT_FALSE(rig.Exists("MACHINE.DAT"));
  EXPECT_EQ(rig.At(2, 35, 9), "MAIN MENU");
}

}  // namespace
}  // namespace qs
