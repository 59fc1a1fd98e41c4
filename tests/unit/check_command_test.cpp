// The check command: a sound folder passes; each kind of damage is reported on its line;
// nothing is ever written.
#include <gtest/gtest.h>

#include <functional>

#include "commands/commands.h"
#include "storage/journal.h"
#include "storage/journal_rules.h"
#include "storage/text_files.h"
#include "tests/support/command_fixture.h"
#include "tests/support/earlier_journal.h"

namespace qs {
namespace {

using test::Capture;
using test::CommandRun;

// Runs the check command on a folder made for each test and compares the printed report, the exit
// status and, in several tests, the folder's contents before and after. A test builds a sound
// shop, overwrites or removes what it wants damaged, and calls this helper, which hands RunCheck
// two streams and returns what they caught with the status. Status 0 goes with a sound or still
// empty folder, notices included; status 1 goes with a problem. The large table test works by the
// same path, one fresh folder per kind of damage.
CommandRun Check(const test::Rig& rig) {
  return Capture([&](std::FILE* out, std::FILE* err) { return RunCheck(rig.dir, out, err); });
}

// The fixture shop, with the next purchase order after the one it has open.
void SoundShop(const test::Rig& rig) {
  // The 8 lies one above order 7, which the shop has open. With 7 in LPO.DAT, as in a case further
  // down, that number would be given twice and the folder would no longer be sound.
  test::WriteInstallationFiles(rig.dir, 2000, 99, "ACME SUPPLY", 0.04f, 8);
  test::WriteShop(rig);
}

TEST(CheckCommand, ASoundFolderPassesAndIsLeftAsItWas) {
  test::Rig rig;
  SoundShop(rig);
  // Taken after the shop is written and before the check runs, so that the comparison at the end
  // shows changes made by the check alone.
  auto before = test::FolderState(rig.dir);
  CommandRun run = Check(rig);
  // The shop has three item slots but the count is 2, because a deleted slot is not counted as an
  // item.
  EXPECT_EQ(run.out, rig.dir.string() + ": sound; 2 items, 2 suppliers, 1 open order line\n");
  EXPECT_EQ(run.err, "");
  EXPECT_EQ(run.status, 0);
  EXPECT_EQ(test::FolderState(rig.dir), before);
}

TEST(CheckCommand, AnItemAtAnySlotBelowTheCapacityIsSound) {
  // Slots 1 to 1499 deleted, the one item at slot 1500; CAPACITY 2000.
  test::Rig rig;
  test::WriteInstallationFiles(rig.dir, 2000, 99, "ACME SUPPLY", 0.04f, 8);
  test::WriteShop(rig);
  std::string items, details;
  // A record's place in the file is its slot, so 1499 deleted records must come first to put
  // BOLT-10 at slot 1500. Both files grow together to keep each item beside its details.
  for (int slot = 1; slot < 1500; ++slot) {
    items += test::ItemBytes("", ' ');
    details += test::DetailBytes("old", "1", "EA", "2", "1", "1", "1", "3");
  }
  items += test::ItemBytes("BOLT-10", 'A');
  details += test::DetailBytes("Bolt", "1", "EA", "2", "1", "1", "1", "3");
  rig.WriteBytes("INVENT.DAT", test::Blocks(items));
  rig.WriteBytes("INVENT2.DAT", test::Blocks(details));
  // The fixture's open order line names slot 3, which is now deleted. Left in place, it would be
  // reported as a problem and hide what this test is about.
  rig.WriteBytes("OPENPO.DAT", "");
  CommandRun run = Check(rig);
  EXPECT_EQ(run.err, "");
  EXPECT_EQ(run.status, 0) << run.out;
}

// The item screen takes a supplier number not in use, so check only gives notice of it.
TEST(CheckCommand, AnItemNamingASupplierNotInUseIsANoticeOfASoundFolder) {
  test::Rig rig;
  SoundShop(rig);
  // Only record 1 differs from the sound shop: its supplier is 4, while the suppliers in use are 3
  // and 7. Record 2 belongs to a deleted item.
  rig.WriteBytes(
      "INVENT2.DAT",
      test::Blocks(
          test::DetailBytes("Caf\x82 table", "12.99", "EA", "19.5", "10", "20", "5", "4") +
          test::DetailBytes("old", "1", "EA", "2", "1", "1", "1", "3") +
          test::DetailBytes("Nut", "0.25", "BX", ".5", "200", "150", "40", "7", "    300")));
  CommandRun run = Check(rig);
  EXPECT_EQ(run.out, "INVENT2.DAT: record 1: supplier: 4 is not a supplier in use (notice)\n" +
                         rig.dir.string() +
                         ": sound; 2 items, 2 suppliers, 1 open order line; 1 notice\n");
  // A notice alone leaves the status at 0, so a script that looks only at the status still takes
  // the folder as sound.
  EXPECT_EQ(run.status, 0);
  // Beside a problem, the summary counts both.
  rig.WriteBytes("LPO.DAT", FormatTextFile({{Num(7)}}));
  run = Check(rig);
  // The report's last line begins with the folder's path, so cutting from its last occurrence
  // leaves the summary without the lines above it.
  EXPECT_EQ(run.out.substr(run.out.rfind(rig.dir.string())),
            rig.dir.string() + ": 1 problem; 1 notice\n");
  EXPECT_EQ(run.status, 1);
}

TEST(CheckCommand, AFolderWithoutDataIsANewInstallation) {
  // Nothing is written to the folder here, and the last expectation shows that check creates no
  // file in it either.
  test::Rig rig;
  CommandRun run = Check(rig);
  EXPECT_EQ(run.out, rig.dir.string() +
                         ": no data yet; the first start asks for the company and sets it up\n");
  EXPECT_EQ(run.status, 0);
  EXPECT_TRUE(test::FolderState(rig.dir).empty());
}

// Builds MACHINE.DAT from its two text lines. A full file has ten values, seven on the first line
// and three on the second: CAPACITY is the first, SUPPMAX the ninth and RETKEY the tenth. The
// cases below change one of these or leave the last one out.
std::string Machine(const std::string& first_line, const std::string& second_line) {
  // The text ends with byte 1A, the old end-of-file mark, and is then filled up to whole 128-byte
  // blocks, since check reports a data file of any other length.
  std::string bytes = first_line + "\r\n" + second_line + "\r\n\x1a";
  return test::Blocks(bytes);
}

// What check says of a journal the program will not act on: how a person is rid of it.
const std::string kJournalStops =
    "; every start stops with error 72, and every change with it, and nothing is acted on until "
    "a person moves it out of the folder (keep it for whoever looks into the trouble)";

TEST(CheckCommand, EachProblemIsReportedOnItsOwnLine) {
  struct Case {
    const char* what;
    std::function<void(const test::Rig&)> damage;
    // The expected report lines in the order they are printed, without line ends or the summary.
    // The loop below derives the summary from their number, so a missing or extra line here also
    // changes the expected count.
    std::vector<std::string> lines;
  };
  // Slot 1 holds an item, slot 2 is deleted and slot 3 is on order. Together they fill one block
  // of 128 bytes, so two more bytes give the length of 130 in the first case.
  const std::string shop_items = test::ItemBytes("BOLT-10", 'A') + test::ItemBytes("", ' ') +
                                 test::ItemBytes("NUT, \"M8\"", 'O', " 7");
  const std::string shop_lines =
      test::LineBytes(" 3", " 7", "100", 'A', "7") + test::LineBytes(" 1", " 6", "4", ' ', "3");
  // Writes the shop's details again with only the cost and supplier of record 1 open to change, so
  // the reported line can come from nothing else. The cost is passed as raw text because the cases
  // need texts that are no proper number, such as 12,99, which the program reads as far as the
  // comma.
  auto details = [](const std::string& cost, const std::string& supp) {
    return test::Blocks(
        test::DetailBytes("Caf\x82 table", cost, "EA", "19.5", "10", "20", "5", supp) +
        test::DetailBytes("old", "1", "EA", "2", "1", "1", "1", "3") +
        test::DetailBytes("Nut", "0.25", "BX", ".5", "200", "150", "40", "7", "    300"));
  };
  const Case cases[] = {
      {"not whole blocks",
       [&](const test::Rig& r) { r.WriteBytes("INVENT.DAT", test::Blocks(shop_items) + "xx"); },
       {"INVENT.DAT: length 130 is not whole 128-byte blocks; the file was cut short or added "
        "to"}},
      {"a number that is not one",
       [&](const test::Rig& r) { r.WriteBytes("INVENT2.DAT", details("12,99", "3")); },
       {"INVENT2.DAT: record 1: cost: '12,99' is not a number; the program reads 12"}},
      {"no digits at all",
       [&](const test::Rig& r) { r.WriteBytes("INVENT2.DAT", details("ABC", "3")); },
       {"INVENT2.DAT: record 1: cost: 'ABC' is not a number; the program reads 0"}},
      {"a huge number",
       [&](const test::Rig& r) { r.WriteBytes("INVENT2.DAT", details("9E99", "3")); },
       {"INVENT2.DAT: record 1: cost: '9E99' is too large; reading it stops the program with "
        "error 6"}},
      {"a status the program does not use",
       [&](const test::Rig& r) {
         // Record 2 is the deleted slot of the sound shop, now given a lower-case x, which is byte
         // 120. Records 1 and 3 stay as they were, so the order line for slot 3 still matches.
         r.WriteBytes("INVENT.DAT",
                      test::Blocks(test::ItemBytes("BOLT-10", 'A') + test::ItemBytes("X", 'x') +
                                   test::ItemBytes("NUT, \"M8\"", 'O', " 7")));
       },
       {"INVENT.DAT: record 2: status: 'x' (byte 120) is not one the program uses"}},
      {"two items with one stock number",
       [&](const test::Rig& r) {
         // The second of the two is the one reported, as the item screen stops at the first match
         // and can never reach record 2.
         r.WriteBytes("INVENT.DAT", test::Blocks(test::ItemBytes("BOLT-10", 'A') +
                                                 test::ItemBytes("BOLT-10", 'A') +
                                                 test::ItemBytes("NUT, \"M8\"", 'O', " 7")));
       },
       {"INVENT.DAT: record 2: stock_number: 'BOLT-10' is also in record 1; the item screen "
        "finds only that one"}},
      {"an open line for an empty slot, an item on order without a line",
       [&](const test::Rig& r) {
         // One wrong slot number gives two problems: the line points at deleted slot 2, and the
         // item in slot 3 is left on order with no line naming it.
         r.WriteBytes("OPENPO.DAT", test::Blocks(test::LineBytes(" 2", " 7", "100", 'A', "7")));
       },
       {"INVENT.DAT: record 3: status: on order but no open line in OPENPO.DAT names it",
        "OPENPO.DAT: record 1: slot: 2 holds no present item"}},
      {"an open line's supplier not in use",
       [&](const test::Rig& r) {
         // The slot is right and only the supplier is wrong. On an open order line this is a
         // problem, whereas on an item it is just a notice.
         r.WriteBytes("OPENPO.DAT", test::Blocks(test::LineBytes(" 3", " 7", "100", 'A', "5")));
       },
       {"OPENPO.DAT: record 1: supplier: 5 is not a supplier in use"}},
      {"a next order number already given",
       [](const test::Rig& r) { r.WriteBytes("LPO.DAT", FormatTextFile({{Num(7)}})); },
       {"LPO.DAT: next order number 7 is at or below order 7 in OPENPO.DAT record 1; that number "
        "would be given again"}},
      {"a missing next order number starts again at 1",
       [](const test::Rig& r) { std::filesystem::remove(r.Path("LPO.DAT")); },
       {"LPO.DAT: next order number 1 is at or below order 7 in OPENPO.DAT record 1; that number "
        "would be given again"}},
      {"a settings file with too few values",
       [](const test::Rig& r) {
         // The text holds two values, a quoted space and a quoted date, where the program reads
         // four.
         r.WriteBytes("CHK.DAT", test::Blocks("\" \",\"12/20/26\"\r\n\x1a"));
       },
       {"CHK.DAT: 2 of the 4 values the program reads; reading it stops with error 62"}},
      {"an installation file with too few values",
       [](const test::Rig& r) {
         // Seven values on the first line and two on the second make nine, so the tenth, RETKEY,
         // is the one lacking.
         r.WriteBytes("MACHINE.DAT", Machine("2000,\"ACME\",\"\",\"\",0,\"\",0", "\"\",99"));
       },
       {"MACHINE.DAT: 9 of the 10 values the program reads; reading it stops with error 62"}},
      {"a missing installation file",
       [](const test::Rig& r) { std::filesystem::remove(r.Path("MACHINE.DAT")); },
       {"MACHINE.DAT: missing; start-up stops with error 53 (restore it from a backup)"}},
      {"a capacity below an item's slot",
       [](const test::Rig& r) {
         // Slots run from 1 to one below CAPACITY. With 3 the last usable slot is 2, so the item
         // in slot 3 is already out of reach.
         r.WriteBytes("MACHINE.DAT", Machine("3,\"ACME\",\"\",\"\",0,\"\",0", "\"\",99,13"));
       },
       {"INVENT.DAT: record 3: slot: beyond CAPACITY 3; the program never reads it"}},
      {"a capacity with no room at all",
       [](const test::Rig& r) {
         // With CAPACITY 1 there is no usable slot at all. Records 1 and 3 are reported, but not
         // record 2, because a deleted slot holds no item to lose.
         r.WriteBytes("MACHINE.DAT", Machine("1,\"ACME\",\"\",\"\",0,\"\",0", "\"\",99,13"));
       },
       {"MACHINE.DAT: CAPACITY: 1 leaves no slot for an item",
        "INVENT.DAT: record 1: slot: beyond CAPACITY 1; the program never reads it",
        "INVENT.DAT: record 3: slot: beyond CAPACITY 1; the program never reads it"}},
      {"a supplier limit below a supplier in use",
       [](const test::Rig& r) {
         // A supplier's number is its record number. Supplier 7 lies above the limit of 5 and is
         // reported, while supplier 3 lies below it and is not.
         r.WriteBytes("MACHINE.DAT", Machine("2000,\"ACME\",\"\",\"\",0,\"\",0", "\"\",5,13"));
       },
       {"SUPPLIER.DAT: record 7: number: in use beyond SUPPMAX 5; the supplier screen cannot "
        "reach it"}},
      {"a supplier limit wider than two characters",
       [](const test::Rig& r) {
         r.WriteBytes("MACHINE.DAT", Machine("2000,\"ACME\",\"\",\"\",0,\"\",0", "\"\",150,13"));
       },
       {"MACHINE.DAT: SUPPMAX: 150 is beyond 99, the most a two-character supplier number holds"}},
      {"a Return key that is not Return",
       [](const test::Rig& r) {
         // 10 is the code of line feed, 13 that of carriage return.
         r.WriteBytes("MACHINE.DAT", Machine("2000,\"ACME\",\"\",\"\",0,\"\",0", "\"\",99,10"));
       },
       {"MACHINE.DAT: RETKEY: 10 is not 13, the code of Return; Return would not be recognised"}},
      {"scratch files of a cut-off compaction and replacement",
       [](const test::Rig& r) {
         // Empty files are enough, as these leftovers are recognised by their names.
         r.WriteBytes("HOLD.DAT", "");
         r.WriteBytes("CHK.TMP", "");
       },
       {"HOLD.DAT: left by a compaction of open orders that was cut off; OPENPO.DAT is as it "
        "was, and the next compaction replaces this file",
        "CHK.TMP: left by a replacement of CHK.DAT that was cut off; CHK.DAT is as it was, and "
        "its next replacement overwrites this file"}},
      {"a change cut off after its commit",
       [](const test::Rig& r) {
         r.WriteBytes("INVENT.TMP", "");
         // This journal is whole, so its change counts as committed. Check only tells of it: the
         // folder must be the same afterwards, with the journal still waiting for the next start.
         r.WriteBytes("JOURNAL.DAT", EncodeJournal({JournalStep::Replace("INVENT.DAT", "")}));
       },
       {"JOURNAL.DAT: a change was cut off after it was committed; the next start finishes it",
        "INVENT.TMP: left by a replacement of INVENT.DAT that was cut off; INVENT.DAT is as it "
        "was, and its next replacement overwrites this file"}},
      {"a damaged journal of the earlier release, and one never committed",
       [](const test::Rig& r) {
         std::string journal =
             test::EncodeFirstVersionJournal({JournalStep::Replace("INVENT.DAT", "")});
         // Flipping one bit in the middle spoils the journal while its length stays the same. In
         // the earlier release's form such damage stops every start; compare the next case but one
         // step on, where the current form is damaged likewise.
         journal[journal.size() / 2] ^= 1;
         r.WriteBytes("JOURNAL.DAT", journal);
         r.WriteBytes("JOURNAL.TMP", "");
       },
       {"JOURNAL.DAT: fails its checksum or its layout" + kJournalStops,
        "JOURNAL.TMP: left by a change cut off before it was committed; the data files are as "
        "they were, and the next start removes it"}},
      {"a journal cut off while it was written",
       [](const test::Rig& r) {
         std::string journal = EncodeJournal({JournalStep::Replace("INVENT.DAT", "")});
         // The same one-bit damage, but in the current form it is taken for a journal whose
         // writing was cut off. The change never began, so nothing stops and the next change may
         // write over it.
         journal[journal.size() / 2] ^= 1;
         r.WriteBytes("JOURNAL.DAT", journal);
       },
       {"JOURNAL.DAT: left by a change cut off while its journal was written; the data files "
        "are as they were, and the next change writes over it"}},
      {"a journal that asks for what no change does, its names shown as printable text",
       [](const test::Rig& r) {
         // The journal is whole, but the name in it is not one a change writes. Its control bytes,
         // escape and bell, must come out as \x1b and \x07, since printed raw they would act on
         // the terminal.
         r.WriteBytes("JOURNAL.DAT", EncodeJournal({JournalStep::Delete("\x1b]0;X\aSH")}));
       },
       {"JOURNAL.DAT: asks for what no change of the program does (names \\x1b]0;X\\x07SH, "
        "which no change writes)" +
        kJournalStops}},
      {"a journal longer than any change",
       [](const test::Rig& r) {
         r.WriteBytes("JOURNAL.DAT", "QSJOURNL");
         // Grows the file from 8 bytes to one more than the longest journal, the smallest length
         // that must be refused for its size.
         std::filesystem::resize_file(r.Path("JOURNAL.DAT"),
                                      static_cast<std::uintmax_t>(MaxJournalLength() + 1));
       },
       {"JOURNAL.DAT: " + std::to_string(MaxJournalLength() + 1) +
        " bytes, longer than any change" + kJournalStops}},
      {"a folder under the journal's name",
       [](const test::Rig& r) { std::filesystem::create_directory(r.Path("JOURNAL.DAT")); },
       {"JOURNAL.DAT: a folder stands under the journal's name; every start stops with error 57 "
        "until it is removed"}},
      {"a stray file under the reset's mark",
       [](const test::Rig& r) { r.WriteBytes("RESET.DAT", "x"); },
       {"RESET.DAT: not the mark of a reset; the program leaves it alone"}},
      {"a reset cut off before its commit",
       [](const test::Rig& r) { r.WriteBytes("HOLD1.DAT", ""); },
       {"HOLD1.DAT: left by an open purchase-order reset cut off before it was committed; the "
        "item files are as they were, and the next reset replaces this file"}},
      {"a reset cut off after its commit",
       [](const test::Rig& r) {
         r.WriteBytes("HOLD1.DAT", "");
         // With a proper mark beside it, HOLD1.DAT belongs to a committed reset and gets no line
         // of its own. Alone, as in the case before, it is reported as a leftover.
         r.WriteBytes("RESET.DAT", FormatTextFile({{Txt("HOLD1.DAT"), Txt("HOLD2.DAT")}}));
       },
       {"RESET.DAT: an open purchase-order reset was cut off after it was committed; the next "
        "start finishes it (HOLD1.DAT and HOLD2.DAT become the item files, OPENPO.DAT is "
        "deleted)"}},
  };
  for (const Case& c : cases) {
    // Each case has a folder of its own, so damage never carries over to the next.
    test::Rig rig;
    SoundShop(rig);
    c.damage(rig);
    // The snapshot comes after the damage, so it is the damaged folder that check must leave
    // untouched.
    auto before = test::FolderState(rig.dir);
    CommandRun run = Check(rig);
    std::string expected;
    for (const std::string& line : c.lines) expected += line + "\n";
    // Each expected line counts as one problem: two lines give "2 problems", one gives "1
    // problem".
    expected += rig.dir.string() + ": " + std::to_string(c.lines.size()) + " problem" +
                (c.lines.size() == 1 ? "" : "s") + "\n";
    EXPECT_EQ(run.out, expected) << c.what;
    EXPECT_EQ(run.status, 1) << c.what;
    EXPECT_EQ(test::FolderState(rig.dir), before) << c.what;
  }
}

}  // namespace
}  // namespace qs
