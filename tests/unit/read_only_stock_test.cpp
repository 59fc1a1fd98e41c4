// The stock of a folder opened only to be read: it makes nothing, follows no link, reads the
// records a window at a time across the window's edges, counts the records of a last block as
// the program's scans do, and reads a file put in its place from the bytes put there.
#include "model/read_only_stock.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <string>

#include "storage/records.h"
#include "tests/support/harness.h"

namespace qs {
namespace {

using test::Blocks;
using test::ItemBytes;
using test::LineBytes;
using test::Rig;

std::set<std::string> Names(const std::filesystem::path& dir) {
  std::set<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(dir)) {
    names.insert(entry.path().filename().string());
  }
  return names;
}

TEST(ReadOnlyStock, AFolderWithoutFilesHasNoRecordsAndGetsNone) {
  Rig rig;
  const std::set<std::string> before = Names(rig.dir);
  ReadOnlyStock stock(rig.dir);
  EXPECT_EQ(stock.ItemSlots(), 0);
  EXPECT_EQ(stock.SupplierRecords(), 0);
  EXPECT_EQ(stock.LineRecords(), 0);
  EXPECT_EQ(stock.Item(1).STAT[0], '\0');
  EXPECT_EQ(stock.RecordFileProblem(kInventName), "");
  EXPECT_TRUE(stock.TextValues(kMachineName, 10).empty());
  EXPECT_EQ(Names(rig.dir), before);
}

TEST(ReadOnlyStock, ARecordFileThatIsALinkIsItsProblemAndIsNotRead) {
  Rig rig;
  rig.WriteBytes("elsewhere.dat", Blocks(ItemBytes("BOLT", 'A')));
  std::filesystem::create_symlink(rig.Path("elsewhere.dat"), rig.Path(kInventName));
  ReadOnlyStock stock(rig.dir);
  EXPECT_EQ(stock.RecordFileProblem(kInventName),
            "a symbolic link, which the program does not use");
  EXPECT_EQ(stock.ItemSlots(), 0);
  EXPECT_EQ(stock.Item(1).STAT[0], '\0');
}

// The records of a file's last block count, as zero bytes past its end; a file ending on a
// block edge has no record beyond it.
TEST(ReadOnlyStock, RecordsAreCountedToTheEndOfTheLastBlock) {
  const struct {
    int items;
    long slots;
  } cases[] = {{1, 5}, {5, 5}, {6, 10}, {128, 128}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.items);
    Rig rig;
    std::string bytes;
    for (int n = 1; n <= c.items; ++n) bytes += ItemBytes("ITEM-" + std::to_string(n), 'A');
    rig.WriteBytes(kInventName, Blocks(bytes));
    ReadOnlyStock stock(rig.dir);
    EXPECT_EQ(stock.ItemSlots(), c.slots);
    EXPECT_EQ(Field(stock.Item(c.items).ITEM).substr(0, 5), "ITEM-");
    EXPECT_EQ(stock.Item(c.items + 1).STAT[0], '\0');
  }
}

// 31-byte lines do not divide the 32 KiB window: line 1058 begins in one window and ends in
// the next, and is read whole, as is every line on either side, in order and back again.
TEST(ReadOnlyStock, ALineAcrossTheWindowsEdgeIsReadWhole) {
  Rig rig;
  std::string open;
  for (long n = 1; n <= 2200; ++n) open += LineBytes(std::to_string(n), "7", "5", 'A', "1");
  rig.WriteBytes(kOpenPoName, Blocks(open));
  ReadOnlyStock stock(rig.dir);
  ASSERT_GE(stock.LineRecords(), 2200);
  for (long n : {1L, 1057L, 1058L, 1059L, 2200L, 1058L, 2L}) {
    const OpenOrderLine line = stock.Line(n);
    EXPECT_EQ(Field(line.LITEM), (std::to_string(n) + "      ").substr(0, 6)) << n;
    EXPECT_EQ(line.LSTAT[0], 'A') << n;
  }
}

// A file put in the place of the folder's (a cut-off change finished in memory) is what the
// records are read from afterwards, even once the folder's file was read.
TEST(ReadOnlyStock, AFilePutInItsPlaceIsReadFromThen) {
  Rig rig;
  rig.WriteBytes(kInventName, Blocks(ItemBytes("BOLT", 'A')));
  ReadOnlyStock stock(rig.dir);
  EXPECT_EQ(Field(stock.Item(1).ITEM).substr(0, 4), "BOLT");
  DataFile put;
  put.exists = true;
  put.read = true;
  put.bytes = Blocks(ItemBytes("NUT", 'O') + ItemBytes("WASHER", 'A'));
  put.length = static_cast<std::int64_t>(put.bytes.size());
  stock.Put(kInventName, put);
  EXPECT_EQ(Field(stock.Item(1).ITEM).substr(0, 3), "NUT");
  EXPECT_EQ(Field(stock.Item(2).ITEM).substr(0, 6), "WASHER");
  stock.Put(kInventName, DataFile{});
  EXPECT_EQ(stock.ItemSlots(), 0);
}

}  // namespace
}  // namespace qs
