// The import on many generated files: rows built from values at and around each column's
// edges (empty, zero, the largest number a field holds and one more, texts a byte too long,
// quotes, separators and line ends inside fields, PC and stray UTF-8 bytes), then mutated
// byte by byte. Whatever the file, the import is either refused with its reasons on standard
// error and the folder left as it was, or accepted with nothing on standard error and a
// folder that check finds sound; never another status, an abort or (in the sanitizer build)
// a report. The cases come from a fixed seed, so a failure is the same on every run.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <initializer_list>
#include <map>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "commands/commands.h"
#include "commands/csv.h"
#include "tests/support/command_fixture.h"
#include "tests/support/fault_seam.h"
#include "text/failure.h"

namespace qs {
namespace {

using test::Capture;
using test::CommandRun;

const std::string kSupplierHeader = "number,name,address,city_state,zip,phone,account\r\n";

// Values that sit on or beside the rules of the columns, and a few that break them.
const std::vector<std::string> kNumbers = {
    "",      "0",      "-0",    "1",      "-1",   "0.5",  ".5",     "1.",    "32767",
    "32768", "-32768", "99999", "999999", "1e3",  "1E38", "3.5e38", "12.99", "1,5",
    "abc",   " 7",     "7 ",    "+3",     "0x10", "nan",  "inf",    "00012", "9999999999"};
const std::vector<std::string> kTexts = {
    "",           "A",          "BOLT-10",           "NUT, \"M8\"",        "Café",
    "Nut 8µm ½",  "  SPACED",   "line\nbreak",       "tab\there",          "\x82\x94",
    "\xC3",       "semi;colon", "123456789012345",   "1234567890123456",   "QUOTE\"",
    "\"quoted\"", "ZERO\x01",   "EIGHTEEN-CHARS-XY", "NINETEEN-CHARS-XYZ", "\xEF\xBB\xBFX"};
const std::vector<std::string> kStatuses = {"active", "on order", "deleted", "", "ACTIVE", "x"};
const std::vector<std::string> kSlots = {"", "0", "1", "2", "3", "4", "5", "-1", "32767", "x"};

class Generator {
 public:
  explicit Generator(std::uint32_t seed) : random_(seed) {}

  // One input file: items or suppliers, its rows, then perhaps mutated bytes.
  std::string File(bool items) {
    std::string csv = Pick({0, 1, 2, 3}) == 0 ? "" : items ? test::kItemHeader : kSupplierHeader;
    const int rows = Below(6);
    for (int r = 0; r < rows; ++r) csv += items ? ItemRow() : SupplierRow();
    const int mutations = Below(4);
    for (int m = 0; m < mutations; ++m) Mutate(csv);
    return csv;
  }

 private:
  int Below(int n) { return std::uniform_int_distribution<int>(0, n - 1)(random_); }
  const std::string& Pick(const std::vector<std::string>& pool) {
    return pool[static_cast<std::size_t>(Below(static_cast<int>(pool.size())))];
  }
  int Pick(std::initializer_list<int> choices) {
    return *(choices.begin() + Below(static_cast<int>(choices.size())));
  }

  std::string Row(const std::vector<std::string>& fields) {
    // Most rows are as an export writes them; some with a field lost or one too many.
    std::vector<std::string> row = fields;
    if (Below(10) == 0) row.pop_back();
    if (Below(10) == 0) row.push_back(Pick(kTexts));
    std::string line = CsvRow(row);
    if (Below(4) == 0) line.erase(line.size() - 2, 1);  // a line feed alone ends it
    return line;
  }
  // A value a column takes as a rule, or (one time in four) one of the edge pool.
  std::string Value(const std::vector<std::string>& usual, const std::vector<std::string>& edge) {
    return Below(4) == 0 ? Pick(edge) : Pick(usual);
  }
  std::string ItemRow() {
    static const std::vector<std::string> kQuantities = {"0", "1", "10", "-1", "32767", "0.5"};
    static const std::vector<std::string> kMoney = {"0", "1", "12.99", ".5", "99999"};
    return Row({Value({"", "1", "2", "3", "4"}, kSlots),
                Value({"BOLT-10", "NEW-1", "NEW-2", "NUT, \"M8\""}, kTexts),
                Value({"active", "active", "on order"}, kStatuses), Value({"0", "", "7"}, kNumbers),
                Value({"", "Widget", "Café table"}, kTexts), Value(kMoney, kNumbers),
                Value({"EA", "BX", ""}, kTexts).substr(0, 3), Value(kMoney, kNumbers),
                Value(kQuantities, kNumbers), Value(kQuantities, kNumbers),
                Value(kQuantities, kNumbers), Value({"", "0", "3", "7"}, kNumbers),
                Value({"", "0", "999999"}, kNumbers), Value(kMoney, kNumbers)});
  }
  std::string SupplierRow() {
    static const std::vector<std::string> kWords = {"",      "ACME",     "1 MILL RD", "TOLEDO, OH",
                                                    "43601", "555-0101", "A-17"};
    return Row({Value({"1", "3", "7", "200"}, kSlots), Value({"ACME", "KÖLN IMPORTS"}, kTexts),
                Value(kWords, kTexts), Value(kWords, kTexts), Value(kWords, kTexts),
                Value(kWords, kTexts), Value(kWords, kTexts)});
  }

