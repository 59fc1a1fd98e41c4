// One program per data folder: the lock in-process, and a second real program refused while
// the first runs (by another path too), allowed once it has ended or been killed.
#include "storage/folder_lock.h"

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

}  // namespace
}  // namespace qs::test
