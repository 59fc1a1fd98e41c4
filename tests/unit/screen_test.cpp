// The console model's write rules, and the printer lines built by the same rules.
#include "console/screen.h"

#include <gtest/gtest.h>

#include "console/console.h"
#include "tests/support/harness.h"
#include "text/failure.h"

namespace qs {
namespace {

TEST(Screen, TextThatDoesNotFitStartsOnTheNextRow) {
  Screen s;
  s.Locate(1, 75);
  s.Put("ABCDEF");  // exactly fits columns 75..80
  EXPECT_EQ(s.Text(1, 75, 6), "ABCDEF");
  s.Put("G");  // the row is full
  EXPECT_EQ(s.Text(2, 1, 1), "G");
  s.Locate(3, 76);
  s.Put("HIJKLM");  // 6 characters, 5 columns left
  EXPECT_EQ(s.Text(3, 76, 5), "     ");
  EXPECT_EQ(s.Text(4, 1, 6), "HIJKLM");
  EXPECT_EQ(s.col(), 7);
  // At column 1 a long text wraps instead.
  s.Locate(5, 1);
  s.Put(std::string(85, 'x'));
  EXPECT_EQ(s.Text(6, 1, 6), "xxxxx ");
}

TEST(Screen, WritesNeverClearTheRestOfTheRow) {
  Screen s;
  s.Locate(2, 1);
  s.Put("HELLO WORLD");
  s.Locate(2, 1);
  s.Put("JELLO");
  s.LineBreak();
  EXPECT_EQ(s.Text(2, 1, 11), "JELLO WORLD");
  EXPECT_EQ(s.row(), 3);
  EXPECT_EQ(s.col(), 1);
}

TEST(Screen, ALineBreakOnTheLastRowScrolls) {
  Screen s;
  s.Locate(1, 1);
  s.Put("TOP");
  s.Locate(25, 1);
  s.Put("BOTTOM");
  s.LineBreak();
  EXPECT_EQ(s.Text(24, 1, 6), "BOTTOM");
  EXPECT_EQ(s.Text(1, 1, 3), "   ");
  EXPECT_EQ(s.row(), 25);
  // A full last row scrolls when the next character comes.
  s.Locate(25, 80);
  s.Put("Z");
  EXPECT_EQ(s.Text(25, 80, 1), "Z");
  s.Put("Q");
  EXPECT_EQ(s.Text(24, 80, 1), "Z");
  EXPECT_EQ(s.Text(25, 1, 1), "Q");
}

TEST(Screen, TabZonesAndBlanks) {
  Screen s;
  s.Locate(1, 1);
  s.Put("AB");
  s.Tab(10);
  s.Put("C");
  EXPECT_EQ(s.Text(1, 1, 10), "AB       C");
  s.Tab(5);  // already past column 5: next row
  s.Put("D");
  EXPECT_EQ(s.Text(2, 5, 1), "D");
  s.Locate(3, 1);
  s.Put("X");
  s.NextZone();
  EXPECT_EQ(s.col(), 15);
  s.NextZone();
  EXPECT_EQ(s.col(), 29);
  s.Locate(3, 60);
  s.NextZone();
  EXPECT_EQ(s.col(), 71);
  s.NextZone();  // no zone after 71 on this row
  EXPECT_EQ(s.row(), 4);
  EXPECT_EQ(s.col(), 1);
  s.Locate(5, 1);
  s.Put("ABCDEFG");
  s.Locate(5, 2);
  s.Blanks(3);
  EXPECT_EQ(s.Text(5, 1, 7), "A   EFG");
}

TEST(Screen, PositionsOutsideTheScreenFailWith5) {
  Screen s;
  for (auto [r, c] : std::vector<std::pair<int, int>>{{0, 1}, {26, 1}, {1, 0}, {1, 81}}) {
    try {
      s.Locate(r, c);
      FAIL() << r << "," << c;
    } catch (const Failure& f) {
      EXPECT_EQ(f.code(), kIllegalFunctionCall);
    }
  }
}

TEST(Printer, LinesEndWithCrLfAndFollowTheColumnRules) {
  test::ScriptIo io;
  Printer p(&io);
  p.Put("NAME");
  p.NextZone();
  p.Put("62701");
  p.LineBreak();
  p.Tab(5);
  p.Line("X");
  p.EmptyLines(2);
  p.End();
  EXPECT_EQ(io.printed, "NAME          62701\r\n    X\r\n\r\n\r\n");
  EXPECT_EQ(io.printer_jobs, 1);
}

}  // namespace
}  // namespace qs
