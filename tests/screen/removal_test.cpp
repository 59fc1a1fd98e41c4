// Stock removal: the item/sales transaction menu, the alphabetical walk and removal by
// stock number, checked on the screen and in the bytes of INVENT2.DAT.
#include "removal/removal.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "program/program.h"
#include "tests/support/harness.h"
#include "tests/support/saved_screen.h"

namespace qs {
namespace {

using test::Choose;
using test::Enter;
using test::Line;
using test::Pad;
using test::SaveScreen;
using test::Type;

// Exercises stock removal from its menu down to the stored quantity, both in the alphabetical walk
// and by typed stock number. StartWith turns a list of Items into the two item files and starts
// the system; the tests then run a flow on scripted keys. Soh reads a slot's quantity back from
// INVENT2.DAT, and MessageSeen looks for a refusal in the screens saved at each key. The two ways
// of removal have different quantity rules, so each has its own table of cases.
struct Item {
  std::string item;
  char stat;
  std::string soh;
  std::string typ = "STEEL";
};

// A refusal waits for RETURN before the question comes back, so the key strings of refused cases
// carry one more RETURN.
const char kNoStock[] = "There are no items currently on hand, please check stock!        <RETURN>";
const char kTooLarge[] = "New quantity on hand will not fit, please check entry!        <RETURN>";

// The position in the list is the slot number in both files, counted from 1; the tests rely on
// this when they read a slot back.
void StartWith(test::Rig& rig, const std::vector<Item>& items, float capacity = 2000) {
  std::string invent, invent2;
  for (const auto& i : items) {
    invent += test::ItemBytes(i.item, i.stat);
    invent2 += test::DetailBytes(i.typ, "1", "EA", "2", i.soh, "10", "2", "1");
  }
  rig.WriteBytes("INVENT.DAT", test::Blocks(invent));
  rig.WriteBytes("INVENT2.DAT", test::Blocks(invent2));
  rig.Install(capacity);
  rig.Start();
}

// SOH of a slot as stored.
std::string Soh(const test::Rig& rig, int slot) {
  // Detail records are 74 bytes with the quantity in the six characters from offset 48, so slot 2
  // is read at 74 + 48 = 122.
  return rig.Bytes("INVENT2.DAT").substr((slot - 1) * 74 + 48, 6);
}

// Whether some screen seen at a key held the text at (row, 1).
bool SeenOnRow(const test::Rig& rig, int row, const std::string& text) {
  // The screens at the keys are searched because a message is gone from the final screen once it
  // has been answered.
  for (const auto& screen : rig.io.screens_at_keys) {
    if (test::DumpRow(screen, row).compare(0, text.size(), text) == 0) return true;
  }
  return false;
}

// The row-16 message shown during the run, or empty; a test shows at most one kind.
std::string MessageSeen(const test::Rig& rig) {
  for (const char* m : {kNoStock, kTooLarge}) {
    if (SeenOnRow(rig, 16, m)) return m;
  }
  return "";
}

TEST(ItemSalesMenu, ShowsTheMenuAndTakesOnlyOneToThree) {
  test::Rig rig;
  StartWith(rig, {});
  bool returned = false;
  rig.Keys("04X23");
  rig.Run([&](System& s) {
    ItemSalesMenu(s);
    // Tells a real return from the menu apart from a run that merely ended because the keys ran
    // out.
    returned = true;
  });
  EXPECT_TRUE(returned);
  EXPECT_EQ(rig.At(2, 26, 27), "ITEM/SALES TRANSACTION MENU");
  EXPECT_EQ(rig.Row(7).substr(25), " 1 .... Remove Items From Stock" + std::string(24, ' '));
  EXPECT_EQ(rig.Row(8).substr(25), " 2 ...." + std::string(48, ' '));
  EXPECT_EQ(rig.Row(9).substr(25), " 3 .... Exit to Main Program" + std::string(27, ' '));
  EXPECT_EQ(rig.At(13, 26, 17), "Your Selection:  ");
  EXPECT_EQ(rig.sys.screen.beeps(), 2);  // "2" drew the menu again
}

TEST(ItemSalesMenu, AsksHowToPickTheItems) {
  test::Rig rig;
  StartWith(rig, {});
  rig.Script({Choose('1'), SaveScreen("removal_pick_question"), Type("aiX"), Choose('I')});
  rig.Run(ItemSalesMenu);
  // The screen while "a", "i" and "X" were read and ignored.
  EXPECT_TRUE(SavedScreenMatches(rig, "removal_pick_question"));
  // Five keys and the wait after them make six screens. Numbers 1 to 4 are the pick question
  // before a, i, X and I, so lower-case letters do not count as answers.
  ASSERT_EQ(rig.io.screens_at_keys.size(), 6u);
  for (int k = 2; k <= 4; ++k) EXPECT_EQ(rig.io.screens_at_keys[k], rig.io.screens_at_keys[1]);
  EXPECT_EQ(rig.At(1, 33, 15), "INDIVIDUAL SORT");
}

// The walk removes no more than is on hand: 5 less 6 is refused, as is 1 from 0 or from -2. Zero,
// negative, non-numeric and empty entries change nothing and show no message. A result must also
// fit six characters with a place for its sign: 999998 would need seven, and 10 less .3333333 has
// too many decimals.
TEST(AlphabeticalRemoval, QuantityRules) {
  struct Case {
    const char* soh;
    const char* keys;
    const char* stored;
    const char* message;  // on row 16, or empty
  } cases[] = {
      {"5", "5\r", "     0", ""},
      {"5", "6\r\r\r", "     5", kNoStock},
      {"0", "1\r\r\r", "     0", kNoStock},
      {"-2", "1\r\r\r", "    -2", kNoStock},
      {"10", "2.5\r", "   7.5", ""},
      {"5", "0\r\r", "     5", ""},
      {"5", "-4\r\r", "     5", ""},
      {"5", "abc\r\r", "     5", ""},
      {"5", "\r", "     5", ""},
      // The new quantity's text would not fit SOH: refused, nothing written.
      {"10", ".3333333\r\r\r", "    10", kTooLarge},
      {"999999", "1\r\r\r", "999999", kTooLarge},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.soh) + " less " + c.keys);
    test::Rig rig;
    StartWith(rig, {{"WIDGET", 'A', c.soh}});
    rig.Keys("1A").Keys(c.keys);
    rig.Run(ItemSalesMenu);
    EXPECT_EQ(Soh(rig, 1), c.stored);
    EXPECT_EQ(MessageSeen(rig), c.message);
    // The walk is over and the menu is back.
    EXPECT_EQ(rig.At(2, 26, 27), "ITEM/SALES TRANSACTION MENU");
  }
}

