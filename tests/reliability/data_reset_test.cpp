// The reset menu, the open purchase-order reset (also stopped at each of its file steps, by
// a failure and by a kill) and the year-to-date reset.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <sstream>
#include <string>
#include <vector>

#include "console/console.h"
#include "maintenance/maintenance.h"
#include "model/data_files.h"
#include "model/item_store.h"
#include "model/reset_recovery.h"
#include "os/file_io.h"
#include "program/program.h"
#include "storage/journal.h"
#include "storage/records.h"
#include "storage/text_files.h"
#include "tests/support/fault_seam.h"
#include "tests/support/harness.h"
#include "tests/support/saved_screen.h"
#include "text/failure.h"

namespace qs {
namespace {

using test::Blocks;
using test::Choose;
using test::DetailBytes;
using test::DumpRow;
using test::Enter;
using test::Indent;
using test::ItemBytes;
using test::LineBytes;
using test::No;
using test::Rig;
using test::SaveScreen;
using test::Type;

// Slots 1 to 4 with status "A", blank (deleted), "O" and "C", two open lines.
struct Fixture {
  std::string d1 =
      DetailBytes("HEX BOLT M6", "1.25", "EA", "2.50", "120", "200", "50", "3", "     25");
  std::string d2 = DetailBytes("OLD PART", "9", "EA", "12", "0", "0", "0", "4", "      8");
  std::string d3 =
      DetailBytes("NUT M6", ".1", "BX", ".25", "7", "40", "10", "3", std::string(7, '\0'));
  std::string d4 = DetailBytes("WASHER", ".05", "PK", ".1", "0", "30", "5", "12", "     14");
  std::string old_invent =
      Blocks(ItemBytes("BOLT-1", 'A', " 7    ") + ItemBytes("", ' ', " 5    ") +
             ItemBytes("NUT-3", 'O', " 12   ") + ItemBytes("WASHER-4", 'C', " 13   "));
  std::string old_invent2 = Blocks(d1 + d2 + d3 + d4);
  std::string old_openpo = Blocks(LineBytes(" 3", " 12", "40") + LineBytes(" 4", " 13", "25"));
  std::string new_invent =
      Blocks(ItemBytes("BOLT-1", 'A', " 7    ") + ItemBytes("NUT-3", 'A', " 12   ") +
             ItemBytes("WASHER-4", 'A', " 13   "));
  std::string new_invent2 = Blocks(d1 + d3 + d4);
  std::string supplier = Blocks(std::string(110, 'S'));

