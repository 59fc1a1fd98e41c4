// One program per data folder: the lock in-process, and a second real program refused while
// the first runs (by another path too), allowed once it has ended or been killed.
#include "os/folder_lock.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "tests/support/harness.h"
#include "tests/support/pty_driver.h"
#include "tests/support/reliability_shop.h"
#include "tests/support/tmux_session.h"

namespace qs::test {
namespace {

namespace fs = std::filesystem;

TEST(FolderLock, ASecondLockOnTheSameFolderIsRefusedUntilTheFirstIsGone) {
  Rig rig;
  const fs::path link = rig.dir.parent_path() / (rig.dir.filename().string() + "-link");
  fs::create_directory_symlink(rig.dir, link);
  {
    FolderLock first = FolderLock::Acquire(rig.dir);
    ASSERT_TRUE(first.held());
    // Another opening meets the lock, by the folder's own path or through the link.
    for (const fs::path& path : {rig.dir, link}) {
      SCOPED_TRACE(path);
      FolderLock second = FolderLock::Acquire(path);
      EXPECT_FALSE(second.held());
      EXPECT_EQ(second.holder(), ::getpid());
      EXPECT_EQ(second.RefusalText(), "quillstock: the data folder " +
                                          fs::canonical(rig.dir).string() +
                                          " is in use by process " + std::to_string(::getpid()));
    }
  }
  EXPECT_TRUE(FolderLock::Acquire(link).held());
  fs::remove(link);
}

TEST(FolderLock, AFolderThatIsNotThereIsNamedInTheRefusal) {
  Rig rig;
  FolderLock lock = FolderLock::Acquire(rig.dir / "GONE");
  EXPECT_FALSE(lock.held());
  EXPECT_EQ(lock.RefusalText(), "quillstock: the data folder " + (rig.dir / "GONE").string() +
                                    " cannot be locked: No such file or directory");
}

// The second program's one line and exit status, started on `dir` without a terminal: past
// the lock it stops at once for want of one (status 2), before it is refused it says so (1).
std::string SecondProgram(const fs::path& dir) {
  return Shell("cd '" + dir.string() + "' && '" QS_BINARY "' </dev/null 2>&1; echo \"status $?\"");
}

constexpr const char* kNoTerminal =
    "quillstock: standard input and output must be a terminal\nstatus 2\n";

TEST(FolderLock, ASecondProgramIsRefusedWhileTheFirstRunsAndAllowedAfterItEndsOrIsKilled) {
  Rig rig;
  LayShop(rig);
  const fs::path link = rig.dir.parent_path() / (rig.dir.filename().string() + "-by-link");
  fs::create_directory_symlink(rig.dir, link);
  const std::string inventory = rig.Bytes(kInventName);
  const std::string refused =
      "quillstock: the data folder " + fs::canonical(rig.dir).string() + " is in use by process ";
  for (bool killed : {false, true}) {
    SCOPED_TRACE(killed ? "killed" : "ended");
    PtyProcess first(QS_BINARY, rig.dir);
    ASSERT_TRUE(first.Drain(20000, "Correct")) << first.output();
    for (const fs::path& path : {rig.dir, link}) {
      EXPECT_EQ(SecondProgram(path), refused + std::to_string(first.pid()) + "\nstatus 1\n");
    }
    EXPECT_EQ(rig.Bytes(kInventName), inventory);
    if (killed) {
      first.Signal(SIGKILL);
    } else {
      first.Send("Y");
      ASSERT_TRUE(first.Drain(20000, "MAIN"));
      first.Send("7");
    }
    int status = first.Wait(20000);
    ASSERT_TRUE(killed ? WIFSIGNALED(status) : WIFEXITED(status)) << status;
    EXPECT_EQ(SecondProgram(link), kNoTerminal);
  }
  fs::remove(link);
}

// A script holds the folder with flock(1), as the manual page shows, and the program holds
// it against such a script.
TEST(FolderLock, AFlockLockKeepsTheProgramOutAndTheProgramKeepsFlockOut) {
  if (!Have("flock")) GTEST_SKIP() << "flock(1) is not installed (apt-get install util-linux)";
  Rig rig;
  LayShop(rig);
  const std::string lock = (rig.dir / kLockName).string();
  const std::string in_use =
      "quillstock: the data folder " + fs::canonical(rig.dir).string() + " is in use by";
  {
    // An earlier run's number is in the file, but no program of ours holds the folder.
    FolderLock earlier = FolderLock::Acquire(rig.dir);
    ASSERT_TRUE(earlier.held());
  }
  const std::string held = Shell("flock -n '" + lock + "' sh -c \"'" QS_BINARY "' -d '" +
                                 rig.dir.string() + "' check 2>&1; echo status \\$?\"");
  EXPECT_EQ(held, in_use + " another program\nstatus 2\n");
  EXPECT_EQ(Shell("flock -n '" + lock + "' sh -c \"cd '" + rig.dir.string() +
                  "' && '" QS_BINARY "' </dev/null 2>&1; echo status \\$?\""),
            in_use + " another program\nstatus 1\n");

  PtyProcess program(QS_BINARY, rig.dir);
  ASSERT_TRUE(program.Drain(20000, "Correct")) << program.output();
  EXPECT_EQ(Shell("flock -n '" + lock + "' true; echo status $?"), "status 1\n");
  program.Send("Y");
  ASSERT_TRUE(program.Drain(20000, "MAIN"));
  program.Send("7");
  ASSERT_TRUE(WIFEXITED(program.Wait(20000)));
  EXPECT_EQ(Shell("flock -n '" + lock + "' true; echo status $?"), "status 0\n");
}

// The process number goes over the last one in place, at a fixed width, so the file is never
// cut short first; a longer leftover after the line end is not read.
TEST(FolderLock, TheProcessNumberIsWrittenAtAFixedWidthOverWhatWasThere) {
  Rig rig;
  rig.WriteBytes(kLockName, "123456789012345678901234567890\n");
  FolderLock lock = FolderLock::Acquire(rig.dir);
  ASSERT_TRUE(lock.held());
  char line[16];
  std::snprintf(line, sizeof line, "%10d\n", static_cast<int>(::getpid()));
  EXPECT_EQ(rig.Bytes(kLockName).substr(0, 11), line);
  FolderLock second = FolderLock::Acquire(rig.dir);
  EXPECT_EQ(second.holder(), ::getpid());
}

}  // namespace
}  // namespace qs::test
