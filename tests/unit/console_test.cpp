// Screen helpers: typed lines, single keys, ConfirmPrompt, ReturnPause and MenuFrame; the
// slot of a typed stock number.
#include "console/console.h"

#include <gtest/gtest.h>

#include "console/steps.h"
#include "model/item_store.h"
#include "tests/support/harness.h"

namespace qs {
namespace {

using test::Rig;

TEST(Console, TypedLineEchoesAndBackspaceCorrects) {
  Rig rig;
  std::string got;
  // The backspace removes the X, so C takes its place and the line reads ABC.
  rig.Keys("ABX\bC\r");
  rig.Run([&](System& s) {
    WriteAt(s, 4, 10, "NAME: ");
    got = ReadLine(s);
  });
  EXPECT_EQ(got, "ABC");
  // The prompt fills columns 10 to 15 and the text 16 to 18. Column 19 is blank again, which is
  // where the cursor is expected.
  EXPECT_EQ(rig.At(4, 10, 10), "NAME: ABC ");
  EXPECT_EQ(rig.sys.screen.row(), 4);
  EXPECT_EQ(rig.sys.screen.col(), 19);  // just after the text
  EXPECT_FALSE(rig.sys.screen.cursor_visible());
  // While the line was typed the cursor was visible.
  rig.Keys("Q\r");
  // With true as the second argument the cursor moves on to the start of the next row after
  // Return, here from row 4 to row 5. Without it, it stays behind the text.
  rig.Run([&](System& s) { got = ReadLine(s, true); });
  EXPECT_EQ(rig.sys.screen.col(), 1);
  EXPECT_EQ(rig.sys.screen.row(), 5);
}

TEST(Console, TypedLineTakesEightyCharactersAndMore) {
  Rig rig;
  std::string got;
  // One hundred characters are more than a screen row holds, yet the whole line must come back
  // uncut.
  rig.Keys(std::string(100, 'k') + "\r");
  rig.Run([&](System& s) { got = ReadLine(s); });
  EXPECT_EQ(got, std::string(100, 'k'));
}

TEST(Console, ConfirmPromptTakesCapitalsAndWarnsOnLowerCase) {
  struct Case {
    std::string keys;
    char answer;
    std::string row23;
    std::size_t pauses;
  } cases[] = {
      {"xY", 'Y', "Is Info Correct    [Y/N] ? Y", 0},
      {"N", 'N', "Is Info Correct    [Y/N] ? N", 0},
      {"y", 'y', "PLEASE TURN ON YOUR <CAPS> KEY!!!", 1},
      {"n", 'n', "PLEASE TURN ON YOUR <CAPS> KEY!!!", 1},
  };
  for (const auto& c : cases) {
    Rig rig;
    char got = 0;
    rig.Keys(c.keys);
    rig.Run([&](System& s) { got = ConfirmPrompt(s); });
    EXPECT_EQ(got, c.answer) << c.keys;
    EXPECT_EQ(rig.At(23, 1, static_cast<int>(c.row23.size())), c.row23) << c.keys;
    // An ASSERT, because the next check reads the first pause and there must be one.
    ASSERT_EQ(rig.io.pauses.size(), c.pauses);
    if (c.pauses) {
      EXPECT_EQ(rig.io.pauses[0], 2500);
    }
  }
}

TEST(Console, ConfirmPromptWithAnOtherKeyKeepsWaitingAndShowsNothing) {
  Rig rig;
  rig.Keys("x");
  rig.Run([](System& s) { ConfirmPrompt(s); });
  // The prompt with its trailing blank is 27 characters, and 53 blanks fill the row to 80. An
  // echoed x would show at column 28.
  EXPECT_EQ(rig.Row(23), "Is Info Correct    [Y/N] ? " + std::string(53, ' '));
}

TEST(Console, WaitForKeyTakesOnlyTheKeysNamed) {
  const struct {
    std::string keys;
    std::string wanted;
    char got;
    std::size_t left;  // keys still queued
  } cases[] = {
      {"yYN", "YN", 'Y', 1},  // lower case is another key
      {"\rQ", "YNQ", 'Q', 0},
      {"AI", "AI", 'A', 1},
      {"nxN", "YN", 'N', 0},
  };
  for (const auto& c : cases) {
    Rig rig;
    rig.Keys(c.keys);
    char got = 0;
    rig.Run([&](System& s) { got = WaitForKey(s, c.wanted); });
    EXPECT_EQ(got, c.got) << c.keys;
    EXPECT_EQ(rig.io.keys.size(), c.left) << c.keys;
    // A fresh rig supplies the untouched screen to compare with, so any echo or prompt would make
    // the dumps differ.
    EXPECT_EQ(rig.Dump(), Rig().Dump()) << "nothing is shown";
  }
  // An arrow key is none of them.
  Rig rig;
  // The queue is filled directly because kOtherKey is a key code, not a character of a string. The
  // answer starts as true, so false can only come from the N.
  rig.io.keys = {kOtherKey, 'N'};
  bool yes = true;
  rig.Run([&](System& s) { yes = AskYesNo(s); });
  EXPECT_FALSE(yes);
}

TEST(Console, StepsRunUntilAnEndOrAStepWithoutEntry) {
  enum class Step { kA, kB, kC, kDone };
  struct Trace {
    std::string seen;
  };
  Rig rig;
  Trace trace;
  // Step A runs with one letter seen and goes to B, B adds the second and returns to A, and A then
  // sees three letters and ends. The trace is therefore "aba".
  const Step end = RunSteps<Step, Trace>(rig.sys, trace, Step::kA, {Step::kDone},
                                         {{Step::kA,
                                           [](System&, Trace& t) {
                                             t.seen += 'a';
                                             return t.seen.size() < 3 ? Step::kB : Step::kDone;
                                           }},
                                          {Step::kB, [](System&, Trace& t) {
                                             t.seen += 'b';
                                             return Step::kA;
                                           }}});
  EXPECT_EQ(end, Step::kDone);
  EXPECT_EQ(trace.seen, "aba");
  trace.seen.clear();
  // Step C is neither a listed end nor in the table, so the run stops there and hands C back. The
  // extra parentheses keep the commas of the template arguments from splitting the macro's
  // arguments.
  EXPECT_EQ((RunSteps<Step, Trace>(rig.sys, trace, Step::kB, {Step::kDone},
                                   {{Step::kB,
                                     [](System&, Trace& t) {
                                       t.seen += 'b';
                                       return Step::kC;
                                     }}})),
            Step::kC);
  EXPECT_EQ(trace.seen, "b");
}

TEST(Console, MenuFrameAndEntryNumbers) {
  Rig rig;
  rig.Run([](System& s) {
    MenuFrame(s, 35, "MAIN MENU");
    // Writing an empty text only places the cursor, and the number then starts at column 26.
    WriteAt(s, 7, 26, "");
    WriteNumber(s, 1, true);
    WriteAt(s, 7, 28, " .... Enter/Edit Items", true);
  });
  EXPECT_EQ(rig.Row(1), std::string(80, '\xb1'));
  // The title starts at column 35: one border character and 33 blanks come before it, and 36
  // blanks bring the closing border to column 80.
  EXPECT_EQ(rig.Row(2),
            "\xb1" + std::string(33, ' ') + "MAIN MENU" + std::string(36, ' ') + "\xb1");
  EXPECT_EQ(rig.Row(3), std::string(80, '\xb1'));
  // The entry text starts on the trailing blank of the number.
  EXPECT_EQ(rig.At(7, 26, 24), " 1 .... Enter/Edit Items");
}

TEST(Console, FindSlot) {
  Rig rig;
  rig.sys.ItemCount = 4;
  auto pad = [](std::string s) {
    s.resize(18, ' ');
    return s;
  };
  // Slot 1 holds zero bytes instead of blanks and matches none of the typed numbers. XY stands in
  // slots 2 and 4 to show that the first match wins.
  rig.sys.StockIndex[1] = std::string(18, '\0');
  rig.sys.StockIndex[2] = pad("XY");
  rig.sys.StockIndex[3] = pad("AB");
  rig.sys.StockIndex[4] = pad("XY");
  struct Case {
    std::string typed;
    long slot;
  } cases[] = {{"AB", 3}, {"AB  ", 3}, {"ab", 5}, {" AB", 5}, {"XY", 2}};
  for (const auto& c : cases) {
    EXPECT_EQ(FindSlot(rig.sys, c.typed), c.slot) << "[" << c.typed << "]";
    EXPECT_EQ(IndexText(c.typed).size(), 18u);
  }
  rig.sys.ItemCount = 0;
  // Slot 3 still holds AB, but the count is now 0, so the entry is not looked at and the first
  // slot is offered.
  EXPECT_EQ(FindSlot(rig.sys, "AB"), 1);
}

TEST(Console, ReturnIsTheCharacterOfRetkey) {
  Rig rig;
  // The code of the Return key is taken from the machine settings. With 13 set, a line feed (10)
  // does not count as Return.
  rig.sys.machine.RETKEY = 13;
  EXPECT_TRUE(IsReturn(rig.sys, 13));
  EXPECT_FALSE(IsReturn(rig.sys, 10));
  rig.sys.machine.RETKEY = 0;  // MACHINE.DAT not loaded: Return is not recognised
  EXPECT_FALSE(IsReturn(rig.sys, 13));
}

}  // namespace
}  // namespace qs
