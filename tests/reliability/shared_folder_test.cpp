// A data folder shared by the operators of one group: every file the program creates gets
// the mode the umask gives, a file replaced whole keeps its owner, group and mode, so two
// users of the group (children given uids and gids of the test's choosing) take turns on the
// folder without locking each other out.
#include <fcntl.h>
#include <grp.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "model/data_files.h"
#include "model/resets.h"
#include "os/folder_lock.h"
#include "storage/change_counter.h"
#include "storage/record_file.h"
#include "storage/records.h"
#include "storage/text_files.h"
#include "tests/support/harness.h"
#include "tests/support/order_fixtures.h"

namespace qs::test {
namespace {

namespace fs = std::filesystem;

// Ids no account on a test machine is likely to have; none is needed for them.
constexpr gid_t kShopGroup = 47110;
struct Operator {
  uid_t uid;
  gid_t gid;  // the operator's own group; the shop's is a supplementary one
};
constexpr Operator kAnna{47101, 47101};
constexpr Operator kBert{47102, 47102};
constexpr Operator kRoot{0, 0};

struct Mode {
  mode_t perms;
  gid_t gid;
  uid_t uid;
};

Mode ModeOf(const fs::path& path) {
  struct stat st {};
  if (::lstat(path.c_str(), &st) != 0) return {0, 0, 0};
  return {st.st_mode & 07777, st.st_gid, st.st_uid};
}

std::string Octal(mode_t m) {
  char buf[16];
  std::snprintf(buf, sizeof buf, "%04o", static_cast<unsigned>(m));
  return buf;
}

// Runs `work` in a child as `op` with the umask given; its exit status (-1 when it did not end
// by itself).
int RunAs(const Operator& op, mode_t mask, const std::function<int()>& work) {
  pid_t pid = ::fork();
  if (pid == 0) {
    const gid_t groups[] = {kShopGroup};
    if (::setgroups(1, groups) != 0 || ::setgid(op.gid) != 0 || ::setuid(op.uid) != 0) ::_exit(99);
    ::umask(mask);
    ::_exit(work());
  }
  int status = 0;
  ::waitpid(pid, &status, 0);
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// The program itself with `args`, no terminal, its complaints into `err`.
int Program(const std::vector<std::string>& args, const fs::path& err) {
  std::vector<const char*> argv{QS_BINARY};
  for (const std::string& a : args) argv.push_back(a.c_str());
  argv.push_back(nullptr);
  int out = ::open(err.c_str(), O_WRONLY | O_CREAT | O_APPEND, 0666);
  int in = ::open("/dev/null", O_RDONLY);
  if (out < 0 || in < 0) return 98;
  ::dup2(in, STDIN_FILENO);
  ::dup2(out, STDOUT_FILENO);
  ::dup2(out, STDERR_FILENO);
  ::execv(QS_BINARY, const_cast<char* const*>(argv.data()));
  return 97;
}

class SharedFolder : public ::testing::Test {
 protected:
  void SetUp() override {
    if (::geteuid() != 0) {
      GTEST_SKIP() << "needs root, to run children as two operators of one group";
    }
    // The test's own folder only lets its owner in: the shop is a folder inside it that the
    // operators may reach.
    fs::permissions(rig_.dir,
                    fs::perms::owner_all | fs::perms::group_exec | fs::perms::others_exec);
    shop_ = rig_.dir / "shop";
    fs::create_directory(shop_);
    ASSERT_EQ(::chown(shop_.c_str(), 0, kShopGroup), 0);
    ASSERT_EQ(::chmod(shop_.c_str(), 02775), 0);
    err_ = rig_.dir / "stderr.txt";
    ::close(::open(err_.c_str(), O_WRONLY | O_CREAT, 0666));
    ::chmod(err_.c_str(), 0666);
  }

  // A CSV of one new item, readable by every operator.
  std::string Csv(const std::string& stock) const {
    fs::path csv = rig_.dir / (stock + ".csv");
    std::FILE* f = std::fopen(csv.c_str(), "wb");
    std::fprintf(f, "stock_number,cost\n%s,2.5\n", stock.c_str());
    std::fclose(f);
    ::chmod(csv.c_str(), 0644);
    return csv.string();
  }

  int Import(const Operator& op, const std::string& stock) const {
    const std::string csv = Csv(stock);
    return RunAs(op, 002, [&] {
      return Program({"-d", shop_.string(), "import", "items", csv}, err_);
    });
  }

  Rig rig_;
  fs::path shop_;
  fs::path err_;
};

TEST_F(SharedFolder, TwoOperatorsOfTheGroupTakeTurns) {
  // Anna sets the folder up: the installation files, as the program's first start writes them.
  ASSERT_EQ(RunAs(kAnna, 002,
                  [&] {
                    WriteInstallationFiles(shop_);
                    return 0;
                  }),
            0);
  EXPECT_EQ(Import(kAnna, "ANNA-1"), 0) << FileBytes(err_);
  // Bert imports over the item files Anna's import made, under the lock file she made.
  EXPECT_EQ(Import(kBert, "BERT-1"), 0) << FileBytes(err_);
  // Anna's screen program: the lock, each record file opened for writing, the run's record.
  EXPECT_EQ(RunAs(kAnna, 002,
                  [&] {
                    FolderLock lock = FolderLock::Acquire(shop_);
                    if (!lock.held()) return 1;
                    try {
                      Stock stock(shop_);
                      OpenRecordFiles(stock);
                      WriteSettingsFile(shop_ / kChkName, SettingsFile{" ", "12/21/26", 0, 0});
                    } catch (const Failure& f) {
                      return f.code();
                    }
                    return 0;
                  }),
            0);
  EXPECT_EQ(Import(kBert, "BERT-2"), 0) << FileBytes(err_);
  EXPECT_EQ(Import(kAnna, "ANNA-2"), 0) << FileBytes(err_);
  const std::string items = FileBytes(shop_ / kInventName);
  for (const char* stock : {"ANNA-1", "BERT-1", "BERT-2", "ANNA-2"}) {
    EXPECT_NE(items.find(stock), std::string::npos) << stock;
  }
  for (const auto& entry : fs::directory_iterator(shop_)) {
    SCOPED_TRACE(entry.path().filename().string());
    Mode m = ModeOf(entry.path());
    EXPECT_EQ(Octal(m.perms), "0664");
    EXPECT_EQ(m.gid, kShopGroup);
  }
}

// Each file the program creates gets what the umask leaves of 0666.
TEST_F(SharedFolder, CreatedFilesGetTheModeTheUmaskGives) {
  for (mode_t mask : {mode_t{002}, mode_t{022}, mode_t{027}, mode_t{077}}) {
    SCOPED_TRACE(Octal(mask));
    for (const auto& entry : fs::directory_iterator(shop_)) fs::remove_all(entry.path());
    WriteInstallationFiles(shop_);
    const std::string csv = Csv("NEW-1");
    ASSERT_EQ(RunAs(kAnna, mask,
                    [&] {
                      return Program({"-d", shop_.string(), "import", "items", csv}, err_);
                    }),
              0)
        << FileBytes(err_);
    ASSERT_EQ(RunAs(kAnna, mask,
                    [&] {
                      try {
                        Stock stock(shop_);
                        OpenRecordFiles(stock);
                      } catch (const Failure& f) {
                        return f.code();
                      }
                      return 0;
                    }),
              0);
    for (const char* name :
         {kLockName, kInventName, kInvent2Name, kSupplierName, kOpenPoName, kChangeCounterName}) {
      EXPECT_EQ(Octal(ModeOf(shop_ / name).perms), Octal(0666 & ~mask)) << name;
    }
  }
}

// A file replaced whole (a text file, an item file by the year-to-date reset, the open-order
// file by the compaction) keeps the owner, group and mode it had; an item file an import
// writes, by root with umask 022, stays the file it was, records written in place.
TEST_F(SharedFolder, AFileReplacedWholeKeepsItsOwnerGroupAndMode) {
  rig_.Install();
  rig_.WriteBytes(kInventName, Blocks(ItemBytes("ABC", 'A')));
  rig_.WriteBytes(kInvent2Name,
                  Blocks(DetailBytes("WIDGET", "2.50", "EA", "4", "10", "20", "5", "1")));
  rig_.WriteBytes(kOpenPoName, Blocks(LineBytes(" 1", " 1", "4", 'A', "1")));
  rig_.Start();
  const std::string csv = Csv("NEW-1");
  struct Replacement {
    const char* name;
    std::function<void()> replace;
    bool whole = true;  // a new file in place of the old
  };
  const Replacement replacements[] = {
      {kChkName, [&] { WriteSettingsFile(rig_.Path(kChkName), rig_.sys.chk); }},
      {kLpoName, [&] { WriteLpoFile(rig_.Path(kLpoName), 5); }},
      {kInvent2Name, [&] { ResetYearToDate(rig_.sys, [](RecordNumber) {}); }},
      {kOpenPoName, [&] { CompactOpenOrders(rig_.sys); }},
      {kInventName,
       [&] {
         CloseRecordFiles(rig_.sys);
         EXPECT_EQ(RunAs(kRoot, 022,
                         [&] {
                           return Program({"-d", rig_.dir.string(), "import", "items", csv}, err_);
                         }),
                   0)
             << FileBytes(err_);
       },
       false},
  };
  for (const Replacement& r : replacements) {
    SCOPED_TRACE(r.name);
    ASSERT_EQ(::chown(rig_.Path(r.name).c_str(), kAnna.uid, kShopGroup), 0);
    ASSERT_EQ(::chmod(rig_.Path(r.name).c_str(), 0660), 0);
    struct stat was {};
    ASSERT_EQ(::stat(rig_.Path(r.name).c_str(), &was), 0);
    r.replace();
    struct stat now {};
    ASSERT_EQ(::stat(rig_.Path(r.name).c_str(), &now), 0);
    EXPECT_EQ(now.st_ino != was.st_ino, r.whole) << "replaced whole, or written in place";
    Mode m = ModeOf(rig_.Path(r.name));
    EXPECT_EQ(Octal(m.perms), "0660");
    EXPECT_EQ(m.gid, kShopGroup);
    EXPECT_EQ(m.uid, kAnna.uid);
  }
}

}  // namespace
}  // namespace qs::test
