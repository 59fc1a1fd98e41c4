// The real program and printers that are slow, go away or never answer: a FIFO that stops
// being read, a reader that closes, no reader at all, to a PDF folder that cannot be
// written; and printer settings refused before the program starts.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "tests/support/harness.h"
#include "tests/support/tmux_session.h"

namespace qs {
namespace {

using test::Blocks;
using test::DetailBytes;
using test::How;
using test::ItemBytes;

class PrinterEndToEnd : public test::TmuxTest {
 protected:
  // 100 items: a master inventory list of three pages, twice what a small pipe holds.
  void WriteShop() {
    WriteInstallation();
    std::string invent, invent2;
    for (int i = 1; i <= 100; ++i) {
      invent += ItemBytes("P" + std::to_string(100 + i), 'A');
      invent2 += DetailBytes("PART " + std::to_string(i), "1.5", "EA", "2", "5", "10", "2", "3");
    }
    Write("INVENT.DAT", Blocks(invent));
    Write("INVENT2.DAT", Blocks(invent2));
  }
  // The start of the names of PDF files printed now: "YYYY-MM-DD-HHMM-".
  static std::string Stem() { return test::Shell("date +%Y-%m-%d-%H%M-").substr(0, 16); }
  void ExpectPrinterErrorThenMainMenu() {
    ASSERT_TRUE(WaitFor("PRINTER ERROR, MAKE SURE YOUR PRINTER IS ON!")) << Screen();
    Keys(" ");
    ASSERT_TRUE(WaitFor("MAIN MENU")) << Screen();
  }
};

TEST_F(PrinterEndToEnd, AHeldBackPrinterShowsTheScreenThenAReaderThatLeavesIsThePrinterError) {
  WriteShop();
  const std::string fifo = Path("lp").string();
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  // The test is the printer: it opens the FIFO, keeps its buffer small and reads nothing.
  int reader = ::open(fifo.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  ASSERT_GE(reader, 0);
  ::fcntl(reader, F_SETPIPE_SZ, 4096);
  ToMainMenu({}, "QUILLSTOCK_PRINTER=" + fifo);
  StartMasterInventory();
  // The program waits on the printer, and the screen shows where it stands.
  ASSERT_TRUE(WaitFor("SORTING;STAND-BY")) << Screen();
  EXPECT_EQ(Row(23).substr(32), "SORTING;STAND-BY");

  // Reads a little, then goes away in the middle of the report with more still to come than
  // the pipe holds.
  std::string got;
  char buf[512];
  while (got.empty()) {
    ssize_t n = ::read(reader, buf, sizeof buf);
    if (n > 0) got.append(buf, static_cast<std::size_t>(n));
  }
  ::close(reader);
  EXPECT_EQ(got.substr(0, 4), "\r\n\r\n");
  ExpectPrinterErrorThenMainMenu();

  // Nobody reads the FIFO now: the printer is off after a few seconds, not a hang.
  StartMasterInventory();
  ExpectPrinterErrorThenMainMenu();
  ExitProgram();
  EXPECT_TRUE(WaitFor("icanon echo")) << Screen();  // the terminal was given back
}

TEST_F(PrinterEndToEnd, APdfFolderThatCannotBeWrittenIsThePrinterErrorAndTheProgramGoesOn) {
  WriteShop();
  Write("pdf", "a file where the folder should be");
  ToMainMenu({}, "QUILLSTOCK_PRINTER=pdf:" + Path("pdf").string());
  StartMasterInventory();
  ExpectPrinterErrorThenMainMenu();
  Keys("6");
  ASSERT_TRUE(WaitFor("PRINT MENU")) << Screen();
  Keys("3");
  ASSERT_TRUE(WaitFor("MAIN MENU")) << Screen();
  ExitProgram();
}

TEST_F(PrinterEndToEnd, PdfFolderGetsOneFileForTheReport) {
  WriteShop();
  // On the real clock: the sanitizer build's leak check at exit does not survive libfaketime
  // once fontconfig is loaded.
  const std::string before = Stem();
  How how;
  how.fake_clock = false;
  ToMainMenu(how, "QUILLSTOCK_PRINTER=pdf:" + Path("pdf/reports").string());
  StartMasterInventory();
  ASSERT_TRUE(WaitFor("PRINT MENU")) << Screen();
  Keys("3");
  ASSERT_TRUE(WaitFor("MAIN MENU")) << Screen();
  ExitProgram();
  const std::string after = Stem();
  // Named by the minute it was printed, the first of that minute.
  std::string files = test::Shell("cd '" + Path("pdf/reports").string() + "' && ls -A");
  ASSERT_EQ(files.size(), 23u) << files;
  const std::string stem = files.substr(0, 16);
  EXPECT_TRUE(stem == before || stem == after)
      << files << " printed between " << before << " and " << after;
  EXPECT_EQ(files.substr(16), "01.pdf\n");
  std::string text =
      test::Shell("pdftotext -layout '" + Path("pdf/reports").string() + "'/*.pdf -");
  EXPECT_NE(text.find("MASTER ITEM LISTING"), std::string::npos) << text;
  EXPECT_NE(text.find("P160"), std::string::npos) << text;
}

TEST_F(PrinterEndToEnd, AProgramWithoutItsPdfModuleGivesThePrinterErrorAndGoesOn) {
  WriteShop();
  // A copy of the program in a folder of its own has no PDF module beside it, nor one in a
  // private folder next to it.
  const std::string copy = Path("bin/quillstock").string();
  test::Shell("mkdir -p '" + Path("bin").string() + "' && cp '" QS_BINARY "' '" + copy + "'");
  How how;
  how.binary = copy;
  ToMainMenu(how, "QUILLSTOCK_PRINTER=pdf:" + Path("pdf").string());
  StartMasterInventory();
  ExpectPrinterErrorThenMainMenu();
  // The job stopped before it began: no folder was made for it.
  EXPECT_FALSE(std::filesystem::exists(Path("pdf")));
  ExitProgram();
  EXPECT_TRUE(WaitFor("icanon echo")) << Screen();  // the terminal was given back
}

TEST(PrinterSettings, RefusedAtStartWithALineAndStatusTwo) {
  char tmpl[] = "/tmp/qssettings-XXXXXX";
  std::string dir = ::mkdtemp(tmpl);
  test::WriteInstallationFiles(dir);
  test::Shell("ln -s '" + dir + "/INVENT.DAT' '" + dir + "/stock'");
  struct Case {
    std::string env;
    std::string line;
  };
  const Case cases[] = {
      {"QUILLSTOCK_PRINTER='|'", "quillstock: QUILLSTOCK_PRINTER names no command after '|'\n"},
      {"QUILLSTOCK_PRINTER=INVENT.DAT",
       "quillstock: QUILLSTOCK_PRINTER names the data file INVENT.DAT; printed lines would "
       "break it\n"},
      {"QUILLSTOCK_PRINTER='" + dir + "/MACHINE.DAT'",
       "quillstock: QUILLSTOCK_PRINTER names the data file MACHINE.DAT; printed lines would "
       "break it\n"},
      {"QUILLSTOCK_PRINTER=stock",
       "quillstock: QUILLSTOCK_PRINTER names the data file INVENT.DAT; printed lines would "
       "break it\n"},
      {"QUILLSTOCK_PAPER=a5", "quillstock: QUILLSTOCK_PAPER must be letter or a4\n"},
  };
  for (const Case& c : cases) {
    std::string out = test::Shell("cd '" + dir + "' && env " + c.env +
                                  " '" QS_BINARY "' </dev/null 2>&1; echo \"status $?\"");
    EXPECT_EQ(out, c.line + "status 2\n") << c.env;
  }
  EXPECT_EQ(test::Shell("cd '" + dir + "' && ls"), "CHK.DAT\nLPO.DAT\nMACHINE.DAT\nstock\n")
      << "nothing made, nothing printed";
  test::Shell("rm -rf '" + dir + "'");
}

}  // namespace
}  // namespace qs
