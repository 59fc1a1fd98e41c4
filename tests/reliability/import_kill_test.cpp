// An import killed at each of its file operations in turn, in a process of its own: after
// the next start the folder holds the files of before the import or those of after it,
// never a mix (the room a commit reserves before its journal aside).
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdio>

#include "commands/commands.h"
#include "program/program.h"
#include "tests/support/command_fixture.h"
#include "tests/support/crash_states.h"
#include "tests/support/fault_seam.h"

namespace qs {
namespace {

const char* const kDataFiles[] = {"INVENT.DAT", "INVENT2.DAT", "SUPPLIER.DAT",
                                  "OPENPO.DAT", "MACHINE.DAT", "LPO.DAT"};

// The record files without the zero bytes at their end: the room a change cut off before its
// journal reserved for its records, which holds nothing (a start reads it as empty slots).
std::string DataFiles(const test::Rig& rig, bool room_aside = true) {
  std::string all;
  for (const char* name : kDataFiles) {
    std::string bytes = rig.Bytes(name);
    const bool record_file =
        std::string_view(name) != "MACHINE.DAT" && std::string_view(name) != "LPO.DAT";
    if (record_file && room_aside) bytes.erase(bytes.find_last_not_of('\0') + 1);
    all += std::string(name) + "\n" + bytes + "\n";
  }
  return all;
}

void Prepare(test::Rig& rig, const std::string& csv) {
  rig.Install();
  test::WriteShop(rig);
  rig.WriteBytes("in.csv", csv);
}

// An import of each kind that adds and changes records.
struct ImportCase {
  ImportWhat what;
  std::string csv;
};
const ImportCase kImportCases[] = {
    {ImportWhat::kItems, "stock_number,cost,on_hand\nBOLT-10,14,11\nNEW-1,2,3\nNEW-2,4,5\n"},
    {ImportWhat::kSuppliers, "number,name\n3,ACME BOLTS\n9,NEW ONE\n"},
};

// The folder's data files once the import of `c` has run whole, undisturbed.
std::string FilesAfterImport(const ImportCase& c) {
  test::Rig rig;
  Prepare(rig, c.csv);
  EXPECT_EQ(test::Capture([&](std::FILE* out, std::FILE* err) {
              return RunImport(rig.dir, c.what, rig.Path("in.csv").string(), false, out, err);
            }).status,
            0);
  return DataFiles(rig);
}

// Runs the import in a child process that ends just before file operation `n`; true when
// the import was over before it.
bool ImportKilledAt(const test::Rig& rig, ImportWhat what, long n) {
  pid_t pid = ::fork();
  if (pid == 0) {
    std::FILE* null = std::fopen("/dev/null", "w");
    ArmFaults({.fail_at = n, .err = 0, .persistent = false, .exit_process = true});
    RunImport(rig.dir, what, rig.Path("in.csv").string(), false, null, null);
    ::_exit(3);
  }
  int status = 0;
  ::waitpid(pid, &status, 0);
  return WIFEXITED(status) && WEXITSTATUS(status) == 3;
}

TEST(ImportKill, AKillAtAnyFileOperationLeavesTheFolderAsBeforeOrAsAfter) {
  for (const ImportCase& c : kImportCases) {
    test::Rig before_rig;
    Prepare(before_rig, c.csv);
    const std::string before = DataFiles(before_rig);
    const std::string after = FilesAfterImport(c);
    ASSERT_NE(before, after);
    long befores = 0, afters = 0;
    for (long n = 1;; ++n) {
      SCOPED_TRACE("killed before operation " + std::to_string(n));
      test::Rig rig;
      Prepare(rig, c.csv);
      bool finished = ImportKilledAt(rig, c.what, n);
      // The next start: the date confirmed, then the exit.
      rig.Keys("Y7");
      rig.RunProgram();
      std::string now = DataFiles(rig);
      // CHK.DAT is written by the run itself, so it is left out; every other file matches.
      ASSERT_TRUE(now == before || now == after);
      (now == before ? befores : afters) += 1;
      EXPECT_FALSE(JournalPending(rig.dir));
      if (finished) {
        EXPECT_EQ(now, after);
        break;
      }
    }
    // Cuts before the commit and after it were both met.
    EXPECT_GT(befores, 0);
    EXPECT_GT(afters, 1);
    std::printf(
        "import of %s killed at each of %ld file operations: %ld left the folder as "
        "before, %ld as after\n",
        c.what == ImportWhat::kItems ? "items" : "suppliers", befores + afters, befores, afters);
  }
}

// A disk error at any file operation of an import: the import says so with status 2, and the
// folder is then exactly as it was, or, when the message says the change is made, as after
// the import once the next start has finished it.
TEST(ImportKill, ADiskErrorAtAnyFileOperationSaysWhatItLeft) {
  for (const ImportCase& c : kImportCases) {
    const std::string after = FilesAfterImport(c);
    long as_before = 0, made = 0, passed = 0;
    for (long n = 1;; ++n) {
      SCOPED_TRACE("disk error at operation " + std::to_string(n));
      test::Rig rig;
      Prepare(rig, c.csv);
      const std::string before = DataFiles(rig, false);
      ArmFaults({.fail_at = n, .err = EIO});
      test::CommandRun run = test::Capture([&](std::FILE* out, std::FILE* err) {
        return RunImport(rig.dir, c.what, rig.Path("in.csv").string(), false, out, err);
      });
      const bool met = FileOpsCounted() >= n;
      DisarmFaults();
      if (!met) {
        EXPECT_EQ(run.status, 0) << run.err;
        EXPECT_EQ(DataFiles(rig), after);
        break;
      }
      // An error the change goes past (the change counter's write) leaves it whole.
      if (run.status == 0) {
        ++passed;
        EXPECT_EQ(DataFiles(rig), after);
        continue;
      }
      EXPECT_EQ(run.status, 2) << run.err;
      EXPECT_EQ(run.err.rfind("quillstock: import: ", 0), 0u) << run.err;
      if (run.err.find("the change is made") != std::string::npos) {
        ++made;
        rig.Keys("Y7");
        rig.RunProgram();
        EXPECT_EQ(DataFiles(rig), after);
      } else {
        ++as_before;
        EXPECT_EQ(DataFiles(rig, false), before) << run.err;
        EXPECT_FALSE(rig.Exists("HISTORY.CSV")) << run.err;
        EXPECT_FALSE(rig.Exists("JOURNAL.DAT")) << run.err;
      }
    }
    EXPECT_GT(as_before, 0);
    EXPECT_GT(made, 0);
    std::printf(
        "import of %s failed at each file operation: %ld left the folder as it was, %ld "
        "a change the next start finished, %ld went past the error\n",
        c.what == ImportWhat::kItems ? "items" : "suppliers", as_before, made, passed);
  }
}

// Runs the import in a child process that is sent `sig` just before file operation `n`; true
// when the import was over before it. A child the signal ended says which in `ended_by`.
bool ImportSignalledAt(const test::Rig& rig, long n, int sig, int& ended_by) {
  pid_t pid = ::fork();
  if (pid == 0) {
    std::FILE* null = std::fopen("/dev/null", "w");
    ArmFaults({.fail_at = n, .err = 0, .persistent = false, .raise_signal = sig});
    RunImport(rig.dir, ImportWhat::kItems, rig.Path("in.csv").string(), false, null, null);
    ::_exit(FileOpsCounted() >= n ? 4 : 3);
  }
  int status = 0;
  ::waitpid(pid, &status, 0);
  ended_by = WIFSIGNALED(status) ? WTERMSIG(status) : 0;
  return WIFEXITED(status) && WEXITSTATUS(status) == 3;
}

// SIGTERM or Ctrl-C at any moment of an import: the import ends with the folder as before or
// as after, never with a journal left for the next start, so an export straight after works.
TEST(ImportKill, ASignalAtAnyMomentLeavesNoChangeHalfDone) {
  const ImportCase items = {ImportWhat::kItems,
                            "stock_number,cost,on_hand\nBOLT-10,14,11\nNEW-1,2,3\n"};
  const std::string& csv = items.csv;
  test::Rig before_rig;
  Prepare(before_rig, csv);
  const std::string before = DataFiles(before_rig);
  const std::string after = FilesAfterImport(items);
  for (int sig : {SIGTERM, SIGINT}) {
    long ended = 0;
    for (long n = 1;; ++n) {
      SCOPED_TRACE("signal " + std::to_string(sig) + " before operation " + std::to_string(n));
      test::Rig rig;
      Prepare(rig, csv);
      int ended_by = 0;
      bool finished = ImportSignalledAt(rig, n, sig, ended_by);
      if (!finished) {
        ASSERT_EQ(ended_by, sig);
        ++ended;
      }
      EXPECT_FALSE(JournalPending(rig.dir));
      std::string now = DataFiles(rig);
      ASSERT_TRUE(now == before || now == after);
      test::CommandRun run = test::Capture([&](std::FILE* out, std::FILE* err) {
        return RunExport(rig.dir, ExportWhat::kItems, ExportFormat::kCsv, false, out, err);
      });
      EXPECT_EQ(run.status, 0) << run.err;
      EXPECT_EQ(run.out.find(now == after ? "NEW-1" : "\r\n\r\n") == std::string::npos,
                now != after)
          << run.out;
      if (finished) break;
    }
    EXPECT_GT(ended, 1);
  }
}

// The crash states of a disk that may lose unflushed data or tear a write at a page: the
// program started on each means the folder before the import or after it.
TEST(ImportKill, EveryCrashStateOfAnImportMeansBeforeOrAfter) {
  struct Case {
    ImportWhat what;
    std::string csv;
  };
  const Case cases[] = {
      {ImportWhat::kItems, "stock_number,cost,on_hand\nBOLT-10,14,11\nNEW-1,2,3\n"},
      {ImportWhat::kSuppliers, "number,name\n3,ACME BOLTS\n9,NEW ONE\n"},
  };
  for (const Case& c : cases) {
    test::Rig shop, input;
    shop.Install();
    test::WriteShop(shop);
    input.WriteBytes("in.csv", c.csv);
    const std::string file = input.Path("in.csv").string();
    test::CrashReport report =
        test::CheckCrashStates(test::ReadFolder(shop.dir), [&](const std::filesystem::path& dir) {
          std::FILE* null = std::fopen("/dev/null", "w");
          EXPECT_EQ(RunImport(dir, c.what, file, false, null, null), 0);
          std::fclose(null);
        });
    EXPECT_GT(report.states, 3);
    for (const std::string& wrong : report.wrong) ADD_FAILURE() << wrong;
    std::printf("import of %s: %ld crash states, %zu wrong\n",
                c.what == ImportWhat::kItems ? "items" : "suppliers", report.states,
                report.wrong.size());
  }
}

}  // namespace
}  // namespace qs
