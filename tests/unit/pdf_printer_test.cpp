// The PDF destination: each report one PDF file of 66-line pages whose text pdftotext gives
// back line for line, named by the minute it was printed, and the printer error when the
// file cannot be written.
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <csignal>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "ordering/ordering.h"
#include "ordering/purchase_order.h"
#include "printer/pdf_writer.h"
#include "printer/printer_port.h"
#include "program/program.h"
#include "storage/text_files.h"
#include "tests/support/harness.h"
#include "tests/support/order_fixtures.h"
#include "tests/support/pdf_pages.h"
#include "tests/support/tmux_session.h"
#include "text/cp437.h"
#include "text/failure.h"

namespace qs {
namespace {

namespace fs = std::filesystem;
using test::Rig;
using test::Shell;

using test::Page;
using test::PaperPages;
using test::PdfGrid;
using test::PdfPages;
using test::Words;

// Cuts the number out of pdfinfo's "Pages:" line. If pdfinfo fails there is no such line, and
// std::stoi throws on the empty text, so the test fails instead of going on with a wrong count.
int PageCount(const fs::path& pdf) {
  return std::stoi(Shell("pdfinfo '" + pdf.string() + "' | sed -n 's/^Pages: *//p'"));
}

// Gives each test its own temporary folder and a clock that stands still. Reports go to the folder
// "pdf" inside it, so file numbers start afresh in each test.
class PdfPrinterTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // FAIL returns from SetUp and googletest then skips the test body, but TearDown still runs,
    // with dir_ still empty.
    if (!test::Have("pdftotext") || !test::Have("pdfinfo") || !test::Have("pdffonts")) {
      FAIL() << "poppler-utils (pdftotext, pdfinfo, pdffonts) is needed: make test installs it";
    }
    // mkdtemp writes the name it chose over the X's, so this must be a writable array and not a
    // pointer to a literal.
    char tmpl[] = "/tmp/qspdf-XXXXXX";
    dir_ = ::mkdtemp(tmpl);
  }
  void TearDown() override {
    // With an error code remove_all reports trouble here instead of throwing out of TearDown.
    std::error_code ec;
    fs::remove_all(dir_, ec);
  }
  // Prints the bytes as one report to pdf:DIR; returns the file's path.
  fs::path PrintPdf(const std::string& bytes, Paper paper = Paper::kLetter) {
    // A new port for each report: a file number that goes on from the last one can only come from
    // the files in the folder, not from the port. The port asks for the time through the lambda,
    // so a test may change clock_ between reports.
    PrinterPort port("pdf:" + (dir_ / "pdf").string(), paper, [this] { return clock_; });
    port.Write(bytes);
    port.End();
    return dir_ / "pdf" / port.last_pdf();
  }
  // The folder must exist, or directory_iterator throws. Its order is unspecified, hence the sort.
  std::vector<std::string> Files() const {
    std::vector<std::string> names;
    for (const auto& e : fs::directory_iterator(dir_ / "pdf")) {
      names.push_back(e.path().filename().string());
    }
    std::sort(names.begin(), names.end());
    return names;
  }
  fs::path dir_;
  // 13:07:42 on 21 December 2026 gives names that begin 2026-12-21-1307; the seconds are not part
  // of them.
  ClockReading clock_{2026, 12, 21, 13, 7, 42};
};

// A master inventory list of 45 items (two pages), one with PC characters in its type.
std::string MasterInventoryBytes() {
  Rig rig;
  rig.Install();
  std::string invent, invent2;
  for (int i = 1; i <= 45; ++i) {
    std::string n = std::to_string(100 + i);
    invent += test::ItemBytes("P" + n, 'A');
    // Item 7 is P107. A hex escape takes in every hex digit that follows it, so the blank after
    // \x90 also ends that escape.
    std::string typ = i == 7 ? "CAF\x90 BOX \xDA\xC4\xBF \xB1\xB2 1/2\xAB" : "PART " + n;
    invent2 += test::DetailBytes(typ, "1.5", "EA", "2.25", "5", "10", "2", "3");
  }
  rig.WriteBytes("INVENT.DAT", test::Blocks(invent));
  rig.WriteBytes("INVENT2.DAT", test::Blocks(invent2));
  rig.Start();
  rig.Keys("1Y\r3");
  rig.Run(PrintMenu);
  return rig.io.printed;
}

std::string PurchaseOrderBytes() {
  Rig rig;
  test::OrderShop(rig);
  // Order entry gives a stored number from 1 to 99998 as it stands, so the order is number 7 in
  // each run.
  WriteLpoFile(rig.Path("LPO.DAT"), 7);
  rig.Keys("YY3\rABC\rY2\rDEF\rY3\rJKL\rY4\rE\r");
  rig.Run([](System& s) { CreatePurchaseOrders(s); });
  return rig.io.printed;
}

