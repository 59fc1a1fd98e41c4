// The supplier master listing on the screen (five blocks a page, the pause, the completion
// message) and on the printer (heading, blocks, 66-line pages, the way back).
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "program/program.h"
#include "tests/support/harness.h"
#include "tests/support/supplier_fixture.h"
#include "text/failure.h"

namespace qs::test {
namespace {

// Drives the supplier screen with scripted keys and compares the resulting screens and printer
// output with text built here. BlockLines gives the expected three lines for one supplier, and the
// screen tests place them by row while the printer tests join them behind Heading. Listing
// prepares the data folder and starts the rig before Run queues keys and enters the screen. Checks
// then read the snapshots taken at key reads, the final screen or the collected print.
const std::string kDashes(79, '-');

// The three lines of the block of NumberedSupplier(n).
std::vector<std::string> BlockLines(int n) {
  SupplierText t = NumberedSupplier(n);
  // The number is right-aligned in seven columns, so 12 gets five blanks before it; two more
  // blanks bring the name to column 10, under which the nine-blank indent of the second line puts
  // the city.
  std::string number = std::to_string(n);
  return {std::string(7 - number.size(), ' ') + number + "  " + Pad(t.name, 25) + " :" +
              Pad(t.addr, 25),
          std::string(9, ' ') + Pad(t.city, 17) + " :" + Pad(t.zip, 12) + " :" + Pad(t.phone, 20) +
              " :" + Pad(t.acct, 10),
          kDashes};
}

// Ten printed lines, the three empty ones at the top included; the line counts in the page tests
// depend on this. The city and ZIP text is passed in whole because the gap between them varies
// with the length of the city.
std::string Heading(int page, const std::string& city_and_zip = "SPRINGFIELD, IL    62701 ") {
  return PrintedText({"", "", "", std::string(24, ' ') + "ACME SUPPLY",
                      std::string(24, ' ') + "12 MAIN ST", std::string(24, ' ') + city_and_zip, "",
                      std::string(28, ' ') + "SUPPLIER MASTER LISTING",
                      std::string(36, ' ') + "12/21/26" + std::string(15, ' ') + "PAGE  " +
                          std::to_string(page) + " ",
                      kDashes});
}

// A data folder holding these suppliers in use (and any extra records), started and ready.
struct Listing {
  explicit Listing(const std::vector<int>& numbers, float suppmax = 99,
                   const std::map<int, std::string>& extra = {}) {
    rig.Install(2000, suppmax);
    std::map<int, std::string> records = extra;
    // Written after the extra records are copied in, so a number present in both ends up as the
    // supplier in use.
    for (int n : numbers) records[n] = SupplierBytes(NumberedSupplier(n));
    if (!records.empty()) rig.WriteBytes("SUPPLIER.DAT", SupplierFile(records));
    rig.Start();
  }
  void Run(const std::string& keys) {
    rig.Keys(keys);
    rig.Run([](System& s) { SupplierScreen(s); });
  }
  // The supplier listing screen, waiting for a new search text.
  bool AtSearchPrompt() const {
    // The listing's own title starts in the same column but reads "SUPPLIER MASTER LISTING", so
    // these 16 characters tell the two screens apart. The padded row also requires the entry field
    // to be empty.
    return rig.At(1, 29, 16) == "SUPPLIER LISTING" &&
           rig.Row(12) == Pad(std::string(22, ' ') + "ENTER SUPPLIER # TO SEARCH:  ", 80);
  }
  // Index 0 is the screen at the first key read. The read that finds the keys used up is recorded
  // too, so "M\rY" leaves index 3 for the prompt reached last.
  const std::string& ScreenAtKey(std::size_t index) const {
    return rig.io.screens_at_keys.at(index);
  }
  Rig rig;
};

std::vector<int> Range(int from, int to) {
  std::vector<int> v;
  for (int n = from; n <= to; ++n) v.push_back(n);
  return v;
}

std::string PrintedBlocks(const std::vector<int>& numbers) {
  std::string out;
  for (int n : numbers) out += PrintedText(BlockLines(n));
  return out;
}

// Built from kDashes during static initialization, so it has to stay below that constant in this
// file.
const std::string kCompletedAlone = ScreenText({
    {1, 29, "SUPPLIER MASTER LISTING"},
    {2, 1, kDashes},
    {4, 1, "COMPLETED!"},
    {5, 10, "<RETURN>"},
});

TEST(SupplierListingTest, QuestionIgnoresLowerCaseKeys) {
  Listing l({1});
  l.Run("M\ryn");
  EXPECT_EQ(l.rig.At(12, 20, 40), "DO YOU WANT A HARD COPY OF SUPPLIERS  ? ");
  // Index 2 is the question before "y" and index 4 the read after "n"; equal screens show that
  // neither key was echoed or accepted.
  EXPECT_EQ(l.ScreenAtKey(4), l.ScreenAtKey(2));
}

TEST(SupplierListingTest, NoSupplierInUseWithEitherAnswer) {
  SupplierText deleted = NumberedSupplier(3);
  deleted.stat = ' ';
  for (const char* answer : {"N", "Y"}) {
    SCOPED_TRACE(answer);
    Listing l({}, 99, {{3, SupplierBytes(deleted)}});
    // The keys "-3" and return fill indexes 0 to 2 and the answer index 3, so the completion
    // message is what stands at index 4.
    l.Run(std::string("-3\r") + answer + "\r");
    EXPECT_EQ(l.ScreenAtKey(4), kCompletedAlone);
    EXPECT_TRUE(l.AtSearchPrompt());
    EXPECT_EQ(l.rig.io.printed, "");
    EXPECT_EQ(l.rig.io.printer_jobs, 0);
  }
}

TEST(SupplierListingTest, SixSuppliersOnTheScreen) {
  // Supplier 4 is deleted and 100 lies above the limit: neither is listed.
  SupplierText deleted = NumberedSupplier(4);
  deleted.stat = ' ';
  Listing l({2, 3, 5, 8, 9, 11, 100}, 99, {{4, SupplierBytes(deleted)}});
  // The lower-case "q" does not quit at the pause: the return after it brings the second page, and
  // the last return leaves the completion message.
  l.Run(
      "M\rN"
      "q\r"
      "\r");
  std::vector<Placed> first = {{1, 29, "SUPPLIER MASTER LISTING"}, {2, 1, kDashes}};
  // Five blocks of three lines fill rows 3 to 17, leaving the pause prompt alone on row 21.
  int row = 3;
  for (int n : {2, 3, 5, 8, 9})
    for (const std::string& line : BlockLines(n)) first.push_back({row++, 1, line});
  first.push_back({21, 19, "Press RETURN to continue, or < Q > to QUIT. "});
  EXPECT_EQ(l.ScreenAtKey(3), ScreenText(first));
  std::vector<Placed> second = {{1, 29, "SUPPLIER MASTER LISTING"}, {2, 1, kDashes}};
  row = 3;
  for (const std::string& line : BlockLines(11)) second.push_back({row++, 1, line});
  // Supplier 11 takes rows 3 to 5; one row stays blank before the message, as on the screen
  // without suppliers.
  second.push_back({7, 1, "COMPLETED!"});
  second.push_back({8, 10, "<RETURN>"});
  EXPECT_EQ(l.ScreenAtKey(5), ScreenText(second));
  EXPECT_TRUE(l.AtSearchPrompt());
  EXPECT_EQ(l.rig.io.printed, "");
}

TEST(SupplierListingTest, QAtThePauseEndsTheListing) {
  Listing l({1, 2, 3, 4, 5, 6});
  l.Run("M\rNQ\r");
  EXPECT_TRUE(l.AtSearchPrompt());
}

TEST(SupplierListingTest, ThreeSuppliersPrintOnePage) {
  Listing l({1, 5, 12});
  l.Run("M\rY");
  // 10 heading lines, 3 blocks of 3 and 47 empty lines make the 66 of a page.
  EXPECT_EQ(l.rig.io.printed, Heading(1) + PrintedBlocks({1, 5, 12}) + EmptyLines(47));
  EXPECT_EQ(l.rig.io.printer_jobs, 1);
  // Back at the search prompt without a completion message.
  EXPECT_EQ(l.rig.io.screens_at_keys.size(), 4u);
  EXPECT_TRUE(l.AtSearchPrompt());
}

TEST(SupplierListingTest, ZipCodeTakesTheNextPrintZone) {
  struct Case {
    std::string city, line;
  };
  const Case cases[] = {
      {"RENO", "RENO" + std::string(14, ' ') + " 62701 "},  // the cursor on 29: zone 43
      {"SPRINGFIELD, IL", "SPRINGFIELD, IL    62701 "},
      {"SPRINGFIELD, ILLIN", "SPRINGFIELD, ILLIN" + std::string(14, ' ') + " 62701 "},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.city);
    Listing l({1});
    // Changed after start-up, so that the heading takes this city instead of the installed one.
    l.rig.sys.machine.CITYST = c.city;
    l.Run("M\rY");
    EXPECT_EQ(l.rig.io.printed.substr(0, Heading(1, c.line).size()), Heading(1, c.line));
  }
}

TEST(SupplierListingTest, SeventeenEndingAtTheLimitFillOnePage) {
  Listing l(Range(1, 17), 17);
  l.Run("M\rY");
  // 10 + 17 * 3 + 5 = 66: seventeen blocks are a full page. The last one is also the highest
  // number allowed, so the listing returns without a completion message.
  EXPECT_EQ(l.rig.io.printed, Heading(1) + PrintedBlocks(Range(1, 17)) + EmptyLines(5));
  EXPECT_TRUE(l.AtSearchPrompt());
}

TEST(SupplierListingTest, SeventeenBelowTheLimitEndWithTheCompletionMessage) {
  std::vector<int> numbers = Range(1, 17);
  numbers.push_back(100);  // above the limit: never listed
  Listing l(numbers);
  // Unlike the run whose limit is 17, numbers remain to be searched after the full page; none is
  // in use, so the completion message appears and needs the extra return.
  l.Run("M\rY\r");
  EXPECT_EQ(l.rig.io.printed, Heading(1) + PrintedBlocks(Range(1, 17)) + EmptyLines(5));
  EXPECT_EQ(l.rig.io.printer_jobs, 1);
  EXPECT_EQ(l.ScreenAtKey(3), kCompletedAlone);
  EXPECT_TRUE(l.AtSearchPrompt());
}

TEST(SupplierListingTest, EighteenSuppliersPrintTwoPages) {
  std::vector<int> numbers = Range(1, 17);
  numbers.push_back(40);
  Listing l(numbers);
  l.Run("M\rY");
  // The second page carries one block: 10 + 3 + 53 = 66.
  EXPECT_EQ(l.rig.io.printed, Heading(1) + PrintedBlocks(Range(1, 17)) + EmptyLines(5) +
                                  Heading(2) + PrintedBlocks({40}) + EmptyLines(53));
  EXPECT_TRUE(l.AtSearchPrompt());
}

TEST(SupplierListingTest, PrinterFailureStopsTheListing) {
  Listing l({2, 3, 7});
  l.rig.io.fail_printer_with = kDeviceTimeout;
  // The heading's ten lines and two blocks of three get through, so the failure comes at the first
  // line of supplier 7, which therefore has no progress line below.
  l.rig.io.printer_writes_before_failure = 10 + 6;
  try {
    l.Run("M\rY");
    FAIL() << "no failure";
  } catch (const Failure& f) {
    EXPECT_EQ(f.code(), kDeviceTimeout);
  }
  // The progress lines of the suppliers printed before the failure.
  EXPECT_EQ(l.rig.Dump(), ScreenText({{1, 29, "SUPPLIER MASTER LISTING"},
                                      {2, 1, kDashes},
                                      {3, 1, " 2   SUPPLIER 2"},
                                      {4, 1, " 3   SUPPLIER 3"}}));
}

}  // namespace
}  // namespace qs::test
