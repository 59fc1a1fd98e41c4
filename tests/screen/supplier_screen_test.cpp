// The supplier screen: the search text rules, the record screen, new entry, editing and
// deletion, checked on the screen and in the bytes of SUPPLIER.DAT.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "program/program.h"
#include "tests/support/harness.h"
#include "tests/support/saved_screen.h"
#include "tests/support/supplier_fixture.h"
#include "text/failure.h"

namespace qs::test {
namespace {

// Drives the supplier screen with scripted keys, then compares what it shows with saved screens
// and what it stores with expected file bytes. Each test installs a rig, lays a supplier file if
// it needs one, starts the program and runs the keys. A run ends when the screen returns to the
// main menu or when the keys give out; in the second case the last screen stays in place to be
// examined. The fixture holds one rig per test, while the table of search texts builds a fresh one
// for each row.
const SupplierText kBolts{"ACME BOLTS", "1 FORGE LANE", "DAYTON, OH", "45402", "555-0199", "A-17"};
const SupplierText kNuts{"NUTS INC", "9 RIVER RD", "AKRON, OH", "44301", "555-0123", "N-2"};

// An empty map writes no supplier file here, which is how the tests of new entries begin. Records
// are laid before Start, so the program finds them when it starts.
void StartWith(Rig& rig, const std::map<int, std::string>& records) {
  rig.Install();
  if (!records.empty()) rig.WriteBytes("SUPPLIER.DAT", SupplierFile(records));
  rig.Start();
}

// Runs the supplier screen on these keys; true when it went back to the main menu.
bool RunOn(Rig& rig, const std::vector<Step>& steps) {
  rig.Script(steps);
  bool back = false;
  // The flag is set after SupplierScreen returns, so it stays false when the script runs out while
  // the screen still waits for a key.
  rig.Run([&](System& s) {
    SupplierScreen(s);
    back = true;
  });
  return back;
}

class SupplierScreenTest : public ::testing::Test {
 protected:
  void Start(const std::map<int, std::string>& records = {}) { StartWith(rig, records); }
  bool Run(const std::vector<Step>& steps) { return RunOn(rig, steps); }
  Rig rig;
};

TEST_F(SupplierScreenTest, DrawsTheListingScreen) {
  Start();
  EXPECT_FALSE(Run({}));
  EXPECT_TRUE(ScreenMatches(rig, "supplier_listing"));
}

enum class Outcome { kMainMenu, kRedrawn, kMasterQuestion, kNewListing, kRecordScreen };

struct SearchCase {
  std::string text;
  Outcome outcome;
  std::string screen = "";  // the saved screen shown after it, if any
};

TEST(SupplierSearchTest, SearchTextRules) {
  // Text that reads as zero goes to the main menu, and so do "m", "ABC" and "M ": only the bare
  // capital M asks the master question, as -3 does. Other values are rounded to a record number,
  // so 99.6 becomes 100 and is turned away like 100, while 3.5 and 4.4 both reach record 4.
  // Letters after the digits are passed over, so " 4X" reads as 4.
  const SearchCase cases[] = {
      {"", Outcome::kMainMenu},
      {"0", Outcome::kMainMenu},
      {"m", Outcome::kMainMenu},
      {"ABC", Outcome::kMainMenu},
      {"M ", Outcome::kMainMenu},
      {"M", Outcome::kMasterQuestion},
      {"-3", Outcome::kMasterQuestion},
      {"100", Outcome::kRedrawn, "supplier_listing"},
      {"99.6", Outcome::kRedrawn, "supplier_listing"},
      {"99", Outcome::kNewListing, "supplier_new_99"},
      {"5", Outcome::kNewListing, "supplier_new_5"},
      {"4", Outcome::kRecordScreen, "supplier_record_4"},
      {" 4X", Outcome::kRecordScreen, "supplier_record_4"},
      {"3.5", Outcome::kRecordScreen, "supplier_record_3.5"},
      {"4.4", Outcome::kRecordScreen, "supplier_record_4.4"},
  };
  for (const SearchCase& c : cases) {
    SCOPED_TRACE("search text [" + c.text + "]");
    Rig rig;
    // Only record 4 is stored, so a search that reaches it shows the record screen, while 5 and 99
    // find a free number and open the new listing.
    StartWith(rig, {{4, SupplierBytes(kBolts)}});
    bool back = RunOn(rig, {Line(c.text)});
    EXPECT_EQ(back, c.outcome == Outcome::kMainMenu);
    if (!c.screen.empty()) {
      EXPECT_TRUE(ScreenMatches(rig, c.screen));
    }
    // Redrawn: the listing screen waits for a new search text, one key later.
    if (c.outcome == Outcome::kRedrawn) {
      // One screen is kept per key awaited: each character, Return, and the wait that follows. For
      // "100" that makes 3 + 1 + 1 = 5.
      EXPECT_EQ(rig.io.screens_at_keys.size(), c.text.size() + 2);
    }
    if (c.outcome == Outcome::kMasterQuestion) {
      EXPECT_EQ(rig.At(12, 20, 40), "DO YOU WANT A HARD COPY OF SUPPLIERS  ? ");
    }
  }
}

// 0.3 is not zero, so it does not leave for the main menu as "0" does, yet it rounds to record 0,
// and records count from 1. The failure passes out through Run to the test.
TEST_F(SupplierScreenTest, ValueBelowOneHalfFailsOnRecordZero) {
  Start();
  try {
    Run({Line("0.3")});
    FAIL() << "no failure";
  } catch (const Failure& f) {
    EXPECT_EQ(f.code(), kBadRecordNumber);
  }
}

TEST_F(SupplierScreenTest, ReturnOnTheRecordScreenGoesBackToTheSearch) {
  Start({{4, SupplierBytes(kBolts)}});
  // The first Enter leaves the record screen. The second gives the search an empty text, which
  // goes to the main menu and makes the run return true.
  EXPECT_TRUE(Run({Line("4"), SaveScreen("supplier_record_4"), Enter(),
                   SaveScreen("supplier_listing"), Enter()}));
  EXPECT_TRUE(SavedScreenMatches(rig, "supplier_record_4"));
  EXPECT_TRUE(SavedScreenMatches(rig, "supplier_listing"));
}

// 2.5 lands in record 3 and, in the search table, 3.5 in record 4, so halves go up and not to the
// even neighbour. The screens still belong to the number as typed.
TEST_F(SupplierScreenTest, HalfNumberIsWrittenToTheRoundedRecord) {
  Start();
  EXPECT_FALSE(
      Run({Line("2.5"), SaveScreen("supplier_new_2.5"), Line("ACME BOLTS"), Line("1 FORGE LANE"),
           Line("DAYTON, OH"), Line("45402"), Line("555-0199"), Line("A-17"), Yes()}));
  EXPECT_TRUE(SavedScreenMatches(rig, "supplier_new_2.5"));
  EXPECT_EQ(rig.Bytes("SUPPLIER.DAT"), SupplierFile({{3, SupplierBytes(kBolts)}}));
  EXPECT_TRUE(ScreenMatches(rig, "supplier_record_2.5"));
}

// The script stops after the sixth field, so the question is the last thing drawn.
TEST_F(SupplierScreenTest, EntryDialogueScreenBeforeTheAnswer) {
  Start();
  Run({Line("7"), Line("ACME BOLTS"), Line("1 FORGE LANE"), Line("DAYTON, OH"), Line("45402"),
       Line("555-0199"), Line("A-17")});
  EXPECT_TRUE(ScreenMatches(rig, "supplier_entry_question"));
}

TEST_F(SupplierScreenTest, NewSupplierInAnEmptyFileIsCutToTheFieldWidths) {
  Start();
  const std::string name30 = "ABCDEFGHIJKLMNOPQRSTUVWXYZ1234";
  EXPECT_FALSE(
      Run({Line("7"), Line(name30), Enter(), Line("CITY OF LONG NAMES"), Line("1234567890123"),
           Line("555-0100 EXT 1234 OR 5678"), Line("ACCOUNT-9999"), Yes()}));
  // The widths 25, 25, 17, 12, 20 and 10 and one status byte add up to 110. The 30-character name
  // loses its last five characters, and the address left empty is stored as 25 blanks.
  std::string record = "ABCDEFGHIJKLMNOPQRSTUVWXY" + std::string(25, ' ') + "CITY OF LONG NAME" +
                       "123456789012" + "555-0100 EXT 1234 OR" + "ACCOUNT-99" + "A";
  ASSERT_EQ(record.size(), 110u);
  std::string file = rig.Bytes("SUPPLIER.DAT");
  // Record 7 starts at 6 * 110 = 660 and ends at 770; zeros fill the file up to the next multiple
  // of 128, which is 7 * 128 = 896.
  ASSERT_EQ(file.size(), 896u);
  EXPECT_EQ(file.substr(0, 660), std::string(660, '\0'));  // records 1 to 6 stay free
  EXPECT_EQ(file.substr(660, 110), record);
  EXPECT_EQ(file.substr(770), std::string(126, '\0'));
}

// An empty name ends the dialogue at its first prompt, whereas the other fields may be left empty.
TEST_F(SupplierScreenTest, EmptyNameWritesNothing) {
  Start();
  EXPECT_FALSE(Run({Line("7"), Enter()}));
  EXPECT_TRUE(ScreenMatches(rig, "supplier_listing"));
  EXPECT_EQ(rig.Bytes("SUPPLIER.DAT"), "");
}

TEST_F(SupplierScreenTest, NoToANewEntryStartsTheDialogueOver) {
  Start();
  EXPECT_FALSE(
      Run({Line("7"), Line("ACME BOLTS"), Enter(), Enter(), Enter(), Enter(), Enter(), No()}));
  EXPECT_TRUE(ScreenMatches(rig, "supplier_new_7"));
  EXPECT_EQ(rig.Bytes("SUPPLIER.DAT"), "");
}

TEST_F(SupplierScreenTest, EditScreenShowsStoredValuesBesideThePrompts) {
  Start({{4, SupplierBytes(kBolts)}});
  Run({Line("4"), Choose('E')});
  EXPECT_TRUE(ScreenMatches(rig, "supplier_edit_4"));
}

TEST_F(SupplierScreenTest, EditWithEmptyLinesKeepsEveryField) {
  Start({{4, SupplierBytes(kBolts)}, {5, SupplierBytes(kNuts)}});
  const std::string before = rig.Bytes("SUPPLIER.DAT");
  EXPECT_FALSE(
      Run({Line("4"), Choose('E'), Enter(), Enter(), Enter(), Enter(), Enter(), Enter(), Yes()}));
  EXPECT_EQ(rig.Bytes("SUPPLIER.DAT"), before);
  EXPECT_TRUE(ScreenMatches(rig, "supplier_record_4"));
}

TEST_F(SupplierScreenTest, EditReplacesOnlyTheTypedFields) {
  Start({{4, SupplierBytes(kBolts)}, {5, SupplierBytes(kNuts)}});
  // Enter keeps a stored field and a typed line replaces it whole: "B-1" is shorter than "A-17",
  // so a leftover 7 would show up in the comparison.
  EXPECT_FALSE(Run({Line("4"), Choose('E'), Enter(), Line("77 NEW STREET"), Enter(), Enter(),
                    Enter(), Line("B-1"), Yes()}));
  SupplierText changed = kBolts;
  changed.addr = "77 NEW STREET";
  changed.acct = "B-1";
  EXPECT_EQ(rig.Bytes("SUPPLIER.DAT"),
            SupplierFile({{4, SupplierBytes(changed)}, {5, SupplierBytes(kNuts)}}));
  EXPECT_TRUE(ScreenMatches(rig, "supplier_record_4_edited"));
}

TEST_F(SupplierScreenTest, NoToAnEditShowsTheStoredSupplier) {
  Start({{4, SupplierBytes(kBolts)}});
  const std::string before = rig.Bytes("SUPPLIER.DAT");
  // All six fields are typed over, so a write made before the answer would change the file.
  EXPECT_FALSE(Run({Line("4"), Choose('E'), Line("CHANGED NAME"), Line("X"), Line("X"), Line("X"),
                    Line("X"), Line("X"), No()}));
  EXPECT_EQ(rig.Bytes("SUPPLIER.DAT"), before);
  EXPECT_TRUE(ScreenMatches(rig, "supplier_record_4"));
}

TEST_F(SupplierScreenTest, DeletionBlanksOnlyTheStatus) {
  SupplierText erased = kBolts;
  // The expected record differs from the stored one in this single byte, so the comparison also
  // fails if the deletion touches the text or record 5.
  erased.stat = ' ';
  Start({{4, SupplierBytes(kBolts)}, {5, SupplierBytes(kNuts)}});
  EXPECT_FALSE(
      Run({Line("4"), Choose('D'), SaveScreen("supplier_deletion_question"), Yes(), Line("4")}));
  EXPECT_TRUE(SavedScreenMatches(rig, "supplier_deletion_question"));

  EXPECT_EQ(rig.Bytes("SUPPLIER.DAT"),
            SupplierFile({{4, SupplierBytes(erased)}, {5, SupplierBytes(kNuts)}}));
  // The old text is still in the file, yet the number is free and the dialogue starts empty.
  EXPECT_TRUE(ScreenMatches(rig, "supplier_new_4"));
}

TEST_F(SupplierScreenTest, NoToTheDeletionShowsTheRecordScreenAgain) {
  Start({{4, SupplierBytes(kBolts)}});
  const std::string before = rig.Bytes("SUPPLIER.DAT");
  EXPECT_FALSE(Run({Line("4"), Choose('D'), No()}));
  EXPECT_EQ(rig.Bytes("SUPPLIER.DAT"), before);
  EXPECT_TRUE(ScreenMatches(rig, "supplier_record_4"));
}

TEST_F(SupplierScreenTest, LowerCaseKeysAreIgnored) {
  Start({{4, SupplierBytes(kBolts)}});
  const std::string before = rig.Bytes("SUPPLIER.DAT");
  // Record screen: d e y n; deletion question: y n; after N, E and six lines: y n.
  Run({Line("4"), Type("deyn"), Choose('D'), Type("yn"), No(), SaveScreen("supplier_record_4"),
       Choose('E'), Enter(), Line("X"), Line("X"), Line("X"), Line("X"), Line("X"), Type("yn")});
  const auto& at = rig.io.screens_at_keys;
  // Keys 0 and 1 are 4 and Return, so screen 2 is the record screen before d is pressed. Screens 3
  // to 6 follow d, e, y and n, and D is pressed at 6. The deletion question is therefore at 7,
  // with 8 and 9 following y and n.
  for (std::size_t i = 3; i <= 6; ++i) EXPECT_EQ(at.at(i), at.at(2)) << "record screen key " << i;
  for (std::size_t i = 8; i <= 9; ++i) EXPECT_EQ(at.at(i), at.at(7)) << "deletion key " << i;
  EXPECT_TRUE(SavedScreenMatches(rig, "supplier_record_4"));
  // The last three waits are for y, for n and for the key after the script's end, so the question
  // first stands at size - 3.
  const std::size_t answer = at.size() - 3;
  EXPECT_EQ(at.at(answer + 1), at.at(answer));
  EXPECT_EQ(at.at(answer + 2), at.at(answer));
  EXPECT_EQ(rig.At(23, 1, 19), "Is Info Correct  ? ");
  EXPECT_EQ(rig.Bytes("SUPPLIER.DAT"), before);
}

}  // namespace
}  // namespace qs::test
