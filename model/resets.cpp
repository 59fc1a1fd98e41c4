// The open purchase-order reset and the year-to-date reset.
#include "model/resets.h"

#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "model/data_files.h"
#include "model/history.h"
#include "model/item_status.h"
#include "model/item_store.h"
#include "model/reset_recovery.h"
#include "os/file_io.h"
#include "storage/change.h"
#include "storage/records.h"
#include "text/failure.h"
#include "text/locations.h"
#include "text/number_text.h"

namespace qs {

namespace {

// Fills HOLD1.DAT and HOLD2.DAT from the item files and flushes them to the disk; an item on
// an order that the reset makes active again gets its history line.
void WriteScratchCopies(Stock& stock, const Progress& on_copy, std::vector<HistoryLine>& lines) {
  // Item files left closed by a start-up cut short (the capacity then 0 as well) would give
  // empty copies, put in place of every item: the reset fails as other functions do.
  if (!stock.invent.IsOpen() || !stock.invent2.IsOpen())
    throw Failure(kBadFileNumber, kResetRefusedLocation);
  // The last reset's journal named the copies: it must never be done again over these.
  stock.journal.BeforeWriteOutside(kHold1Name);
  stock.journal.BeforeWriteOutside(kHold2Name);
  // Copies left by a reset that never committed are replaced.
  DeleteFile(stock.File(kHold1Name), kResetDeleteHold1Location);
  DeleteFile(stock.File(kHold2Name), kResetDeleteHold2Location);
  RecordFile hold1;
  RecordFile hold2;
  // Made anew, each with the owner, group and mode of the item file it is put in place of.
  hold1.OpenFresh(stock.File(kHold1Name), kItemLen, kHold1File, stock.invent);
  hold2.OpenFresh(stock.File(kHold2Name), kDetailLen, kHold2File, stock.invent2);
  hold1.set_sync_each_write(false);
  hold2.set_sync_each_write(false);
  ItemRecord item;
  ItemDetailRecord detail;
  RecordNumber target = 1;
  for (RecordNumber source = 1; static_cast<float>(source) < stock.machine.CAPACITY; ++source) {
    if (stock.invent.Get(source, item)) break;
    if (!IsPresent(StatusOf(item))) continue;
    stock.invent2.Get(source, detail);
    on_copy(source);
    if (StatusOf(item) != ItemStatus::kActive) {
      const SlotRecords records{item, detail};
      HistoryLine line = ItemHistoryLine(HistoryKind::kOpenOrderReset, &records, records);
      line.order_number = HistoryText(item.PONO);
      line.order_number.erase(
          0, std::min(line.order_number.find_first_not_of(' '), line.order_number.size()));
      lines.push_back(std::move(line));
    }
    SetStatus(item, ItemStatus::kActive);
    hold1.Put(target, item);
    hold2.Put(target, detail);
    ++target;
  }
  hold1.Sync();
  hold2.Sync();
}

// The total as the program reads it; one too large to read is not 0, and is reset as well.
double YearToDate(const ItemDetailRecord& detail) {
  try {
    return ReadNumber(std::string_view(detail.YTD, sizeof detail.YTD));
  } catch (const Failure&) {
    return HUGE_VAL;
  }
}

// The year-to-date reset's change failed: one cut off after its journal is finished at once
// when it can be, and the open file is then the one under the name, whichever it is.
void KeepTheFileUnderTheName(Stock& stock, RecordFile& fresh, const std::filesystem::path& beside) {
  const bool committed = stock.journal.unfinished();
  bool finished = false;
  if (committed) {
    try {
      FinishCutOffChange(stock);
      finished = true;
    } catch (const Failure&) {
      // Finished after the error screen, with the record files opened again.
    }
  }
  if (!FileExists(beside)) {
    stock.invent2.TakeOver(fresh);
    return;
  }
  // Still beside once the journal is finished: the journal never reached the disk whole, so
  // the change was never made.
  fresh.Close();
  if (!committed || finished) DiscardFile(beside);
}

}  // namespace

void ResetOpenOrders(Stock& stock, const Progress& on_copy) {
  // A committed change cut off earlier is finished before the scratch files are replaced.
  FinishCutOffChange(stock);
  std::vector<HistoryLine> lines;
  WriteScratchCopies(stock, on_copy, lines);
  CloseRecordFiles(stock);
  // Until the journal is on the disk the old files stand; from then on the new ones will.
  Change change(stock.journal);
  stock.journal.Rename(kHold1Name, kInventName, kResetRenameHold1Location);
  stock.journal.Rename(kHold2Name, kInvent2Name, kResetRenameHold2Location);
  stock.journal.Delete(kOpenPoName, kResetDeleteOpenPoLocation);
  for (HistoryLine& line : lines) RecordHistory(stock, std::move(line));
  change.Commit({kResetMarkerWriteLocation, kResetSyncLocation, kResetRemoveMarkerLocation});
}

// The new INVENT2.DAT is made whole in memory, written beside the old one and flushed, then
// renamed over it in one change with the history's lines, so a power cut leaves every old
// total or every new one, always with the lines that say so, and the disk is flushed the same
// few times however many items there are.
void ResetYearToDate(Stock& stock, const Progress& on_record) {
  // The file is read after a waiting journal is finished, or not at all.
  stock.journal.FinishFirst();
  std::string bytes = stock.invent2.ReadAll();
  std::vector<HistoryLine> lines;
  ItemDetailRecord detail;
  ItemRecord item;
  for (RecordNumber source = 1; static_cast<float>(source) < stock.machine.CAPACITY; ++source) {
    // The records read are those a write in place would reach: whole, before the end.
    if (stock.invent2.Get(source, detail)) break;
    const ItemDetailRecord was = detail;
    SetLeft(detail.YTD, "0");
    // An item whose total reads 0 already keeps it: no line says it changed.
    if (!stock.invent.Get(source, item) && IsPresent(StatusOf(item)) && YearToDate(was) != 0) {
      const SlotRecords records{item, detail};
      HistoryLine line = ItemHistoryLine(HistoryKind::kYtdReset, &records, records);
      line.detail = "ytd " + HistoryNumber(YearToDate(was)) + " -> 0";
      lines.push_back(std::move(line));
    }
    // A file cut short inside its last block gets that block made whole, as a write would.
    PutRecordBytes(bytes, source, detail);
    on_record(source);
  }
  if (lines.empty()) {
    stock.invent2.ReplaceAll(bytes);
    return;
  }
  const int written = kRecordFileLocationBase + kInvent2File * 10 + kReplaceWriteOp;
  const std::filesystem::path beside = stock.File(kInvent2TempName);
  // The last reset's journal renamed a file of this name: it must never be done again over
  // this one.
  stock.journal.BeforeWriteOutside(kInvent2TempName);
  int fd = OpenFile(
      beside, OpenMode{.access = Access::kReadWrite, .create = true, .truncate = true}, written);
  try {
    WriteAt(fd, bytes.data(), bytes.size(), 0, written);
    SyncFile(fd, written);
  } catch (const Failure&) {
    CloseFile(fd);
    DiscardFile(beside);
    throw;
  }
  CloseFile(fd);
  // Opened before the change, so that once the rename is done the record file goes on with
  // the new file without a step that could fail.
  RecordFile fresh;
  try {
    fresh.Open(beside, kDetailLen, kInvent2File);
  } catch (const Failure&) {
    DiscardFile(beside);
    throw;
  }
  try {
    Change change(stock.journal);
    stock.journal.Rename(kInvent2TempName, kInvent2Name,
                         kRecordFileLocationBase + kInvent2File * 10 + kReplaceRenameOp);
    for (HistoryLine& line : lines) RecordHistory(stock, std::move(line));
    change.Commit();
  } catch (const Failure&) {
    KeepTheFileUnderTheName(stock, fresh, beside);
    throw;
  }
  stock.invent2.TakeOver(fresh);
}

}  // namespace qs
