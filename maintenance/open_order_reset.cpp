// The open purchase-order reset: the present items copied down to slots 1, 2, 3, ... with
// status "A", the copies put in place of the item files, and OPENPO.DAT deleted.
#include "core/console.h"
#include "core/data_files.h"
#include "core/failure.h"
#include "core/file_io.h"
#include "core/records.h"
#include "core/screens.h"
#include "maintenance/maintenance.h"
#include "maintenance/reset_recovery.h"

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
  // A committed change cut off earlier is finished before the scratch files are replaced.
  FinishCutOffChange(sys);
  WriteScratchCopies(sys);
  CloseRecordFiles(sys);
  // Until the journal is on the disk the old files stand; from then on the new ones will.
  sys.journal.Begin();
  sys.journal.Rename(kHold1Name, kInventName, 5802);
  sys.journal.Rename(kHold2Name, kInvent2Name, 5803);
  sys.journal.Delete(kOpenPoName, 5804);
  sys.journal.Commit({5801, 5805, 5806});
  sys.screen.Clear();
  WriteAt(sys, 12, 37, "STAND-BY");
  Pause(sys, 2000);
  Reinitialise(sys, false);
}

}  // namespace qs
