// The reorder list: the selection rule and quantity to order, the screen pages of 15, the
// printed list in 66-line pages, and where the list leads.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "console/console.h"
#include "model/data_files.h"
#include "ordering/ordering.h"
#include "storage/records.h"
#include "tests/support/harness.h"

namespace qs {
namespace {

using test::Blocks;
using test::DetailBytes;
using test::EmptyLines;
using test::ItemBytes;
using test::Pad;
using test::Place;
using test::Rig;
using test::Trimmed;

struct Item {
  std::string stock;
  char stat;
  std::string soh, qtr, rol;
  std::string typ = "PART";
  std::string supp = "7";
};

// The item line as it stands on screen and on paper.
std::string ItemLine(const std::string& stock, const std::string& typ, const std::string& qty,
                     const std::string& supp) {
  return Place({{1, Pad(stock, 18)}, {22, Pad(typ, 30)}, {60, qty}, {76, Pad(supp, 2)}});
}

// An item line as printed: up to the two characters of SUPP, blanks included.
std::string Printed(const std::string& row) {
  return row.substr(0, 77);
}

void LoadItems(Rig& rig, const std::vector<Item>& items) {
  std::string inv, det;
  for (const auto& it : items) {
    inv += ItemBytes(it.stock, it.stat);
    det += DetailBytes(it.typ, "1.00", "EA", "2.00", it.soh, it.qtr, it.rol, it.supp);
  }
  rig.WriteBytes("INVENT.DAT", Blocks(inv));
  rig.WriteBytes("INVENT2.DAT", Blocks(det));
  rig.Install();
  rig.Start();
}

// Numbered items that all qualify, each with 4 to order.
void LoadManyItems(Rig& rig, int n) {
  std::vector<Item> items;
  for (int i = 1; i <= n; ++i) items.push_back({"STK" + std::to_string(i), 'A', "1", "5", "2"});
  LoadItems(rig, items);
}

std::optional<OrderStep> RunReorder(Rig& rig, std::string_view keys) {
  std::optional<OrderStep> step;
  rig.Keys(keys);
  rig.Run([&](System& s) { step = ReorderList(s); });
  return step;
}

TEST(ReorderList, SelectsActiveItemsAtOrBelowTheirLevelWithTheQuantityToOrder) {
  Rig rig;
  LoadItems(rig, {
                     {"EQUAL", 'A', "5", "10", "5"},      // on hand equal to the level: 10 - 5
                     {"ABOVE", 'A', "5.01", "10", "5"},   // just above: not listed
                     {"UNSTOCKED", 'A', "-3", "0", "0"},  // no level, no average: never listed
                     {"AVERAGE8", 'A', "0", "8", "0"},    // no level, average 8
                     {"AVERAGELOW", 'A', "4", "3", "4"},  // average below on hand: at least 1
                     {"HALF", 'A', "5", "7.5", "5"},      // 7.5 - 5
                     {"ONORDER", 'O', "1", "10", "5"},
                     {"COMPOSING", 'C', "1", "10", "5"},
                     {"DELETED", ' ', "1", "10", "5"},
                 });
  auto step = RunReorder(rig, "N\r");
  ASSERT_EQ(step, OrderStep::kCreateOrders);
  EXPECT_EQ(rig.Row(1), Place({{23, " NOW LISTING ITEMS AT REORDER LEVEL "}}));
  EXPECT_EQ(
      rig.Row(2),
      Place({{2, "STOCK NUMBER"}, {30, "DESCRIPTION"}, {56, "QTY. TO ORDER"}, {72, "SUPPLIER"}}));
  EXPECT_EQ(rig.Row(3), std::string(79, '-') + " ");
  EXPECT_EQ(rig.Row(4), ItemLine("EQUAL", "PART", " 5 ", "7"));
  EXPECT_EQ(rig.Row(5), ItemLine("AVERAGE8", "PART", " 8 ", "7"));
  EXPECT_EQ(rig.Row(6), ItemLine("AVERAGELOW", "PART", " 1 ", "7"));
  EXPECT_EQ(rig.Row(7), ItemLine("HALF", "PART", " 2.5 ", "7"));
  EXPECT_EQ(rig.Row(8), std::string(80, ' '));
  EXPECT_EQ(rig.At(23, 34, 10), "  RETURN  ");
  EXPECT_EQ(rig.io.printed, "");
  EXPECT_EQ(rig.sys.screen.beeps(), 1);
}

TEST(ReorderList, WaitsForYesOrNoAtTheHardcopyQuestion) {
  Rig rig;
  LoadItems(rig, {{"EQUAL", 'A', "5", "10", "5"}});
  rig.Keys("xyn");
  rig.Run([](System& s) { ReorderList(s); });
  EXPECT_EQ(rig.Dump(), std::string(7, '\n') + std::string(17, ' ') +
                            "DO YOU WANT A HARDCOPY OF ITEMS TO REORDER  ?\n" +
                            std::string(17, '\n'));
}

TEST(ReorderList, ScreenPagesHoldFifteenItems) {
  for (int n : {15, 16}) {
    SCOPED_TRACE(n);
    Rig rig;
    LoadManyItems(rig, n);
    auto step = RunReorder(rig, "N\r\r");
    ASSERT_EQ(step, OrderStep::kCreateOrders);
    // The continue prompt is read with the fifteenth item as the page's last line.
    const std::string& at_prompt = rig.io.screens_at_keys.at(1);
    EXPECT_NE(at_prompt.find("\n" + Trimmed(ItemLine("STK15", "PART", " 4 ", "7")) + "\n\n\n\n\n" +
                             std::string(25, ' ') + "PRESS <RETURN> TO CONTINUE\n"),
              std::string::npos)
        << at_prompt;
    EXPECT_EQ(at_prompt.find("STK16"), std::string::npos);
    std::string row4 = n == 16 ? ItemLine("STK16", "PART", " 4 ", "7") : std::string(80, ' ');
    EXPECT_EQ(rig.Row(4), row4);
    EXPECT_EQ(rig.Row(5), std::string(80, ' '));
    EXPECT_EQ(rig.Row(23), Place({{34, "  RETURN  "}}));
  }
}

// The seven heading lines of a printed page.
std::string PrintedHeading() {
  return "\r\n\r\n\r\n" + std::string(24, ' ') + "STOCK ITEMS AT REORDER LEVEL\r\n\r\n" +
         Trimmed(Place(
             {{2, "STOCK NUMBER"}, {30, "DESCRIPTION"}, {56, "QTY. TO ORDER"}, {72, "SUPPLIER"}})) +
         "\r\n" + std::string(79, '-') + "\r\n";
}

TEST(ReorderList, PrintsFortyThreeItemsToAPageOfSixtySixLines) {
  Rig rig;
  LoadManyItems(rig, 43);
  // Text typed at the alignment prompt is not the go-ahead; only an empty line is.
  auto step = RunReorder(rig, "YOK\r\r\r\r\r");
  ASSERT_EQ(step, OrderStep::kCreateOrders);
  EXPECT_NE(rig.io.screens_at_keys.at(1).find("\n" + std::string(24, ' ') +
                                              "ALIGN PRINTER THEN <RETURN>\n"),
            std::string::npos);
  std::string expected = PrintedHeading();
  for (int i = 1; i <= 43; ++i) {
    expected += Printed(ItemLine("STK" + std::to_string(i), "PART", " 4 ", "7")) + "\r\n";
  }
  expected += EmptyLines(16) + PrintedHeading() + EmptyLines(59);
  EXPECT_EQ(rig.io.printed, expected);
  EXPECT_EQ(rig.io.printer_jobs, 1);
}

TEST(ReorderList, PrintedListEndsAtTheTopOfTheNextPage) {
  Rig rig;
  LoadManyItems(rig, 2);
  ASSERT_EQ(RunReorder(rig, "Y\r\r"), OrderStep::kCreateOrders);
  std::string expected = PrintedHeading();
  expected += Printed(ItemLine("STK1", "PART", " 4 ", "7")) + "\r\n";
  expected += Printed(ItemLine("STK2", "PART", " 4 ", "7")) + "\r\n";
  expected += EmptyLines(66 - 9);
  EXPECT_EQ(rig.io.printed, expected);
}

TEST(ReorderList, NothingToOrderReturnsToTheMenu) {
  for (char hardcopy : {'N', 'Y'}) {
    SCOPED_TRACE(hardcopy);
    Rig rig;
    LoadItems(rig, {{"ABOVE", 'A', "6", "10", "5"}, {"ONORDER", 'O', "1", "10", "5"}});
    std::string keys(1, hardcopy);
    if (hardcopy == 'Y') keys += "\r";
    ASSERT_EQ(RunReorder(rig, keys), OrderStep::kOrderMenu);
    EXPECT_EQ(rig.Row(4), std::string(80, ' '));
    EXPECT_EQ(rig.Row(5), Place({{23, " THERE ARE NO ITEMS TO BE ORDERED "}}));
    EXPECT_EQ(rig.io.pauses, std::vector<long>{2500});
    // The paper has only its heading and is not moved on to a new page.
    EXPECT_EQ(rig.io.printed, hardcopy == 'Y' ? PrintedHeading() : "");
  }
}

}  // namespace
}  // namespace qs