TEST(AlphabeticalRemoval, ShowsTheItemAndItsLabels) {
  test::Rig rig;
  // ALPHA is in the second slot but comes first in the walk, and it is offered although its status
  // is O.
  StartWith(rig, {{"BETA", 'A', "7", "SECOND TYPE"}, {"ALPHA", 'O', "3", "FIRST TYPE"}});
  rig.Script({Choose('1'), Choose('A'), SaveScreen("removal_alphabetical_first_item"), Enter()});
  rig.Run(ItemSalesMenu);
  ASSERT_EQ(rig.io.screens_at_keys.size(), 4u);
  EXPECT_TRUE(SavedScreenMatches(rig, "removal_alphabetical_first_item"));
  EXPECT_TRUE(ScreenMatches(rig, "removal_alphabetical_last_item"));
}

TEST(AlphabeticalRemoval, LastItemLabelOnlyWhenTheLastEntryIsOffered) {
  struct Case {
    // ZED sorts last. With status C it is passed over, and ABLE, though the last one offered,
    // keeps the plain label because it is not the last entry of the index.
    char last_stat;
    std::vector<std::string> labels;
  } cases[] = {
      {'A', {"ITEM:         ", "LAST ITEM:    "}},
      {'C', {"ITEM:         "}},
  };
  for (const auto& c : cases) {
    test::Rig rig;
    StartWith(rig, {{"ZED", c.last_stat, "4"}, {"ABLE", 'A', "4"}});
    rig.Keys("1A\r\r");
    rig.Run(ItemSalesMenu);
    std::vector<std::string> labels;
    for (const auto& screen : rig.io.screens_at_keys) {
      if (screen.find("Number of Items Removed") == std::string::npos) continue;
      // Three line ends lead to the start of row 4; the label is the 14 characters from column 10.
      std::size_t row4 = 0;
      for (int r = 1; r < 4; ++r) row4 = screen.find('\n', row4) + 1;
      labels.push_back(screen.substr(row4 + 9, 14));
    }
    EXPECT_EQ(labels, c.labels) << c.last_stat;
  }
}

