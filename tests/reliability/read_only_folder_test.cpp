// A data folder that nothing can write (a tmpfs the test mounts and then makes read-only, as
// a backup disk or a CD is): check and export read it, saying once that it is not locked;
// import, which would write, is refused as on any folder it cannot lock.
#include <gtest/gtest.h>
#include <sys/mount.h>

#include <filesystem>
#include <string>
#include <vector>

#include "tests/support/command_fixture.h"
#include "tests/support/command_process.h"

namespace qs::test {
namespace {

namespace fs = std::filesystem;

// A copy of a folder on a tmpfs of its own, mounted read-only; unmounted at the end.
class ReadOnlyCopy {
 public:
  explicit ReadOnlyCopy(const fs::path& from) {
    char tmpl[] = "/tmp/qsro-XXXXXX";
    dir_ = ::mkdtemp(tmpl);
    mounted_ = ::mount("tmpfs", dir_.c_str(), "tmpfs", 0, "size=1m") == 0;
    if (!mounted_) return;
    for (const auto& entry : fs::directory_iterator(from)) {
      fs::copy_file(entry.path(), dir_ / entry.path().filename());
    }
    read_only_ = ::mount(nullptr, dir_.c_str(), nullptr, MS_REMOUNT | MS_RDONLY, nullptr) == 0;
  }
  ~ReadOnlyCopy() {
    if (mounted_) ::umount(dir_.c_str());
    std::error_code ec;
    fs::remove_all(dir_, ec);
  }
  ReadOnlyCopy(const ReadOnlyCopy&) = delete;
  ReadOnlyCopy& operator=(const ReadOnlyCopy&) = delete;

  bool ready() const { return mounted_ && read_only_; }
  const fs::path& dir() const { return dir_; }

 private:
  fs::path dir_;
  bool mounted_ = false;
  bool read_only_ = false;
};

TEST(ReadOnlyFolder, CheckAndExportReadItUnlockedAndImportIsRefused) {
  Rig rig;
  rig.Install();
  WriteShop(rig);
  rig.WriteBytes("in.csv", "stock_number,cost\nBOLT-10,14\n");
  ReadOnlyCopy copy(rig.dir);
  if (!copy.ready()) GTEST_SKIP() << "cannot mount a read-only tmpfs here (needs root)";
  const std::string unlocked = "quillstock: the data folder " + copy.dir().string() +
                               " cannot be written, so it is read without its lock\n";
  struct Case {
    std::vector<std::string> args;
  };
  const Case reads[] = {
      {{"check"}},
      {{"export", "items"}},
      {{"export", "suppliers", "--format", "json"}},
      {{"export", "orders"}},
  };
  for (const Case& c : reads) {
    SCOPED_TRACE(c.args[0] + " " + (c.args.size() > 1 ? c.args[1] : ""));
    std::vector<std::string> writable_args = {"-d", rig.dir.string()};
    std::vector<std::string> read_only_args = {"-d", copy.dir().string()};
    writable_args.insert(writable_args.end(), c.args.begin(), c.args.end());
    read_only_args.insert(read_only_args.end(), c.args.begin(), c.args.end());
    // The writable folder is locked as ever, and says nothing of it.
    ProcessRun writable = RunCommand(writable_args);
    EXPECT_EQ(writable.err, "");
    EXPECT_TRUE(rig.Exists("INUSE.LCK"));
    ProcessRun read_only = RunCommand(read_only_args);
    EXPECT_EQ(read_only.status, writable.status) << read_only.err;
    EXPECT_EQ(read_only.err, unlocked);
    // The same report or rows, but for the folder's name in check's summary.
    std::string expected = writable.out;
    for (std::size_t at; (at = expected.find(rig.dir.string())) != std::string::npos;) {
      expected.replace(at, rig.dir.string().size(), copy.dir().string());
    }
    EXPECT_EQ(read_only.out, expected);
  }
  ProcessRun import =
      RunCommand({"-d", copy.dir().string(), "import", "items", (copy.dir() / "in.csv").string()});
  EXPECT_EQ(import.status, 2);
  EXPECT_EQ(import.err, "quillstock: the data folder " + copy.dir().string() +
                            " cannot be locked: Read-only file system\n");
  EXPECT_EQ(import.out, "");
}

}  // namespace
}  // namespace qs::test
