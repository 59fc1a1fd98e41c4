// The item view, delete and edit: the screens at their positions, the protections of
// items on order and the bytes both item files hold afterwards.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "storage/records.h"
#include "tests/support/item_fixture.h"
#include "text/number_text.h"

namespace qs {
namespace {

using test::Blocks;
using test::DetailBytes;
using test::ItemBytes;
using test::kLabel1;
using test::ReachesMainMenu;
using test::Rig;
using test::ShowsAt;

const std::string kBlankRow(80, ' ');
// Exactly six characters, the width of the field in the item record; a shorter text would shift
// the bytes that follow it.
const std::string kPono = " 17   ";

std::string Detail() {
  // Arguments are in record order, with the cost ahead of the unit. The last one is the
  // year-to-date total, which the item screen shows but offers no field number to edit.
  return DetailBytes("BLUE WIDGET", "1.25", "EA", "2.50", "12", "20", "5", "3", "     40");
}

// One item, WIDGET, in slot 1 with the given status.
void Stock(Rig& rig, char stat = 'A', float suppmax = 99) {
  // Both files must be written between Install and Start, because Start builds the stock number
  // index and the item count from the item file. An item written later would not be found by the
  // search.
  rig.Install(2000, suppmax);
  rig.WriteBytes("INVENT.DAT", Blocks(ItemBytes("WIDGET", stat, kPono)));
  rig.WriteBytes("INVENT2.DAT", Blocks(Detail()));
  rig.Start();
}

// The view's row 23.
const std::string kViewRow23 =
    "     D = Delete                 E = Edit               RET = Just Looking       ";

TEST(ItemView, ShowsTheFieldsAsStoredOverTheSearch) {
  Rig rig;
  Stock(rig);
  // No key follows the stock number, so the run ends with the view waiting for its selection.
  rig.Keys("WIDGET\r");
  EXPECT_FALSE(ReachesMainMenu(rig));
  // The end mark of the search stays beside the stock number.
  EXPECT_EQ(rig.Row(1),
            kLabel1 + "WIDGET" + std::string(12, ' ') + "*" + std::string(18, ' ') + "12/21/26   ");
  EXPECT_TRUE(
      ShowsAt(rig, 2, 1, "2.           MODEL #/TYPE ----> BLUE WIDGET" + std::string(20, ' ')));
  EXPECT_TRUE(ShowsAt(rig, 3, 1, "3.           CONTROL/UNIT ----> EA "));
  EXPECT_TRUE(ShowsAt(rig, 4, 1, "4.           YOUR COST -------> 1.25     "));
  EXPECT_TRUE(ShowsAt(rig, 5, 1, "5.           SELLING COST ----> 2.50     "));
  EXPECT_TRUE(ShowsAt(rig, 6, 1, "6.    CURRENT QTY. ON HAND --->     12 "));
  EXPECT_TRUE(ShowsAt(rig, 7, 1, "7.    AVERAGE QTY. ON HAND --->     20 "));
  EXPECT_TRUE(ShowsAt(rig, 8, 1, "8.           REORDER LEVEL --->     5 "));
  EXPECT_TRUE(ShowsAt(rig, 9, 1, "9.           SUPPLIER --------> 3  "));
  EXPECT_TRUE(ShowsAt(rig, 11, 1, "      YEAR-TO-DATE TOTAL -----> 40  "));
  EXPECT_EQ(rig.Row(21), "Your Selection: " + std::string(64, ' '));
  // The prompt fills columns 1 to 16, so the cursor waits in column 17.
  EXPECT_EQ(rig.sys.screen.col(), 17);
  EXPECT_EQ(rig.Row(23), kViewRow23);
}

TEST(ItemView, OtherKeysAreIgnored) {
  Rig rig;
  Stock(rig);
  // Lower case d and e do nothing here, although the confirmation of an entry or edit accepts both
  // cases.
  rig.Keys("WIDGET\rdeXq");
  EXPECT_FALSE(ReachesMainMenu(rig));
  const auto& screens = rig.io.screens_at_keys;
  // One screen is kept for each time a key is asked for: seven for WIDGET and its return, four for
  // the ignored keys and one for the request that finds no key left.
  ASSERT_EQ(screens.size(), 12u);
  // Index 7 is the view waiting for its first selection. The screens after each ignored key must
  // equal it, so nothing is redrawn or left behind.
  for (std::size_t i = 8; i < screens.size(); ++i) EXPECT_EQ(screens[i], screens[7]);
  EXPECT_EQ(rig.Bytes("INVENT.DAT"), Blocks(ItemBytes("WIDGET", 'A', kPono)));
}

TEST(ItemView, ReturnGoesBackToTheSearch) {
  Rig rig;
  Stock(rig);
  rig.Keys("WIDGET\r\r");
  EXPECT_FALSE(ReachesMainMenu(rig));
  // The view is gone completely and the search starts over with its end mark in column 51 and the
  // date in column 70.
  EXPECT_EQ(rig.Dump(), kLabel1 + std::string(18, ' ') + "*" + std::string(18, ' ') + "12/21/26\n" +
                            std::string(24, '\n'));
  // An empty stock number at the renewed search leaves for the main menu.
  rig.Keys("\r");
  EXPECT_TRUE(ReachesMainMenu(rig));
}

TEST(ItemView, ItemsOnOrderAreMarkedAndProtected) {
  // Both statuses count as on order, and the same marks and protections are expected for each.
  for (char stat : {'O', 'C'}) {
    SCOPED_TRACE(stat);
    Rig rig;
    Stock(rig, stat);
    rig.Keys("WIDGET\r");
    EXPECT_FALSE(ReachesMainMenu(rig));
    // The words CURRENTLY, ON and ORDER!! are spread over the label columns of rows 1 to 3, and
    // the values still start in column 33.
    EXPECT_TRUE(ShowsAt(rig, 1, 1, "1. CURRENTLY STOCK NUMBER ----> WIDGET"));
    EXPECT_TRUE(ShowsAt(rig, 2, 1, "2.    ON     MODEL #/TYPE ----> "));
    EXPECT_TRUE(ShowsAt(rig, 3, 1, "3.  ORDER!!  CONTROL/UNIT ----> "));

    // No delete.
    Rig del;
    Stock(del, stat);
    del.Keys("WIDGET\rD");
    EXPECT_FALSE(ReachesMainMenu(del));
    // The message fills all 80 columns, 16 for the prompt and 64 for the text, which carries the
    // cursor over to row 22.
    EXPECT_EQ(del.Row(21),
              "Your Selection: You cannot DELETE this item while it is on order!      <RETURN> ");
    EXPECT_EQ(del.sys.screen.row(), 22);
    // Each run starts at a new search, so the stock number is typed again before the refusal is
    // answered with a return.
    del.Keys("WIDGET\rD\r");
    EXPECT_FALSE(ReachesMainMenu(del));
    EXPECT_EQ(del.Row(21), "Your Selection: " + std::string(64, ' '));
    EXPECT_EQ(del.At(1, 51, 1), " ");  // the view again on a cleared screen

    // No new reorder level.
    Rig rol;
    Stock(rol, stat);
    // E opens the edit question and 8 picks the reorder level, which is refused before any value
    // can be typed.
    rol.Keys("WIDGET\rE8");
    EXPECT_FALSE(ReachesMainMenu(rol));
    EXPECT_EQ(rol.Row(8), "You cannot edit this level while item is on order!     <RETURN>" +
                              std::string(17, ' '));
    // The text ends in column 63, and the cursor waits right behind it.
    EXPECT_EQ(rol.sys.screen.col(), 64);

    // The quantity on hand is edited as for any item.
    Rig soh;
    Stock(soh, stat);
    // Each refusal is answered with a return and leads back to the view, so D, E8 and E6 can
    // follow one another in a single run.
    soh.Keys("WIDGET\rD\rE8\rE6-3\rY");
    EXPECT_FALSE(ReachesMainMenu(soh));
    // Editing a quantity leaves the item record alone, so the item keeps its on-order status.
    EXPECT_EQ(soh.Bytes("INVENT.DAT"), Blocks(ItemBytes("WIDGET", stat, kPono)));
    EXPECT_EQ(soh.Bytes("INVENT2.DAT"), Blocks(DetailBytes("BLUE WIDGET", "1.25", "EA", "2.50",
                                                           "-3", "20", "5", "3", "     40")));
    EXPECT_TRUE(ShowsAt(soh, 6, 33, "    -3 "));
  }
}

TEST(ItemDelete, AsksAndAnswers) {
  Rig rig;
  Stock(rig);
  // The lower case a and q after D are both ignored, so the question is still waiting.
  rig.Keys("WIDGET\rDaq");
  EXPECT_FALSE(ReachesMainMenu(rig));
  // The words ITEM DELETE with their surrounding blanks are 13 characters and replace columns 13
  // to 25 of the label. The rest of it and the stock number stay.
  EXPECT_TRUE(
      ShowsAt(rig, 1, 1, kLabel1.substr(0, 12) + " ITEM DELETE " + kLabel1.substr(25) + "WIDGET"));
  EXPECT_EQ(rig.Row(21), "ARE YOU SURE YOU WANT THIS ITEM DELETED  ? " + std::string(37, ' '));
  EXPECT_EQ(rig.Row(23), std::string(14, ' ') + "Y = Yes " + std::string(12, ' ') + "N = No" +
                             std::string(12, ' ') + "Q = Quit" + std::string(20, ' '));

  const std::string search = kLabel1 + std::string(18, ' ') + "*" + std::string(18, ' ') +
                             "12/21/26\n" + std::string(24, '\n');
  const std::string kept_item = Blocks(ItemBytes("WIDGET", 'A', kPono));
  const struct {
    char answer;
    std::string item_file;
    bool back_to_search;
  } cases[] = {
      // The stock number and status are blanked; the detail record is written unchanged.
      {'Y', Blocks(ItemBytes("", ' ', kPono)), true},
      {'N', kept_item, false},
      {'Q', kept_item, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.answer);
    Rig r;
    Stock(r);
    r.Keys("WIDGET\rD").Keys(std::string(1, c.answer));
    EXPECT_FALSE(ReachesMainMenu(r));
    EXPECT_EQ(r.Bytes("INVENT.DAT"), c.item_file);
    EXPECT_EQ(r.Bytes("INVENT2.DAT"), Blocks(Detail()));
    // Deleting an item that is not on order writes nothing to the open order file.
    EXPECT_EQ(r.Bytes("OPENPO.DAT"), "");
    // The index keeps the number even after Y. Typing it again in the same run therefore leads
    // back to this slot.
    EXPECT_EQ(r.sys.StockIndex[1], "WIDGET" + std::string(12, ' '));
    // One item was stored, but the zero records filling its block were counted at the start, and a
    // deletion does not lower the count.
    EXPECT_EQ(r.sys.ItemCount, 5);
    if (c.back_to_search) {
      EXPECT_EQ(r.Dump(), search);
      // Y and Q end at the search, so the checks of the view below apply to N alone.
      continue;
    }
    // The view again over the same screen: the search's end mark is still there.
    EXPECT_TRUE(ShowsAt(r, 1, 1, kLabel1 + "WIDGET" + std::string(12, ' ') + "*"));
    EXPECT_EQ(r.Row(21), "Your Selection: " + std::string(64, ' '));
    EXPECT_EQ(r.Row(23), kViewRow23);
  }
}

TEST(ItemEdit, AsksWhichField) {
  Rig rig;
  Stock(rig);
  rig.Keys("WIDGET\rE");
  EXPECT_FALSE(ReachesMainMenu(rig));
  EXPECT_EQ(rig.Row(23), std::string(32, ' ') + "EDITING " + std::string(40, ' '));
  EXPECT_TRUE(ShowsAt(rig, 21, 1, "WHICH ITEM  ?    "));
  // The question takes 17 columns, which puts the cursor in column 18.
  EXPECT_EQ(rig.sys.screen.col(), 18);

  // 0 or a key that is not a digit: the view again over the same screen.
  for (const char* keys : {"WIDGET\rE0", "WIDGET\rEA"}) {
    Rig r;
    Stock(r);
    r.Keys(keys);
    EXPECT_FALSE(ReachesMainMenu(r));
    EXPECT_EQ(r.Row(21), "Your Selection: " + std::string(64, ' '));
    EXPECT_EQ(r.Row(23), kViewRow23);
    // The end mark left by the search is still there, which shows that the screen was not cleared
    // before the view was drawn again.
    EXPECT_TRUE(ShowsAt(r, 1, 51, "*"));
  }

  // 1: the stock number is not edited.
  Rig one;
  Stock(one);
  one.Keys("WIDGET\rE1");
  EXPECT_FALSE(ReachesMainMenu(one));
  EXPECT_EQ(one.Row(1),
            "To edit this level you must DELETE item, then re-enter data!         <RETURN>   ");
  // The message ends in column 77 and the cursor waits behind it, while the chosen number is
  // repeated on row 21.
  EXPECT_EQ(one.sys.screen.col(), 78);
  EXPECT_TRUE(ShowsAt(one, 21, 1, "WHICH ITEM  ?    # 1 "));
  one.Keys("WIDGET\rE1\r");
  EXPECT_FALSE(ReachesMainMenu(one));
  // After the return the view is drawn on a cleared screen, so 31 blanks run from the stock number
  // to the date without an end mark.
  EXPECT_EQ(one.Row(1), kLabel1 + "WIDGET" + std::string(31, ' ') + "12/21/26   ");
  EXPECT_EQ(one.Bytes("INVENT.DAT"), Blocks(ItemBytes("WIDGET", 'A', kPono)));
}

TEST(ItemEdit, EachFieldIsStoredAsTyped) {
  // The mark column is 33 plus the width of the field, as on entry: 33 + 25 = 58 for the type, 33
  // + 6 = 39 for the quantities. The expected detail differs from the stocked one in the edited
  // field alone.
  const struct {
    char field;
    const char* typed;
    int mark_col;
    std::string detail;
  } cases[] = {
      {'2', "RED WIDGET", 58,
       DetailBytes("RED WIDGET", "1.25", "EA", "2.50", "12", "20", "5", "3", "     40")},
      {'3', "BX", 35,
       DetailBytes("BLUE WIDGET", "1.25", "BX", "2.50", "12", "20", "5", "3", "     40")},
      {'4', "3.75", 41,
       DetailBytes("BLUE WIDGET", "3.75", "EA", "2.50", "12", "20", "5", "3", "     40")},
      {'5', "", 41, DetailBytes("BLUE WIDGET", "1.25", "EA", "", "12", "20", "5", "3", "     40")},
      // Unlike on entry, a quantity below zero stays as typed.
      {'6', "-3", 39,
       DetailBytes("BLUE WIDGET", "1.25", "EA", "2.50", "-3", "20", "5", "3", "     40")},
      {'6', " 0", 39,
       DetailBytes("BLUE WIDGET", "1.25", "EA", "2.50", " 0", "20", "5", "3", "     40")},
      {'7', "7", 39,
       DetailBytes("BLUE WIDGET", "1.25", "EA", "2.50", "12", "7", "5", "3", "     40")},
      {'8', "10", 38,
       DetailBytes("BLUE WIDGET", "1.25", "EA", "2.50", "12", "20", "10", "3", "     40")},
      {'9', "99", 35,
       DetailBytes("BLUE WIDGET", "1.25", "EA", "2.50", "12", "20", "5", "99", "     40")},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(1, c.field) + " [" + c.typed + "]");
    // A field's number is also its screen row, so '6' - '0' gives row 6.
    const int row = c.field - '0';
    // This run stops before an answer is typed, to look at the question itself; a second one
    // completes the edit.
    Rig asking;
    Stock(asking);
    asking.Keys("WIDGET\rE").Keys(std::string(1, c.field));
    EXPECT_FALSE(ReachesMainMenu(asking));
    // The old value is wiped over 30 columns and the mark is put back. For the type its offset is
    // 58 - 33 = 25.
    EXPECT_TRUE(ShowsAt(asking, row, 33, std::string(30, ' ').replace(c.mark_col - 33, 1, "*")));
    EXPECT_EQ(asking.sys.screen.row(), row);
    EXPECT_EQ(asking.sys.screen.col(), 33);

    Rig rig;
    Stock(rig);
    // The typed value has no return of its own; the one in front of Y ends it, so the empty
    // selling cost is just that return.
    rig.Keys("WIDGET\rE").Keys(std::string(1, c.field)).Keys(c.typed).Keys("\rY");
    EXPECT_FALSE(ReachesMainMenu(rig));
    EXPECT_EQ(rig.Bytes("INVENT.DAT"), Blocks(ItemBytes("WIDGET", 'A', kPono)));
    EXPECT_EQ(rig.Bytes("INVENT2.DAT"), Blocks(c.detail));
    // The view of the new value on a cleared screen.
    ItemDetailRecord d;
    // Laying the expected bytes over the record gives the stored fields with their padding, so the
    // view can be compared without spelling out each width.
    std::memcpy(&d, c.detail.data(), sizeof d);
    // The list is indexed by screen row, so places 0 and 1 are fillers. The unit comes before the
    // cost here, as on the screen and unlike in the record.
    const std::string shown[] = {
        "",           "",           Field(d.TYP), Field(d.CCD), Field(d.COST), Field(d.SELL),
        Field(d.SOH), Field(d.QTR), Field(d.ROL), Field(d.SUPP)};
    EXPECT_TRUE(ShowsAt(rig, row, 33, shown[row] + " "));
    // Column 51 is blank, so a saved edit clears the screen before showing the view, unlike an
    // edit given up with 0.
    EXPECT_TRUE(ShowsAt(rig, 1, 51, " "));
    EXPECT_EQ(rig.Row(23), kViewRow23);
  }
  // The right-justified text still reads as a negative number in spite of its leading blanks.
  EXPECT_EQ(ReadNumber("    -3"), -3.0f);
}

TEST(ItemEdit, ConfirmationInEitherCase) {
  const struct {
    char answer;
    bool saved;
  } cases[] = {{'Y', true}, {'y', true}, {'N', false}, {'n', false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.answer);
    Rig rig;
    Stock(rig);
    // The first 7 picks the average quantity and the 33 after it is the new value.
    rig.Keys("WIDGET\rE733\r").Keys(std::string(1, c.answer));
    EXPECT_FALSE(ReachesMainMenu(rig));
    EXPECT_EQ(rig.Bytes("INVENT2.DAT"),
              Blocks(c.saved ? DetailBytes("BLUE WIDGET", "1.25", "EA", "2.50", "12", "33", "5",
                                           "3", "     40")
                             : Detail()));
    // After a refusal the view shows the old 20 again, so the typed 33 is dropped from the screen
    // as well as from the file.
    EXPECT_TRUE(ShowsAt(rig, 7, 33, c.saved ? "    33 " : "    20 "));
    // As on entry, a lower case answer is obeyed after one pause of 2500.
    EXPECT_EQ(rig.io.pauses,
              c.answer == 'y' || c.answer == 'n' ? std::vector<long>{2500} : std::vector<long>{});
  }
}

TEST(ItemEdit, SupplierLimit) {
  // SUPPMAX 50: 60 is refused with the limit on row 16, 50 is taken.
  Rig rig;
  Stock(rig, 'A', 50);
  // The 9 picks the supplier field and 60 is the value, which fits its two characters but exceeds
  // the limit of 50.
  rig.Keys("WIDGET\rE960\r");
  EXPECT_FALSE(ReachesMainMenu(rig));
  EXPECT_EQ(rig.Row(16),
            "Maximum supplier listing cannot exceed  50    <RETURN>  " + std::string(24, ' '));
  EXPECT_EQ(rig.sys.screen.col(), 57);
  // The second return answers the message, after which the supplier is asked again on row 9. The
  // message itself is not erased from row 16.
  rig.Keys("WIDGET\rE960\r\r");
  EXPECT_FALSE(ReachesMainMenu(rig));
  EXPECT_TRUE(ShowsAt(rig, 9, 1, "9.           SUPPLIER -------->   *"));
  EXPECT_EQ(rig.sys.screen.row(), 9);
  EXPECT_TRUE(ShowsAt(rig, 16, 1, "Maximum supplier listing cannot exceed  50    <RETURN>  "));
  // The limit is inclusive, so 50 is accepted on the second try and stored.
  rig.Keys("WIDGET\rE960\r\r50\rY");
  EXPECT_FALSE(ReachesMainMenu(rig));
  EXPECT_EQ(rig.Bytes("INVENT2.DAT"), Blocks(DetailBytes("BLUE WIDGET", "1.25", "EA", "2.50", "12",
                                                         "20", "5", "50", "     40")));

  // SUPPMAX 99: no two characters exceed it; 100 is too long and asked again silently.
  Rig wide;
  Stock(wide, 'A', 99);
  wide.Keys("WIDGET\rE9100\r");
  EXPECT_FALSE(ReachesMainMenu(wide));
  // Row 16 stays blank because the length is checked on its own: 100 has three characters and is
  // refused without the limit message or a return to answer.
  EXPECT_EQ(wide.Row(16), kBlankRow);
  EXPECT_TRUE(ShowsAt(wide, 9, 1, "9.           SUPPLIER -------->   *"));
  // The field is asked again at once, so 99 follows directly without an extra return.
  wide.Keys("WIDGET\rE9100\r99\rY");
  EXPECT_FALSE(ReachesMainMenu(wide));
  EXPECT_EQ(wide.Bytes("INVENT2.DAT"), Blocks(DetailBytes("BLUE WIDGET", "1.25", "EA", "2.50", "12",
                                                          "20", "5", "99", "     40")));
}

}  // namespace
}  // namespace qs
