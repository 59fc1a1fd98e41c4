// The real program and printers that are slow, go away or never answer: a FIFO that stops
// being read, a reader that closes, no reader at all, to a PDF folder that cannot be
// written, a machine without fonts, a run that ends in the middle of a PDF job, what a PDF job
// leaves mapped; and printer settings refused before the program starts.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <thread>

#include "printer/pdf_writer.h"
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
  // On the real clock: the job looks for its font before it makes its folder, and the
  // sanitizer build's leak check at exit does not survive libfaketime once fontconfig is in.
  How how;
  how.fake_clock = false;
  ToMainMenu(how, "QUILLSTOCK_PRINTER=pdf:" + Path("pdf").string());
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

TEST_F(PrinterEndToEnd, AMachineWithoutFontsGivesThePrinterErrorAndLeavesNothing) {
  WriteShop();
  // A fontconfig that knows no font at all, as on a server installed without fonts.
  std::filesystem::create_directory(Path("nofonts"));
  std::ofstream(Path("fonts.conf"))
      << "<?xml version=\"1.0\"?>\n<fontconfig>\n  <dir>" << Path("nofonts").string()
      << "</dir>\n  <cachedir>" << Path("fontcache").string() << "</cachedir>\n</fontconfig>\n";
  How how;
  how.fake_clock = false;
  ToMainMenu(how, "FONTCONFIG_FILE=" + Path("fonts.conf").string() +
                      " QUILLSTOCK_PRINTER=pdf:" + Path("pdf").string());
  StartMasterInventory();
  ExpectPrinterErrorThenMainMenu();
  // The program goes on, and tries again at the next report.
  StartMasterInventory();
  ExpectPrinterErrorThenMainMenu();
  ExitProgram();
  EXPECT_FALSE(std::filesystem::exists(Path("pdf")))
      << test::Shell("ls -A " + Path("pdf").string());
}

// The files a process has mapped whose names hold `part`, each once.
std::set<std::string> MappedFiles(pid_t pid, const std::string& part) {
  std::set<std::string> files;
  std::ifstream maps("/proc/" + std::to_string(pid) + "/maps");
  std::string line;
  while (std::getline(maps, line)) {
    const std::size_t slash = line.find('/');
    if (slash != std::string::npos && line.find(part, slash) != std::string::npos) {
      files.insert(line.substr(slash));
    }
  }
  return files;
}

TEST_F(PrinterEndToEnd, APdfJobKeepsOneCppLibraryAndNothingOfItsFontLookup) {
  WriteShop();
  How how;
  how.fake_clock = false;
  ToMainMenu(how, "QUILLSTOCK_PRINTER=pdf:" + Path("pdf").string());
  const pid_t pid = tmux_->ProgramPid();
  ASSERT_GT(pid, 0);
  // Whichever C++ library the program runs on (linked in, or the shared one), the PDF module
  // uses it and brings no second one.
  const std::set<std::string> cxx_before = MappedFiles(pid, "libstdc++");
  StartMasterInventory();
  ASSERT_TRUE(WaitFor("PRINT MENU")) << Screen();
  ASSERT_FALSE(MappedFiles(pid, "cairo").empty()) << "the PDF module was loaded";
  EXPECT_EQ(MappedFiles(pid, "libstdc++"), cxx_before);
  // fontconfig's configuration and caches are let go once the face is found, and the module
  // that looked it up with them; the face's file is read, not mapped.
  EXPECT_EQ(MappedFiles(pid, ".cache-"), std::set<std::string>{});
  EXPECT_EQ(MappedFiles(pid, "quillstock-font"), std::set<std::string>{});
  EXPECT_EQ(MappedFiles(pid, ".ttf"), std::set<std::string>{});
  Keys("3");
  ASSERT_TRUE(WaitFor("MAIN MENU")) << Screen();
  ExitProgram();
  EXPECT_EQ(test::Shell("ls -A '" + Path("pdf").string() + "' | wc -l"), "1\n");
}

// Whether the process has ended (a zombie waiting for its parent has).
bool Ended(pid_t pid) {
  std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
  std::string pid_field, name, state;
  if (!(stat >> pid_field >> name >> state)) return true;
  return state == "Z" || state == "X";
}

TEST_F(PrinterEndToEnd, ARunEndedInTheMiddleOfAPdfJobLeavesNoScratchFile) {
  // 20 items at their reorder level: the reorder list's first screen of 15 waits for Return
  // with its printed copy's PDF under way.
  WriteInstallation();
  std::string invent, invent2;
  for (int i = 1; i <= 20; ++i) {
    invent += ItemBytes("R" + std::to_string(100 + i), 'A');
    invent2 += DetailBytes("PART " + std::to_string(i), "2.50", "EA", "4", "5", "20", "5", "3");
  }
  Write("INVENT.DAT", Blocks(invent));
  Write("INVENT2.DAT", Blocks(invent2));
  enum class End { kTerminalGone, kHangup, kTerminate };
  struct Case {
    const char* name;
    End end;
  };
  const Case cases[] = {
      {"the terminal goes away", End::kTerminalGone},
      {"SIGHUP", End::kHangup},
      {"SIGTERM", End::kTerminate},
  };
  const std::filesystem::path pdf = Path("pdf");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    How how;
    how.fake_clock = false;
    ToMainMenu(how, "QUILLSTOCK_PRINTER=pdf:" + pdf.string());
    const pid_t pid = tmux_->ProgramPid();
    ASSERT_GT(pid, 0);
    Keys("2");
    ASSERT_TRUE(WaitFor("ORDER/RECEIVE MENU")) << Screen();
    Keys("1");
    ASSERT_TRUE(WaitFor("DO YOU WANT A HARDCOPY OF ITEMS TO REORDER  ?")) << Screen();
    Keys("Y");
    ASSERT_TRUE(WaitFor("ALIGN PRINTER THEN <RETURN>")) << Screen();
    Keys("\r");
    ASSERT_TRUE(WaitFor("PRESS <RETURN> TO CONTINUE")) << Screen();
    // The job is under way: its scratch file is the folder's one file.
    std::string files = test::Shell("ls -A '" + pdf.string() + "'");
    ASSERT_EQ(files.rfind(kPdfScratchPrefix, 0), 0u) << files;
    switch (c.end) {
      case End::kTerminalGone:
        tmux_->Stop();
        break;
      case End::kHangup:
        ASSERT_EQ(::kill(pid, SIGHUP), 0);
        break;
      case End::kTerminate:
        ASSERT_EQ(::kill(pid, SIGTERM), 0);
        break;
    }
    auto until = std::chrono::steady_clock::now() + std::chrono::seconds(15);
    while (!Ended(pid) && std::chrono::steady_clock::now() < until) {
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    ASSERT_TRUE(Ended(pid));
    EXPECT_EQ(test::Shell("ls -A '" + pdf.string() + "'"), "") << "nothing left in the folder";
  }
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
