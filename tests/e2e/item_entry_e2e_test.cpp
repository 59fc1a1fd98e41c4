// The item screen in a real terminal: an item entered in one run is found in the next.
#include <gtest/gtest.h>

#include <string>

#include "tests/support/harness.h"
#include "tests/support/tmux_session.h"

namespace qs {
namespace {

// Types a new item into the program in a tmux terminal, ends the program, then starts it again
// over the same data files and looks the item up. Between the two runs both inventory files are
// compared byte for byte, so a failure shows whether saving or reading back went wrong. Keys
// follow a wait for the text that asks for them, because a key sent early could land on another
// screen.
const std::string kLabel1 = "1.           STOCK NUMBER ----> ";

class ItemEntryEndToEnd : public test::TmuxTest {};

TEST_F(ItemEntryEndToEnd, AnItemEnteredBeforeARestartIsFoundByItsStockNumber) {
  WriteInstallation();
  Write("INVENT.DAT", test::Blocks(test::ItemBytes("BOLT", 'A')));
  Write("INVENT2.DAT",
        test::Blocks(test::DetailBytes("HEX 1/4", "0.10", "EA", "0.25", "40", "50", "10", "1")));

  ToMainMenu();
  Keys("1");
  ASSERT_TRUE(WaitFor(kLabel1)) << Screen();
  Keys("ABC-100\r");
  ASSERT_TRUE(WaitFor("NEW ITEM")) << Screen();
  // answers[k] is typed at labels[k], so both arrays must keep the screen's order, and the loop
  // bound of 8 must follow their length.
  const char* answers[] = {"MODEL 7", "EA", "1.25", "2.50", "7", "20", "5", "3"};
  const char* labels[] = {"2.           MODEL #/TYPE ----> ", "3.           CONTROL/UNIT ----> ",
                          "4.           YOUR COST -------> ", "5.           SELLING COST ----> ",
                          "6.    CURRENT QTY. ON HAND ---> ", "7.    AVERAGE QTY. ON HAND ---> ",
                          "8.           REORDER LEVEL ---> ", "9.           SUPPLIER --------> "};
  for (int k = 0; k < 8; ++k) {
    ASSERT_TRUE(WaitFor(labels[k])) << Screen();
    Keys(std::string(answers[k]) + "\r");
  }
  ASSERT_TRUE(WaitFor("Is Info Correct    [Y/N] ?")) << Screen();
  Keys("Y");
  ASSERT_TRUE(WaitFor("RET = Just Looking")) << Screen();
  Keys("\r");  // back to the search
  // The item view shows the stock number label too, so waiting for that label alone could match
  // the old screen. The view has to be gone first.
  ASSERT_TRUE(tmux_->WaitForGone("RET = Just Looking")) << Screen();
  ASSERT_TRUE(WaitFor(kLabel1)) << Screen();
  // An empty stock number leaves the search for the menu.
  Keys("\r");
  ASSERT_TRUE(WaitFor("Your Selection:")) << Screen();
  ExitProgram();
  // The first block holds BOLT and four empty slots: the new item takes slot 6.
  EXPECT_EQ(Bytes("INVENT.DAT"),
            test::Blocks(test::ItemBytes("BOLT", 'A') + std::string(4 * 25, '\0') +
                         test::ItemBytes("ABC-100", 'A')));
  // The detail goes into slot 6 as well, at offset 5 * 74 = 370. The file keeps cost before unit,
  // while the screen asks for unit first.
  EXPECT_EQ(Bytes("INVENT2.DAT"),
            test::Blocks(test::DetailBytes("HEX 1/4", "0.10", "EA", "0.25", "40", "50", "10", "1") +
                         std::string(4 * 74, '\0') +
                         test::DetailBytes("MODEL 7", "1.25", "EA", "2.50", "7", "20", "5", "3")));

  tmux_->Stop();
  ToMainMenu();
  Keys("1");
  ASSERT_TRUE(WaitFor(kLabel1)) << Screen();
  Keys("ABC-100\r");
  // The same stock number led to NEW ITEM in the first run; now it opens the stored item.
  ASSERT_TRUE(WaitFor("RET = Just Looking")) << Screen();
  // The view is drawn over the search, whose end mark stays after the stock number.
  EXPECT_EQ(Row(1),
            kLabel1 + "ABC-100" + std::string(11, ' ') + "*" + std::string(18, ' ') + "12/21/26");
  EXPECT_EQ(Row(2), "2.           MODEL #/TYPE ----> MODEL 7");
  EXPECT_EQ(Row(3), "3.           CONTROL/UNIT ----> EA");
  EXPECT_EQ(Row(4), "4.           YOUR COST -------> 1.25");
  EXPECT_EQ(Row(5), "5.           SELLING COST ----> 2.50");
  // Both quantities are right-aligned in six columns, the reorder level in five.
  EXPECT_EQ(Row(6), "6.    CURRENT QTY. ON HAND --->      7");
  EXPECT_EQ(Row(7), "7.    AVERAGE QTY. ON HAND --->     20");
  EXPECT_EQ(Row(8), "8.           REORDER LEVEL --->     5");
  EXPECT_EQ(Row(9), "9.           SUPPLIER --------> 3");
  EXPECT_EQ(Row(11), "      YEAR-TO-DATE TOTAL -----> 0");
  EXPECT_EQ(Row(23), "     D = Delete                 E = Edit               RET = Just Looking");
  Keys("\r");
  ASSERT_TRUE(tmux_->WaitForGone("RET = Just Looking")) << Screen();
  Keys("\r");
  ASSERT_TRUE(WaitFor("Your Selection:")) << Screen();
  ExitProgram();
}

}  // namespace
}  // namespace qs
