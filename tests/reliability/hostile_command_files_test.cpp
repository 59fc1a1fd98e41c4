// Hostile input to the commands: random bytes in every data file for check, random rows for
// import. Each gives reports or refusals, never a failure or a hang, and writes nothing.
#include <gtest/gtest.h>

#include <random>

#include "commands/commands.h"
#include "tests/support/command_fixture.h"

namespace qs {
namespace {

using test::Capture;
using test::CommandRun;
using test::kItemHeader;

// Random bytes of random lengths in every data file: every line of the report names a file,
// the run ends with the summary, and nothing is written.
TEST(HostileCommandFiles, RandomBytesForCheckGiveReportsNeverAFailure) {
  const char* const files[] = {"INVENT.DAT",  "INVENT2.DAT", "SUPPLIER.DAT", "OPENPO.DAT",
                               "MACHINE.DAT", "CHK.DAT",     "LPO.DAT"};
  std::mt19937 random(17);
  for (int round = 0; round < 60; ++round) {
    test::Rig rig;
    test::WriteInstallationFiles(rig.dir, 2000, 99, "ACME SUPPLY", 0.04f, 8);
    test::WriteShop(rig);
    for (const char* name : files) {
      if (random() % 3 == 0) continue;  // some files stay sound
      std::string bytes(random() % 3000, '\0');
      // Bytes of every kind, and runs of digits and exponents for numbers out of range.
      const std::string alphabet = "0123456789E+-. \"AOC,\r\n\x1a";
      for (char& c : bytes) {
        c = random() % 2 ? static_cast<char>(random() % 256) : alphabet[random() % alphabet.size()];
      }
      rig.WriteBytes(name, bytes);
    }
    auto before = test::FolderState(rig.dir);
    CommandRun run =
        Capture([&](std::FILE* out, std::FILE* err) { return RunCheck(rig.dir, out, err); });
    ASSERT_TRUE(run.status == 0 || run.status == 1) << round;
    std::size_t start = 0;
    std::size_t lines = 0;
    for (std::size_t end; (end = run.out.find('\n', start)) != std::string::npos; start = end + 1) {
      std::string line = run.out.substr(start, end - start);
      ++lines;
      bool names_file = false;
      for (const char* name : files) names_file |= line.rfind(std::string(name) + ": ", 0) == 0;
      if (!names_file) {
        EXPECT_EQ(line.rfind(rig.dir.string() + ": ", 0), 0u) << round << ": " << line;
        EXPECT_EQ(end + 1, run.out.size()) << round << ": the summary is the last line";
      }
    }
    EXPECT_GE(lines, 1u);
    EXPECT_EQ(test::FolderState(rig.dir), before) << round;
  }
}

// Random bytes after a valid header: every row is refused or taken, never a failure, and a
// dry run writes nothing.
TEST(HostileCommandFiles, RandomRowsForImportGiveRefusalsNeverAFailure) {
  std::mt19937 random(29);
  const std::string alphabet = "0123456789.-+eE ,\"\r\nAB\xC3\xA9\xE2\x82\xAC\xFF";
  for (int round = 0; round < 40; ++round) {
    test::Rig rig;
    rig.Install();
    test::WriteShop(rig);
    std::string csv = round % 2 ? kItemHeader : "number,name,zip\n";
    std::size_t n = random() % 2000;
    for (std::size_t i = 0; i < n; ++i) csv += alphabet[random() % alphabet.size()];
    rig.WriteBytes("in.csv", csv);
    auto before = test::FolderState(rig.dir);
    CommandRun run = Capture([&](std::FILE* out, std::FILE* err) {
      return RunImport(rig.dir, round % 2 ? ImportWhat::kItems : ImportWhat::kSuppliers,
                       rig.Path("in.csv").string(), true, out, err);
    });
    EXPECT_TRUE(run.status == 0 || run.status == 1) << round << run.err;
    EXPECT_EQ(test::FolderState(rig.dir), before) << round;
  }
}

}  // namespace
}  // namespace qs
