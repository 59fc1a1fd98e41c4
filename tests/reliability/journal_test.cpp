// The journal: its layout and checksum, the finishing of a cut-off change (repeatable, and
// never of a journal that cannot be trusted), and changes of the record files made whole.
#include "storage/journal.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cerrno>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>

#include "maintenance/maintenance.h"
#include "model/data_files.h"
#include "model/item_store.h"
#include "model/order_number.h"
#include "model/reset_recovery.h"
#include "model/resets.h"
#include "os/file_io.h"
#include "program/program.h"
#include "storage/change.h"
#include "storage/journal_rules.h"
#include "storage/records.h"
#include "tests/support/crafted_journals.h"
#include "tests/support/crash_states.h"
#include "tests/support/earlier_journal.h"
#include "tests/support/fault_seam.h"
#include "tests/support/harness.h"
#include "tests/support/reliability_shop.h"
#include "text/failure.h"

namespace qs {
namespace {

using test::Blocks;
using test::DumpRow;
using test::FolderImage;
using test::ItemBytes;
using test::ReadFolder;
using test::Rig;

std::vector<JournalStep> EveryKind() {
  return {JournalStep::Write(kSupplierName, 110, 256, std::string(110, 'N')),
          JournalStep::Replace(kLpoName, "\"7\"\r\n\x1a"),
          JournalStep::Rename(kHold1Name, kInventName), JournalStep::Delete(kOpenPoName)};
}

bool SameSteps(const std::vector<JournalStep>& a, const std::vector<JournalStep>& b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    if (a[i].kind != b[i].kind || a[i].name != b[i].name || a[i].to != b[i].to ||
        a[i].offset != b[i].offset || a[i].length != b[i].length || a[i].bytes != b[i].bytes) {
      return false;
    }
  }
  return true;
}

TEST(JournalLayout, ReadsBackWhatWasWrittenAndTellsEveryDamage) {
  for (const std::string& bytes :
       {EncodeJournal(EveryKind()), test::EncodeFirstVersionJournal(EveryKind())}) {
    const bool first_version = JournalVersionOf(bytes) == kFirstJournalVersion;
    SCOPED_TRACE(first_version ? "version 1" : "version 2");
    std::vector<JournalStep> steps;
    ASSERT_EQ(DecodeJournal(bytes, steps), JournalCheck::kWhole);
    EXPECT_TRUE(SameSteps(steps, EveryKind()));
    // Any one byte changed, and any cut, is seen. A version-1 journal was renamed into place
    // whole: any damage is not the program's. Version 2 is written in place: a write cut off
    // leaves its checksum wrong, and nothing of its change reached the files.
    for (std::size_t i = 0; i < bytes.size(); ++i) {
      SCOPED_TRACE(i);
      std::string bad = bytes;
      bad[i] = static_cast<char>(bad[i] ^ 0x20);
      const JournalCheck check = DecodeJournal(bad, steps);
      EXPECT_NE(check, JournalCheck::kWhole);
      if (first_version) {
        EXPECT_NE(check, JournalCheck::kCutOff);
      }
      EXPECT_TRUE(steps.empty());
      EXPECT_NE(DecodeJournal(bytes.substr(0, i), steps), JournalCheck::kWhole);
    }
  }
  const std::string bytes = EncodeJournal(EveryKind());
  std::vector<JournalStep> steps;
  std::string later = bytes;
  later[8] = 3;
  EXPECT_EQ(DecodeJournal(later, steps), JournalCheck::kUnknownVersion);
  // Marked finished: the steps stay, nothing waits. The bytes of an earlier, longer journal
  // after the steps are not read.
  std::string done = bytes;
  done.replace(kJournalStateOffset, 4, kJournalDone);
  EXPECT_EQ(DecodeJournal(done, steps), JournalCheck::kDone);
  EXPECT_EQ(DecodeJournal(bytes + "OLDER STEPS", steps), JournalCheck::kWhole);
  EXPECT_TRUE(SameSteps(steps, EveryKind()));
  // A state neither due nor done, and a header cut short, are no write of the program's; a
  // file whose header never reached the disk (no bytes, or zero bytes) is one cut off.
  std::string odd = bytes;
  odd.replace(kJournalStateOffset, 4, "MAYB");
  EXPECT_EQ(DecodeJournal(odd, steps), JournalCheck::kDamaged);
  EXPECT_EQ(DecodeJournal(bytes.substr(0, 20), steps), JournalCheck::kDamaged);
  EXPECT_EQ(DecodeJournal("", steps), JournalCheck::kCutOff);
  EXPECT_EQ(DecodeJournal(std::string(4096, '\0') + "X", steps), JournalCheck::kCutOff);
  // A well-made journal that names a file outside the folder is refused too.
  for (const char* name : {"../INVENT.DAT", "/etc/passwd", "", ".."}) {
    SCOPED_TRACE(name);
    EXPECT_EQ(DecodeJournal(EncodeJournal({JournalStep::Delete(name)}), steps),
              JournalCheck::kDamaged);
    EXPECT_EQ(DecodeJournal(EncodeJournal({JournalStep::Rename(kHoldName, name)}), steps),
              JournalCheck::kDamaged);
  }
}

// A folder with a journal of every kind of step, and the folder once it is done: a journal
// of this release marked finished there, one of the earlier release removed.
struct Cut {
  FolderImage before, after;
  explicit Cut(bool first_version = false) {
    before[kInventName] = Blocks(ItemBytes("OLD", 'A'));
    before[kSupplierName] = Blocks(std::string(110, 'S'));
    before[kHold1Name] = Blocks(ItemBytes("NEW", 'A'));
    before[kOpenPoName] = Blocks(std::string(31, 'L'));
    before[kLpoName] = "\"3\"\r\n\x1a";
    after = before;
    before[kJournalName] =
        first_version ? test::EncodeFirstVersionJournal(EveryKind()) : EncodeJournal(EveryKind());
    if (!first_version) {
      after[kJournalName] = before[kJournalName];
      after[kJournalName].replace(kJournalStateOffset, 4, kJournalDone);
    }
    after[kSupplierName].resize(256, '\0');
    after[kSupplierName].replace(110, 110, std::string(110, 'N'));
    after[kLpoName] = "\"7\"\r\n\x1a";
    after[kInventName] = before[kHold1Name];
    after.erase(kHold1Name);
    after.erase(kOpenPoName);
  }
};

TEST(FinishJournal, DoesEveryStepAndWhenStoppedAnywhereFinishesTheNextTime) {
  for (long n = 1, first_version = 0; first_version < 2; ++n) {
    SCOPED_TRACE(first_version ? "version 1" : "version 2");
    SCOPED_TRACE(n);
    const Cut cut(first_version == 1);
    Rig rig;
    test::LayFolder(rig.dir, cut.before);
    ArmFaults({n, EIO, false});
    bool failed = false;
    try {
      EXPECT_TRUE(FinishJournal(rig.dir));
    } catch (const Failure& f) {
      failed = true;
      EXPECT_EQ(f.code(), kDeviceIoError);
    }
    DisarmFaults();
    // A stop after the journal was removed leaves nothing to finish.
    if (failed) FinishJournal(rig.dir);
    EXPECT_EQ(ReadFolder(rig.dir), cut.after);
    EXPECT_FALSE(FinishJournal(rig.dir));
    ASSERT_LT(n, 100);
    if (failed) continue;
    ++first_version;
    n = 0;
  }
}

TEST(FinishJournal, AJournalNeverPutInPlaceIsRemovedAndNothingElseChanges) {
  Rig rig;
  test::LayShop(rig);
  FolderImage shop = ReadFolder(rig.dir);
  FolderImage with_temp = shop;
  with_temp[kJournalTempName] = EncodeJournal(EveryKind()).substr(0, 40);
  test::LayFolder(rig.dir, with_temp);
  EXPECT_FALSE(FinishJournal(rig.dir));
  EXPECT_EQ(ReadFolder(rig.dir), shop);
}

// Row 14 of the error screen: the code at column 21, the location at column 41.
std::string ErrorRow(int code, int location) {
  return std::string(20, ' ') + " " + std::to_string(code) + " " + std::string(16, ' ') + " " +
         std::to_string(location);
}

// A journal that cannot be trusted is not acted on: the error screen says where, and every
// file, the journal too, stays as it was, at this start and the next.

// Two starts on the folder as it stands: each shows the error screen with `error_row` on row
// 14, and every file stays as it was (compared whole, not shown: a journal may be 8 MiB);
// `also` checks more after each start.
void StartsShowTheErrorWithNothingTouched(Rig& rig, const std::string& error_row,
                                          const std::function<void()>& also = {}) {
  const FolderImage before = ReadFolder(rig.dir);
  for (int start = 0; start < 2; ++start) {
    const std::size_t first_key = rig.io.screens_at_keys.size();
    rig.Keys(" ");
    rig.RunProgram();
    ASSERT_GT(rig.io.screens_at_keys.size(), first_key);
    const std::string& error = rig.io.screens_at_keys[first_key];
    EXPECT_EQ(DumpRow(error, 3), "                   EXECUTION ERROR");
    EXPECT_EQ(DumpRow(error, 14), error_row);
    EXPECT_TRUE(ReadFolder(rig.dir) == before);
    if (also) also();
    CloseRecordFiles(rig.sys);
  }
}

TEST(FinishJournal, AJournalThatCannotBeTrustedChangesNothing) {
  // The earlier release's journals were renamed into place whole: damaged or cut, they are
  // not its own.
  std::string good = test::EncodeFirstVersionJournal({JournalStep::Delete(kOpenPoName)});
  std::string damaged = good;
  damaged[damaged.size() - 6] ^= 1;
  std::string later = good;
  later[8] = 9;
  std::string odd_state = EncodeJournal({JournalStep::Delete(kOpenPoName)});
  odd_state.replace(kJournalStateOffset, 4, "MAYB");
  struct Case {
    const char* name;
    std::string journal;  // "/" lays a folder of that name
    std::string error_row;
  };
  for (const Case& c : {Case{"damaged", damaged, ErrorRow(72, 1065)},
                        Case{"cut short", good.substr(0, good.size() - 1), ErrorRow(72, 1065)},
                        Case{"stray text", "HOLD1.DAT", ErrorRow(72, 1065)},
                        Case{"a state neither due nor done", odd_state, ErrorRow(72, 1065)},
                        Case{"later version", later, ErrorRow(72, 1066)},
                        Case{"folder", "/", ErrorRow(57, 1064)}}) {
    SCOPED_TRACE(c.name);
    Rig rig;
    test::LayShop(rig);
    if (c.journal == "/") {
      std::filesystem::create_directory(rig.Path(kJournalName));
      std::filesystem::create_directory(rig.Path(kJournalName) / "INSIDE");
    } else {
      rig.WriteBytes(kJournalName, c.journal);
    }
    StartsShowTheErrorWithNothingTouched(rig, c.error_row);
    EXPECT_TRUE(std::filesystem::exists(rig.Path(kJournalName) / "INSIDE") == (c.journal == "/"));
  }
}

// A journal of this release cut off while it was written (its checksum wrong, shorter than
// its header says, nothing of it on the disk) is one whose change never reached a data file,
// as is one marked finished: the start goes on with every file as it was, the journal too,
// which the next change writes over.
TEST(FinishJournal, AJournalCutOffWhileWrittenOrFinishedIsLeftAndTheStartGoesOn) {
  const std::string due = EncodeJournal({JournalStep::Delete(kOpenPoName)});
  std::string torn = due;
  torn[torn.size() - 3] ^= 1;
  std::string done = due;
  done.replace(kJournalStateOffset, 4, kJournalDone);
  for (const auto& [name, journal] : std::initializer_list<std::pair<const char*, std::string>>{
           {"empty", ""},
           {"zero bytes", std::string(4096, '\0')},
           {"its checksum wrong", torn},
           {"cut short", due.substr(0, due.size() - 1)},
           {"marked finished", done}}) {
    SCOPED_TRACE(name);
    Rig rig;
    test::LayShop(rig);
    rig.WriteBytes(kJournalName, journal);
    FolderImage before = ReadFolder(rig.dir);
    rig.Keys("Y7");
    rig.RunProgram();
    for (const std::string& screen : rig.io.screens_at_keys) {
      EXPECT_EQ(screen.find("EXECUTION ERROR"), std::string::npos);
    }
    FolderImage after = ReadFolder(rig.dir);
    before.erase(kChkName);
    after.erase(kChkName);
    EXPECT_TRUE(after == before);
  }
}

// A shop with its record files open, as a finished start-up leaves it.
struct Open {
  Rig rig;
  FolderImage before;
  Open() {
    test::LayShop(rig);
    rig.Start();
    before = ReadFolder(rig.dir);
  }
};

// A folder beside the data folder, for what a link in it points at.
struct Outside {
  std::filesystem::path dir;
  explicit Outside(const Rig& rig) : dir(rig.dir.string() + "-outside") {
    std::filesystem::create_directory(dir);
  }
  ~Outside() { std::filesystem::remove_all(dir); }
  std::string Target() const { return test::ReadFolder(dir)[test::kOutsideFile]; }
};

// A journal with a right checksum is checked whole against what the program's own changes
// write before its first step: one that asks for anything else is the journal error, and
// every file stays as it was (the journal, a link and the file it points at included), at
// this start and the next.
TEST(FinishJournal, AJournalNoChangeCouldHaveWrittenIsRefusedWithNothingTouched) {
  for (const test::CraftedJournal& c : test::CraftedJournals()) {
    SCOPED_TRACE(c.name);
    Rig rig;
    Outside outside(rig);
    test::LayShop(rig);
    test::LayCraftedJournal(c, rig.dir, outside.dir);
    StartsShowTheErrorWithNothingTouched(rig, ErrorRow(72, c.location),
                                         [&] { EXPECT_EQ(outside.Target(), test::kOutsideBytes); });
    if (c.extra != test::CraftedJournal::kNothing) {
      std::size_t links = 0;
      for (const auto& e : std::filesystem::directory_iterator(rig.dir)) links += e.is_symlink();
      EXPECT_EQ(links, 1u);
    }
  }
}

// What the program's own changes write passes, and one step further does not: the room past
// a record file's end, the record boundaries, a text file's end, the names paired by renames.
TEST(JournalRules, TheProgramsOwnStepsPassAndOneStepFurtherDoesNot) {
  using S = JournalStep;
  const std::string line(kOpenLineLen, 'L');
  const std::string supplier(kSupplierLen, 'S');
  // The shop's OPENPO.DAT is one block: a change may file lines up to 16 records past it.
  const std::int64_t last_line = (128 + 16 * kOpenLineLen) / kOpenLineLen * kOpenLineLen;
  struct Case {
    const char* name;
    std::vector<JournalStep> steps;
    bool passes;
  };
  const Case cases[] = {
      {"an item record", {S::Write(kInventName, 100, 128, ItemBytes("N", 'A'))}, true},
      {"an item record off the boundary",
       {S::Write(kInventName, 101, 256, ItemBytes("N", 'A'))},
       false},
      {"two records in one step", {S::Write(kInventName, 0, 128, std::string(50, 'I'))}, true},
      {"a part of a record", {S::Write(kInventName, 0, 128, std::string(24, 'I'))}, false},
      {"supplier 32767",
       {S::Write(kSupplierName, 32766LL * kSupplierLen, test::UpToBlocks(32767LL * kSupplierLen),
                 supplier)},
       true},
      {"supplier 32768",
       {S::Write(kSupplierName, 32767LL * kSupplierLen, test::UpToBlocks(32768LL * kSupplierLen),
                 supplier)},
       false},
      {"an order line as far past the end as a change files one",
       {S::Write(kOpenPoName, last_line - kOpenLineLen, test::UpToBlocks(last_line), line)},
       true},
      {"one line further",
       {S::Write(kOpenPoName, last_line, test::UpToBlocks(last_line + kOpenLineLen), line)},
       false},
      {"a length past the room",
       {S::Write(kOpenPoName, 0, test::UpToBlocks(last_line) + 128, line)},
       false},
      {"HISTORY.CSV appended twice, and its tail written again",
       {S::Write("HISTORY.CSV", 2, 0, "b\n"), S::Write("HISTORY.CSV", 4, 6, "c\n"),
        S::Write("HISTORY.CSV", 4, 0, "C\n")},
       true},
      {"HISTORY.CSV one byte past its end", {S::Write("HISTORY.CSV", 3, 0, "b\n")}, false},
      {"HISTORY.CSV made longer than its bytes", {S::Write("HISTORY.CSV", 2, 8, "b\n")}, false},
      {"HISTORY.CSV replaced", {S::Replace("HISTORY.CSV", "")}, false},
      {"the open-order reset",
       {S::Rename(kHold1Name, kInventName), S::Rename(kHold2Name, kInvent2Name),
        S::Delete(kOpenPoName)},
       true},
      {"the reset once its renames were done: the scratch names are gone",
       {S::Rename(kHold1Name, kInventName), S::Rename(kHold1Name, kInventName)},
       true},
      {"an item import", {S::Replace(kInventName, "i"), S::Replace(kInvent2Name, "d")}, true},
      {"a supplier file longer than record numbers reach",
       {S::Replace(kSupplierName, std::string(test::UpToBlocks(32767LL * kSupplierLen) + 1, 'S'))},
       false},
      {"setup's save",
       {S::Replace(kChkName, "c"), S::Replace(kMachineName, "m"), S::Replace(kLpoName, "l")},
       true},
      {"a name with a lower-case letter", {S::Replace("Lpo.dat", "l")}, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Rig rig;
    test::LayShop(rig);
    rig.WriteBytes("HISTORY.CSV", "a\n");
    rig.WriteBytes(kHold1Name, Blocks(ItemBytes("N", 'A')));
    rig.WriteBytes(kHold2Name, Blocks(std::string(kDetailLen, 'D')));
    EXPECT_EQ(JournalRefusal(rig.dir, c.steps).empty(), c.passes)
        << JournalRefusal(rig.dir, c.steps);
  }
}

// No journal the program writes is one it would refuse: a change whose journal would name a
// link in a data file's place fails at its commit, with nothing changed and no journal left.
TEST(Journal, AChangeItsOwnCheckWouldRefuseFailsWithNothingChanged) {
  Rig rig;
  Outside outside(rig);
  test::LayShop(rig);
  rig.Start();
  std::ofstream(outside.dir / test::kOutsideFile) << test::kOutsideBytes;
  std::filesystem::remove(rig.Path(kLpoName));
  std::filesystem::create_symlink(outside.dir / test::kOutsideFile, rig.Path(kLpoName));
  const FolderImage before = ReadFolder(rig.dir);
  try {
    SaveSettingsFiles(rig.sys, rig.sys.machine, rig.sys.chk, 9);
    ADD_FAILURE() << "the save went through";
  } catch (const Failure& f) {
    EXPECT_EQ(f.code(), kDiskMediaError);
    EXPECT_EQ(f.location(), kJournalRefusedLocation);
  }
  EXPECT_EQ(ReadFolder(rig.dir), before);
  EXPECT_EQ(outside.Target(), test::kOutsideBytes);
  EXPECT_TRUE(std::filesystem::is_symlink(rig.Path(kLpoName)));
}

// Nor one longer than it would read: a change of more records than any of the program's
// (here 300,000 order lines) fails at its commit, the room it took given back.
TEST(Journal, AChangeLongerThanAnyJournalReadFailsWithNothingChanged) {
  Open o;
  System& sys = o.rig.sys;
  const std::string line = test::LineBytes(" 2", " 1", "4", 'A', "1");
  try {
    Change change(sys.journal);
    for (RecordNumber n = 1; n <= 300000; ++n) sys.openpo.Write(n, line.data());
    change.Commit();
    ADD_FAILURE() << "the change went through";
  } catch (const Failure& f) {
    EXPECT_EQ(f.code(), kDiskMediaError);
    EXPECT_EQ(f.location(), kJournalTooLongLocation);
  }
  EXPECT_TRUE(ReadFolder(o.rig.dir) == o.before);
}

// A journal that fails its checks stays until a person takes it away: every kind of change
// made after the start that refused it shows the journal error and writes nothing; once it
// is gone, changes are made again.
TEST(FinishJournal, AJournalThatCannotBeTrustedStaysAndEveryChangeShowsItsError) {
  std::string damaged = test::EncodeFirstVersionJournal({JournalStep::Delete(kOpenPoName)});
  damaged[damaged.size() - 6] ^= 1;
  const std::string item = ItemBytes("NEW", 'A');
  const std::string detail = test::DetailBytes("NEW ONE", "1", "EA", "2", "3", "4", "5", "1");
  struct Case {
    const char* name;
    std::function<void(System&)> change;
  };
  const Case cases[] = {
      {"both records of a slot",
       [&](System& sys) {
         SlotRecords records;
         std::memcpy(&records.item, item.data(), sizeof records.item);
         std::memcpy(&records.detail, detail.data(), sizeof records.detail);
         WriteSlot(sys, 2, records);
       }},
      {"one record written through", [&](System& sys) { sys.invent.Write(2, item.data()); }},
      {"setup's save", [](System& sys) { SaveSettings(sys, 9); }},
      {"the next order number by itself", [](System& sys) { WriteNextOrderNumber(sys, 9); }},
      {"the compaction", [](System& sys) { CompactOpenOrders(sys); }},
      {"the year-to-date reset", [](System& sys) { ResetYearToDate(sys, [](RecordNumber) {}); }},
      {"the open-order reset", [](System& sys) { ResetOpenOrders(sys, [](RecordNumber) {}); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Open o;
    System& sys = o.rig.sys;
    o.rig.WriteBytes(kJournalName, damaged);
    EXPECT_THROW(FinishCutOffChange(sys), Failure);
    const FolderImage before = ReadFolder(o.rig.dir);
    try {
      c.change(sys);
      ADD_FAILURE() << "the change went through";
    } catch (const Failure& f) {
      EXPECT_EQ(f.code(), kDiskMediaError);
      EXPECT_EQ(f.location(), kJournalDamagedLocation);
    }
    EXPECT_EQ(ReadFolder(o.rig.dir), before);
    // Taken away: the same change is made.
    std::filesystem::remove(o.rig.Path(kJournalName));
    if (!RecordFilesOpen(sys)) OpenRecordFiles(sys);
    c.change(sys);
    EXPECT_NE(ReadFolder(o.rig.dir), before);
  }
}

// A journal put in the folder while the program runs is never written over by the next
// change's: one that cannot be trusted fails the change and stays.
TEST(Journal, AJournalPutInTheFolderDuringTheRunIsNeverWrittenOver) {
  Open o;
  System& sys = o.rig.sys;
  std::string damaged = test::EncodeFirstVersionJournal({JournalStep::Delete(kOpenPoName)});
  damaged[damaged.size() - 6] ^= 1;
  o.rig.WriteBytes(kJournalName, damaged);
  const FolderImage before = ReadFolder(o.rig.dir);
  const std::string item = ItemBytes("NEW", 'A');
  const std::string detail = test::DetailBytes("NEW ONE", "1", "EA", "2", "3", "4", "5", "1");
  try {
    Change change(sys.journal);
    sys.invent.Write(2, item.data());
    sys.invent2.Write(2, detail.data());
    change.Commit();
    ADD_FAILURE() << "the change went through";
  } catch (const Failure& f) {
    EXPECT_EQ(f.code(), kDiskMediaError);
    EXPECT_EQ(f.location(), kJournalDamagedLocation);
  }
  EXPECT_EQ(ReadFolder(o.rig.dir), before);
}

// A start-up that stopped before it read CHK.DAT and MACHINE.DAT leaves setup's save nothing
// true to write: it is refused, and the folder's installation values stay as they are.
TEST(FinishJournal, SetupsSaveAfterAStartUpCutShortWritesNothing) {
  Rig rig;
  test::LayShop(rig);
  std::filesystem::remove(rig.Path(kChkName));
  const FolderImage before = ReadFolder(rig.dir);
  rig.Keys(" 41Y.05\r9\rY3 7");
  rig.RunProgram();
  bool refused = false;
  for (const std::string& screen : rig.io.screens_at_keys) {
    refused = refused || DumpRow(screen, 14) == ErrorRow(52, kSettingsUnreadLocation);
  }
  EXPECT_TRUE(refused);
  FolderImage after = ReadFolder(rig.dir);
  EXPECT_EQ(after[kMachineName], before.at(kMachineName));
  EXPECT_EQ(after[kLpoName], before.at(kLpoName));
}

TEST(Journal, HeldWritesAreReadBackAndReachTheFolderOnlyWhenCommitted) {
  for (bool commit : {true, false}) {
    SCOPED_TRACE(commit);
    Open o;
    System& sys = o.rig.sys;
    ItemRecord item;
    SetLeft(item.ITEM, "NEW");
    SetLeft(item.STAT, "A");
    SetLeft(item.PONO, "");
    ItemRecord got;
    {
      Change change(sys.journal);
      // Slot 9 lies past the end: the file grows by a block when the change is written.
      EXPECT_TRUE(sys.invent.Get(9, got));
      sys.invent.Put(9, item);
      sys.invent.Put(1, item);
      EXPECT_FALSE(sys.invent.Get(9, got));
      EXPECT_EQ(Field(got.ITEM), Field(item.ITEM));
      EXPECT_FALSE(sys.invent.Get(8, got));
      EXPECT_EQ(Field(got.ITEM), std::string(18, '\0'));
      EXPECT_EQ(ReadFolder(o.rig.dir), o.before);
      if (commit) change.Commit();
    }
    FolderImage now = ReadFolder(o.rig.dir);
    EXPECT_FALSE(JournalPending(o.rig.dir));
    EXPECT_EQ(now.count(kJournalTempName), 0u);
    if (!commit) {
      EXPECT_EQ(now, o.before);
      continue;
    }
    std::string expected = o.before[kInventName];
    expected.resize(256, '\0');
    std::string rec(reinterpret_cast<const char*>(&item), sizeof item);
    expected.replace(0, 25, rec);
    expected.replace(200, 25, rec);
    EXPECT_EQ(now[kInventName], expected);
    EXPECT_FALSE(sys.invent.Get(9, got));
    EXPECT_EQ(Field(got.ITEM), Field(item.ITEM));
  }
}

// Room first: every file the change extends is extended before anything is written, so a
// full disk at any step before the journal's first byte leaves every byte as it was.
TEST(Journal, AFullDiskStopsTheChangeWhileNothingHasChanged) {
  // The operations of the commit: INVENT.DAT and INVENT2.DAT extended, then JOURNAL.DAT
  // opened (made) and extended; its write goes into room reserved (and a disk that fails
  // everything from there on fails the journal's reading back too: the change is then left to
  // the next finishing, which finds no journal due).
  for (long n = 1; n <= 4; ++n) {
    SCOPED_TRACE(n);
    Open o;
    System& sys = o.rig.sys;
    std::string item = ItemBytes("NEW", 'A');
    std::string detail = test::DetailBytes("NEW ONE", "1", "EA", "2", "3", "4", "5", "1");
    Change change(sys.journal);
    sys.invent.Write(60, item.data());
    sys.invent2.Write(60, detail.data());
    ArmFaults({n, ENOSPC, true});
    try {
      change.Commit();
      ADD_FAILURE() << "the commit went through";
    } catch (const Failure& f) {
      EXPECT_EQ(f.code(), kDiskFull);
    }
    DisarmFaults();
    EXPECT_EQ(ReadFolder(o.rig.dir), o.before);
  }
}

// Whether the operations wrote a journal.
bool Journaled(const std::vector<TracedOp>& ops) {
  for (const TracedOp& op : ops) {
    if (op.kind == TracedOp::kWrite && op.path.filename() == kJournalName) return true;
  }
  return false;
}

// One record within a page is whole by itself and is written as before; a detail record
// across a page boundary (bytes 4070 to 4143 of record 56) goes through the journal, alone
// or in a change.
TEST(Journal, OneRecordGoesThroughTheJournalOnlyWhenItCrossesAPage) {
  struct Case {
    long record;
    bool in_change;
    bool journal;
  };
  for (const Case& c : {Case{2, false, false}, Case{2, true, false}, Case{55, false, false},
                        Case{56, false, true}, Case{56, true, true}}) {
    SCOPED_TRACE(c.record);
    Open o;
    System& sys = o.rig.sys;
    std::string detail = test::DetailBytes("CHANGED", "1", "EA", "2", "3", "4", "5", "1");
    std::vector<TracedOp> ops;
    TraceFileOps(&ops);
    if (c.in_change) {
      Change change(sys.journal);
      sys.invent2.Write(c.record, detail.data());
      change.Commit();
    } else {
      sys.invent2.Write(c.record, detail.data());
    }
    TraceFileOps(nullptr);
    EXPECT_EQ(Journaled(ops), c.journal);
    std::string bytes = o.rig.Bytes(kInvent2Name);
    EXPECT_EQ(bytes.substr(static_cast<std::size_t>(c.record - 1) * 74, 74), detail);
    EXPECT_EQ(bytes.size() % 128, 0u);
    EXPECT_FALSE(JournalPending(o.rig.dir));
  }
}

// A record written back as the file holds it changes nothing and is let go: an edit of one
// item field is then one record, written without a journal. One that would make the file
// longer (its block past the end) is still written.
TEST(Journal, ARecordWrittenBackUnchangedIsLetGo) {
  Open o;
  System& sys = o.rig.sys;
  ItemRecord item;
  sys.invent.Get(1, item);
  std::string detail = test::DetailBytes("CHANGED", "1", "EA", "2", "3", "4", "5", "1");
  std::vector<TracedOp> ops;
  TraceFileOps(&ops);
  {
    Change change(sys.journal);
    sys.invent.Put(1, item);
    sys.invent2.Write(1, detail.data());
    change.Commit();
  }
  TraceFileOps(nullptr);
  EXPECT_FALSE(Journaled(ops));
  for (const TracedOp& op : ops) {
    EXPECT_FALSE(op.kind == TracedOp::kWrite && op.path.filename() == kInventName);
  }
  EXPECT_EQ(o.rig.Bytes(kInvent2Name).substr(0, 74), detail);
  EXPECT_EQ(o.rig.Bytes(kInventName), o.before[kInventName]);

  // A file cut short inside its last block: the unchanged record there still makes it whole.
  std::string cut = o.before[kInventName].substr(0, 100);
  o.rig.WriteBytes(kInventName, cut);
  sys.invent.Open(o.rig.Path(kInventName), kItemLen, kInventFile);
  sys.invent.Get(4, item);
  {
    Change change(sys.journal);
    sys.invent.Put(4, item);
    change.Commit();
  }
  EXPECT_EQ(o.rig.Bytes(kInventName), test::Blocks(cut));
}

// A change of `a` at record 1 and `b` at record 4 of the item file, stopped by a failed
// write to the data once its journal is committed; the failure, if there was one.
std::optional<Failure> StopAfterCommit(System& sys, const std::string& a, const std::string& b) {
  // Operations: the journal's opening (it is made), its room, its write and flush, then the
  // data.
  ArmFaults({5, EIO, false});
  std::optional<Failure> stopped;
  try {
    Change change(sys.journal);
    sys.invent.Write(1, a.data());
    sys.invent.Write(4, b.data());
    change.Commit();
  } catch (const Failure& f) {
    stopped = f;
  }
  DisarmFaults();
  return stopped;
}

// A failure once the journal is in place leaves the change to be finished: at once after the
// error screen (the main menu then shows it whole) or at the next start.
TEST(Journal, AChangeStoppedAfterItsCommitIsFinishedBeforeTheMainMenu) {
  Open o;
  System& sys = o.rig.sys;
  std::string a = ItemBytes("AAA", 'A');
  std::string b = ItemBytes("BBB", 'A');
  std::optional<Failure> stopped = StopAfterCommit(sys, a, b);
  ASSERT_TRUE(stopped.has_value());
  EXPECT_EQ(stopped->location(), 1013);
  EXPECT_TRUE(sys.journal.unfinished());
  EXPECT_TRUE(JournalPending(o.rig.dir));
  sys.records_opened = true;
  o.rig.Keys(" ");
  o.rig.Run([](System& s) {
    ErrorScreen(s, Failure(kDeviceIoError, 1013));
    RunProgram(s);
  });
  std::string bytes = o.rig.Bytes(kInventName);
  EXPECT_EQ(bytes.substr(0, 25), a);
  EXPECT_EQ(bytes.substr(75, 25), b);
  EXPECT_FALSE(JournalPending(o.rig.dir));
  EXPECT_FALSE(sys.journal.unfinished());
}

// Nothing can put its journal in place of one whose change is not finished: the next change
// finishes it first, even where the main loop could not (a start-up cut short).
TEST(Journal, TheNextChangeFinishesOneStoppedAfterItsCommit) {
  Open o;
  System& sys = o.rig.sys;
  std::string a = ItemBytes("AAA", 'A');
  std::string b = ItemBytes("BBB", 'A');
  std::string c = ItemBytes("CCC", 'A');
  StopAfterCommit(sys, a, b);
  ASSERT_TRUE(sys.journal.unfinished());
  ItemRecord read;
  {
    Change change(sys.journal);
    sys.invent.Get(1, read);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(&read), sizeof read), a);
    sys.invent.Write(3, c.data());
    sys.invent.Write(5, c.data());
    change.Commit();
  }
  std::string bytes = o.rig.Bytes(kInventName);
  EXPECT_EQ(bytes.substr(0, 25), a);
  EXPECT_EQ(bytes.substr(50, 25), c);
  EXPECT_EQ(bytes.substr(75, 25), b);
  EXPECT_EQ(bytes.substr(100, 25), c);
  EXPECT_FALSE(JournalPending(o.rig.dir));
}

// JOURNAL.DAT stays once made: each change writes its journal over the last one's, in the
// same file, with the next sequence number, and marks it finished.
TEST(Journal, EachChangeWritesItsJournalOverTheLastInTheSameFile) {
  Open o;
  System& sys = o.rig.sys;
  std::uint64_t inode = 0;
  for (std::uint64_t change = 1; change <= 3; ++change) {
    SCOPED_TRACE(change);
    const std::string a = ItemBytes("A" + std::to_string(change), 'A');
    {
      Change c(sys.journal);
      sys.invent.Write(1, a.data());
      sys.invent.Write(4, a.data());
      c.Commit();
    }
    struct stat st {};
    ASSERT_EQ(::lstat(o.rig.Path(kJournalName).c_str(), &st), 0);
    if (change == 1) inode = st.st_ino;
    EXPECT_EQ(st.st_ino, inode);
    const std::string journal = o.rig.Bytes(kJournalName);
    EXPECT_EQ(JournalSequenceOf(journal), change);
    EXPECT_EQ(journal.substr(kJournalStateOffset, 4), kJournalDone);
    EXPECT_FALSE(JournalPending(o.rig.dir));
  }
}

// The last change's finished mark is not flushed; a start that found it lost would do that
// change again. So a file it named, written outside a change, has the mark flushed first; a
// file it did not name does not.
TEST(Journal, AWriteOutsideAChangeFlushesTheLastChangesMarkFirstWhenItNamedTheFile) {
  for (bool named : {true, false}) {
    SCOPED_TRACE(named);
    Open o;
    System& sys = o.rig.sys;
    const std::string a = ItemBytes("AAA", 'A');
    // Traced from the files' opening, so that their writes are seen.
    std::vector<TracedOp> ops;
    TraceFileOps(&ops);
    CloseRecordFiles(sys);
    OpenRecordFiles(sys);
    {
      Change c(sys.journal);
      sys.invent.Write(1, a.data());
      sys.invent.Write(4, a.data());
      c.Commit();
    }
    ops.clear();
    if (named) {
      const std::string b = ItemBytes("BBB", 'A');
      sys.invent.Write(1, b.data());
    } else {
      sys.supplier.Write(1, std::string(kSupplierLen, 'S').data());
    }
    TraceFileOps(nullptr);
    std::vector<std::string> order;
    for (const TracedOp& op : ops) {
      if (op.kind == TracedOp::kFlush || op.kind == TracedOp::kWrite) {
        order.push_back((op.kind == TracedOp::kFlush ? "flush " : "write ") +
                        op.path.filename().string());
      }
    }
    const std::string file = named ? kInventName : kSupplierName;
    std::vector<std::string> expected = {"write " + file, "flush " + file};
    if (named) expected.insert(expected.begin(), std::string("flush ") + kJournalName);
    EXPECT_EQ(order, expected);
  }
}

// A run does not know whether the last run's finished mark reached the disk (it may have been
// killed just after its change): a start flushes a JOURNAL.DAT it finds before it writes
// anything, CHK.DAT first of all.
TEST(Journal, AStartFlushesTheJournalAnEarlierRunLeftBeforeItWritesAnything) {
  for (bool left : {true, false}) {
    SCOPED_TRACE(left);
    Rig rig;
    test::LayShop(rig);
    std::string done = EncodeJournal({JournalStep::Delete(kOpenPoName)});
    done.replace(kJournalStateOffset, 4, kJournalDone);
    if (left) rig.WriteBytes(kJournalName, done);
    std::vector<TracedOp> ops;
    TraceFileOps(&ops);
    rig.Keys("Y7");
    rig.RunProgram();
    TraceFileOps(nullptr);
    auto first = [&](TracedOp::Kind kind, const char* name) {
      for (std::size_t i = 0; i < ops.size(); ++i) {
        if (ops[i].kind == kind && ops[i].path.filename() == name) return i;
      }
      return ops.size();
    };
    const std::size_t journal_flushed = first(TracedOp::kFlush, kJournalName);
    EXPECT_EQ(journal_flushed < ops.size(), left);
    std::size_t first_write = ops.size();
    for (std::size_t i = 0; i < ops.size(); ++i) {
      if (ops[i].kind == TracedOp::kWrite || ops[i].kind == TracedOp::kCreate) {
        first_write = i;
        break;
      }
    }
    ASSERT_LT(first_write, ops.size());
    if (left) {
      EXPECT_LT(journal_flushed, first_write);
    }
  }
}

}  // namespace
}  // namespace qs
