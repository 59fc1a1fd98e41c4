// The stock-number sort: order by unsigned character codes, position 0 left alone.
#include "model/sort_stock_numbers.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <string>
#include <vector>

#include "console/console.h"
#include "tests/support/harness.h"

namespace qs {
namespace {

using test::Pad;

// Sorts the given stock numbers, placed in StockIndex slots 1.., and returns positions
// 1..n of the result.
std::vector<std::string> Sorted(test::Rig& rig, const std::vector<std::string>& numbers,
                                SortedStockNumbers& table) {
  // The sort is handed only rig.sys and the table, so the count has to be set here along with the
  // slots.
  rig.sys.ItemCount = static_cast<long>(numbers.size());
  // Shifted by one: numbers[0] goes into slot 1, and slot 0 is not filled.
  for (std::size_t i = 0; i < numbers.size(); ++i) rig.sys.StockIndex[i + 1] = numbers[i];
  SortStockNumbersStandBy(rig.sys, table);
  const auto n = static_cast<std::ptrdiff_t>(numbers.size());
  // Skips position 0. With no numbers both iterators are equal and the result is an empty vector.
  return std::vector<std::string>(table.begin() + 1, table.begin() + 1 + n);
}

TEST(SortStockNumbers, OrdersByCharacterCodes) {
  // Built by count, because a literal of zero bytes would end at the first one when converted to a
  // string.
  const std::string zeros(kStockNumberLen, '\0');
  const std::string blanks(kStockNumberLen, ' ');
  struct Case {
    std::vector<std::string> in, out;
  } cases[] = {
      {{Pad("B", kStockNumberLen), Pad("A10", kStockNumberLen), Pad("A9", kStockNumberLen),
        Pad("A1", kStockNumberLen)},
       {Pad("A1", kStockNumberLen), Pad("A10", kStockNumberLen), Pad("A9", kStockNumberLen),
        Pad("B", kStockNumberLen)}},
      // Zero bytes first, then blanks, a leading blank, digits, capitals, lower case, and
      // the upper half of the character set last.
      {{Pad("a", kStockNumberLen), Pad("\xe9", kStockNumberLen), Pad("Z", kStockNumberLen), blanks,
        Pad(" Z", kStockNumberLen), Pad("1", kStockNumberLen), zeros, Pad("A", kStockNumberLen)},
       {zeros, blanks, Pad(" Z", kStockNumberLen), Pad("1", kStockNumberLen),
        Pad("A", kStockNumberLen), Pad("Z", kStockNumberLen), Pad("a", kStockNumberLen),
        Pad("\xe9", kStockNumberLen)}},
      {{Pad("AB", kStockNumberLen), Pad("A", kStockNumberLen), Pad("AB", kStockNumberLen),
        Pad("A", kStockNumberLen)},
       {Pad("A", kStockNumberLen), Pad("A", kStockNumberLen), Pad("AB", kStockNumberLen),
        Pad("AB", kStockNumberLen)}},
      {{Pad("ONLY", kStockNumberLen)}, {Pad("ONLY", kStockNumberLen)}},
      {{}, {}},
  };
  // A fresh rig and table for each case, so that a shorter list cannot pick up entries of a longer
  // one before it.
  for (const auto& c : cases) {
    test::Rig rig;
    SortedStockNumbers table;
    EXPECT_EQ(Sorted(rig, c.in, table), c.out);
  }
}

TEST(SortStockNumbers, ShowsBusyMessageAndNeverWritesPositionZero) {
  test::Rig rig;
  SortedStockNumbers table;
  // Three numbers fill positions 1 to 3, so the marks at 0 and 4 stand just outside the range the
  // sort may write.
  table[0] = "EARLIER";
  table[4] = "LEFT OVER";
  Sorted(rig, {Pad("C", kStockNumberLen), Pad("A", kStockNumberLen), Pad("B", kStockNumberLen)},
         table);
  EXPECT_EQ(table[0], "EARLIER");
  EXPECT_EQ(table[4], "LEFT OVER");
  EXPECT_EQ(rig.At(23, 33, 16), "SORTING;STAND-BY");
}

TEST(SortStockNumbers, ThousandEntriesComeOutInOrder) {
  test::Rig rig;
  std::vector<std::string> in;
  unsigned seed = 12345;
  for (int i = 0; i < 1000; ++i) {
    std::string s;
    for (int k = 0; k < 3; ++k) {
      seed = seed * 1103515245u + 12345u;
      // The shift uses the upper bits, since the low bits of such a generator repeat after a few
      // steps. The remainder is 0 to 7, one of the eight characters and not the closing zero byte.
      // Three picks give at most 512 different strings, so 1000 entries must contain duplicates.
      s += static_cast<char>("0AZaz \xb1\x01"[(seed >> 16) % 8]);
    }
    in.push_back(Pad(s, kStockNumberLen));
  }
  std::vector<std::string> expect = in;
  // The expected order rests on CompareText itself, so this checks the sorting alone; the
  // comparison is pinned down by the test below.
  std::sort(expect.begin(), expect.end(),
            [](const std::string& a, const std::string& b) { return CompareText(a, b) < 0; });
  SortedStockNumbers table;
  EXPECT_EQ(Sorted(rig, in, table), expect);
}

TEST(CompareText, ShorterBeginningIsSmaller) {
  EXPECT_LT(CompareText("", " "), 0);
  // The first differing character decides before length does: 0 is below 32, although the left
  // side is longer.
  EXPECT_LT(CompareText(std::string(18, '\0'), " "), 0);
  // Equal as far as the shorter one goes, so the longer is greater; trailing blanks count.
  EXPECT_GT(CompareText(std::string(18, ' '), " "), 0);
  EXPECT_EQ(CompareText("0", "0"), 0);
  // 128 against 122. Compared as signed characters, 0x80 would be negative and come first.
  EXPECT_GT(CompareText("\x80", "z"), 0);
  EXPECT_LT(CompareText("-ABC", "0"), 0);
}

}  // namespace
}  // namespace qs
