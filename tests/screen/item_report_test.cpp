// The print menu and the two printed item reports, byte for byte.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "program/program.h"
#include "tests/support/harness.h"
#include "tests/support/saved_screen.h"

namespace qs {
namespace {

using test::Choose;
using test::SaveScreen;
using test::Yes;

struct Item {
  std::string item;
  char stat;
  std::string typ, cost, sell, supp;
  // Seven zero bytes are the total of an item that was never received; the year-to-date report
  // prints them as 0. Tests that need a real total pass seven characters, such as "   1234".
  std::string ytd = std::string(7, '\0');
};

// Both files are filled in the same order, because record n of one belongs to record n of the
// other. Unit and quantities are fixed here since neither report prints them.
void WriteItems(test::Rig& rig, const std::vector<Item>& items) {
  std::string invent, invent2;
  for (const auto& i : items) {
    invent += test::ItemBytes(i.item, i.stat);
    invent2 += test::DetailBytes(i.typ, i.cost, "EA", i.sell, "5", "10", "2", i.supp, i.ytd);
  }
  rig.WriteBytes("INVENT.DAT", test::Blocks(invent));
  rig.WriteBytes("INVENT2.DAT", test::Blocks(invent2));
}

// Two digits keep text order equal to number order, so A09 comes before A10 and the expected lines
// can be built by counting up. This holds for 0 to 99; the tests go up to 44.
std::string ItemNumber(int i) {
  return std::string("A") + static_cast<char>('0' + i / 10) + static_cast<char>('0' + i % 10);
}

// Runs the print menu on the keys and returns the printed lines.
std::vector<std::string> Print(test::Rig& rig, const std::string& keys) {
  // Callers write the item files before this point, so Install has to leave them in place, and
  // Start reads them afterwards. The keys normally end with 3, which leaves the menu.
  rig.Install();
  rig.Start();
  rig.Keys(keys);
  rig.Run(PrintMenu);
  return test::PrintedLines(rig.io.printed);
}

const std::string kRule(79, '-');

std::vector<std::string> Heading(const std::string& title, const std::string& page,
                                 const std::string& head13, const std::string& head14) {
  return {"",
          "",
          test::FromCol(24, "ACME SUPPLY"),
          test::FromCol(24, "12 MAIN ST"),
          test::FromCol(24, "SPRINGFIELD, IL") + "    " + " 62701 ",
          "",
          "",
          "",
          test::FromCol(24, title),
          test::FromCol(30, "12/21/26"),
          test::FromCol(60, "PAGE  " + page + " "),
          kRule,
          head13,
          head14,
          kRule,
          ""};
}

// Both heading lines are 79 wide like the rule and follow the item columns: stock number 24, type
// 30, cost 9, a gap of 2, selling price 9 and supplier 5.
const std::string kMasterHead13 = "    STOCK" + std::string(19, ' ') + "MODEL/" +
                                  std::string(23, ' ') + "YOUR" + std::string(7, ' ') +
                                  "YOUR   SUPP";
const std::string kMasterHead14 = "    NUMBER" + std::string(18, ' ') + "TYPE" +
                                  std::string(25, ' ') + "COST" + std::string(7, ' ') +
                                  "SELL    NO.";

// A page is 66 lines, and resize fills the rest with empty ones. A full page has 16 heading lines
// and 44 items, so 6 blank lines remain. More than 50 items would be cut off silently.
std::vector<std::string> Page(std::vector<std::string> heading,
                              const std::vector<std::string>& items) {
  heading.insert(heading.end(), items.begin(), items.end());
  heading.resize(66);
  return heading;
}

std::vector<std::string> Concat(std::vector<std::string> a, const std::vector<std::string>& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

TEST(MasterInventoryList, ListsPresentItemsInStockNumberOrder) {
  test::Rig rig;
  // The items are stored out of order and two of the five are listed. An item on order with status
  // 'O' is, one with 'C' is not, nor is the deleted one. "-DASH" has status 'A' like WIDGET but a
  // number starting with a dash, and is left out too.
  WriteItems(rig, {
                      {"WIDGET", 'A', "BLUE WIDGET", "3.2", "12.5", "7"},
                      {"-DASH", 'A', "NEVER LISTED", "1", "1", "1"},
                      {"GADGET", 'O', "ON ORDER", "1234.567", "99", "12"},
                      {"BOLT", 'C', "ON THE ORDER BEING MADE", "1", "1", "1"},
                      {"", ' ', "DELETED", "1", "1", "1"},
                  });
  // 1 picks the master list, Y asks for the cost column, Return answers the printer question and 3
  // leaves the menu that comes back. Amounts are rounded to two decimals in nine columns, so
  // "1234.567" prints as "  1234.57".
  auto lines = Print(rig, "1Y\r3");
  const std::string typ_gadget = "ON ORDER" + std::string(22, ' ');
  const std::string typ_widget = "BLUE WIDGET" + std::string(19, ' ');
  auto expect = Page(
      Heading("MASTER ITEM LISTING", "1", kMasterHead13, kMasterHead14),
      {"GADGET" + std::string(18, ' ') + typ_gadget + "  1234.57" + "  " + "    99.00" + "   12",
       "WIDGET" + std::string(18, ' ') + typ_widget + "     3.20" + "  " + "    12.50" + "    7"});
  EXPECT_EQ(lines, expect);
  EXPECT_EQ(rig.io.printer_jobs, 1);
}

TEST(MasterInventoryList, CostAnswerNLeavesTheCostColumnOut) {
  test::Rig rig;
  WriteItems(rig, {{"WIDGET", 'A', "BLUE WIDGET", "3.2", "12.5", "7"}});
  auto lines = Print(rig, "1N\r3");
  // The lines are indexed below, so a short printout has to stop the test here.
  ASSERT_EQ(lines.size(), 66u);
  EXPECT_EQ(lines[12],
            "    STOCK" + std::string(19, ' ') + "MODEL/" + std::string(34, ' ') + "YOUR   SUPP");
  EXPECT_EQ(lines[13],
            "    NUMBER" + std::string(18, ' ') + "TYPE" + std::string(36, ' ') + "SELL    NO.");
  // Without the cost its 9 columns and the gap of 2 are printed as 11 blanks, so the selling price
  // stays in its column.
  EXPECT_EQ(lines[16], "WIDGET" + std::string(18, ' ') + "BLUE WIDGET" + std::string(19, ' ') +
                           std::string(11, ' ') + "    12.50" + "    7");
}

TEST(YearToDateTotals, PrintsTheTotalsAndZeroForNeverReceived) {
  test::Rig rig;
  WriteItems(rig, {
                      {"NEW", 'A', "NEVER RECEIVED", "1", "1", "1"},
                      {"OLD", 'A', "RECEIVED", "1", "1", "1", "   1234"},
                  });
  // This report has no cost question: Return already answers the printer question.
  auto lines = Print(rig, "2\r3");
  auto expect =
      Page(Heading("YEAR TO DATE TOTALS", "1",
                   "    STOCK" + std::string(19, ' ') + "MODEL/" + std::string(30, ' ') +
                       "CURRENT (YTD)",
                   "    NUMBER" + std::string(18, ' ') + "TYPE" + std::string(33, ' ') + "TOTAL"),
           {"NEW" + std::string(21, ' ') + "NEVER RECEIVED" + std::string(16, ' ') +
                std::string(11, ' ') + "      0",
            "OLD" + std::string(21, ' ') + "RECEIVED" + std::string(22, ' ') +
                std::string(11, ' ') + "   1234"});
  EXPECT_EQ(lines, expect);
}

TEST(MasterInventoryList, NoItemsGiveOneEmptyPage) {
  test::Rig rig;
  // No item file is written here, yet the heading is printed and the page filled up to 66 lines.
  auto lines = Print(rig, "1Y\r3");
  EXPECT_EQ(lines, Page(Heading("MASTER ITEM LISTING", "1", kMasterHead13, kMasterHead14), {}));
}

TEST(MasterInventoryList, PagesHoldFortyFourItems) {
  struct Case {
    const char* what;
    int listed;
    bool unlisted_after;
    // The middle case has a second page with no items. A page break comes as soon as another index
    // position follows the 44th item, even if that position is then not listed.
    std::vector<int> items_per_page;
  } cases[] = {
      {"exactly 44", 44, false, {44}},
      {"44, then an unlisted position", 44, true, {44, 0}},
      {"45", 45, false, {44, 1}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    test::Rig rig;
    std::vector<Item> items;
    items.reserve(static_cast<std::size_t>(c.listed) + 1);
    for (int i = 0; i < c.listed; ++i) items.push_back({ItemNumber(i), 'A', "T", "1", "2", "3"});
    // "ZZ" sorts behind the "A.." numbers, so the unlisted item is met after the page is full.
    if (c.unlisted_after) items.push_back({"ZZ", 'C', "T", "1", "2", "3"});
    WriteItems(rig, items);
    auto lines = Print(rig, "1Y\r3");
    std::vector<std::string> expect;
    int next = 0;
    for (std::size_t page = 0; page < c.items_per_page.size(); ++page) {
      std::vector<std::string> item_lines;
      // next is not reset between pages, so page 2 of the 45-item case starts with A44.
      for (int k = 0; k < c.items_per_page[page]; ++k, ++next) {
        item_lines.push_back(ItemNumber(next) + std::string(21, ' ') + "T" + std::string(29, ' ') +
                             "     1.00  " + "     2.00" + "    3");
      }
      expect = Concat(expect, Page(Heading("MASTER ITEM LISTING", std::to_string(page + 1),
                                           kMasterHead13, kMasterHead14),
                                   item_lines));
    }
    EXPECT_EQ(lines, expect);
  }
}

TEST(PrintMenu, ShowsTheMenuAndTakesOnlyOneToThree) {
  test::Rig rig;
  rig.Install();
  rig.Start();
  // Run also comes back when the keys run out with a question still open. The flag shows that
  // PrintMenu itself returned on the 3.
  bool returned = false;
  rig.Keys("0495X\r3");
  rig.Run([&](System& s) {
    PrintMenu(s);
    returned = true;
  });
  EXPECT_TRUE(returned);
  // The screen as each ignored key was read: the menu, unchanged.
  const std::string menu = rig.io.screens_at_keys.front();
  for (const auto& screen : rig.io.screens_at_keys) EXPECT_EQ(screen, menu);
  EXPECT_EQ(rig.At(2, 33, 10), "PRINT MENU");
  EXPECT_EQ(rig.At(7, 27, 30), " 1 .... Master Inventory List ");
  EXPECT_EQ(rig.At(8, 27, 33), " 2 .... Year to Date (YTD) Totals");
  EXPECT_EQ(rig.At(9, 27, 27), " 3 .... Return to Main Menu");
  EXPECT_EQ(rig.At(16, 28, 15), "Your Selection:");
  // Six keys are ignored but one beep is counted in all, so a beep for each ignored key would fail
  // here.
  EXPECT_EQ(rig.sys.screen.beeps(), 1);
  EXPECT_TRUE(rig.io.printed.empty());
}

TEST(PrintMenu, CostQuestionTakesOnlyCapitalYOrN) {
  test::Rig rig;
  rig.Install();
  rig.Start();
  // The lower-case answers are ignored, so the keys run out with the question still open, and the
  // rows below show it.
  rig.Keys("1yn");
  rig.Run(PrintMenu);
  EXPECT_EQ(rig.At(9, 27, 40), "Do You Want To Print YOUR COST  ?       ");
  // The lower part of the menu, with the prompt on row 16, is cleared for the question, while
  // entry 1 on row 7 stays.
  for (int row = 10; row <= 16; ++row) EXPECT_EQ(rig.At(row, 27, 40), std::string(40, ' '));
  EXPECT_EQ(rig.At(7, 27, 30), " 1 .... Master Inventory List ");
}

TEST(PrintMenu, PrinterQuestionCapitalQHoldsTheReportBack) {
  test::Rig rig;
  rig.Install();
  rig.Start();
  // SaveScreen sits between the two choices, so it catches the printer question before Q takes it
  // away.
  rig.Script({Choose('2'), SaveScreen("printer_alignment_question"), Choose('Q')});
  rig.Run(PrintMenu);
  // After "2" comes the printer question at once, and "Q" brings the menu back.
  ASSERT_EQ(rig.io.screens_at_keys.size(), 3u);
  EXPECT_TRUE(test::SavedScreenMatches(rig, "printer_alignment_question"));
  EXPECT_EQ(rig.At(2, 33, 10), "PRINT MENU");
  EXPECT_TRUE(rig.io.printed.empty());
}

TEST(PrintMenu, LowerCaseQStartsPrintingThenTheMenuReturns) {
  test::Rig rig;
  // Small q is an ordinary key at the printer question and starts the report; only the capital
  // holds it back.
  auto lines = Print(rig, "2q");
  EXPECT_EQ(lines.size(), 66u);
  EXPECT_EQ(rig.io.printer_jobs, 1);
  EXPECT_EQ(rig.At(2, 33, 10), "PRINT MENU");
}

TEST(PrintMenu, PrinterFailureReachesTheCaller) {
  test::Rig rig;
  rig.Install();
  rig.Start();
  rig.io.fail_printer_with = 24;
  // The printer takes three writes before it fails, so the failure comes in the middle of a report
  // and not at its start.
  rig.io.printer_writes_before_failure = 3;
  rig.Keys("1Y\r");
  EXPECT_THROW(rig.Run(PrintMenu), Failure);
}

TEST(PrintMenu, IsEntrySixOfTheMainMenuAndReturnsThere) {
  test::Rig rig;
  rig.Install();
  rig.Script({Yes(), Choose('6'), SaveScreen("print_menu"), Choose('3')});
  rig.RunProgram();
  // A screen is noted at each attempt to read a key, including the last one that finds none: the
  // date question, the main menu, the print menu and the main menu again.
  ASSERT_EQ(rig.io.screens_at_keys.size(), 4u);
  EXPECT_TRUE(test::SavedScreenMatches(rig, "print_menu"));
  EXPECT_EQ(rig.At(2, 35, 9), "MAIN MENU");
}

}  // namespace
}  // namespace qs