TEST_F(PdfPrinterTest, ReportsReadBackLineForLineWithTheirPages) {
  struct Case {
    const char* name;
    std::string printed;
    int pages;
  };
  const Case cases[] = {
      {"master inventory", MasterInventoryBytes(), 2},
      {"purchase order", PurchaseOrderBytes(), 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    fs::path pdf = PrintPdf(c.printed);
    EXPECT_EQ(PageCount(pdf), c.pages);
    // The expected pages come from the printed bytes alone. The sizes are asserted before the
    // loops because the loops index both sides by the same p and i.
    std::vector<Page> expected = PaperPages(c.printed);
    ASSERT_EQ(expected.size(), static_cast<std::size_t>(c.pages));
    // Each line at its own line and columns of the page...
    std::vector<Page> grid = PdfGrid(pdf);
    ASSERT_EQ(grid.size(), expected.size());
    for (std::size_t p = 0; p < grid.size(); ++p) {
      ASSERT_EQ(grid[p].size(), expected[p].size()) << "page " << p + 1;
      for (std::size_t i = 0; i < grid[p].size(); ++i) {
        EXPECT_EQ(grid[p][i], expected[p][i]) << "page " << p + 1 << " line " << i + 1;
      }
    }
    // ...and the text as pdftotext lays it out, which leaves out a page's empty lines
    // before its first text and widens or narrows some runs of blanks.
    std::vector<Page> layout = PdfPages(pdf);
    ASSERT_EQ(layout.size(), expected.size());
    for (std::size_t p = 0; p < layout.size(); ++p) {
      // A copy, since the empty lines at its top are taken off before the words are compared.
      Page e = expected[p];
      while (!e.empty() && e.front().empty()) e.erase(e.begin());
      EXPECT_EQ(Words(layout[p]), Words(e)) << "page " << p + 1;
    }
  }
}

TEST_F(PdfPrinterTest, PcCharactersAreTheirGlyphsInAnEmbeddedMonospacedFont) {
  fs::path pdf = PrintPdf(MasterInventoryBytes());
  std::string text = Shell("pdftotext -layout '" + pdf.string() + "' -");
  // The bytes 90, DA C4 BF, B1 B2 and AB of code page 437 must come back as É, the box corner
  // pieces and line, the two shades and the half sign.
  EXPECT_NE(text.find("CAFÉ BOX ┌─┐ ▒▓ 1/2½"), std::string::npos) << text;
  std::string fonts = Shell("pdffonts '" + pdf.string() + "'");
  EXPECT_NE(fonts.find("DejaVuSansMono"), std::string::npos) << fonts;
  // pdffonts answers yes or no for embedded, subset and Unicode map alike, so a "no" in any of the
  // three columns fails this.
  EXPECT_EQ(fonts.find(" no "), std::string::npos) << "every font embedded:\n" << fonts;
}

TEST_F(PdfPrinterTest, ALineBeyondTheSixtySixthStartsTheNextPage) {
  std::string bytes;
  for (int i = 1; i <= 67; ++i) bytes += "LINE " + std::to_string(i) + "\r\n";
  for (Paper paper : {Paper::kLetter, Paper::kA4}) {
    fs::path pdf = PrintPdf(bytes, paper);
    EXPECT_EQ(PageCount(pdf), 2);
    std::vector<Page> pages = PdfGrid(pdf);
    ASSERT_EQ(pages.size(), 2u);
    ASSERT_EQ(pages[0].size(), 66u);
    EXPECT_EQ(pages[0].front(), "LINE 1");
    EXPECT_EQ(pages[0][40], "LINE 41");
    EXPECT_EQ(pages[0].back(), "LINE 66");
    EXPECT_EQ(pages[1], Page{"LINE 67"});
    std::string size = Shell("pdfinfo '" + pdf.string() + "' | grep 'Page size'");
    EXPECT_NE(size.find(paper == Paper::kA4 ? "(A4)" : "(letter)"), std::string::npos) << size;
  }
}

TEST_F(PdfPrinterTest, NamesSortByTimeAndNeverOverwrite) {
  PrintPdf("FIRST\r\n");
  PrintPdf("SECOND\r\n");
  { std::ofstream(dir_ / "pdf" / "2026-12-21-1307-05.pdf") << "kept"; }
  // The number after the minute is one more than the highest in the folder, not the first one
  // free: with 01, 02 and 05 there, this report becomes 06 and the gap stays. A new minute starts
  // again at 01.
  PrintPdf("THIRD\r\n");
  clock_.minute = 8;
  PrintPdf("FOURTH\r\n");
  EXPECT_EQ(Files(), (std::vector<std::string>{"2026-12-21-1307-01.pdf", "2026-12-21-1307-02.pdf",
                                               "2026-12-21-1307-05.pdf", "2026-12-21-1307-06.pdf",
                                               "2026-12-21-1308-01.pdf"}));
  EXPECT_EQ(PdfPages(dir_ / "pdf" / "2026-12-21-1307-02.pdf"), std::vector<Page>{{"SECOND"}});
  EXPECT_EQ(test::Shell("cat '" + (dir_ / "pdf" / "2026-12-21-1307-05.pdf").string() + "'"),
            "kept");
}

// The web view makes reports on several threads at once, and the run's first jobs are the
// ones that look the font up and load the module: each gets its own whole PDF.
TEST_F(PdfPrinterTest, TheRunsFirstJobsOnSeveralThreadsAtOnceEachGetTheirPdf) {
  constexpr int kThreads = 8;
  // Both vectors have their full size before a thread starts, and each thread writes only its own
  // element, so no lock is needed.
  std::vector<std::string> names(kThreads);
  std::vector<int> failures(kThreads, 0);
  std::vector<std::thread> threads;
  threads.reserve(kThreads);
  for (int i = 0; i < kThreads; ++i) {
    // i is captured by value because the loop goes on changing it; the rest is captured by
    // reference and outlives the threads, which are joined below.
    threads.emplace_back([&, i] {
      PdfTarget target;
      target.where = (dir_ / ("pdf" + std::to_string(i))).string();
      target.when = clock_;
      // An exception that leaves a thread's function ends the whole process, so the failure is
      // kept as its location and checked after the join.
      try {
        std::unique_ptr<PdfWriter> job = OpenPdfWriter(target);
        job->Write("JOB " + std::to_string(i) + "\r\n");
        names[i] = job->Finish();
      } catch (const Failure& f) {
        failures[i] = f.location();
      }
    });
  }
  for (std::thread& t : threads) t.join();
  for (int i = 0; i < kThreads; ++i) {
    ASSERT_EQ(failures[i], 0) << "job " << i;
    EXPECT_EQ(PdfPages(dir_ / ("pdf" + std::to_string(i)) / names[i]),
              std::vector<Page>{{"JOB " + std::to_string(i)}});
  }
}

TEST(PaperSetting, LetterUnlessA4AndNothingElse) {
  struct Case {
    const char* setting;
    bool known;
    Paper paper;
  };
  const Case cases[] = {
      {nullptr, true, Paper::kLetter},  {"", true, Paper::kLetter},
      {"letter", true, Paper::kLetter}, {"LETTER", true, Paper::kLetter},
      {"a4", true, Paper::kA4},         {"A4", true, Paper::kA4},
      {"a5", false, Paper::kLetter},    {"legal", false, Paper::kLetter},
  };
  for (const Case& c : cases) {
    // Set back to Letter for each row, so an A4 row passes only if the call stores the paper. For
    // an unknown setting only the return value is checked.
    Paper paper = Paper::kLetter;
    EXPECT_EQ(PaperSetting(c.setting, paper), c.known) << (c.setting ? c.setting : "(unset)");
    if (c.known) {
      EXPECT_EQ(paper, c.paper) << (c.setting ? c.setting : "(unset)");
    }
  }
}

TEST_F(PdfPrinterTest, AFolderThatCannotBeWrittenIsThePrinterFault) {
  { std::ofstream(dir_ / "pdf") << "a file where the folder should be"; }
  PrinterPort port("pdf:" + (dir_ / "pdf").string(), Paper::kLetter, [this] { return clock_; });
  try {
    // The fault may come from Write or from End; the test accepts either.
    port.Write("LINE\r\n");
    port.End();
    FAIL() << "printed into a file";
  } catch (const Failure& f) {
    EXPECT_EQ(f.code(), kDeviceFault);
  }
  // Once a job has failed, ending the port again must not raise the fault a second time.
  EXPECT_NO_THROW(port.End());
}

TEST_F(PdfPrinterTest, RunningOutOfRoomIsThePrinterFaultAndLeavesNoFile) {
  std::string bytes;
  for (int i = 1; i <= 66 * 20; ++i)
    bytes += "A LINE OF A LONG REPORT " + std::to_string(i) + "\r\n";
  // A file-size limit stands in for a full disk; it is set in a child, which reports back
  // through its exit status.
  pid_t pid = ::fork();
  if (pid == 0) {
    // By default SIGXFSZ kills the process that passes the limit; ignored, it lets the write fail
    // with an error the printer can report.
    std::signal(SIGXFSZ, SIG_IGN);
    rlimit lim{20000, 20000};
    ::setrlimit(RLIMIT_FSIZE, &lim);
    PrinterPort port("pdf:" + (dir_ / "pdf").string());
    // 0 stands for no failure. Only the low eight bits of an exit status reach the parent.
    int code = 0;
    try {
      port.Write(bytes);
      port.End();
    } catch (const Failure& f) {
      code = f.code();
    }
    // Outside the try: a throw here would carry the child back into the test runner. _exit then
    // leaves without running the parent's exit handlers a second time.
    port.End();
    ::_exit(code);
  }
  int status = 0;
  ::waitpid(pid, &status, 0);
  // False if a signal ended the child, in which case there is no exit status to compare.
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), kDeviceFault);
  EXPECT_EQ(Files(), std::vector<std::string>{}) << "no file, not even a half-written one";
  // The next report prints as before.
  fs::path pdf = PrintPdf("AFTERWARDS\r\n");
  EXPECT_EQ(PdfPages(pdf), std::vector<Page>{{"AFTERWARDS"}});
}

}  // namespace
}  // namespace qs
