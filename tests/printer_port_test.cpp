// The printer port's destinations: an appended file, a device, a piped command, and the
// failure each kind of trouble gives.
#include "app/printer_port.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>

#include "storage/failure.h"

namespace qs {
namespace {

class PrinterPortTest : public ::testing::Test {
 protected:
  PrinterPortTest() {
    char tmpl[] = "/tmp/qsprinter-XXXXXX";
    dir_ = ::mkdtemp(tmpl);
  }
  ~PrinterPortTest() override {
    std::error_code ec;
    std::filesystem::remove_all(dir_, ec);
  }
  std::string Path(const char* name) const { return (dir_ / name).string(); }
  std::string Bytes(const char* name) const {
    std::ifstream in(dir_ / name, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
  }
  // The failure a report ends with, or none.
  static std::optional<Failure> Print(PrinterPort& port, std::string_view bytes) {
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
  EXPECT_EQ(Bytes("PRINTER.TXT"), "OLD\r\nLINE 1\r\n");
  port.Write("\xb1\r\n");
  port.End();
  port.Write("NEXT\r\n");
  port.End();
  EXPECT_EQ(Bytes("PRINTER.TXT"), "OLD\r\nLINE 1\r\n\xb1\r\nNEXT\r\n");
}

TEST_F(PrinterPortTest, EachReportIsOneRunOfTheCommand) {
  PrinterPort port("|echo run >> " + Path("runs") + "; cat > " + Path("out"));
  port.Write("A\r\n");
  port.Write("B\r\n");
  port.End();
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
    std::optional<Failure> f = Print(port, std::string(70000, 'x'));
    ASSERT_TRUE(f.has_value()) << k.destination;
    EXPECT_EQ(f->code(), k.code) << k.destination;
    if (k.location > 0) {
      EXPECT_EQ(f->location(), k.location) << k.destination;
    }
    // The error screen ends the report again; nothing is left to fail.
    EXPECT_NO_THROW(port.End()) << k.destination;
  }
}

TEST_F(PrinterPortTest, CommandThatFailsAfterReadingEverything) {
  PrinterPort port("|cat > /dev/null; exit 1");
  std::optional<Failure> f = Print(port, "A\r\n");
  ASSERT_TRUE(f.has_value());
  EXPECT_EQ(f->code(), 25);
  EXPECT_EQ(f->location(), kPrinterCommandLocation);
}

}  // namespace
}  // namespace qs