TEST(AlphabeticalRemoval, PassesOverDeletedAndOrderedItems) {
  test::Rig rig;
  // Slot 2 was deleted before start-up (blank in the index), slot 6 since (its old number
  // still in the index), and slot 4 is on the order being made.
  StartWith(rig, {{"D4", 'A', "9"},
                  {"", ' ', "9"},
                  {"B2", 'A', "9"},
                  {"C3", 'C', "9"},
                  {"A1", 'A', "9"},
                  {"", ' ', "9"}});
  // A0 would sort before A1, so the walk meets this stale entry first and must find from the item
  // record that the slot is no longer in use.
  rig.sys.StockIndex[6] = Pad("A0", 18);
  rig.Keys("1A1\r2\r");
  rig.Run(ItemSalesMenu);
  EXPECT_EQ(Soh(rig, 5), "     8");
  EXPECT_EQ(Soh(rig, 3), "     7");
  for (int slot : {1, 2, 4, 6}) EXPECT_EQ(Soh(rig, slot), "     9") << slot;
  // D4 is offered next; the keys have run out there.
  EXPECT_EQ(rig.At(4, 24, 18), Pad("D4", 18));
  EXPECT_EQ(rig.At(16, 1, 27), "Number of Items Removed  ? ");
}

TEST(AlphabeticalRemoval, TwoSlotsWithOneStockNumberLeadToTheLowerSlot) {
  // Both entries of the index lead to slot 1, so two removals of one take it from 5 to 3 and slot
  // 2 stays at 7. If slot 1 is deleted, neither entry is offered and the menu returns without a
  // quantity being asked.
  struct Case {
    char lower_stat;
    const char* keys;
    const char *lower, *upper;
  } cases[] = {
      {'A', "1\r1\r", "     3", "     7"},
      {' ', "", "     5", "     7"},
  };
  for (const auto& c : cases) {
    test::Rig rig;
    StartWith(rig, {{"DUP", c.lower_stat, "5"}, {"DUP", 'A', "7"}});
    rig.Keys("1A").Keys(c.keys);
    rig.Run(ItemSalesMenu);
    EXPECT_EQ(Soh(rig, 1), c.lower);
    EXPECT_EQ(Soh(rig, 2), c.upper);
    EXPECT_EQ(rig.At(2, 26, 27), "ITEM/SALES TRANSACTION MENU") << c.lower_stat;
  }
}

TEST(AlphabeticalRemoval, QuitKeepsEarlierRemovals) {
  test::Rig rig;
  StartWith(rig, {{"A1", 'A', "5"}, {"B2", 'A', "5"}});
  // The removal from A1 is already stored when Q is typed at B2, so quitting does not undo it.
  rig.Keys("1A1\rQ\r");
  rig.Run(ItemSalesMenu);
  EXPECT_EQ(Soh(rig, 1), "     4");
  EXPECT_EQ(Soh(rig, 2), "     5");
  EXPECT_EQ(rig.At(2, 26, 27), "ITEM/SALES TRANSACTION MENU");
}

// Here a removal may exceed the stock: 5 less 8 leaves -3. A negative quantity adds, so 5 less -4
// is 9. Empty or non-numeric input counts as zero but still writes the field, which turns 05 into
// a right-aligned 5. Once the stock is zero or below, a positive quantity is refused, while 0 and
// -1 are accepted.
TEST(RemoveByStockNumber, QuantityRules) {
  struct Case {
    const char* soh;
    const char* keys;
    const char* stored;
    const char* message;
  } cases[] = {
      {"5", "8\r", "    -3", ""},
      {"5", "-4\r", "     9", ""},
      {"05", "\r", "     5", ""},
      {"05", "abc\r", "     5", ""},
      {"0", "1\r\r0\r", "     0", kNoStock},
      {"0", "-1\r", "     1", ""},
      {"-3", "1\r\r\r", "    -3", kNoStock},
      // 5 less -99999 would need seven characters: refused, then a quantity that fits.
      {"5", "-99999\r\r1\r", "     4", kTooLarge},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.soh) + " less " + c.keys);
    test::Rig rig;
    StartWith(rig, {{"WIDGET", 'A', c.soh}});
    rig.Keys("WIDGET\r").Keys(c.keys);
    rig.Run(RemoveByStockNumber);
    EXPECT_EQ(Soh(rig, 1), c.stored);
    EXPECT_EQ(MessageSeen(rig), c.message);
    // Started over for the next stock number.
    EXPECT_TRUE(ScreenMatches(rig, "removal_individual_prompt"));
  }
}

TEST(RemoveByStockNumber, RefusedQuantityWritesNothing) {
  test::Rig rig;
  StartWith(rig, {{"WIDGET", 'A', "5"}});
  const std::string before = rig.Bytes("INVENT2.DAT");
  rig.Keys("WIDGET\r-99999\r\r");
  rig.Run(RemoveByStockNumber);
  EXPECT_EQ(rig.Bytes("INVENT2.DAT"), before);
  EXPECT_EQ(rig.At(16, 1, 27), "Number of Items Removed  ? ");
  // After the refusal is answered the question stands alone again: 27 characters of prompt and 53
  // blanks fill the row of 80.
  EXPECT_EQ(rig.Row(16).substr(27), std::string(53, ' '));
}

