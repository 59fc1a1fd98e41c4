// Opening the record files, and the compaction of the open-order file.
#include "core/data_files.h"

#include "core/console.h"
#include "core/file_io.h"
#include "core/records.h"

namespace qs {

void OpenRecordFiles(System& sys) {
  sys.invent.Open(sys.File(kInventName), kItemLen, kInventFile);
  sys.invent2.Open(sys.File(kInvent2Name), kDetailLen, kInvent2File);
  sys.supplier.Open(sys.File(kSupplierName), kSupplierLen, kSupplierFile);
  // Supplier records are addressed by the supplier numbers the operator types.
  sys.supplier.set_max_record(kMaxTypedNumber);
  sys.openpo.Open(sys.File(kOpenPoName), kOpenLineLen, kOpenPoFile);
}

void CloseRecordFiles(System& sys) {
  sys.invent.Close();
  sys.invent2.Close();
  sys.supplier.Close();
  sys.openpo.Close();
}

void OpenOrderCompaction(System& sys) {
  WriteAt(sys, 23, 78, "*");
  // A HOLD.DAT left from an earlier run is removed, so only the lines copied now are in it.
  DeleteFile(sys.File(kHoldName), 1051);
  RecordFile hold;
  hold.Open(sys.File(kHoldName), kOpenLineLen, kHoldFile);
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
    if (sys.openpo.Get(pos, line)) break;
    if (line.LSTAT[0] != 'A') continue;
    run.append(reinterpret_cast<const char*>(&line), sizeof line);
    if (run.size() >= kRunLen) put_run();
  }
  put_run();
  sys.OpenOrdersCompacted = true;
  hold.Sync();
  // Renamed over the old file: there is never a moment without an OPENPO.DAT. The copy stays
  // open and becomes the open-order file, so no failure from here on leaves it closed (nor
  // open on the replaced file).
  RenameFile(sys.File(kHoldName), sys.File(kOpenPoName), 1052);
  sys.openpo.TakeOver(hold);
  SyncFolder(sys.dir, 1053);
}

}  // namespace qs