  void Lay(Rig& rig) const {
    rig.Install();
    rig.WriteBytes(kInventName, old_invent);
    rig.WriteBytes(kInvent2Name, old_invent2);
    rig.WriteBytes(kOpenPoName, old_openpo);
    rig.WriteBytes(kSupplierName, supplier);
    rig.Start();
  }
};

// Every file of the folder but the scratch files, by name.
std::vector<std::string> Snapshot(const Rig& rig) {
  std::vector<std::string> out;
  for (const char* name :
       {kInventName, kInvent2Name, kOpenPoName, kSupplierName, kChkName, kMachineName, kLpoName}) {
    out.push_back(rig.Bytes(name));
  }
  return out;
}

TEST(ResetMenu, DrawsTheMenuIgnoresOtherKeysAndReturns) {
  Rig rig;
  Fixture().Lay(rig);
  rig.Script({Choose('2'), SaveScreen("reset_menu"), Type("0456789AZy"), Enter(), Choose('3'),
              SaveScreen("maintenance_menu")});
  rig.Run(MaintenanceMenu);
  ASSERT_EQ(rig.io.screens_at_keys.size(), 14u);
  EXPECT_TRUE(SavedScreenMatches(rig, "reset_menu"));
  const std::string& menu = rig.io.screens_at_keys[1];
  for (std::size_t i = 2; i < 13; ++i) EXPECT_EQ(rig.io.screens_at_keys[i], menu);
  // Back on the maintenance menu, which waits for its key.
  EXPECT_TRUE(SavedScreenMatches(rig, "maintenance_menu"));
}

TEST(ResetMenu, NoAtTheQuestionChangesNothing) {
  for (char choice : {'1', '2'}) {
    SCOPED_TRACE(choice);
    Rig rig;
    Fixture().Lay(rig);
    std::vector<std::string> before = Snapshot(rig);
    const std::string question_screen =
        choice == '1' ? "reset_question_open_orders" : "reset_question_year_to_date";
    rig.Script({Choose('2'), Choose(choice), SaveScreen(question_screen), Type("yX"), No(),
                SaveScreen("reset_menu"), Choose('3')});
    rig.Run(MaintenanceMenu);
    ASSERT_EQ(rig.io.screens_at_keys.size(), 7u);
    EXPECT_TRUE(SavedScreenMatches(rig, question_screen));
    const std::string& question = rig.io.screens_at_keys[2];
    EXPECT_EQ(rig.io.screens_at_keys[3], question);
    EXPECT_EQ(rig.io.screens_at_keys[4], question);
    EXPECT_TRUE(SavedScreenMatches(rig, "reset_menu"));

    EXPECT_EQ(Snapshot(rig), before);
  }
}

TEST(OpenOrderReset, KeepsThePresentItemsInNewSlotsWithStatusA) {
  Rig rig;
  Fixture f;
  f.Lay(rig);
  // The scan runs after this reset even when the open orders were compacted.
  rig.sys.OpenOrdersCompacted = true;
  std::vector<std::string> before = Snapshot(rig);
  rig.Keys("21Y");
  rig.Run(MaintenanceMenu);

  EXPECT_TRUE(rig.io.keys.empty());
  EXPECT_EQ(rig.Bytes(kInventName), f.new_invent);
  EXPECT_EQ(rig.Bytes(kInvent2Name), f.new_invent2);
  EXPECT_EQ(rig.Bytes(kOpenPoName), "");
  for (const char* name : {kHold1Name, kHold2Name, kResetMarkerName})
    EXPECT_FALSE(rig.Exists(name));
  std::vector<std::string> after = Snapshot(rig);
  for (std::size_t i = 3; i < before.size(); ++i) EXPECT_EQ(after[i], before[i]);

  EXPECT_EQ(rig.At(12, 37, 8), "STAND-BY");
  EXPECT_EQ(rig.At(23, 30, 17), "SCANNING ITEM: 3 ");
  ASSERT_FALSE(rig.io.pauses.empty());
  EXPECT_EQ(rig.io.pauses.back(), 2000);
  EXPECT_EQ(rig.sys.ItemCount, 5);
  EXPECT_EQ(rig.sys.ActiveCount, 3);
  EXPECT_EQ(FindSlot(rig.sys, "NUT-3"), 2);
  ASSERT_TRUE(rig.sys.openpo.IsOpen());
}

// A start-up cut short by a missing text file leaves the item files closed and the capacity
// at 0: the reset then copies nothing, and must fail instead of putting empty copies in
// place of every item.
TEST(OpenOrderReset, WithTheItemFilesNotOpenItFailsAndKeepsEveryItem) {
  Rig rig;
  Fixture f;
  rig.Install();
  rig.WriteBytes(kInventName, f.old_invent);
  rig.WriteBytes(kInvent2Name, f.old_invent2);
  rig.WriteBytes(kOpenPoName, f.old_openpo);
  rig.WriteBytes(kSupplierName, f.supplier);
  std::filesystem::remove(rig.Path(kMachineName));
  std::vector<std::string> before = Snapshot(rig);
  rig.Keys(" 421Y ");
  rig.RunProgram();
  ASSERT_GE(rig.io.screens_at_keys.size(), 6u);
  const std::string& error = rig.io.screens_at_keys[5];
  EXPECT_EQ(DumpRow(error, 3), Indent(19, "EXECUTION ERROR"));
  EXPECT_EQ(DumpRow(error, 14), Indent(20, " 52 ") + Indent(16, " 5812"));
  EXPECT_EQ(Snapshot(rig), before);
  EXPECT_FALSE(rig.Exists("RESET.DAT"));
  EXPECT_EQ(rig.At(2, 35, 9), "MAIN MENU");
}

TEST(OpenOrderReset, ScratchFilesWithoutTheMarkerAreIgnoredAndReplaced) {
  Rig rig;
  Fixture f;
  rig.WriteBytes(kHold1Name, Blocks(ItemBytes("STALE", 'A')));
  rig.WriteBytes(kHold2Name, Blocks(f.d2));
  f.Lay(rig);
  CloseRecordFiles(rig.sys);
  rig.Keys("Y");
  rig.Run(StartUp);
  EXPECT_EQ(rig.Bytes(kInventName), f.old_invent);
  EXPECT_EQ(rig.Bytes(kInvent2Name), f.old_invent2);
  EXPECT_EQ(rig.Bytes(kOpenPoName), f.old_openpo);
  rig.Keys("21Y");
  rig.Run(MaintenanceMenu);
  EXPECT_EQ(rig.Bytes(kInventName), f.new_invent);
  EXPECT_EQ(rig.Bytes(kInvent2Name), f.new_invent2);
}

// The journal the reset's commit puts in place.
std::string ResetJournal() {
  return EncodeJournal({JournalStep::Rename(kHold1Name, kInventName),
                        JournalStep::Rename(kHold2Name, kInvent2Name),
                        JournalStep::Delete(kOpenPoName)});
}

TEST(OpenOrderReset, ReinitialisationFinishesACommittedReset) {
  // Cut after the first renaming: the new items beside the old details.
  Rig rig;
  Fixture f;
  f.Lay(rig);
  rig.WriteBytes(kInventName, f.new_invent);
  rig.WriteBytes(kHold2Name, f.new_invent2);
  rig.WriteBytes(kJournalName, ResetJournal());
  Reinitialise(rig.sys, true);
  EXPECT_EQ(rig.Bytes(kInvent2Name), f.new_invent2);
  EXPECT_EQ(rig.Bytes(kOpenPoName), "");
  EXPECT_FALSE(rig.Exists(kHold2Name) || JournalPending(rig.dir));
  EXPECT_EQ(rig.sys.StockIndex[2], "NUT-3" + std::string(13, ' '));
}

// The marker an earlier version wrote is finished as that version did; any other file under
// its name, whatever it holds, deletes nothing.
TEST(OpenOrderReset, OnlyTheEarlierVersionsOwnMarkerIsFinished) {
  const std::string earlier = FormatTextFile({{Txt(kHold1Name), Txt(kHold2Name)}});
  struct Case {
    const char* name;
    std::string marker;  // the file's bytes; "/" lays a folder of that name
    bool finished;
  };
  for (const Case& c :
       {Case{"earlier marker", earlier, true}, Case{"empty", "", false},
        Case{"other text", "\"HOLD1.DAT\"\r\n\x1a", false}, Case{"folder", "/", false}}) {
    SCOPED_TRACE(c.name);
    Rig rig;
    Fixture f;
    f.Lay(rig);
    CloseRecordFiles(rig.sys);
    rig.WriteBytes(kHold1Name, f.new_invent);
    rig.WriteBytes(kHold2Name, f.new_invent2);
    if (c.marker == "/") {
      std::filesystem::create_directory(rig.Path(kResetMarkerName));
    } else {
      rig.WriteBytes(kResetMarkerName, c.marker);
    }
    rig.Keys("Y");
    rig.RunProgram();
    EXPECT_EQ(rig.At(2, 35, 9), "MAIN MENU");
    EXPECT_EQ(rig.Bytes(kInventName), c.finished ? f.new_invent : f.old_invent);
    EXPECT_EQ(rig.Bytes(kInvent2Name), c.finished ? f.new_invent2 : f.old_invent2);
    EXPECT_EQ(rig.Exists(kOpenPoName) ? rig.Bytes(kOpenPoName) : "",
              c.finished ? "" : f.old_openpo);
    EXPECT_EQ(rig.Exists(kResetMarkerName), !c.finished);
    EXPECT_EQ(rig.Exists(kHold1Name), !c.finished);
  }
}

enum class Pair { kOld, kNew, kMixed };

// Starts the program again on the folder and tells which item files it finds.
Pair StartAgain(Rig& rig, const Fixture& f) {
  CloseRecordFiles(rig.sys);
  rig.Keys("Y");
  rig.Run(StartUp);
  EXPECT_FALSE(rig.Exists(kResetMarkerName));
  const RecordNumber nut = FindSlot(rig.sys, "NUT-3");
  if (rig.Bytes(kInventName) == f.old_invent && rig.Bytes(kInvent2Name) == f.old_invent2 &&
      rig.Bytes(kOpenPoName) == f.old_openpo && nut == 3) {
    return Pair::kOld;
  }
  if (rig.Bytes(kInventName) == f.new_invent && rig.Bytes(kInvent2Name) == f.new_invent2 &&
      rig.Bytes(kOpenPoName).empty() && !rig.Exists(kHold1Name) && !rig.Exists(kHold2Name) &&
      nut == 2) {
    return Pair::kNew;
  }
  return Pair::kMixed;
}

// Once the new pair has shown, every later stop must show it too.
void ExpectOldThenNew(const std::vector<Pair>& seen) {
  ASSERT_GE(seen.size(), 2u);
  EXPECT_EQ(seen.front(), Pair::kOld);
  EXPECT_EQ(seen.back(), Pair::kNew);
  // Some stops came after the commit, so the finishing at start-up was exercised.
  EXPECT_GT(std::count(seen.begin(), seen.end(), Pair::kNew), 1);
  for (std::size_t i = 0; i < seen.size(); ++i) {
    SCOPED_TRACE(i + 1);
    EXPECT_NE(seen[i], Pair::kMixed);
    if (i > 0 && seen[i - 1] == Pair::kNew) {
      EXPECT_EQ(seen[i], Pair::kNew);
    }
  }
}

TEST(OpenOrderReset, FailureAtAnyFileStepLeavesTheOldPairOrTheNew) {
  Fixture f;
  std::vector<Pair> seen;
  std::vector<std::string> progress;  // the slot shown when the copy stopped
  for (long step = 1;; ++step) {
    SCOPED_TRACE(step);
    Rig rig;
    f.Lay(rig);
    rig.Keys("21Y");
    ArmFaults({step, EIO, false});
    bool failed = false;
    try {
      rig.Run(MaintenanceMenu);
    } catch (const Failure& failure) {
      failed = true;
      EXPECT_EQ(failure.code(), kDeviceIoError);
    }
    DisarmFaults();
    if (failed && rig.At(12, 28, 21) == "WRITING NEW FILE --->") {
      std::string shown = rig.At(12, 49, 3);
      if (progress.empty() || progress.back() != shown) progress.push_back(shown);
    }
    seen.push_back(StartAgain(rig, f));
    if (!failed) break;
    ASSERT_LT(step, 200);
  }
  ExpectOldThenNew(seen);
  EXPECT_EQ(progress, (std::vector<std::string>{"   ", " 1 ", " 3 ", " 4 "}));
}

TEST(OpenOrderReset, KillAtAnyFileStepLeavesTheOldPairOrTheNew) {
  Fixture f;
  std::vector<Pair> seen;
  for (long step = 1;; ++step) {
    SCOPED_TRACE(step);
    Rig rig;
    f.Lay(rig);
    pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      // The child ends by _exit only: 0 killed at the step, 2 the reset ran to its end.
      try {
        rig.Keys("21Y");
        ArmFaults({step, 0, false, true});
        rig.Run(MaintenanceMenu);
      } catch (...) {
        ::_exit(3);
      }
      ::_exit(2);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status));
    int code = WEXITSTATUS(status);
    ASSERT_TRUE(code == 0 || code == 2) << code;
    seen.push_back(StartAgain(rig, f));
    if (code == 2) break;
    ASSERT_LT(step, 200);
  }
  ExpectOldThenNew(seen);
}

