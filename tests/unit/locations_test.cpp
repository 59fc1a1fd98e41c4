// The operator's page of failure locations lists every location the program can show, and
// every location the code passes is one of the named ones: the names are read from
// text/locations.h itself and the program's sources are searched for a location written
// as a number or worked out by arithmetic, so a new one cannot slip past the page.
#include "text/locations.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "storage/record_file.h"

namespace qs {
namespace {

const std::filesystem::path kRoot = QS_SOURCE_DIR;

std::string Read(const std::filesystem::path& path) {
  std::ifstream in(path);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

// Every number that stands alone in a table cell: "| 1051 |" or "| 5802 / 5803 |".
std::set<int> ListedNumbers(const std::string& page) {
  std::set<int> listed;
  const std::regex cell(R"(\|\s*(\d+)(?:\s*/\s*(\d+))?\s*\|)");
  for (auto it = std::sregex_iterator(page.begin(), page.end(), cell); it != std::sregex_iterator();
       ++it) {
    listed.insert(std::stoi((*it)[1]));
    if ((*it)[2].matched) listed.insert(std::stoi((*it)[2]));
  }
  return listed;
}

// The named locations as the header defines them: "inline constexpr int kXxxLocation = 1051;".
std::map<std::string, int> NamedLocations(const std::string& header) {
  std::map<std::string, int> named;
  const std::regex definition(R"(inline constexpr int (k\w+Location) = (\d+);)");
  for (auto it = std::sregex_iterator(header.begin(), header.end(), definition);
       it != std::sregex_iterator(); ++it) {
    named[(*it)[1]] = std::stoi((*it)[2]);
  }
  return named;
}

// The places in a source text where a location is a number or a sum: a call that takes a
// location given a number as its last argument, the three locations of a commit given as
// numbers, a location name with something added.
std::vector<std::string> UnnamedLocations(const std::string& text) {
  static const std::regex shapes[] = {
      std::regex(R"(\b(?:Failure|Replace|Rename|Delete|ReplaceFile|ReplaceAll|ReadWholeFile|)"
                 R"(TextFileReader|SingleResult|WholeNumber|SlotOfLine|OpenFile|ReadAt|WriteAt|)"
                 R"(ExtendTo|SyncFile|FileLength|RenameFile|DeleteFile|SyncFolder|PutInPlace)\s*)"
                 R"(\([^;{}]*,\s*\d+\s*\))"),
      std::regex(R"(\bCommit\s*\(\s*\{\s*\d)"),
      std::regex(R"(\bk\w+Location\s*[-+*]\s*\w)"),
  };
  std::vector<std::string> found;
  for (const std::regex& shape : shapes) {
    for (auto it = std::sregex_iterator(text.begin(), text.end(), shape);
         it != std::sregex_iterator(); ++it) {
      found.push_back(it->str());
    }
  }
  return found;
}

TEST(Locations, ThePageListsEveryNamedOneAndNoOther) {
  const std::string page = Read(kRoot / "docs" / "locations.md");
  const std::map<std::string, int> named = NamedLocations(Read(kRoot / "text" / "locations.h"));
  ASSERT_FALSE(page.empty());
  ASSERT_GT(named.size(), 40u) << "the header's definitions were not read";
  const std::set<int> listed = ListedNumbers(page);
  std::set<int> numbers;
  for (const auto& [name, number] : named) {
    numbers.insert(number);
    EXPECT_TRUE(listed.count(number)) << name << " (" << number << ") is not on the page";
  }
  // The record files: each file number and each operation number has its row.
  for (int id = kInventFile; id <= kHold2File; ++id) {
    EXPECT_TRUE(listed.count(id)) << id;
  }
  for (int op = kOpenOp; op <= kRecordFileOps; ++op) {
    EXPECT_TRUE(listed.count(op)) << op;
  }
  // And nothing is listed that the program cannot show.
  for (int n : listed) {
    if (n > kRecordFileLocationBase) {
      EXPECT_TRUE(numbers.count(n)) << n << " is listed, not named";
    }
  }
}

TEST(Locations, TheListOfFixedOnesHoldsEveryNamedOne) {
  const std::map<std::string, int> named = NamedLocations(Read(kRoot / "text" / "locations.h"));
  const std::set<int> fixed(std::begin(kFixedLocations), std::end(kFixedLocations));
  for (const auto& [name, number] : named) EXPECT_TRUE(fixed.count(number)) << name;
}

TEST(Locations, TheSearchFindsEachShapeOfAnUnnamedLocation) {
  for (const char* text : {"journal.Rename(a, b, 5802);", "change.Commit({5801, 5805, 5806});",
                           "ReadWholeFile(path, 0)", "ReplaceFile(p, b, kChkLocation + 1);",
                           "throw Failure(kOverflow, 3001);"}) {
    EXPECT_EQ(UnnamedLocations(text).size(), 1u) << text;
  }
  EXPECT_TRUE(UnnamedLocations("journal.Rename(a, b, kResetRenameHold1Location);").empty());
}

TEST(Locations, EveryLocationTheProgramPassesIsNamed) {
  int files = 0;
  for (auto it = std::filesystem::recursive_directory_iterator(kRoot);
       it != std::filesystem::recursive_directory_iterator(); ++it) {
    const std::string name = it->path().filename().string();
    if (it->is_directory() && (name == "tests" || name == "bench" || name.rfind("build", 0) == 0 ||
                               name.front() == '.')) {
      it.disable_recursion_pending();
      continue;
    }
    const std::string ext = it->path().extension().string();
    if (!it->is_regular_file() || (ext != ".cpp" && ext != ".h") || name == "locations.h") continue;
    ++files;
    for (const std::string& found : UnnamedLocations(Read(it->path()))) {
      ADD_FAILURE() << it->path().lexically_relative(kRoot).string() << ": " << found;
    }
  }
  EXPECT_GT(files, 50) << "the program's sources were not found";
}

}  // namespace
}  // namespace qs
