// The files at their structural sizes, one case each instead of waiting for a random count
// to reach them: item files whose last record ends exactly on a 128-byte block (slot 128:
// 128 items of 25 bytes and 128 details of 74 fill 25 and 74 blocks), read, written through
// alone and inside a change, then one record more; and a journal exactly as long as the
// longest change and one byte longer.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "model/item_status.h"
#include "model/item_store.h"
#include "storage/change.h"
#include "storage/journal.h"
#include "storage/journal_rules.h"
#include "storage/records.h"
#include "tests/support/harness.h"
#include "text/failure.h"
#include "text/locations.h"

namespace qs {
namespace {

using test::Rig;

constexpr RecordNumber kLastOfTheBlock = 128;  // 128 * 25 = 25 blocks, 128 * 74 = 74 blocks

// A folder of `count` active items, their files padded to whole blocks.
void WriteItems(Rig& rig, int count) {
  std::string items, details;
  for (int n = 1; n <= count; ++n) {
    items += test::ItemBytes("P" + std::to_string(n), 'A');
    details += test::DetailBytes("PART", "1", "EA", "2", "3", "4", "5", "1");
  }
  rig.Install();
  rig.WriteBytes("INVENT.DAT", test::Blocks(items));
  rig.WriteBytes("INVENT2.DAT", test::Blocks(details));
}

SlotRecords NewItem(const std::string& stock_number) {
  SlotRecords r;
  SetItemField(r, 1, stock_number);
  SetItemField(r, 6, "7");
  return r;
}

TEST(StructuralSizes, AnItemFileEndingExactlyOnABlockIsReadWholeAndTheNextItemAddsABlock) {
  Rig rig;
  WriteItems(rig, kLastOfTheBlock);
  ASSERT_EQ(rig.Bytes("INVENT.DAT").size(), 25u * kBlockLen);
  ASSERT_EQ(rig.Bytes("INVENT2.DAT").size(), 74u * kBlockLen);
  rig.Start();
  EXPECT_EQ(rig.sys.ItemCount, kLastOfTheBlock);
  EXPECT_EQ(FindSlot(rig.sys, "P128"), kLastOfTheBlock);
  const RecordNumber slot = FindSlot(rig.sys, "NEXT");
  ASSERT_EQ(slot, kLastOfTheBlock + 1);
  SlotRecords next = NewItem("NEXT");
  EnterItem(rig.sys, slot, next, "NEXT");
  EXPECT_EQ(rig.Bytes("INVENT.DAT").size(), 26u * kBlockLen);
  EXPECT_EQ(rig.Bytes("INVENT2.DAT").size(), 75u * kBlockLen);
  // A start finds both, the one on the block's edge and the one after it.
  Rig reopened;
  reopened.Install();
  reopened.WriteBytes("INVENT.DAT", rig.Bytes("INVENT.DAT"));
  reopened.WriteBytes("INVENT2.DAT", rig.Bytes("INVENT2.DAT"));
  reopened.Start();
  // 26 blocks hold slots up to 133 (3325 bytes), empty after the new item.
  EXPECT_EQ(reopened.sys.ItemCount, 133);
  EXPECT_EQ(FindSlot(reopened.sys, "P128"), kLastOfTheBlock);
  EXPECT_EQ(FindSlot(reopened.sys, "NEXT"), kLastOfTheBlock + 1);
}

// Both records of a slot in one change: the held records end the files exactly where they
// end now, or one block further.
TEST(StructuralSizes, AChangeEndingExactlyOnABlockAddsNoBlock) {
  struct Case {
    RecordNumber slot;
    std::size_t item_blocks, detail_blocks;
  };
  for (const Case& c :
       std::vector<Case>{{kLastOfTheBlock, 25, 74}, {kLastOfTheBlock + 1, 26, 75}}) {
    Rig rig;
    WriteItems(rig, kLastOfTheBlock - 1);
    rig.Start();
    SlotRecords records = NewItem("EDGE");
    SetStatus(records.item, ItemStatus::kActive);
    Change change(rig.sys.journal);
    WriteSlot(rig.sys, c.slot, records);
    change.Commit();
    EXPECT_EQ(rig.Bytes("INVENT.DAT").size(), c.item_blocks * kBlockLen) << c.slot;
    EXPECT_EQ(rig.Bytes("INVENT2.DAT").size(), c.detail_blocks * kBlockLen) << c.slot;
    EXPECT_EQ(rig.Bytes("INVENT.DAT").substr((c.slot - 1) * kItemLen, 4), "EDGE") << c.slot;
  }
}

// One record written through by itself (it lies within a page), at the block's end.
TEST(StructuralSizes, ARecordWrittenThroughToTheEndOfABlockAddsNoBlock) {
  struct Case {
    RecordNumber slot;
    std::size_t blocks;
  };
  for (const Case& c : std::vector<Case>{{kLastOfTheBlock, 25}, {kLastOfTheBlock + 1, 26}}) {
    Rig rig;
    WriteItems(rig, kLastOfTheBlock - 1);
    rig.Start();
    ItemRecord item{};
    SetLeft(item.ITEM, "EDGE");
    SetStatus(item, ItemStatus::kActive);
    WriteItem(rig.sys, c.slot, item);
    EXPECT_EQ(rig.Bytes("INVENT.DAT").size(), c.blocks * kBlockLen) << c.slot;
    EXPECT_EQ(rig.Bytes("INVENT.DAT").substr((c.slot - 1) * kItemLen, 4), "EDGE") << c.slot;
  }
}

// The location a start stops at for a journal of `length` bytes that is not one the program
// wrote (0 when it does not stop: a journal left unfinished is let go).
int RefusalOf(std::int64_t length) {
  Rig rig;
  rig.Install();
  { std::ofstream(rig.Path(kJournalName), std::ios::binary); }
  std::filesystem::resize_file(rig.Path(kJournalName), static_cast<std::uintmax_t>(length));
  std::vector<JournalStep> steps;
  try {
    ReadPendingJournal(rig.dir, steps);
  } catch (const Failure& failure) {
    return failure.location();
  }
  return 0;
}

TEST(StructuralSizes, AJournalAsLongAsTheLongestChangeIsReadAndOneByteLongerIsNot) {
  // Read, and judged by its bytes.
  EXPECT_NE(RefusalOf(MaxJournalLength()), kJournalTooLongLocation);
  // Refused by its length alone.
  EXPECT_EQ(RefusalOf(MaxJournalLength() + 1), kJournalTooLongLocation);
}

}  // namespace
}  // namespace qs
