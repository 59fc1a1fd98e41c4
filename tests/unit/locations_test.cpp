// The operator's page of failure locations lists every location the program can show.
#include "storage/locations.h"

#include <gtest/gtest.h>

#include <fstream>
#include <regex>
#include <set>
#include <sstream>
#include <string>

#include "storage/record_file.h"

namespace qs {
namespace {

std::string LocationsPage() {
  std::ifstream in(std::string(QS_TEST_DATA) + "/../../docs/locations.md");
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

TEST(Locations, ThePageListsEveryOne) {
  const std::string page = LocationsPage();
  ASSERT_FALSE(page.empty());
  const std::set<int> listed = ListedNumbers(page);
  for (int location : kFixedLocations) {
    EXPECT_TRUE(listed.count(location)) << location;
  }
  // The record files: each file number and each operation number has its row.
  for (int id = kInventFile; id <= kHold2File; ++id) {
    EXPECT_TRUE(listed.count(id)) << id;
  }
  for (int op = kOpenOp; op <= kRecordFileOps; ++op) {
    EXPECT_TRUE(listed.count(op)) << op;
  }
  // And nothing is listed that the program cannot show.
  const std::set<int> fixed(std::begin(kFixedLocations), std::end(kFixedLocations));
  for (int n : listed) {
    if (n > kRecordFileLocationBase) {
      EXPECT_TRUE(fixed.count(n)) << n << " is listed but never used";
    }
  }
}

}  // namespace
}  // namespace qs
