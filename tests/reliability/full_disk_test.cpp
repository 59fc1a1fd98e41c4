// A real full disk (a small tmpfs the test mounts): a new item whose item record still has
// room in its block but whose details need a new page changes nothing, and goes in once
// there is room again.
#include <gtest/gtest.h>
#include <sys/mount.h>
#include <unistd.h>

#include <cerrno>
#include <fstream>
#include <string>

#include "tests/support/crash_states.h"
#include "tests/support/harness.h"
#include "tests/support/reliability_shop.h"

namespace qs::test {
namespace {

namespace fs = std::filesystem;

// A folder on a tmpfs of its own, unmounted at the end.
class SmallDisk {
 public:
  SmallDisk() {
    char tmpl[] = "/tmp/qsfull-XXXXXX";
    dir_ = ::mkdtemp(tmpl);
    mounted_ = ::mount("tmpfs", dir_.c_str(), "tmpfs", 0, "size=64k") == 0;
  }
  ~SmallDisk() {
    if (mounted_) ::umount(dir_.c_str());
    std::error_code ec;
    fs::remove_all(dir_, ec);
  }
  bool mounted() const { return mounted_; }
  const fs::path& dir() const { return dir_; }

  // Takes every page left.
  void Fill() const {
    std::ofstream out(dir_ / "FILLER", std::ios::binary);
    const std::string page(4096, 'f');
    while (out.write(page.data(), static_cast<std::streamsize>(page.size()))) out.flush();
  }
  void MakeRoom() const { fs::remove(dir_ / "FILLER"); }

 private:
  fs::path dir_;
  bool mounted_ = false;
};

// 55 items: INVENT.DAT holds a 56th record in its last block, INVENT2.DAT (4096 bytes, one
// page) needs a new page for it.
FolderImage FiftyFiveItems() {
  Rig rig;
  LayShop(rig);
  FolderImage image = ReadFolder(rig.dir);
  std::string items, details;
  for (int s = 1; s <= 55; ++s) {
    items += ItemBytes("P" + std::to_string(s), 'A');
    details += DetailBytes("PART " + std::to_string(s), "1", "EA", "2", "30", "40", "5", "1");
  }
  image[kInventName] = Blocks(items);
  image[kInvent2Name] = Blocks(details);
  image[kOpenPoName] = "";
  return image;
}

TEST(FullDisk, ANewItemChangesNothingUntilThereIsRoom) {
  SmallDisk disk;
  if (!disk.mounted()) GTEST_SKIP() << "cannot mount a tmpfs here (needs root)";
  const FolderImage shop = FiftyFiveItems();
  ASSERT_EQ(shop.at(kInvent2Name).size(), 4096u);
  LayFolder(disk.dir(), shop);
  disk.Fill();
  FolderImage before = ReadFolder(disk.dir());
  const std::string new_item = "Y1NEW\rMODEL 7\rEA\r1.25\r2.50\r7\r20\r5\r1\rY";
  {
    Rig rig;
    rig.sys.dir = disk.dir();
    rig.Keys(new_item);
    rig.RunProgram();
    EXPECT_EQ(rig.At(3, 20, 15), "EXECUTION ERROR");
    EXPECT_EQ(rig.At(14, 21, 4), " 61 ");
    EXPECT_EQ(ReadFolder(disk.dir()), before);
    CloseRecordFiles(rig.sys);
  }
  disk.MakeRoom();
  Rig rig;
  rig.sys.dir = disk.dir();
  rig.Keys(new_item);
  rig.RunProgram();
  EXPECT_NE(rig.At(3, 20, 15), "EXECUTION ERROR");
  FolderImage after = ReadFolder(disk.dir());
  EXPECT_NE(after.at(kInventName).find("NEW               A"), std::string::npos);
  EXPECT_NE(after.at(kInvent2Name).find("MODEL 7"), std::string::npos);
  CloseRecordFiles(rig.sys);
}

}  // namespace
}  // namespace qs::test