struct YtdCase {
  float capacity;
  int reset_records;
};

TEST(YearToDateReset, SetsYtdToZeroInEveryRecordBelowTheCapacity) {
  Fixture f;
  const std::string zero_ytd = "0      ";
  // A fifth record of zero bytes lies inside the file's last block, and is reset too.
  std::string d5(74, '\0');
  for (const YtdCase& c : {YtdCase{2000, 5}, YtdCase{3, 2}}) {
    SCOPED_TRACE(c.capacity);
    Rig rig;
    f.Lay(rig);
    rig.sys.machine.CAPACITY = c.capacity;
    std::vector<std::string> before = Snapshot(rig);
    rig.Keys("22Y");
    rig.Run(MaintenanceMenu);

    std::string expected;
    int n = 0;
    for (std::string d : {f.d1, f.d2, f.d3, f.d4, d5}) {
      if (++n <= c.reset_records) d.replace(67, 7, zero_ytd);
      expected += d;
    }
    EXPECT_EQ(rig.Bytes(kInvent2Name), Blocks(expected));
    std::vector<std::string> after = Snapshot(rig);
    for (std::size_t i = 0; i < before.size(); ++i) {
      if (i != 1) {
        EXPECT_EQ(after[i], before[i]);
      }
    }
    // Back to the reset menu, which waits for its key.
    EXPECT_EQ(rig.At(2, 31, 17), "RESET MENU SELECT");
    EXPECT_EQ(rig.io.screens_at_keys.size(), 4u);
  }
}