  // A byte changed, put in or taken out, or the file cut short, at a random place.
  void Mutate(std::string& csv) {
    static const std::string kBytes = {'"',  ',', ';',    '\t',   '\r',  '\n',
                                       '\0', ' ', '\xFF', '\xFE', '\x82'};
    const std::size_t at =
        csv.empty() ? 0 : static_cast<std::size_t>(Below(static_cast<int>(csv.size())));
    switch (Below(4)) {
      case 0:
        if (!csv.empty())
          csv[at] = kBytes[static_cast<std::size_t>(Below(static_cast<int>(kBytes.size())))];
        break;
      case 1:
        csv.insert(at, 1, kBytes[static_cast<std::size_t>(Below(static_cast<int>(kBytes.size())))]);
        break;
      case 2:
        if (!csv.empty()) csv.erase(at, 1);
        break;
      default:
        csv.resize(at);
        break;
    }
  }

  std::mt19937 random_;
};

// Every file of the folder but the input, to show that a refused import changed none.
std::map<std::string, std::string> DataState(const test::Rig& rig) {
  std::map<std::string, std::string> state = test::FolderState(rig.dir);
  state.erase("in.csv");
  return state;
}

// The problems check finds in the folder, a line each: the shop has one of its own, which an
// import must not add to. Notices (an item naming a supplier not in use) an import may give,
// as the item screen may, and the summary line counts them.
std::string CheckProblems(const test::Rig& rig) {
  std::stringstream lines(
      Capture([&](std::FILE* out, std::FILE* err) { return RunCheck(rig.dir, out, err); }).out);
  std::string problems, line;
  while (std::getline(lines, line)) {
    if (line.find("(notice)") == std::string::npos && line.rfind(rig.dir.string(), 0) != 0) {
      problems += line + "\n";
    }
  }
  return problems;
}

TEST(ImportGenerated, EveryFileIsRefusedWithItsReasonsOrAcceptedIntoASoundFolder) {
  SetDurableWrites(false);  // a flush changes nothing that is checked here
  Generator generate(20270102);
  constexpr int kFiles = 2000;
  // The cases are fixed; the bound only keeps a slow machine (or the sanitizer build) from
  // spending minutes on them.
  const auto give_up = std::chrono::steady_clock::now() + std::chrono::seconds(15);
  int accepted = 0, refused = 0, ran = 0;
  for (int i = 0; i < kFiles && std::chrono::steady_clock::now() < give_up; ++i, ++ran) {
    const bool items = i % 2 == 0;
    const bool dry_run = i % 3 == 0;
    const std::string csv = generate.File(items);
    test::Rig rig;
    rig.Install();
    test::WriteShop(rig);
    rig.WriteBytes("in.csv", csv);
    const auto before = DataState(rig);
    const std::string file = rig.Path("in.csv").string();
    SCOPED_TRACE("file " + std::to_string(i) + (dry_run ? " (dry run)" : "") + ":\n" + csv);
    const std::string problems_before = CheckProblems(rig);
    CommandRun run{-1, "", ""};
    try {
      run = Capture([&](std::FILE* out, std::FILE* err) {
        return RunImport(rig.dir, items ? ImportWhat::kItems : ImportWhat::kSuppliers, file,
                         dry_run, out, err);
      });
    } catch (const Failure& failure) {
      // Out of the command, this would end the program with an abort.
      ADD_FAILURE() << "the import threw error " << failure.code() << " at " << failure.location();
      continue;
    }
    ASSERT_TRUE(run.status == kStatusOk || run.status == kStatusProblems) << run.status << "\n"
                                                                          << run.err;
    if (run.status == kStatusProblems) {
      ++refused;
      EXPECT_NE(run.err, "");
      EXPECT_EQ(DataState(rig), before);
      continue;
    }
    ++accepted;
    EXPECT_EQ(run.err, "");
    if (dry_run) {
      EXPECT_EQ(DataState(rig), before);
      continue;
    }
    EXPECT_EQ(CheckProblems(rig), problems_before);
  }
  SetDurableWrites(true);
  // The generator reaches both sides, so neither half of the rule goes unexercised.
  EXPECT_GT(accepted, ran / 20) << accepted << " of " << ran;
  EXPECT_GT(refused, ran / 20) << refused << " of " << ran;
}

// A number beyond single precision is refused in every number column by the column's name,
// as any value that is not a number: the checks made after a column's own (the supplier
// limit, the year-to-date width) never read it again.
TEST(ImportGenerated, ANumberTooLargeToHoldIsRefusedInEveryNumberColumn) {
  struct Column {
    std::string name;
    std::size_t at;  // its place in the export's header
  };
  for (const auto& [column, at] : std::vector<Column>{{"cost", 5},
                                                      {"price", 7},
                                                      {"on_hand", 8},
                                                      {"average_quantity", 9},
                                                      {"reorder_level", 10},
                                                      {"supplier", 11},
                                                      {"ytd", 12}}) {
    std::vector<std::string> row = {"1",    "BOLT-10", "active", "0", "Cafe", "12.99", "EA",
                                    "19.5", "10",      "20",     "5", "3",    "0",     "129.9"};
    row[at] = "3.5e38";
    test::Rig rig;
    rig.Install();
    test::WriteShop(rig);
    rig.WriteBytes("in.csv", test::kItemHeader + CsvRow(row));
    const auto before = DataState(rig);
    const std::string file = rig.Path("in.csv").string();
    CommandRun run{-1, "", ""};
    try {
      run = Capture([&](std::FILE* out, std::FILE* err) {
        return RunImport(rig.dir, ImportWhat::kItems, file, false, out, err);
      });
    } catch (const Failure& failure) {
      ADD_FAILURE() << column << ": the import threw error " << failure.code() << " at "
                    << failure.location();
      continue;
    }
    EXPECT_EQ(run.status, kStatusProblems) << column;
    EXPECT_NE(
        run.err.find(":line 2: " + column + ": '3.5e38' is not a number the program can hold"),
        std::string::npos)
        << column << "\n"
        << run.err;
    EXPECT_EQ(DataState(rig), before) << column;
  }
}

}  // namespace
}  // namespace qs
