// Opening the record files, the item scan and the compaction of the open-order file.
#include "model/data_files.h"

#include <string>

#include "model/item_status.h"
#include "os/file_io.h"
#include "storage/record_reader.h"
#include "storage/records.h"
#include "text/locations.h"

namespace qs {

void OpenRecordFiles(Stock& stock) {
  OpenItemFiles(stock);
  OpenSupplierFile(stock);
  stock.openpo.Open(stock.File(kOpenPoName), kOpenLineLen, kOpenPoFile);
}

void OpenItemFiles(Stock& stock) {
  stock.invent.Open(stock.File(kInventName), kItemLen, kInventFile);
  stock.invent2.Open(stock.File(kInvent2Name), kDetailLen, kInvent2File);
}

void OpenSupplierFile(Stock& stock) {
  stock.supplier.Open(stock.File(kSupplierName), kSupplierLen, kSupplierFile);
  // Supplier records are addressed by the supplier numbers the operator types.
  stock.supplier.set_max_record(kMaxTypedNumber);
}

void CloseRecordFiles(Stock& stock) {
  stock.invent.Close();
  stock.invent2.Close();
  stock.supplier.Close();
  stock.openpo.Close();
}

bool RecordFilesOpen(const Stock& stock) {
  return stock.invent.IsOpen() && stock.invent2.IsOpen() && stock.supplier.IsOpen() &&
         stock.openpo.IsOpen();
}

void ScanItems(Stock& stock, const std::function<void(long active_count)>& on_active) {
  stock.ActiveCount = 0;
  stock.ItemCount = 0;
  ItemRecord rec;
  for (RecordNumber slot = 1; ScanReaches(stock.machine.CAPACITY, slot); ++slot) {
    if (stock.invent.Get(slot, rec)) break;
    stock.StockIndex[static_cast<std::size_t>(slot)] = Field(rec.ITEM);
    if (IsStocked(StatusOf(rec))) {
      ++stock.ActiveCount;
      on_active(stock.ActiveCount);
    }
    ++stock.ItemCount;
  }
}

void ScanItemFile(std::string_view invent_bytes, float capacity, Stock& index) {
  index.ItemCount = 0;
  long records = ReadableRecords(static_cast<std::int64_t>(invent_bytes.size()), kItemLen);
  for (RecordNumber slot = 1; ScanReaches(capacity, slot) && slot <= records; ++slot) {
    index.StockIndex[static_cast<std::size_t>(slot)] =
        Field(RecordAt<ItemRecord>(invent_bytes, slot).ITEM);
    ++index.ItemCount;
  }
}

void CompactOpenOrders(Stock& stock) {
  // Lines copied before a waiting journal is finished would put its changes out again.
  stock.journal.FinishFirst();
  // A HOLD.DAT left from an earlier run is removed, so only the lines copied now are in it.
  DeleteFile(stock.File(kHoldName), kCompactionDeleteLocation);
  RecordFile hold;
  // Made anew with the open-order file's owner, group and mode, which it takes over; its name
  // is flushed with its lines, below.
  hold.OpenFresh(stock.File(kHoldName), kOpenLineLen, kHoldFile, stock.openpo, false);
  hold.set_sync_each_write(false);
  // The open lines go into the copy a few thousand at a time, not in a call each.
  constexpr std::size_t kRunLen = 4096 * kOpenLineLen;
  std::string run;
  RecordNumber copied = 0;
  auto put_run = [&] {
    hold.WriteRun(copied + 1, run);
    copied += static_cast<RecordNumber>(run.size() / kOpenLineLen);
    run.clear();
  };
  OpenOrderLine line;
  for (RecordNumber pos = 1;; ++pos) {
    if (stock.openpo.Get(pos, line)) break;
    if (!IsOpen(line)) continue;
    run.append(reinterpret_cast<const char*>(&line), sizeof line);
    if (run.size() >= kRunLen) put_run();
  }
  put_run();
  stock.OpenOrdersCompacted = true;
  // The compaction's one flush: the copy, its name and the last change's finished mark (its
  // change wrote OPENPO.DAT, and must never be done again over the copy) reach the disk
  // together, before the rename can.
  SyncFileSystem(stock.dir, kCompactionSyncLocation);
  stock.journal.FlushedWhole();
  // Renamed over the old file: there is never a moment without an OPENPO.DAT. The copy stays
  // open and becomes the open-order file, so no failure from here on leaves it closed (nor
  // open on the replaced file). The rename is not flushed: a power cut that takes it leaves
  // the old file, which holds the same open lines; the next change flushes it with its
  // journal, before it writes a line to the copy (Journal::RenamedUnflushed).
  RenameFile(stock.File(kHoldName), stock.File(kOpenPoName), kCompactionRenameLocation);
  stock.openpo.TakeOver(hold);
  stock.journal.RenamedUnflushed(kOpenPoName);
}

}  // namespace qs
