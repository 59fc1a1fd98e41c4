// The supplier screen: the search text rules, the record screen, new entry, editing and
// deletion, checked on the screen and in the bytes of SUPPLIER.DAT.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "program/program.h"
#include "storage/failure.h"
#include "tests/harness.h"
#include "tests/supplier_fixture.h"

namespace qs::test {
namespace {

// The 99 in row 3 is also the limit of the search: 99 still opens a new entry, 100 draws this
// screen again.
const std::string kListingScreen = ScreenText({
    {1, 29, "SUPPLIER LISTING"},
    {3, 13, "YOUR MAXIMUM NUMBER OF SUPPLIERS MUST NOT EXCEED >>  99 "},
    {12, 23, "ENTER SUPPLIER # TO SEARCH:  "},
    {23, 10, "M = Master Listing"},
    {23, 52, "Ret = Quit"},
});

// Six texts in record order, from name to account. The status is left at its default, so
// SupplierBytes makes a supplier in use.
const SupplierText kBolts{"ACME BOLTS", "1 FORGE LANE", "DAYTON, OH", "45402", "555-0199", "A-17"};
const SupplierText kNuts{"NUTS INC", "9 RIVER RD", "AKRON, OH", "44301", "555-0123", "N-2"};

// The record screen of a supplier shown under the heading number `number`.
std::string RecordScreen(const std::string& number, const SupplierText& t,
                         const std::string& selection = "") {
  // `number` brings its own blanks, as in \" 4 \", and the label ends in one more, so the heading
  // reads \"SUPPLIER #  4 \" with two. The new-entry heading has one blank less and cannot be
  // built here. The labels are eleven characters long, which puts each value in column 12.
  return ScreenText({
      {1, 34, "SUPPLIER # " + number},
      {3, 1, "SUPPLIER:  " + t.name},
      {5, 1, "ADDRESS :  " + t.addr},
      {7, 1, "CITY/ST :  " + t.city},
      {9, 1, "ZIP CODE:  " + t.zip},
      {11, 1, "PHONE # :  " + t.phone},
      {13, 1, "ACCT #  :  " + t.acct},
      {18, 1, "Your Selection: " + selection},
      {23, 6, "D = Delete"},
      {23, 32, "E = Edit"},
      {23, 55, "RET = Just Looking"},
  });
}

// The records are written between Install and Start, so the program finds them when it starts.
// Without records no file is written, which is the case of a first supplier.
void StartWith(Rig& rig, const std::map<int, std::string>& records) {
  rig.Install();
  if (!records.empty()) rig.WriteBytes("SUPPLIER.DAT", SupplierFile(records));
  rig.Start();
}

// Runs the supplier screen on these keys; true when it went back to the main menu.
bool RunOn(Rig& rig, const std::string& keys) {
  rig.Keys(keys);
  bool back = false;
  // The flag is set after SupplierScreen returns. If the keys run out while it waits for one, the
  // run ends without reaching that line and the result is false. A Failure is not caught here.
  rig.Run([&](System& s) {
    SupplierScreen(s);
    back = true;
  });
  return back;
}

// Start prepares the folder and has to be called before Run. The Rig belongs to the fixture, so
// the screen and the file can still be examined after the run.
class SupplierScreenTest : public ::testing::Test {
 protected:
  void Start(const std::map<int, std::string>& records = {}) { StartWith(rig, records); }
  bool Run(const std::string& keys) { return RunOn(rig, keys); }
  // The screen when key number `index` (from 0) was read.
  const std::string& ScreenAtKey(std::size_t index) const {
    // at() throws on an index beyond the recorded keys, so a run that ended too early fails the
    // test.
    return rig.io.screens_at_keys.at(index);
  }
  Rig rig;
};

TEST_F(SupplierScreenTest, DrawsTheListingScreen) {
  Start();
  // Without keys the run stops at the first read, with the screen drawn and the search text still
  // empty.
  EXPECT_FALSE(Run(""));
  EXPECT_EQ(rig.Dump(), kListingScreen);
}

enum class Outcome { kMainMenu, kRedrawn, kMasterQuestion, kNewListing, kRecordScreen };

struct SearchCase {
  std::string text;
  Outcome outcome;
  std::string heading;  // the number as the heading shows it
};

TEST(SupplierSearchTest, SearchTextRules) {
  // The number at the start of the text decides: zero, or no number at all, leads to the main
  // menu, a negative one to the master question, one above 99 back to this screen. \"M\" has to
  // match exactly, since \"M \" counts as zero. The record is found by rounding, but the heading
  // keeps the value, so 3.5 shows supplier 4 under \" 3.5 \".
  const SearchCase cases[] = {
      {"", Outcome::kMainMenu, ""},
      {"0", Outcome::kMainMenu, ""},
      {"m", Outcome::kMainMenu, ""},
      {"ABC", Outcome::kMainMenu, ""},
      {"M ", Outcome::kMainMenu, ""},
      {"M", Outcome::kMasterQuestion, ""},
      {"-3", Outcome::kMasterQuestion, ""},
      {"100", Outcome::kRedrawn, ""},
      {"99.6", Outcome::kRedrawn, ""},
      {"99", Outcome::kNewListing, " 99 "},
      {"5", Outcome::kNewListing, " 5 "},
      {"4", Outcome::kRecordScreen, " 4 "},
      {" 4X", Outcome::kRecordScreen, " 4 "},
      {"3.5", Outcome::kRecordScreen, " 3.5 "},
      {"4.4", Outcome::kRecordScreen, " 4.4 "},
  };
  for (const SearchCase& c : cases) {
    SCOPED_TRACE("search text [" + c.text + "]");
    // A new Rig for each case, so no case starts from the screen or the file another one left.
    Rig rig;
    StartWith(rig, {{4, SupplierBytes(kBolts)}});
    bool back = RunOn(rig, c.text + "\r");
    EXPECT_EQ(back, c.outcome == Outcome::kMainMenu);
    switch (c.outcome) {
      case Outcome::kMainMenu:
        break;
      case Outcome::kRedrawn:
        EXPECT_EQ(rig.Dump(), kListingScreen);
        // One screen for each character, one for the Return and one for the read that waits for
        // the next text, which proves the prompt is active again.
        EXPECT_EQ(rig.io.screens_at_keys.size(), c.text.size() + 2);
        break;
      case Outcome::kMasterQuestion:
        EXPECT_EQ(rig.At(12, 20, 40), "DO YOU WANT A HARD COPY OF SUPPLIERS  ? ");
        break;
      case Outcome::kNewListing:
        // No stored text may appear: the dialogue waits for the name of a supplier not yet in the
        // file.
        EXPECT_EQ(rig.Dump(), ScreenText({{1, 1, "NEW LISTING..."},
                                          {2, 36, "SUPPLIER #" + c.heading},
                                          {3, 1, "SUPPLIER : "}}));
        break;
      case Outcome::kRecordScreen:
        EXPECT_EQ(rig.Dump(), RecordScreen(c.heading, kBolts));
        break;
    }
  }
}

TEST_F(SupplierScreenTest, ValueBelowOneHalfFailsOnRecordZero) {
  Start();
  try {
    // The test for zero is made on the value before rounding: 0.3 passes it, then rounds to record
    // 0 and fails, as record numbers start at 1.
    Run("0.3\r");
    FAIL() << "no failure";
  } catch (const Failure& f) {
    EXPECT_EQ(f.code(), kBadRecordNumber);
  }
}

TEST_F(SupplierScreenTest, ReturnOnTheRecordScreenGoesBackToTheSearch) {
  Start({{4, SupplierBytes(kBolts)}});
  // Key 2 is the Return that leaves the record screen. Key 3 is an empty search text, which ends
  // the supplier screen and makes Run true.
  EXPECT_TRUE(Run("4\r\r\r"));
  EXPECT_EQ(ScreenAtKey(2), RecordScreen(" 4 ", kBolts));
  EXPECT_EQ(ScreenAtKey(3), kListingScreen);
}

TEST_F(SupplierScreenTest, HalfNumberIsWrittenToTheRoundedRecord) {
  Start();
  EXPECT_FALSE(
      Run("2.5\r"
          "ACME BOLTS\r1 FORGE LANE\rDAYTON, OH\r45402\r555-0199\rA-17\rY"));
  // Keys 0 to 3 are 2.5 and its Return, so key 4 is the first letter of the name, read while the
  // dialogue is still empty.
  EXPECT_EQ(
      ScreenAtKey(4),
      ScreenText({{1, 1, "NEW LISTING..."}, {2, 36, "SUPPLIER # 2.5 "}, {3, 1, "SUPPLIER : "}}));
  // 2.5 is stored as record 3, with records 1 and 2 left free.
  EXPECT_EQ(rig.Bytes("SUPPLIER.DAT"), SupplierFile({{3, SupplierBytes(kBolts)}}));
  EXPECT_EQ(rig.Dump(), RecordScreen(" 2.5 ", kBolts));
}

TEST_F(SupplierScreenTest, EntryDialogueScreenBeforeTheAnswer) {
  Start();
  // Six lines and no answer: the run stops at the question with the typed texts still in place.
  Run("7\rACME BOLTS\r1 FORGE LANE\rDAYTON, OH\r45402\r555-0199\rA-17\r");
  EXPECT_EQ(rig.Dump(), ScreenText({
                            {1, 1, "NEW LISTING..."},
                            {2, 36, "SUPPLIER # 7 "},
                            {3, 1, "SUPPLIER : ACME BOLTS"},
                            {5, 1, "ADDRESS  : 1 FORGE LANE"},
                            {7, 1, "CITY/ST. : DAYTON, OH"},
                            {9, 1, "ZIP CODE : 45402"},
                            {11, 1, "PHONE #  : 555-0199"},
                            {13, 1, "ACCOUNT #: A-17"},
                            {23, 1, "Is Info Correct  ? "},
                        }));
}

TEST_F(SupplierScreenTest, NewSupplierInAnEmptyFileIsCutToTheFieldWidths) {
  Start();
  const std::string name30 = "ABCDEFGHIJKLMNOPQRSTUVWXYZ1234";
  EXPECT_FALSE(Run("7\r" + name30 + "\r\rCITY OF LONG NAMES\r1234567890123\r" +
                   "555-0100 EXT 1234 OR 5678\rACCOUNT-9999\rY"));
  // Name, city, ZIP code, phone and account are each typed longer than their field and lose the
  // end: the 30-character name keeps 25. The address is left empty and becomes 25 blanks. The
  // status byte comes last: 25 + 25 + 17 + 12 + 20 + 10 + 1 = 110.
  std::string record = "ABCDEFGHIJKLMNOPQRSTUVWXY" + std::string(25, ' ') + "CITY OF LONG NAME" +
                       "123456789012" + "555-0100 EXT 1234 OR" + "ACCOUNT-99" + "A";
  ASSERT_EQ(record.size(), 110u);
  std::string file = rig.Bytes("SUPPLIER.DAT");
  // Six free records of 110 bytes put record 7 at 660 to 769. The file grows in blocks of 128
  // bytes, so seven blocks hold it and 126 zero bytes follow.
  ASSERT_EQ(file.size(), 896u);
  EXPECT_EQ(file.substr(0, 660), std::string(660, '\0'));  // records 1 to 6 stay free
  EXPECT_EQ(file.substr(660, 110), record);
  EXPECT_EQ(file.substr(770), std::string(126, '\0'));
}

TEST_F(SupplierScreenTest, EmptyNameWritesNothing) {
  Start();
  // The second Return is the empty name. It ends the entry before anything is stored, and the
  // search prompt comes back.
  EXPECT_FALSE(Run("7\r\r"));
  EXPECT_EQ(rig.Dump(), kListingScreen);
  EXPECT_EQ(rig.Bytes("SUPPLIER.DAT"), "");
}

TEST_F(SupplierScreenTest, NoToANewEntryStartsTheDialogueOver) {
  Start();
  // Only the name is filled in; the other five lines may be empty. No clears what was typed and
  // asks for the same number again.
  EXPECT_FALSE(Run("7\rACME BOLTS\r\r\r\r\r\rN"));
  EXPECT_EQ(
      rig.Dump(),
      ScreenText({{1, 1, "NEW LISTING..."}, {2, 36, "SUPPLIER # 7 "}, {3, 1, "SUPPLIER : "}}));
  EXPECT_EQ(rig.Bytes("SUPPLIER.DAT"), "");
}

TEST_F(SupplierScreenTest, EditScreenShowsStoredValuesBesideThePrompts) {
  Start({{4, SupplierBytes(kBolts)}});
  Run("4\rE");
  // RecordScreen does not fit here: the name label has its colon one column further right, and \"
  // EDITING \" replaces the three choices in row 23.
  EXPECT_EQ(rig.Dump(), ScreenText({
                            {1, 34, "SUPPLIER #  4 "},
                            {3, 1, "SUPPLIER : " + kBolts.name},
                            {5, 1, "ADDRESS :  " + kBolts.addr},
                            {7, 1, "CITY/ST :  " + kBolts.city},
                            {9, 1, "ZIP CODE:  " + kBolts.zip},
                            {11, 1, "PHONE # :  " + kBolts.phone},
                            {13, 1, "ACCT #  :  " + kBolts.acct},
                            {18, 1, "Your Selection: Edit"},
                            {23, 36, " EDITING "},
                        }));
}

TEST_F(SupplierScreenTest, EditWithEmptyLinesKeepsEveryField) {
  Start({{4, SupplierBytes(kBolts)}, {5, SupplierBytes(kNuts)}});
  const std::string before = rig.Bytes("SUPPLIER.DAT");
  // E is taken without a Return, so the six Returns are the six fields. An empty one keeps the
  // stored text.
  EXPECT_FALSE(Run("4\rE\r\r\r\r\r\rY"));
  EXPECT_EQ(rig.Bytes("SUPPLIER.DAT"), before);
  EXPECT_EQ(rig.Dump(), RecordScreen(" 4 ", kBolts));
}

TEST_F(SupplierScreenTest, EditReplacesOnlyTheTypedFields) {
  Start({{4, SupplierBytes(kBolts)}, {5, SupplierBytes(kNuts)}});
  // The first Return keeps the name, the next line replaces the address, three Returns keep city,
  // ZIP code and phone, and B-1 replaces the account.
  EXPECT_FALSE(Run("4\rE\r77 NEW STREET\r\r\r\rB-1\rY"));
  SupplierText changed = kBolts;
  changed.addr = "77 NEW STREET";
  changed.acct = "B-1";
  EXPECT_EQ(rig.Bytes("SUPPLIER.DAT"),
            SupplierFile({{4, SupplierBytes(changed)}, {5, SupplierBytes(kNuts)}}));
  EXPECT_EQ(rig.Dump(), RecordScreen(" 4 ", changed));
}

TEST_F(SupplierScreenTest, NoToAnEditShowsTheStoredSupplier) {
  Start({{4, SupplierBytes(kBolts)}});
  const std::string before = rig.Bytes("SUPPLIER.DAT");
  // The name follows E directly, since a choice is a single key. The X lines overwrite the other
  // five fields, so No has something to undo in each of them.
  EXPECT_FALSE(
      Run("4\rE"
          "CHANGED NAME\rX\rX\rX\rX\rX\rN"));
  EXPECT_EQ(rig.Bytes("SUPPLIER.DAT"), before);
  EXPECT_EQ(rig.Dump(), RecordScreen(" 4 ", kBolts));
}

TEST_F(SupplierScreenTest, DeletionBlanksOnlyTheStatus) {
  SupplierText erased = kBolts;
  erased.stat = ' ';
  Start({{4, SupplierBytes(kBolts)}, {5, SupplierBytes(kNuts)}});
  // Key 3 is the Y, read while the deletion question is on the screen. The 4 after it is typed at
  // the search prompt.
  EXPECT_FALSE(Run("4\rDY4\r"));
  EXPECT_EQ(ScreenAtKey(3), ScreenText({
                                {1, 1, "SUPPLIER DELETION"},
                                {1, 34, "SUPPLIER #  4 "},
                                {3, 1, "SUPPLIER:  " + kBolts.name},
                                {5, 1, "ADDRESS :  " + kBolts.addr},
                                {7, 1, "CITY/ST :  " + kBolts.city},
                                {9, 1, "ZIP CODE:  " + kBolts.zip},
                                {11, 1, "PHONE # :  " + kBolts.phone},
                                {13, 1, "ACCT #  :  " + kBolts.acct},
                                {18, 1, "Your Selection: Delete"},
                                {23, 1, "ARE YOU SURE YOU WANT THIS SUPPLIER DELETED  ?"},
                            }));
  // The one byte that differs is the status of record 4; its texts and the neighbouring record
  // stay as they were.
  EXPECT_EQ(rig.Bytes("SUPPLIER.DAT"),
            SupplierFile({{4, SupplierBytes(erased)}, {5, SupplierBytes(kNuts)}}));
  // The old text is still in the file, yet the number is free and the dialogue starts empty.
  EXPECT_EQ(
      rig.Dump(),
      ScreenText({{1, 1, "NEW LISTING..."}, {2, 36, "SUPPLIER # 4 "}, {3, 1, "SUPPLIER : "}}));
}

TEST_F(SupplierScreenTest, NoToTheDeletionShowsTheRecordScreenAgain) {
  Start({{4, SupplierBytes(kBolts)}});
  const std::string before = rig.Bytes("SUPPLIER.DAT");
  // N is a single key as well; the run then stops at the record screen, waiting for the next
  // choice.
  EXPECT_FALSE(Run("4\rDN"));
  EXPECT_EQ(rig.Bytes("SUPPLIER.DAT"), before);
  EXPECT_EQ(rig.Dump(), RecordScreen(" 4 ", kBolts));
}

TEST_F(SupplierScreenTest, LowerCaseKeysAreIgnored) {
  Start({{4, SupplierBytes(kBolts)}});
  const std::string before = rig.Bytes("SUPPLIER.DAT");
  // Record screen: d e y n; deletion question: y n; after N, E and six lines: y n.
  Run("4\r"
      "deyn"
      "D"
      "yn"
      "N"
      "E\rX\rX\rX\rX\rX\r"
      "yn");
  // Counted from 0, deyn are keys 2 to 5 and D is 6; yn are 7 and 8 and N is 9. The screens at D
  // and N are included because they show the effect of the last ignored key.
  const auto& at = rig.io.screens_at_keys;
  for (std::size_t i = 3; i <= 6; ++i) EXPECT_EQ(at.at(i), at.at(2)) << "record screen key " << i;
  for (std::size_t i = 8; i <= 9; ++i) EXPECT_EQ(at.at(i), at.at(7)) << "deletion key " << i;
  // Key 10 is the E, read after the upper-case N has brought the record screen back.
  EXPECT_EQ(at.at(10), RecordScreen(" 4 ", kBolts));
  // Counted from the end, so the number of keys in the edit lines does not matter: the last three
  // screens are those of y, n and the read left waiting.
  const std::size_t answer = at.size() - 3;
  EXPECT_EQ(at.at(answer + 1), at.at(answer));
  EXPECT_EQ(at.at(answer + 2), at.at(answer));
  EXPECT_EQ(rig.At(23, 1, 19), "Is Info Correct  ? ");
  EXPECT_EQ(rig.Bytes("SUPPLIER.DAT"), before);
}

}  // namespace
}  // namespace qs::test
