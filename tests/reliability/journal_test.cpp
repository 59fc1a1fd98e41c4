// The journal: its layout and checksum, the finishing of a cut-off change (repeatable, and
// never of a journal that cannot be trusted), and changes of the record files made whole.
#include "storage/journal.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>
#include <optional>
#include <string>

#include "model/data_files.h"
#include "program/program.h"
#include "storage/change.h"
#include "storage/failure.h"
#include "storage/fault_seam.h"
#include "storage/file_io.h"
#include "storage/records.h"
#include "tests/support/crash_states.h"
#include "tests/support/harness.h"
#include "tests/support/reliability_shop.h"

namespace qs {
namespace {

using test::Blocks;
using test::DumpRow;
using test::FolderImage;
using test::ItemBytes;
using test::ReadFolder;
using test::Rig;

std::vector<JournalStep> EveryKind() {
  return {JournalStep::Write(kInventName, 150, 256, std::string(25, 'N')),
          JournalStep::Replace(kLpoName, "\"7\"\r\n\x1a"), JournalStep::Rename(kHoldName, "X.DAT"),
          JournalStep::Delete(kOpenPoName)};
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
  const std::string bytes = EncodeJournal(EveryKind());
  std::vector<JournalStep> steps;
  ASSERT_EQ(DecodeJournal(bytes, steps), JournalCheck::kWhole);
  EXPECT_TRUE(SameSteps(steps, EveryKind()));
  // Any one byte changed, and any cut, is seen.
  for (std::size_t i = 0; i < bytes.size(); ++i) {
    SCOPED_TRACE(i);
    std::string bad = bytes;
    bad[i] = static_cast<char>(bad[i] ^ 0x20);
    EXPECT_NE(DecodeJournal(bad, steps), JournalCheck::kWhole);
    EXPECT_TRUE(steps.empty());
    EXPECT_NE(DecodeJournal(bytes.substr(0, i), steps), JournalCheck::kWhole);
  }
  std::string later = bytes;
  later[8] = 2;
  EXPECT_EQ(DecodeJournal(later, steps), JournalCheck::kUnknownVersion);
  // A well-made journal that names a file outside the folder is refused too.
  for (const char* name : {"../INVENT.DAT", "/etc/passwd", "", ".."}) {
    SCOPED_TRACE(name);
    EXPECT_EQ(DecodeJournal(EncodeJournal({JournalStep::Delete(name)}), steps),
              JournalCheck::kDamaged);
    EXPECT_EQ(DecodeJournal(EncodeJournal({JournalStep::Rename(kHoldName, name)}), steps),
              JournalCheck::kDamaged);
  }
}

// A folder with a journal of every kind of step, and the folder once it is done.
struct Cut {
  FolderImage before, after;
  Cut() {
    before[kInventName] = Blocks(ItemBytes("OLD", 'A'));
    before[kHoldName] = "hold";
    before[kOpenPoName] = Blocks(std::string(31, 'L'));
    before[kLpoName] = "\"3\"\r\n\x1a";
    after = before;
    before[kJournalName] = EncodeJournal(EveryKind());
    after[kInventName].resize(256, '\0');
    after[kInventName].replace(150, 25, std::string(25, 'N'));
    after[kLpoName] = "\"7\"\r\n\x1a";
    after["X.DAT"] = "hold";
    after.erase(kHoldName);
    after.erase(kOpenPoName);
  }
};

TEST(FinishJournal, DoesEveryStepAndWhenStoppedAnywhereFinishesTheNextTime) {
  Cut cut;
  for (long n = 1;; ++n) {
    SCOPED_TRACE(n);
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
    if (!failed) break;
    ASSERT_LT(n, 100);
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
TEST(FinishJournal, AJournalThatCannotBeTrustedChangesNothing) {
  std::string good = EncodeJournal({JournalStep::Delete(kOpenPoName)});
  std::string damaged = good;
  damaged[damaged.size() - 6] ^= 1;
  std::string later = good;
  later[8] = 9;
  struct Case {
    const char* name;
    std::string journal;  // "/" lays a folder of that name
    std::string error_row;
  };
  for (const Case& c :
       {Case{"damaged", damaged, ErrorRow(72, 1065)},
        Case{"cut short", good.substr(0, good.size() - 1), ErrorRow(72, 1065)},
        Case{"empty", "", ErrorRow(72, 1065)}, Case{"stray text", "HOLD1.DAT", ErrorRow(72, 1065)},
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
    FolderImage before = ReadFolder(rig.dir);
    for (int start = 0; start < 2; ++start) {
      const std::size_t first_key = rig.io.screens_at_keys.size();
      rig.Keys(" ");
      rig.RunProgram();
      ASSERT_GT(rig.io.screens_at_keys.size(), first_key);
      const std::string& error = rig.io.screens_at_keys[first_key];
      EXPECT_EQ(DumpRow(error, 3), "                   EXECUTION ERROR");
      EXPECT_EQ(DumpRow(error, 14), c.error_row);
      EXPECT_EQ(ReadFolder(rig.dir), before);
      CloseRecordFiles(rig.sys);
    }
    EXPECT_TRUE(std::filesystem::exists(rig.Path(kJournalName) / "INSIDE") == (c.journal == "/"));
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
    EXPECT_EQ(now.count(kJournalName) + now.count(kJournalTempName), 0u);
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
// full disk at any step before the journal is in place leaves every byte as it was.
TEST(Journal, AFullDiskStopsTheChangeWhileNothingHasChanged) {
  // The operations of the commit: INVENT.DAT and INVENT2.DAT extended, then the journal.
  for (long n = 1; n <= 5; ++n) {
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

bool Made(const std::vector<TracedOp>& ops, const char* name) {
  for (const TracedOp& op : ops) {
    if (op.kind == TracedOp::kCreate && op.path.filename() == name) return true;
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
    EXPECT_EQ(Made(ops, kJournalTempName), c.journal);
    std::string bytes = o.rig.Bytes(kInvent2Name);
    EXPECT_EQ(bytes.substr(static_cast<std::size_t>(c.record - 1) * 74, 74), detail);
    EXPECT_EQ(bytes.size() % 128, 0u);
    EXPECT_FALSE(o.rig.Exists(kJournalName));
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
  EXPECT_FALSE(Made(ops, kJournalTempName));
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
  // Operations: the journal's opening, write, flush, rename and folder flush, then the data.
  ArmFaults({6, EIO, false});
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
  EXPECT_TRUE(o.rig.Exists(kJournalName));
  sys.records_opened = true;
  o.rig.Keys(" ");
  o.rig.Run([](System& s) {
    ErrorScreen(s, Failure(kDeviceIoError, 1013));
    RunProgram(s);
  });
  std::string bytes = o.rig.Bytes(kInventName);
  EXPECT_EQ(bytes.substr(0, 25), a);
  EXPECT_EQ(bytes.substr(75, 25), b);
  EXPECT_FALSE(o.rig.Exists(kJournalName));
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
  EXPECT_FALSE(o.rig.Exists(kJournalName));
}

}  // namespace
}  // namespace qs