TEST(Resets, TheTerminalIsOfferedEachCountAsTheRecordsAreWritten) {
  struct Case {
    const char* keys;
    const char* mark;  // before each count
    std::vector<int> counts;
  };
  // The open-order reset counts the items it keeps (slot 2 is deleted), the year-to-date
  // reset every record.
  for (const Case& c : {Case{"21Y", "", {1, 3}}, Case{"22Y", "#", {1, 2, 3}}}) {
    SCOPED_TRACE(c.keys);
    Fixture f;
    Rig rig;
    f.Lay(rig);
    rig.sys.machine.CAPACITY = 4;
    rig.io.record_refreshes = true;
    rig.Keys(c.keys);
    rig.Run(MaintenanceMenu);
    const auto& seen = rig.io.screens_at_refreshes;
    for (int count : c.counts) {
      std::string row = Indent(27, "WRITING NEW FILE --->");
      row.resize(48, ' ');
      row += c.mark + std::string(" ") + std::to_string(count);
      bool shown = std::any_of(seen.begin(), seen.end(),
                               [&](const std::string& dump) { return DumpRow(dump, 12) == row; });
      EXPECT_TRUE(shown) << "count " << count << " never offered:\n" << row;
    }
  }
}

// The new file is put in place whole: a failure at any step of the reset leaves the old totals
// or the new ones, and the open file is the one under the name either way.
TEST(YearToDateReset, FailureAtAnyStepLeavesTheOldTotalsOrTheNew) {
  Fixture f;
  Rig rig;
  f.Lay(rig);
  YearToDateReset(rig.sys);
  const std::string new_invent2 = rig.Bytes(kInvent2Name);
  ASSERT_NE(new_invent2, f.old_invent2);
  bool left_old = false, left_new = false;
  for (long step = 1;; ++step) {
    SCOPED_TRACE(step);
    ASSERT_LT(step, 100);
    rig.WriteBytes(kInvent2Name, f.old_invent2);
    rig.sys.invent2.Open(rig.Path(kInvent2Name), kDetailLen, kInvent2File);
    rig.sys.screen.Clear();
    ArmFaults({step, ENOSPC, false});
    bool failed = false;
    try {
      YearToDateReset(rig.sys);
    } catch (const Failure& failure) {
      failed = true;
      EXPECT_EQ(failure.code(), kDiskFull);
    }
    DisarmFaults();
    const std::string now = rig.Bytes(kInvent2Name);
    EXPECT_EQ(rig.sys.invent2.ReadAll(), now);
    if (!failed) {
      EXPECT_EQ(now, new_invent2);
      break;
    }
    EXPECT_TRUE(now == f.old_invent2 || now == new_invent2);
    left_old = left_old || now == f.old_invent2;
    left_new = left_new || now == new_invent2;
    EXPECT_FALSE(rig.Exists("INVENT2.TMP"));
  }
  EXPECT_TRUE(left_old);
  EXPECT_TRUE(left_new);
}

// However many items, the reset flushes the disk the same few times.
TEST(YearToDateReset, FlushesDoNotGrowWithTheItems) {
  std::vector<long> flushes;
  for (int items : {4, 400}) {
    SCOPED_TRACE(items);
    Rig rig;
    rig.Install();
    std::string invent2;
    for (int i = 1; i <= items; ++i) {
      invent2 += DetailBytes("BOLT", "1", "EA", "2", "5", "9", "1", "3", "     12");
    }
    rig.WriteBytes(kInvent2Name, Blocks(invent2));
    rig.Start();
    ArmFaults({});
    YearToDateReset(rig.sys);
    flushes.push_back(FlushesCounted());
    DisarmFaults();
    // The last item was reset all the same.
    EXPECT_EQ(rig.Bytes(kInvent2Name).substr(74 * (items - 1) + 67, 7), "0      ");
  }
  EXPECT_EQ(flushes[0], flushes[1]);
}

}  // namespace
}  // namespace qs