TEST(RemoveByStockNumber, ShowsTheItem) {
  test::Rig rig;
  StartWith(rig, {{"WIDGET", 'O', "5", "BLUE"}});
  rig.Script({Line("WIDGET")});
  rig.Run(RemoveByStockNumber);
  EXPECT_TRUE(ScreenMatches(rig, "removal_individual_item"));
}

TEST(RemoveByStockNumber, ItemNotFound) {
  // In turn: an unknown number, an item with status C, a deleted one, a text one character longer
  // than the 18 of a stock number, and the right name in lower case.
  for (const char* typed : {"NOPE", "BOLT", "GONE", "WIDGETWIDGETWIDGETW", "widget"}) {
    SCOPED_TRACE(typed);
    test::Rig rig;
    StartWith(rig, {{"WIDGET", 'A', "5"}, {"BOLT", 'C', "5"}, {"GONE", ' ', "5"}});
    rig.Keys("\r").Keys(typed).Keys("\r");
    rig.Run(RemoveByStockNumber);
    // One pause in all: the empty line typed first is not treated as a stock number that was not
    // found.
    ASSERT_EQ(rig.io.pauses, std::vector<long>{3500});
    const std::string& at_pause = rig.io.screens_at_pauses[0];
    EXPECT_NE(at_pause.find("\n" + std::string(32, ' ') + "ITEM NOT FOUND!\n"), std::string::npos);
    EXPECT_EQ(at_pause.find("SEARCHING"), std::string::npos);
    EXPECT_EQ(rig.At(20, 33, 15), "   Q = Quit    ");
    EXPECT_EQ(rig.Bytes("INVENT2.DAT").substr(48, 6), "     5");
  }
}

// Five items fill the first block: the fifth is in the last slot the scan reaches, and is
// found like the first.
TEST(RemoveByStockNumber, TheItemInTheLastSlotIsFound) {
  test::Rig rig;
  StartWith(
      rig,
      {{"A1", 'A', "5"}, {"A2", 'A', "5"}, {"A3", 'A', "5"}, {"A4", 'A', "5"}, {"LAST", 'A', "5"}});
  ASSERT_EQ(rig.sys.ItemCount, 5);
  rig.Keys("LAST\r2\r");
  rig.Run(RemoveByStockNumber);
  EXPECT_EQ(Soh(rig, 5), "     3");
  EXPECT_TRUE(rig.io.pauses.empty()) << "not found";
}

TEST(RemoveByStockNumber, SearchingShownAboveFiftyItems) {
  // Sixty items are more than either capacity, so the capacity limits the count. The expectation
  // follows ItemCount itself, and exactly 50 must not show the word.
  for (float capacity : {51.0f, 52.0f}) {
    test::Rig rig;
    std::vector<Item> items(60, Item{"X", 'A', "1"});
    StartWith(rig, items, capacity);
    rig.Keys("NOPE\r");
    rig.Run(RemoveByStockNumber);
    ASSERT_EQ(rig.io.screens_at_pauses.size(), 1u);
    bool shown = rig.io.screens_at_pauses[0].find("\n\n\n" + std::string(9, ' ') + "SEARCHING") !=
                 std::string::npos;
    EXPECT_EQ(shown, rig.sys.ItemCount > 50) << rig.sys.ItemCount;
  }
}

TEST(RemoveByStockNumber, QuitReturnsToTheMenu) {
  test::Rig rig;
  StartWith(rig, {{"WIDGET", 'A', "5"}});
  // Q typed at the stock number prompt leaves the flow and is not looked up as an item.
  rig.Keys("1IQ\r");
  rig.Run(ItemSalesMenu);
  EXPECT_EQ(rig.At(2, 26, 27), "ITEM/SALES TRANSACTION MENU");
}

TEST(ItemSalesMenu, IsEntryThreeOfTheMainMenuAndReturnsThere) {
  test::Rig rig;
  rig.Install();
  rig.Keys("Y33");
  rig.RunProgram();
  // Three keys and the final wait: screen 2 is the transaction menu before the second 3, which
  // leads back to the main menu.
  ASSERT_EQ(rig.io.screens_at_keys.size(), 4u);
  EXPECT_NE(rig.io.screens_at_keys[2].find("ITEM/SALES TRANSACTION MENU"), std::string::npos);
  EXPECT_EQ(rig.At(2, 35, 9), "MAIN MENU");
}

}  // namespace
}  // namespace qs
