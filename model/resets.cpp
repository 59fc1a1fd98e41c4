// The open purchase-order reset and the year-to-date reset.
#include "model/resets.h"

#include <cstring>
#include <string>

#include "model/data_files.h"
#include "model/item_status.h"
#include "model/reset_recovery.h"
#include "storage/change.h"
#include "storage/failure.h"
#include "storage/file_io.h"
#include "storage/locations.h"
#include "storage/records.h"

namespace qs {

namespace {

// Fills HOLD1.DAT and HOLD2.DAT from the item files and flushes them to the disk.
void WriteScratchCopies(Stock& stock, const Progress& on_copy) {
  // Item files left closed by a start-up cut short (the capacity then 0 as well) would give
  // empty copies, put in place of every item: the reset fails as other functions do.
  if (!stock.invent.IsOpen() || !stock.invent2.IsOpen())
    throw Failure(kBadFileNumber, kResetRefusedLocation);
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
    SetStatus(item, ItemStatus::kActive);
    hold1.Put(target, item);
    hold2.Put(target, detail);
    ++target;
  }
  hold1.Sync();
  hold2.Sync();
}

}  // namespace

void ResetOpenOrders(Stock& stock, const Progress& on_copy) {
  // A committed change cut off earlier is finished before the scratch files are replaced.
  FinishCutOffChange(stock);
  WriteScratchCopies(stock, on_copy);
  CloseRecordFiles(stock);
  // Until the journal is on the disk the old files stand; from then on the new ones will.
  Change change(stock.journal);
  stock.journal.Rename(kHold1Name, kInventName, kResetRenameHold1Location);
  stock.journal.Rename(kHold2Name, kInvent2Name, kResetRenameHold2Location);
  stock.journal.Delete(kOpenPoName, kResetDeleteOpenPoLocation);
  change.Commit({kResetMarkerWriteLocation, kResetSyncLocation, kResetRemoveMarkerLocation});
}

// The new INVENT2.DAT is made whole in memory and put in place of the old one at once, so a
// power cut leaves every old total or every new one, and the disk is flushed once, not per item.
void ResetYearToDate(Stock& stock, const Progress& on_record) {
  // The file is read after a waiting journal is finished, or not at all.
  stock.journal.FinishFirst();
  std::string bytes = stock.invent2.ReadAll();
  ItemDetailRecord detail;
  for (RecordNumber source = 1; static_cast<float>(source) < stock.machine.CAPACITY; ++source) {
    // The records read are those a write in place would reach: whole, before the end.
    if (stock.invent2.Get(source, detail)) break;
    SetLeft(detail.YTD, "0");
    // A file cut short inside its last block gets that block made whole, as a write would.
    const std::size_t end = static_cast<std::size_t>(source) * kDetailLen;
    if (bytes.size() < end) bytes.resize((end + kBlockLen - 1) / kBlockLen * kBlockLen, '\0');
    std::memcpy(bytes.data() + (end - kDetailLen), &detail, sizeof detail);
    on_record(source);
  }
  stock.invent2.ReplaceAll(bytes);
}

}  // namespace qs
