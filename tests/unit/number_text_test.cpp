// Number text, number reading and print masks against the reference tables in tests/data.
#include "text/number_text.h"

#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <string>
#include <utility>
#include <vector>

#include "text/failure.h"

namespace qs {
namespace {

// The rows of a table: comment lines and the column-name line skipped, brackets stripped.
std::vector<std::vector<std::string>> Table(const std::string& name) {
  std::ifstream in(std::string(QS_TEST_DATA) + "/" + name);
  std::vector<std::vector<std::string>> rows;
  std::string line;
  bool header = true;
  while (std::getline(in, line)) {
    if (line.empty() || line[0] == '#') continue;
    if (header) {
      header = false;
      continue;
    }
    std::vector<std::string> cols;
    std::size_t start = 0;
    for (;;) {
      std::size_t tab = line.find('\t', start);
      std::string col =
          line.substr(start, tab == std::string::npos ? std::string::npos : tab - start);
      if (col.size() >= 2 && col.front() == '[' && col.back() == ']')
        col = col.substr(1, col.size() - 2);
      cols.push_back(col);
      if (tab == std::string::npos) break;
      start = tab + 1;
    }
    rows.push_back(cols);
  }
  return rows;
}

float Single(const std::string& literal) {
  return std::strtof(literal.c_str(), nullptr);
}

TEST(NumberText, MatchesReferenceTable) {
  auto rows = Table("number_text.tsv");
  ASSERT_GT(rows.size(), 100u);
  for (const auto& r : rows) {
    EXPECT_EQ(NumberText(Single(r[0])), r[1]) << "value " << r[0];
    EXPECT_EQ(NumberDisplay(Single(r[0])), r[1] + " ") << "value " << r[0];
  }
}

TEST(NumberText, ArithmeticRowsInSinglePrecision) {
  // Rows with an expression: the single-precision result gives the same text.
  EXPECT_EQ(NumberText(10.0f - 2.5f), " 7.5");
  EXPECT_EQ(NumberText(5.01f - 5.0f), " 1.000023E-02");
  EXPECT_EQ(NumberText(1.0f - 0.9f), " .1");
  EXPECT_EQ(NumberText(9999999.0f + 1.0f), " 1E+07");
  EXPECT_EQ(NumberText(7.0f - 10.0f), "-3");
}

TEST(NumberText, ShortWaysAgreeWithTheWholeExpansion) {
  // Whole numbers of seven digits and less are their digits; beyond, and for fractions, the
  // leading digits decide; a value whose eighteen digits end in nine zeros is expanded whole.
  const std::pair<float, const char*> cases[] = {
      {9999999.0f, " 9999999"},
      {-1234567.0f, "-1234567"},
      {10000000.0f, " 1E+07"},
      {16777216.0f, " 1.677722E+07"},
      {0.5f, " .5"},
      {2.25f, " 2.25"},
      {1.1f, " 1.1"},
      {123456.7f, " 123456.7"},
      {4.0e-8f, " 4E-08"},
  };
  for (const auto& [value, text] : cases) EXPECT_EQ(NumberText(value), text) << value;
}

TEST(NumberRead, MatchesReferenceTable) {
  auto rows = Table("number_read.tsv");
  ASSERT_GT(rows.size(), 40u);
  for (const auto& r : rows) {
    std::string field;
    for (std::size_t i = 0; i < r[0].size(); ++i) {
      if (r[0][i] == '\\' && i + 1 < r[0].size() && r[0][i + 1] == '0') {
        field += '\0';
        ++i;
      } else {
        field += r[0][i];
      }
    }
    EXPECT_EQ(NumberText(ReadNumber(field)), r[1]) << "field [" << r[0] << "]";
  }
}

TEST(NumberRead, TooLargeForSinglePrecisionIsOverflow) {
  try {
    ReadNumber("1E50");
    FAIL() << "no failure";
  } catch (const Failure& f) {
    EXPECT_EQ(f.code(), kOverflow);
  }
}

// The largest single and values that round down to it are results; from the halfway point to
// 2^128 on, and infinities and not-a-numbers, they are overflow at the caller's location.
TEST(SingleResult, BeyondTheRangeIsOverflowAtTheLocationGiven) {
  const double largest = 3.4028234663852886e38;
  const double just_below_halfway = 0x1.fffffefffffffp127;
  for (double v : {largest, -largest, just_below_halfway, 6e38 / 2, 1e-50, 0.0}) {
    EXPECT_EQ(SingleResult(v, 9), static_cast<float>(v)) << v;
  }
  for (double v : {0x1.ffffffp127, -0x1.ffffffp127, 6e38, -1e300, HUGE_VAL, std::nan("")}) {
    try {
      SingleResult(v, 9);
      ADD_FAILURE() << v << " taken";
    } catch (const Failure& f) {
      EXPECT_EQ(f.code(), kOverflow);
      EXPECT_EQ(f.location(), 9);
    }
  }
}

TEST(PrintMask, MatchesReferenceTable) {
  auto rows = Table("masks.tsv");
  ASSERT_GT(rows.size(), 100u);
  for (const auto& r : rows) {
    EXPECT_EQ(MaskNumber(r[0], Single(r[1])), r[2]) << "mask " << r[0] << " value " << r[1];
  }
}

TEST(PrintMask, ExamplesAndOpenCases) {
  EXPECT_EQ(MaskNumber("######.##", 1234.567f), "  1234.57");
  EXPECT_EQ(MaskNumber("######.##", 12345678.0f), "%12345678.00");
  // Below one unit of the last place, the number is still rounded.
  EXPECT_EQ(MaskNumber("##", 0.9f), " 1");
  EXPECT_EQ(MaskNumber("######.##", 0.009f), "     0.01");
  // The minus sign of a "$$" mask stands before the dollar sign.
  EXPECT_EQ(MaskNumber("$$######.##", -5.0f), "     -$5.00");
  // Whole numbers under a mask without decimals: a negative zero has no sign, and the sign
  // counts in the width.
  EXPECT_EQ(MaskNumber("##", -0.0f), " 0");
  EXPECT_EQ(MaskNumber("#######", -123456.0f), "-123456");
  EXPECT_EQ(MaskNumber("#######", -1234567.0f), "%-1234567");
  EXPECT_EQ(MaskNumber("#######", 16777215.0f), "%16777215");
}

}  // namespace
}  // namespace qs
