// The open purchase-order reset: the present items copied down to slots 1, 2, 3, ... with
// status "A", the copies put in place of the item files, and OPENPO.DAT deleted.
#include "console/console.h"
#include "model/data_files.h"
#include "storage/failure.h"
#include "storage/file_io.h"
#include "storage/records.h"
#include "maintenance/maintenance.h"
#include "model/reset_recovery.h"

namespace qs {

namespace {

bool IsPresent(char stat) {
  return stat == 'A' || stat == 'O' || stat == 'C';
}

// Fills HOLD1.DAT and HOLD2.DAT from the item files and flushes them to the disk.
void WriteScratchCopies(System& sys) {
  // Item files left closed by a start-up cut short (the capacity then 0 as well) would give
  // empty copies, put in place of every item: the reset fails as other functions do.
  if (!sys.invent.IsOpen() || !sys.invent2.IsOpen()) throw Failure(kBadFileNumber, 5812);
  // Copies left by a reset that never committed are replaced.
  DeleteFile(sys.File(kHold1Name), 5810);
  DeleteFile(sys.File(kHold2Name), 5811);
  RecordFile hold1;
  RecordFile hold2;
  hold1.Open(sys.File(kHold1Name), kItemLen, kHold1File);
  hold2.Open(sys.File(kHold2Name), kDetailLen, kHold2File);
  hold1.set_sync_each_write(false);
  hold2.set_sync_each_write(false);
  ItemRecord item;
  ItemDetailRecord detail;
  long target = 1;
  for (long source = 1; static_cast<float>(source) < sys.machine.CAPACITY; ++source) {
    if (sys.invent.Get(source, item)) break;
    if (!IsPresent(Status(item.STAT))) continue;
    sys.invent2.Get(source, detail);
    WriteAt(sys, 12, 49, "");
    WriteNumber(sys, static_cast<float>(source));
    item.STAT[0] = 'A';
    hold1.Put(target, item);
    hold2.Put(target, detail);
    ++target;
  }
  hold1.Sync();
  hold2.Sync();
}

}  // namespace

void OpenOrderReset(System& sys) {
  // A committed reset cut off earlier is finished before its scratch files are replaced.
  FinishCommittedReset(sys);
  WriteScratchCopies(sys);
  CloseRecordFiles(sys);
  // Until the marker is on the disk the old files stand; from then on the new ones will.
  CommitReset(sys);
  FinishCommittedReset(sys);
  sys.screen.Clear();
  WriteAt(sys, 12, 37, "STAND-BY");
  Pause(sys, 2000);
}

}  // namespace qs
