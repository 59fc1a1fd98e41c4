// The printer port's destinations: an appended file, a device, a piped command, and the
// failure each kind of trouble gives.
#include "printer/printer_port.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>

#include "text/failure.h"

namespace qs {
namespace {

// Drives a PrinterPort against real destinations in a scratch folder and checks the bytes that
// arrive or the failure code and location that come back. The fixture makes a new folder for each
// test and removes it afterwards, so files, fifos and links made under it never meet those of
// another test. Tests of good output call Write and End directly and read the result from disk;
// tests of trouble go through Print, which turns a thrown Failure into a value. The last tests
// call the checks of a destination's text and of the scratch folder's setting without printing
// anything.
class PrinterPortTest : public ::testing::Test {
 protected:
  PrinterPortTest() {
    // mkdtemp replaces the X's in place, so the template must be a writable array and not a string
    // literal.
    char tmpl[] = "/tmp/qsprinter-XXXXXX";
    dir_ = ::mkdtemp(tmpl);
  }
  ~PrinterPortTest() override {
    // The error_code overload reports trouble here instead of throwing, since an exception leaving
    // a destructor would end the whole test program.
    std::error_code ec;
    std::filesystem::remove_all(dir_, ec);
  }
  std::string Path(const char* name) const { return (dir_ / name).string(); }
  std::string Bytes(const char* name) const {
    // Opened afresh on each call, so it shows what has reached the file at that moment; a file
    // that cannot be opened gives an empty string.
    std::ifstream in(dir_ / name, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
  }
  // The failure a report ends with, or none.
  static std::optional<Failure> Print(PrinterPort& port, std::string_view bytes) {
    // A failure in Write skips End, so a caller that wants the report ended after a failure must
    // call End itself.
    try {
      port.Write(bytes);
      port.End();
    } catch (const Failure& f) {
      return f;
    }
    return std::nullopt;
  }
  std::filesystem::path dir_;
};

TEST_F(PrinterPortTest, FileGetsEachLineAtOnceAndReportsAppended) {
  { std::ofstream(Path("PRINTER.TXT"), std::ios::binary) << "OLD\r\n"; }
  PrinterPort port(Path("PRINTER.TXT"));
  port.Write("LINE 1\r\n");
  // Read before End is called: the line must have reached the file through Write alone.
  EXPECT_EQ(Bytes("PRINTER.TXT"), "OLD\r\nLINE 1\r\n");
  port.Write("\xb1\r\n");
  port.End();
  port.Write("NEXT\r\n");
  port.End();
  EXPECT_EQ(Bytes("PRINTER.TXT"), "OLD\r\nLINE 1\r\n\xb1\r\nNEXT\r\n");
}

TEST_F(PrinterPortTest, EachReportIsOneRunOfTheCommand) {
  // The shell appends to "runs" but truncates "out" each time it starts, so "runs" counts the
  // starts and "out" holds only the latest report.
  PrinterPort port("|echo run >> " + Path("runs") + "; cat > " + Path("out"));
  port.Write("A\r\n");
  port.Write("B\r\n");
  port.End();
  // Read straight after End, so End must not return before the command has finished writing.
  EXPECT_EQ(Bytes("out"), "A\r\nB\r\n");
  port.Write("C\r\n");
  port.End();
  EXPECT_EQ(Bytes("out"), "C\r\n");
  EXPECT_EQ(Bytes("runs"), "run\nrun\n");
}

TEST_F(PrinterPortTest, Failures) {
  struct Case {
    std::string destination;
    int code;
    int location;
  };
  const Case cases[] = {
      {Path("missing/PRINTER.TXT"), 24, kPrinterOpenLocation},
      {"/dev/full", 27, kPrinterWriteLocation},
      {"|exit 3", 25, -1},  // found at the write or at the end, whichever sees it first
      {"|no-such-printer-command-here", 24, kPrinterStartLocation},
  };
  for (const Case& k : cases) {
    PrinterPort port(k.destination);
    // 70000 bytes exceed the 65536 a Linux pipe holds by default, so a command that exits without
    // reading cannot have the whole report absorbed by the pipe.
    std::optional<Failure> f = Print(port, std::string(70000, 'x'));
    ASSERT_TRUE(f.has_value()) << k.destination;
    EXPECT_EQ(f->code(), k.code) << k.destination;
    // A location of -1 means that either place is accepted, so only the code is compared.
    if (k.location > 0) {
      EXPECT_EQ(f->location(), k.location) << k.destination;
    }
    // The error screen ends the report again; nothing is left to fail.
    EXPECT_NO_THROW(port.End()) << k.destination;
  }
}

TEST_F(PrinterPortTest, CommandThatFailsAfterReadingEverything) {
  // cat takes all the input, so the write meets no trouble and the exit status is the only sign of
  // failure.
  PrinterPort port("|cat > /dev/null; exit 1");
  std::optional<Failure> f = Print(port, "A\r\n");
  ASSERT_TRUE(f.has_value());
  EXPECT_EQ(f->code(), 25);
  EXPECT_EQ(f->location(), kPrinterCommandLocation);
}

TEST_F(PrinterPortTest, AFifoWhoseReaderGoesAwayIsThePrinterFault) {
  ASSERT_EQ(::mkfifo(Path("lp").c_str(), 0600), 0);
  // O_NONBLOCK lets the read end open with no writer yet; a blocking open would hang here, as the
  // writer is opened later in this same thread.
  int reader = ::open(Path("lp").c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  ASSERT_GE(reader, 0);
  PrinterPort port(Path("lp"));
  port.Write("FIRST LINE\r\n");
  char buf[64];
  // "FIRST LINE" and CR LF make 12 bytes; reading them proves the port had connected to the fifo
  // before the reader closes.
  ASSERT_EQ(::read(reader, buf, sizeof buf), 12);
  ::close(reader);
  // The next line meets no reader: EPIPE, not the end of the program by SIGPIPE.
  std::optional<Failure> f = Print(port, "NEXT LINE\r\n");
  ASSERT_TRUE(f.has_value());
  EXPECT_EQ(f->code(), 25);
  EXPECT_EQ(f->location(), kPrinterWriteLocation);
}

TEST_F(PrinterPortTest, AFifoThatNobodyReadsIsThePrinterOffAfterAWait) {
  ASSERT_EQ(::mkfifo(Path("lp").c_str(), 0600), 0);
  PrinterPort port(Path("lp"));
  int waits = 0;
  port.OnWait([&] { ++waits; });
  auto start = std::chrono::steady_clock::now();
  std::optional<Failure> f = Print(port, "LINE\r\n");
  auto waited = std::chrono::steady_clock::now() - start;
  ASSERT_TRUE(f.has_value());
  EXPECT_EQ(f->code(), 24);
  EXPECT_EQ(f->location(), kPrinterOpenLocation);
  // The lower bound proves the port kept trying for the full wait; the upper one allows 2000 ms of
  // slack for a busy machine.
  EXPECT_GE(waited, std::chrono::milliseconds(kFifoReaderWaitMs));
  EXPECT_LT(waited, std::chrono::milliseconds(kFifoReaderWaitMs + 2000));
  EXPECT_GE(waits, 1) << "the screen is shown before the wait";
}

TEST_F(PrinterPortTest, DestinationsThatCannotWorkAreNamed) {
  const std::string data = dir_.string();
  { std::ofstream(dir_ / "INVENT.DAT") << ""; }
  std::filesystem::create_symlink(dir_ / "INVENT.DAT", dir_ / "stock-link");
  std::filesystem::create_symlink(dir_ / "OPENPO.DAT", dir_ / "orders-link");  // not made yet
  // A hard link has no target path to follow, so only the identity of the file itself can show
  // that it is INVENT.DAT.
  ASSERT_EQ(::link((dir_ / "INVENT.DAT").c_str(), (dir_ / "hard").c_str()), 0);
  struct Case {
    std::string destination;
    std::string problem;  // empty: usable
  };
  // The folder "sub" is never made, so that path has to be resolved without its existing.
  // MACHINE.DAT is not made either and is refused by name alone, while INVENT.TXT shows that the
  // extension counts too.
  const Case cases[] = {
      {"|", "QUILLSTOCK_PRINTER names no command after '|'"},
      {"|   ", "QUILLSTOCK_PRINTER names no command after '|'"},
      {"pdf:", "QUILLSTOCK_PRINTER names no folder after 'pdf:'"},
      {data + "/INVENT.DAT",
       "QUILLSTOCK_PRINTER names the data file INVENT.DAT; printed lines would break it"},
      {data + "/./sub/../INVENT.DAT",
       "QUILLSTOCK_PRINTER names the data file INVENT.DAT; printed lines would break it"},
      {data + "/stock-link",
       "QUILLSTOCK_PRINTER names the data file INVENT.DAT; printed lines would break it"},
      {data + "/orders-link",
       "QUILLSTOCK_PRINTER names the data file OPENPO.DAT; printed lines would break it"},
      {data + "/hard",
       "QUILLSTOCK_PRINTER names the data file INVENT.DAT; printed lines would break it"},
      {data + "/MACHINE.DAT",
       "QUILLSTOCK_PRINTER names the data file MACHINE.DAT; printed lines would break it"},
      {data + "/PRINTER.TXT", ""},
      {data + "/INVENT.TXT", ""},
      {"|lp -d shop", ""},
      {"pdf:" + data, ""},
      {"cups:shop", ""},
      {"cups:", ""},
      {"/dev/null", ""},
  };
  for (const Case& k : cases) {
    EXPECT_EQ(PrinterDestinationProblem(k.destination, dir_), k.problem) << k.destination;
  }
  // A relative path is taken from the current folder, where the data files are.
  std::filesystem::path here = std::filesystem::current_path();
  // The current folder belongs to the whole process, so it is put back below; the checks between
  // are EXPECTs, which carry on after a mismatch and still reach that line.
  std::filesystem::current_path(dir_);
  EXPECT_NE(PrinterDestinationProblem("INVENT.DAT", "."), "");
  EXPECT_NE(PrinterDestinationProblem("stock-link", "."), "");
  EXPECT_EQ(PrinterDestinationProblem("PRINTER.TXT", "."), "");
  std::filesystem::current_path(here);
}

// The scratch folder of a queue's job, a workbook and the web view's reports: TMPDIR only
// when it is an absolute path, as a relative one would mean wherever the program was started.
TEST(ScratchFolder, OnlyAnAbsoluteTmpdirIsTaken) {
  struct Case {
    const char* tmpdir;
    std::string folder;
  };
  for (const Case& k : std::vector<Case>{{nullptr, "/tmp"},
                                         {"", "/tmp"},
                                         {"scratch", "/tmp"},
                                         {"./scratch", "/tmp"},
                                         {"/", "/"},
                                         {"/var/scratch", "/var/scratch"}}) {
    // A null pointer must not be streamed as text, so the unset case prints a word instead.
    EXPECT_EQ(ScratchFolderSetting(k.tmpdir), k.folder) << (k.tmpdir ? k.tmpdir : "(unset)");
  }
}

}  // namespace
}  // namespace qs
