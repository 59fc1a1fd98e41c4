// The item screen's search and new item entry: the screens at their positions and the
// bytes both item files hold afterwards.
#include <gtest/gtest.h>

#include <string>

#include "tests/support/item_fixture.h"

namespace qs {
namespace {

using test::Blocks;
using test::DetailBytes;
using test::ItemBytes;
using test::kLabel1;
using test::kNoPono;
using test::kNoYtd;
using test::ReachesMainMenu;
using test::Rig;
using test::ShowsAt;

// INVENT.DAT holding `count` present items "S1", "S2", ...
std::string ManyItems(int count) {
  // The records are joined in slot order and padded to whole blocks once, at the end. Padding each
  // record by itself would shift the later ones away from their slots.
  std::string bytes;
  for (int i = 1; i <= count; ++i) bytes += ItemBytes("S" + std::to_string(i), 'A', kNoPono);
  return Blocks(bytes);
}

// The record bytes of a new item entered with the answers of EnterItem.
std::string EnteredDetail(const std::string& soh_right = "     7") {
  // The arguments follow the record, where the cost comes before the unit, while the typed answers
  // give the unit first: EA, then 1.25. The quantity on hand is spelled with its leading blanks
  // because entry stores it right-justified in six characters.
  return DetailBytes("MODEL 7", "1.25", "EA", "2.50", soh_right, "20", "5", "3", kNoYtd);
}
// Fields 2 to 9 and the confirmation.
const char* kFieldAnswers = "MODEL 7\rEA\r1.25\r2.50\r7\r20\r5\r3\rY";

TEST(ItemEntry, NewItemIsStoredInBothFilesAndShown) {
  Rig rig;
  rig.Install();
  rig.Start();
  // The first return ends the stock number. Each of the eight field answers carries its own
  // return, but the final Y does not, as the confirmation takes a single key.
  rig.Keys("ABC\r").Keys(kFieldAnswers);
  // Runs the item screen from a new search until it leaves for the main menu (true) or is still
  // waiting when the typed keys run out (false). The screen, the counters and the files have their
  // final state after this call, so the checks must follow it.
  EXPECT_FALSE(ReachesMainMenu(rig));

  EXPECT_EQ(rig.Bytes("INVENT.DAT"), Blocks(ItemBytes("ABC", 'A', kNoPono)));
  EXPECT_EQ(rig.Bytes("INVENT2.DAT"), Blocks(EnteredDetail()));
  // Within the run the new item counts as one. Once a file is read back at a start, the zero
  // records filling up its block are counted too, which is why other tests expect 5 for fewer
  // items.
  EXPECT_EQ(rig.sys.ItemCount, 1);
  // The index is counted from 1 and holds the stock number padded to its full 18 characters, here
  // 3 + 15.
  EXPECT_EQ(rig.sys.StockIndex[1], "ABC" + std::string(15, ' '));
  // The view of the new item on a cleared screen.
  EXPECT_EQ(rig.Row(1), kLabel1 + "ABC" + std::string(34, ' ') + "12/21/26   ");
  // The type takes 30 characters in the record, so MODEL 7 is followed by 23 blanks of its own
  // field and one more blank printed after it.
  EXPECT_TRUE(ShowsAt(rig, 2, 1, "2.           MODEL #/TYPE ----> MODEL 7" + std::string(24, ' ')));
  EXPECT_TRUE(ShowsAt(rig, 3, 1, "3.           CONTROL/UNIT ----> EA "));
  EXPECT_TRUE(ShowsAt(rig, 4, 1, "4.           YOUR COST -------> 1.25     "));
  EXPECT_TRUE(ShowsAt(rig, 5, 1, "5.           SELLING COST ----> 2.50     "));
  // Quantities are right-justified: six columns starting at column 33, then one blank. The costs
  // and the supplier are left-justified instead.
  EXPECT_TRUE(ShowsAt(rig, 6, 1, "6.    CURRENT QTY. ON HAND --->      7 "));
  EXPECT_TRUE(ShowsAt(rig, 7, 1, "7.    AVERAGE QTY. ON HAND --->     20 "));
  EXPECT_TRUE(ShowsAt(rig, 8, 1, "8.           REORDER LEVEL --->     5 "));
  EXPECT_TRUE(ShowsAt(rig, 9, 1, "9.           SUPPLIER --------> 3  "));
  EXPECT_EQ(rig.Row(10), std::string(80, ' '));
  EXPECT_TRUE(ShowsAt(rig, 11, 1, "      YEAR-TO-DATE TOTAL -----> 0  "));
  EXPECT_TRUE(ShowsAt(rig, 21, 1, "Your Selection:  "));
  EXPECT_EQ(rig.Row(23),
            "     D = Delete                 E = Edit               RET = Just Looking" +
                std::string(7, ' '));
}

TEST(ItemEntry, EntryAsksBelowTheStockNumberWithEndMarks) {
  // The end mark stands just past the widest answer a field takes, at column 33 plus that width:
  // 33 + 18 = 51 for the stock number, 33 + 25 = 58 for the type, 33 + 2 = 35 for the unit and the
  // supplier, 33 + 8 = 41 for a cost.
  const struct {
    const char* keys;
    int row, mark_col;
  } cases[] = {
      {"", 1, 51},
      {"ABC\r", 2, 58},
      {"ABC\rT\r", 3, 35},
      {"ABC\rT\rEA\r", 4, 41},
      {"ABC\rT\rEA\r1\r2\r", 6, 39},
      {"ABC\rT\rEA\r1\r2\r3\r4\r", 8, 38},
      {"ABC\rT\rEA\r1\r2\r3\r4\r5\r", 9, 35},
  };
  for (const auto& c : cases) {
    Rig rig;
    rig.Install();
    rig.Start();
    // The keys stop right after a return, so the run ends while the next field is waiting and its
    // empty question can be examined.
    rig.Keys(c.keys);
    EXPECT_FALSE(ReachesMainMenu(rig));
    EXPECT_EQ(rig.At(c.row, c.mark_col, 1), "*") << c.keys;
    EXPECT_EQ(rig.sys.screen.row(), c.row) << c.keys;
    EXPECT_EQ(rig.sys.screen.col(), 33) << c.keys;
    // The date gives way to NEW ITEM in the same eight columns once a stock number has been typed
    // that no item has.
    EXPECT_EQ(rig.At(1, 70, 8), c.row == 1 ? "12/21/26" : "NEW ITEM") << c.keys;
  }
}

TEST(ItemEntry, QuantityOnHandAtOrBelowZeroIsStoredAsZero) {
  // The results fit a comparison as text with "0", not as a number. A blank, a minus sign and a
  // period sort before the digit 0, so " 5" and ".5" become zero although their values are above
  // it, while "05" and "x" sort after "0" and are kept.
  const struct {
    const char* typed;
    const char* stored;
  } cases[] = {
      {"", "     0"},   {"0", "     0"},  {"-3", "     0"}, {" 5", "     0"},
      {".5", "     0"}, {"05", "    05"}, {"12", "    12"}, {"x", "     x"},
  };
  for (const auto& c : cases) {
    Rig rig;
    rig.Install();
    rig.Start();
    // The tested quantity is the fifth answer after the stock number; the return that ends it
    // opens the next string, so an empty case is a bare return.
    rig.Keys("ABC\rMODEL 7\rEA\r1.25\r2.50\r").Keys(c.typed).Keys("\r20\r5\r3\rY");
    EXPECT_FALSE(ReachesMainMenu(rig));
    EXPECT_EQ(rig.Bytes("INVENT2.DAT"), Blocks(EnteredDetail(c.stored))) << "[" << c.typed << "]";
  }
}

TEST(ItemEntry, FullWidthsAreStoredAndEmptyAnswersBlank) {
  Rig rig;
  rig.Install();
  rig.Start();
  const std::string stock(18, 'S'), typ = "TTTTTTTTTTTTTTTTTTTTTTTTT";  // 18 and 25
  // Every answer fills its field to the last character, so a limit one character too small would
  // make the screen ask again and shift all later answers.
  rig.Keys(stock + "\r" + typ + "\rCU\r12345678\r87654321\r123456\r654321\r12345\r99\rY");
  EXPECT_FALSE(ReachesMainMenu(rig));
  EXPECT_EQ(rig.Bytes("INVENT.DAT"), Blocks(ItemBytes(stock, 'A', kNoPono)));
  // Entry takes 25 characters for the type but the record keeps 30, hence the five blanks. The
  // unit CU lands between the two costs although it was typed before both.
  EXPECT_EQ(rig.Bytes("INVENT2.DAT"), Blocks(typ + "     " + "12345678" + "CU" + "87654321" +
                                             "123456" + "654321" + "12345" + "99" + kNoYtd));

  Rig empty;
  empty.Install();
  empty.Start();
  // One return ends the stock number E and eight more leave fields 2 to 9 empty.
  empty.Keys("E\r\r\r\r\r\r\r\r\rY");
  EXPECT_FALSE(ReachesMainMenu(empty));
  // The 48 blanks are type 30, cost 8, unit 2 and selling cost 8. The empty quantity on hand turns
  // into a right-justified 0, and the 13 blanks after it are average 6, reorder level 5 and
  // supplier 2.
  EXPECT_EQ(empty.Bytes("INVENT2.DAT"),
            Blocks(std::string(48, ' ') + "     0" + std::string(13, ' ') + kNoYtd));
}

TEST(ItemEntry, TooLongAnswersAreClearedAndAskedAgain) {
  // A 19-character stock number: the row is cleared from column 32 and asked again.
  Rig rig;
  rig.Install();
  rig.Start();
  rig.Keys(std::string(19, 'S') + "\r");
  EXPECT_FALSE(ReachesMainMenu(rig));
  EXPECT_EQ(rig.Row(1), kLabel1 + std::string(18, ' ') + "*" + std::string(18, ' ') + "12/21/26" +
                            std::string(3, ' '));
  EXPECT_EQ(rig.sys.screen.col(), 33);
  // Row 2 is still blank, so the long number was not taken and field 2 has not been asked.
  EXPECT_EQ(rig.Row(2), std::string(80, ' '));

  // A 26-character type: cleared from column 33 and asked again on the same row.
  Rig typ;
  typ.Install();
  typ.Start();
  typ.Keys("ABC\r" + std::string(26, 'T') + "\r");
  EXPECT_FALSE(ReachesMainMenu(typ));
  // Columns 1 to 32 keep the label, 33 to 57 are blank again and the mark is back in column 58.
  EXPECT_EQ(typ.Row(2),
            "2.           MODEL #/TYPE ----> " + std::string(25, ' ') + "*" + std::string(22, ' '));
  EXPECT_EQ(typ.sys.screen.row(), 2);
  EXPECT_EQ(typ.sys.screen.col(), 33);
  EXPECT_EQ(typ.Row(3), std::string(80, ' '));

  Rig again;
  again.Install();
  again.Start();
  // The refused type is followed by a valid one and the remaining answers. The bytes checked below
  // prove that none of the 26 characters leaks into a later field.
  again.Keys("ABC\r" + std::string(26, 'T') + "\rT\rEA\r1\r2\r3\r4\r5\r6\rY");
  EXPECT_FALSE(ReachesMainMenu(again));
  EXPECT_EQ(again.Bytes("INVENT2.DAT"),
            Blocks(DetailBytes("T", "1", "EA", "2", "3", "4", "5", "6", kNoYtd)));
}

TEST(ItemEntry, XAbandonsTheEntryAndLowerCaseXIsAValue) {
  // X is tried at the first and the last field after the stock number, so the entry can be
  // abandoned at either end.
  for (const char* keys : {"ABC\rX\r", "ABC\rT\rEA\r1\r2\r3\r4\r5\rX\r"}) {
    Rig rig;
    rig.Install();
    rig.Start();
    rig.Keys(keys);
    EXPECT_FALSE(ReachesMainMenu(rig));
    // Nothing reaches the files before the confirmation, so an abandoned entry leaves both empty
    // and the slot unused.
    EXPECT_EQ(rig.Bytes("INVENT.DAT"), "") << keys;
    EXPECT_EQ(rig.Bytes("INVENT2.DAT"), "") << keys;
    EXPECT_EQ(rig.sys.ItemCount, 0);
    // A fresh search.
    EXPECT_EQ(rig.Dump(), kLabel1 + std::string(18, ' ') + "*" + std::string(18, ' ') +
                              "12/21/26\n" + std::string(24, '\n'))
        << keys;
  }
  Rig rig;
  rig.Install();
  rig.Start();
  rig.Keys("ABC\rx\rEA\r1.25\r2.50\r7\r20\r5\r3\rY");
  EXPECT_FALSE(ReachesMainMenu(rig));
  EXPECT_EQ(rig.Bytes("INVENT2.DAT"),
            Blocks(DetailBytes("x", "1.25", "EA", "2.50", "     7", "20", "5", "3", kNoYtd)));
}

TEST(ItemEntry, ConfirmationInEitherCase) {
  const struct {
    char answer;
    bool saved;
    bool warned;
  } cases[] = {{'Y', true, false}, {'y', true, true}, {'N', false, false}, {'n', false, true}};
  for (const auto& c : cases) {
    Rig rig;
    rig.Install();
    rig.Start();
    rig.Keys("ABC\rMODEL 7\rEA\r1.25\r2.50\r7\r20\r5\r3\r").Keys(std::string(1, c.answer));
    EXPECT_FALSE(ReachesMainMenu(rig));
    EXPECT_EQ(rig.Bytes("INVENT2.DAT"), c.saved ? Blocks(EnteredDetail()) : "") << c.answer;
    EXPECT_EQ(rig.sys.ItemCount, c.saved ? 1 : 0) << c.answer;
    // A lower case answer has the same effect as its capital but costs one pause of 2500 first; a
    // capital answer causes none.
    EXPECT_EQ(rig.io.pauses, c.warned ? std::vector<long>{2500} : std::vector<long>{}) << c.answer;
    EXPECT_EQ(rig.At(1, 1, 32), kLabel1) << c.answer;
    // After a save the view shows the stock number; after a refusal the field is blank because a
    // new search has begun.
    EXPECT_EQ(rig.At(1, 33, 3), c.saved ? "ABC" : "   ") << c.answer;
  }
}

TEST(ItemEntry, SearchingNoticeFromFiftyItems) {
  // With the capacity one above the item count the next slot is refused, so the screen
  // stays as the search left it.
  for (int count : {49, 50}) {
    Rig rig;
    // The highest usable slot is the capacity minus one. With 49 items and a capacity of 50, slot
    // 50 is therefore refused.
    rig.Install(static_cast<float>(count + 1));
    rig.WriteBytes("INVENT.DAT", ManyItems(count));
    rig.Start();
    // The first return ends the stock number, the second answers the capacity message.
    rig.Keys("NEW\r\r");
    EXPECT_TRUE(ReachesMainMenu(rig)) << count;
    // An empty queue shows that the message really waited for the second return.
    EXPECT_TRUE(rig.io.keys.empty());
    if (count == 49) {
      // Without the searching notice the message continues on row 1 behind the number. From 50
      // items on the notice takes row 2 and pushes the message down to row 3.
      EXPECT_TRUE(ShowsAt(rig, 1, 33, "NEW MAXIMUM ITEM CAPACITY! "));
      EXPECT_EQ(rig.Row(2), std::string(80, ' '));
    } else {
      EXPECT_TRUE(ShowsAt(rig, 1, 33, "NEW "));
      EXPECT_TRUE(ShowsAt(rig, 2, 1, "   SEARCHING "));
      EXPECT_TRUE(ShowsAt(rig, 3, 1, " MAXIMUM ITEM CAPACITY! "));
    }
  }
}

TEST(ItemEntry, CapacityRefusesNewItemsButFindsExistingOnes) {
  // CAPACITY 26: slots 1 to 25; CAPACITY 2000, as setup writes it: slots 1 to 1999.
  const struct {
    float capacity;
    int count;
  } cases[] = {{26, 25}, {2000, 1999}};
  for (const auto& c : cases) {
    Rig rig;
    rig.Install(c.capacity);
    rig.WriteBytes("INVENT.DAT", ManyItems(c.count));
    rig.Start();
    ASSERT_EQ(rig.sys.ItemCount, c.count);
    rig.Keys("NEW\r\r");
    EXPECT_TRUE(ReachesMainMenu(rig)) << c.count;
    EXPECT_EQ(rig.Bytes("INVENT.DAT"), ManyItems(c.count));
    // The refusal comes before any field is asked, so not even a detail record is written.
    EXPECT_EQ(rig.Bytes("INVENT2.DAT"), "");
    EXPECT_EQ(rig.sys.ItemCount, c.count);

    const std::string last = "S" + std::to_string(c.count);
    // A full file must still be searchable: the last item, S25 or S1999, is found in its slot.
    rig.Keys(last + "\r");
    EXPECT_FALSE(ReachesMainMenu(rig));
    EXPECT_EQ(rig.sys.CurrentSlot, c.count);
    // This text belongs to the view of a stored item, which tells a found item from a new entry.
    EXPECT_EQ(rig.At(23, 56, 18), "RET = Just Looking");
    EXPECT_EQ(rig.At(1, 33, 18), last + std::string(18 - last.size(), ' '));
  }
}

TEST(ItemEntry, EverySlotBelowTheCapacityTakesANewItem) {
  // Slot `slot`, the last, keeps the stock number NEW without a present item (as a deletion
  // earlier in a run leaves it): the new item is entered there, in both files, and found.
  for (int slot : {1500, 1999}) {
    SCOPED_TRACE(slot);
    Rig rig;
    rig.Install(2000);
    std::string items;
    for (int i = 1; i < slot; ++i) items += ItemBytes("S" + std::to_string(i), 'A', kNoPono);
    // The blank status is what makes the slot free to enter, while the matching stock number is
    // what leads the search to it.
    rig.WriteBytes("INVENT.DAT", Blocks(items + ItemBytes("NEW", ' ', kNoPono)));
    rig.Start();
    ASSERT_EQ(rig.sys.ItemCount, slot);
    rig.Keys("NEW\r").Keys(kFieldAnswers);
    EXPECT_FALSE(ReachesMainMenu(rig));
    EXPECT_EQ(rig.sys.CurrentSlot, slot);
    // The files are compared inside EXPECT_TRUE, so a mismatch does not print both strings, which
    // run to almost 50,000 characters for slot 1999.
    EXPECT_TRUE(rig.Bytes("INVENT.DAT") == Blocks(items + ItemBytes("NEW", 'A', kNoPono)));
    const std::string details = rig.Bytes("INVENT2.DAT");
    // A shorter file must stop the test here, since substr throws when its start lies beyond the
    // end.
    ASSERT_GE(details.size(), static_cast<std::size_t>(slot) * EnteredDetail().size());
    // The record of slot 1500 starts after 1499 record lengths. The records before it are not
    // compared, as no details were stored for those items.
    EXPECT_EQ(details.substr((slot - 1) * EnteredDetail().size(), EnteredDetail().size()),
              EnteredDetail());
    // With the status now A, the same number opens the view instead of another entry.
    rig.Keys("NEW\r");
    EXPECT_FALSE(ReachesMainMenu(rig));
    EXPECT_EQ(rig.sys.CurrentSlot, slot);
    EXPECT_EQ(rig.At(23, 56, 18), "RET = Just Looking");
  }
}

TEST(ItemEntry, EmptyStockNumberGoesToTheMainMenu) {
  Rig rig;
  rig.Install();
  rig.Start();
  rig.Keys("\r");
  EXPECT_TRUE(ReachesMainMenu(rig));
  EXPECT_EQ(rig.Bytes("INVENT.DAT"), "");
}

TEST(ItemEntry, ItemsOnOrderAreNeverOfferedForEntry) {
  // "C": placed on an order that was never completed; still the item, not a free slot.
  for (char stat : {'A', 'O', 'C'}) {
    Rig rig;
    rig.Install();
    const std::string item = ItemBytes("KEEP", stat, " 17   ");
    rig.WriteBytes("INVENT.DAT", Blocks(item));
    rig.WriteBytes("INVENT2.DAT", Blocks(EnteredDetail()));
    rig.Start();
    rig.Keys("KEEP\r");
    EXPECT_FALSE(ReachesMainMenu(rig));
    // The date in place of NEW ITEM shows that the search found the item and did not start an
    // entry.
    EXPECT_EQ(rig.At(1, 70, 8), "12/21/26") << stat;
    EXPECT_EQ(rig.At(21, 1, 16), "Your Selection: ") << stat;
    EXPECT_EQ(rig.At(1, 33, 18), "KEEP              ") << stat;
    EXPECT_EQ(rig.Bytes("INVENT.DAT"), Blocks(item));
  }
}

TEST(ItemEntry, DeletedStockNumberTypedAgain) {
  Rig rig;
  rig.Install();
  const std::string old_detail =
      DetailBytes("OLD TYPE", "9", "BX", "19", "1", "2", "3", "4", "     40");
  rig.WriteBytes("INVENT.DAT",
                 Blocks(ItemBytes("OLD", 'A', " 17   ") + ItemBytes("OTHER", 'A', kNoPono)));
  rig.WriteBytes("INVENT2.DAT", Blocks(old_detail + EnteredDetail()));
  rig.Start();
  // Deleted, then entered again in the same run: its old slot, ItemCount unchanged, and
  // the purchase-order number and year-to-date total of the old item kept.
  rig.Keys("OLD\rDY");
  EXPECT_FALSE(ReachesMainMenu(rig));
  // Deleting blanks the stock number and the status but leaves the six characters of the
  // purchase-order number in the record.
  EXPECT_EQ(rig.Bytes("INVENT.DAT"),
            Blocks(ItemBytes("", ' ', " 17   ") + ItemBytes("OTHER", 'A', kNoPono)));
  // NEW is the type, three returns leave the unit and both costs empty, 6 is the quantity on hand
  // and three more returns skip fields 7 to 9.
  rig.Keys("OLD\rNEW\r\r\r\r6\r\r\r\rY");
  EXPECT_FALSE(ReachesMainMenu(rig));
  // The index in memory still holds OLD after the deletion, so the search leads back to slot 1.
  EXPECT_EQ(rig.sys.CurrentSlot, 1);
  EXPECT_EQ(rig.sys.ItemCount, 5);  // the zero records 3 to 5 of the first block count too
  EXPECT_EQ(rig.Bytes("INVENT.DAT"),
            Blocks(ItemBytes("OLD", 'A', " 17   ") + ItemBytes("OTHER", 'A', kNoPono)));
  const std::string reentered = DetailBytes("NEW", "", "", "", "     6", "", "", "", "     40");
  EXPECT_EQ(rig.Bytes("INVENT2.DAT"), Blocks(reentered + EnteredDetail()));
  EXPECT_TRUE(ShowsAt(rig, 11, 7, "YEAR-TO-DATE TOTAL -----> 40 "));

  // Deleted, then typed after a restart: not found any more, so the next slot.
  rig.Keys("OLD\rDY");
  EXPECT_FALSE(ReachesMainMenu(rig));
  rig.Start();
  // A start rebuilds the index from the file, where the number is blank, so slot 1 can no longer
  // be matched.
  EXPECT_EQ(rig.sys.StockIndex[1], std::string(18, ' '));
  rig.Keys("OLD\rT\r\r\r\r\r\r\r\rY");
  EXPECT_FALSE(ReachesMainMenu(rig));
  // Five records were counted at the start, three of them zero, so the next slot is 5 + 1 = 6.
  EXPECT_EQ(rig.sys.CurrentSlot, 6);
  EXPECT_EQ(rig.sys.ItemCount, 6);
  // The three zero records of 25 bytes stay in place as slots 3 to 5. The item in slot 6 has no
  // purchase-order number to inherit.
  EXPECT_EQ(rig.Bytes("INVENT.DAT"),
            Blocks(ItemBytes("", ' ', " 17   ") + ItemBytes("OTHER", 'A', kNoPono) +
                   std::string(3 * 25, '\0') + ItemBytes("OLD", 'A', kNoPono)));
}

TEST(ItemEntry, FromTheMainMenuAndBack) {
  // The date confirmed, entry 1, a new item, back through the search, exit.
  Rig rig;
  rig.Install();
  // Y confirms the date and 1 opens the item screen. After the entry one return leaves the view,
  // an empty stock number leaves the search and 7 exits.
  rig.Keys("Y1ABC\r").Keys(kFieldAnswers).Keys("\r\r7");
  // Runs everything from the date question on, so Start is not called beforehand as in the other
  // tests.
  rig.RunProgram();
  EXPECT_TRUE(rig.sys.exit_requested);
  EXPECT_TRUE(rig.io.keys.empty());
  EXPECT_EQ(rig.Bytes("INVENT.DAT"), Blocks(ItemBytes("ABC", 'A', kNoPono)));
  EXPECT_EQ(rig.Bytes("INVENT2.DAT"), Blocks(EnteredDetail()));
}

}  // namespace
}  // namespace qs
