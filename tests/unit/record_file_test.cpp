// Record files: blocks, extension, end of file, record-number failures, justification.
#include "storage/record_file.h"

#include <gtest/gtest.h>

#include "model/data_files.h"
#include "os/file_io.h"
#include "storage/records.h"
#include "tests/support/fault_seam.h"
#include "tests/support/harness.h"
#include "text/failure.h"
#include "text/number_text.h"

namespace qs {
namespace {

using test::Rig;

int CodeOf(const std::function<void()>& f) {
  try {
    f();
  } catch (const Failure& e) {
    return e.code();
  }
  return 0;
}

TEST(RecordFile, WritingPastTheEndExtendsToTheBlockWithZeroBytesAround) {
  Rig rig;
  RecordFile f;
  f.Open(rig.Path("OPENPO.DAT"), kOpenLineLen, kOpenPoFile);
  EXPECT_EQ(f.Length(), 0);
  std::string rec(31, 'x');
  // Record 5 spans bytes 124..154: its last byte is in block 2, so the file is 256 long,
  // with zero bytes in the gap before it and after it.
  f.Write(5, rec.data());
  std::string bytes = rig.Bytes("OPENPO.DAT");
  ASSERT_EQ(bytes.size(), 256u);
  EXPECT_EQ(bytes.substr(0, 124), std::string(124, '\0'));
  EXPECT_EQ(bytes.substr(124, 31), rec);
  EXPECT_EQ(bytes.substr(155), std::string(101, '\0'));
  // Writing inside the file does not change its length.
  f.Write(1, rec.data());
  EXPECT_EQ(rig.Bytes("OPENPO.DAT").size(), 256u);
}

TEST(RecordFile, EndOfFileWhenPartOfTheRecordIsInABlockBeyondTheEnd) {
  Rig rig;
  rig.WriteBytes("INVENT.DAT", test::Blocks(test::ItemBytes("A", 'A') + test::ItemBytes("B", 'A') +
                                            test::ItemBytes("C", 'A')));
  RecordFile f;
  f.Open(rig.Path("INVENT.DAT"), kItemLen, kInventFile);
  ItemRecord r;
  // 128 bytes hold records 1..5 whole; record 6 (bytes 125..149) reaches block 2.
  for (long n = 1; n <= 5; ++n) EXPECT_FALSE(f.Get(n, r)) << n;
  EXPECT_EQ(Field(r.ITEM), std::string(18, '\0'));
  EXPECT_TRUE(f.Get(6, r));
  EXPECT_EQ(std::string(reinterpret_cast<char*>(&r), sizeof r).substr(0, 3), std::string(3, '\0'));
  EXPECT_TRUE(f.Get(400, r));
  // The missing part of a record that straddles the end reads as zero bytes.
  std::string raw(128, 'z');
  rig.WriteBytes("OPENPO.DAT", raw);
  RecordFile o;
  o.Open(rig.Path("OPENPO.DAT"), kOpenLineLen, kOpenPoFile);
  OpenOrderLine line;
  EXPECT_TRUE(o.Get(5, line));
  std::string got(reinterpret_cast<char*>(&line), sizeof line);
  EXPECT_EQ(got, std::string(4, 'z') + std::string(27, '\0'));
}

// 128 records of 25 bytes fill 25 blocks exactly: the last one is read whole, the next one
// is past the end.
TEST(RecordFile, ALastRecordEndingOnABlockEdgeIsRead) {
  Rig rig;
  std::string items;
  for (int n = 1; n <= 128; ++n) items += test::ItemBytes("P" + std::to_string(n), 'A');
  ASSERT_EQ(items.size(), 25u * kBlockLen);
  rig.WriteBytes("INVENT.DAT", items);
  RecordFile f;
  f.Open(rig.Path("INVENT.DAT"), kItemLen, kInventFile);
  ItemRecord r;
  EXPECT_FALSE(f.Get(128, r));
  EXPECT_EQ(Field(r.ITEM).substr(0, 4), "P128");
  EXPECT_TRUE(f.Get(129, r));
}

// Records are read a window at a time: what is written through the file is read back, in
// the window and past its old end, and a failed read serves nothing half-read afterwards.
TEST(RecordFile, ReadsSeeEveryWriteThroughTheWindow) {
  Rig rig;
  std::string old_bytes;
  for (int k = 1; k <= 8; ++k) old_bytes += std::string(31, static_cast<char>('a' + k - 1));
  rig.WriteBytes("OPENPO.DAT", test::Blocks(old_bytes));
  RecordFile f;
  f.Open(rig.Path("OPENPO.DAT"), kOpenLineLen, kOpenPoFile);
  char buf[31];
  EXPECT_FALSE(f.Read(1, buf));
  EXPECT_EQ(std::string(buf, 31), std::string(31, 'a'));
  const std::string changed(31, 'Z');
  f.Write(3, changed.data());
  EXPECT_FALSE(f.Read(3, buf));
  EXPECT_EQ(std::string(buf, 31), changed);
  // Record 10 (bytes 279..309) extends the file to 384 bytes; record 13 reaches past it.
  f.Write(10, changed.data());
  EXPECT_FALSE(f.Read(10, buf));
  EXPECT_EQ(std::string(buf, 31), changed);
  EXPECT_FALSE(f.Read(9, buf));
  EXPECT_EQ(std::string(buf, 31), std::string(31, '\0'));
  EXPECT_FALSE(f.Read(12, buf));
  EXPECT_TRUE(f.Read(13, buf));
  EXPECT_EQ(rig.Bytes("OPENPO.DAT").size(), 384u);

  RecordFile g;
  g.Open(rig.Path("OPENPO.DAT"), kOpenLineLen, kOpenPoFile);
  ArmFaults({1, EIO, false});
  EXPECT_EQ(CodeOf([&] { g.Read(2, buf); }), kDeviceIoError);
  DisarmFaults();
  EXPECT_FALSE(g.Read(2, buf));
  EXPECT_EQ(std::string(buf, 31), std::string(31, 'b'));
}

TEST(RecordFile, MissingFileIsCreatedEmpty) {
  Rig rig;
  RecordFile f;
  f.Open(rig.Path("SUPPLIER.DAT"), kSupplierLen, kSupplierFile);
  EXPECT_TRUE(rig.Exists("SUPPLIER.DAT"));
  SupplierRecord s;
  EXPECT_TRUE(f.Get(1, s));
  EXPECT_EQ(s.SSTAT[0], '\0');
}

TEST(RecordFile, BadRecordNumbers) {
  Rig rig;
  RecordFile f;
  f.Open(rig.Path("INVENT.DAT"), kItemLen, kInventFile);
  ItemRecord r{};
  EXPECT_EQ(CodeOf([&] { f.Get(0, r); }), kBadRecordNumber);
  EXPECT_EQ(CodeOf([&] { f.Put(0, r); }), kBadRecordNumber);
  EXPECT_EQ(CodeOf([&] { f.Get(-1, r); }), kIllegalFunctionCall);
  EXPECT_EQ(CodeOf([&] { WholeNumber(32767.4, 1); }), 0);
  EXPECT_EQ(CodeOf([&] { WholeNumber(32767.5, 1); }), kOverflow);
  EXPECT_EQ(CodeOf([&] { WholeNumber(-32768.5, 1); }), kOverflow);
  EXPECT_EQ(WholeNumber(2.5, 1), 3);
  EXPECT_EQ(WholeNumber(-2.5, 1), -3);
  RecordFile closed;
  EXPECT_EQ(CodeOf([&] { closed.Get(1, r); }), kBadFileNumber);
}

TEST(Fields, JustificationAndCutting) {
  ItemDetailRecord d;
  std::memset(&d, 0, sizeof d);
  SetRight(d.SOH, NumberText(12));
  EXPECT_EQ(Field(d.SOH), "    12");
  SetLeft(d.SOH, NumberText(12));
  EXPECT_EQ(Field(d.SOH), " 12   ");
  SetRight(d.SOH, "7");
  EXPECT_EQ(Field(d.SOH), "     7");
  EXPECT_EQ(ReadNumber(Field(d.SOH)), 7.0f);
  SetLeft(d.SOH, "1234567");
  EXPECT_EQ(Field(d.SOH), "123456");
  SetRight(d.SOH, " 100000");  // cut keeps the leftmost characters
  EXPECT_EQ(Field(d.SOH), " 10000");
  SetLeft(d.TYP, std::string(25, 'T'));
  EXPECT_EQ(Field(d.TYP), std::string(25, 'T') + "     ");
  // Neighbouring fields are untouched.
  EXPECT_EQ(Field(d.QTR), std::string(6, '\0'));
}

TEST(Fields, OffsetsOfEveryRecord) {
  EXPECT_EQ(offsetof(ItemRecord, STAT), 18u);
  EXPECT_EQ(offsetof(ItemRecord, PONO), 19u);
  EXPECT_EQ(offsetof(ItemDetailRecord, COST), 30u);
  EXPECT_EQ(offsetof(ItemDetailRecord, CCD), 38u);
  EXPECT_EQ(offsetof(ItemDetailRecord, SELL), 40u);
  EXPECT_EQ(offsetof(ItemDetailRecord, SOH), 48u);
  EXPECT_EQ(offsetof(ItemDetailRecord, QTR), 54u);
  EXPECT_EQ(offsetof(ItemDetailRecord, ROL), 60u);
  EXPECT_EQ(offsetof(ItemDetailRecord, SUPP), 65u);
  EXPECT_EQ(offsetof(ItemDetailRecord, YTD), 67u);
  EXPECT_EQ(offsetof(SupplierRecord, SADDR), 25u);
  EXPECT_EQ(offsetof(SupplierRecord, SCITY), 50u);
  EXPECT_EQ(offsetof(SupplierRecord, SZIP), 67u);
  EXPECT_EQ(offsetof(SupplierRecord, SPHONE), 79u);
  EXPECT_EQ(offsetof(SupplierRecord, SACCT), 99u);
  EXPECT_EQ(offsetof(SupplierRecord, SSTAT), 109u);
  EXPECT_EQ(offsetof(OpenOrderLine, LDATE), 6u);
  EXPECT_EQ(offsetof(OpenOrderLine, LPONO), 16u);
  EXPECT_EQ(offsetof(OpenOrderLine, LSUPP), 22u);
  EXPECT_EQ(offsetof(OpenOrderLine, LQTY), 24u);
  EXPECT_EQ(offsetof(OpenOrderLine, LSTAT), 30u);
}

TEST(FaultSeam, FailsTheChosenOperationWithItsCode) {
  Rig rig;
  RecordFile f;
  f.Open(rig.Path("INVENT.DAT"), kItemLen, kInventFile);
  ItemRecord r{};
  ArmFaults({2, ENOSPC, false});
  f.Get(1, r);  // an empty file: no file call at all
  // The write first extends the file (operation 1), then writes (operation 2, failed).
  EXPECT_EQ(CodeOf([&] { f.Put(1, r); }), kDiskFull);
  EXPECT_EQ(CodeOf([&] { f.Put(1, r); }), 0);  // once only
  ArmFaults({1, EROFS, true});
  EXPECT_EQ(CodeOf([&] { f.Put(1, r); }), kWriteProtected);
  EXPECT_EQ(CodeOf([&] { f.Put(1, r); }), kWriteProtected);  // from then on
  DisarmFaults();
  EXPECT_EQ(FailureCodeForErrno(ENOENT), kFileNotFound);
  EXPECT_EQ(FailureCodeForErrno(EMFILE), kTooManyFiles);
  EXPECT_EQ(FailureCodeForErrno(EIO), kDeviceIoError);
}

}  // namespace
}  // namespace qs
