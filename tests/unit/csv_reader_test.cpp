// The CSV reader at its edges: the line a row starts on and a fault is on after quoted fields
// that span lines (each kind of line end counted once), and the row and input limits at
// exactly their size and one byte over.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "commands/csv.h"

namespace qs {
namespace {

struct Reading {
  std::vector<long> lines;  // the line each row starts on
  CsvFault fault = CsvFault::kNone;
  long fault_line = 0;
};

// Every row of `input`, read through a buffer of 16 bytes so that rows cross its refills.
Reading Read(const std::string& input, std::uint64_t most_bytes = 1000,
             std::size_t most_row_bytes = 100) {
  CsvReader reader(CsvBytes(input), most_bytes, most_row_bytes, 16);
  Reading reading;
  CsvRecord row;
  while (reader.Next(row)) reading.lines.push_back(row.line);
  reading.fault = reader.fault();
  reading.fault_line = reader.fault_line();
  return reading;
}

TEST(CsvReader, LinesAfterAQuotedFieldThatSpansLinesCountEachLineEndOnce) {
  struct Case {
    const char* name;
    std::string input;
    std::vector<long> lines;
    CsvFault fault;
    long fault_line;
  };
  const std::vector<Case> cases = {
      {"LF", "h,d\n1,\"a\nb\"\n2,x\n", {1, 2, 4}, CsvFault::kNone, 0},
      {"CR LF", "h,d\r\n1,\"a\r\nb\"\r\n2,x\r\n", {1, 2, 4}, CsvFault::kNone, 0},
      {"CR alone", "h,d\r1,\"a\rb\"\r2,x\r", {1, 2, 4}, CsvFault::kNone, 0},
      {"an empty line inside", "h,d\n1,\"a\n\nb\"\n2,x\n", {1, 2, 5}, CsvFault::kNone, 0},
      {"two fields of two lines", "h,d\n\"a\nb\",\"c\nd\"\n2,x\n", {1, 2, 5}, CsvFault::kNone, 0},
      {"text after a quote, after",
       "h,d\n1,\"a\nb\"\n2,\"x\"y\n",
       {1, 2},
       CsvFault::kTextAfterQuote,
       4},
      {"text after a quote that spans lines",
       "h,d\n1,\"a\nb\"y\n",
       {1},
       CsvFault::kTextAfterQuote,
       3},
      {"a quote never closed, after",
       "h,d\r\n1,\"a\r\nb\"\r\n2,\"open\r\n\r\n",
       {1, 2},
       CsvFault::kUnclosedQuote,
       4},
  };
  for (const Case& c : cases) {
    const Reading r = Read(c.input);
    EXPECT_EQ(r.lines, c.lines) << c.name;
    EXPECT_EQ(r.fault, c.fault) << c.name;
    EXPECT_EQ(r.fault_line, c.fault_line) << c.name;
  }
}

// A row's bytes count its line end; the last row may have none.
TEST(CsvReader, ARowOfExactlyTheLimitIsReadAndOneByteMoreIsRefused) {
  const std::string row(8, 'x');
  struct Case {
    std::string input;
    std::size_t most_row_bytes;
    bool read;
  };
  for (const Case& c : std::vector<Case>{{"a\n" + row + "\nb\n", 9, true},
                                         {"a\n" + row + "\nb\n", 8, false},
                                         {"a\r\n" + row + "\r\nb\r\n", 10, true},
                                         {"a\r\n" + row + "\r\nb\r\n", 9, false},
                                         {"a\n" + row, 8, true},
                                         {"a\n" + row + "x", 8, false}}) {
    const Reading r = Read(c.input, 1000, c.most_row_bytes);
    if (c.read) {
      EXPECT_EQ(r.fault, CsvFault::kNone) << c.input << " within " << c.most_row_bytes;
    } else {
      EXPECT_EQ(r.fault, CsvFault::kRowTooLong) << c.input << " within " << c.most_row_bytes;
      EXPECT_EQ(r.fault_line, 2);
      EXPECT_EQ(r.lines, std::vector<long>{1});
    }
  }
}

TEST(CsvReader, AnInputOfExactlyTheLimitIsReadAndOneByteMoreIsRefused) {
  const std::string input = "h\n" + std::string(17, 'x') + "\n";  // 20 bytes
  const Reading whole = Read(input, 20);
  EXPECT_EQ(whole.fault, CsvFault::kNone);
  EXPECT_EQ(whole.lines, (std::vector<long>{1, 2}));
  const Reading over = Read(input + "y", 20);
  EXPECT_EQ(over.fault, CsvFault::kInputTooLong);
}

}  // namespace
}  // namespace qs
