// The commit marker of the open purchase-order reset and the finishing of a committed reset.
#include "model/reset_recovery.h"

#include "model/data_files.h"
#include "storage/file_io.h"
#include "storage/locations.h"
#include "storage/text_files.h"

namespace qs {

void CommitReset(Stock& sys) {
  // Written beside, flushed and renamed over: the marker is either whole or absent.
  ReplaceFile(sys.File(kResetMarkerName), FormatTextFile({{Txt("HOLD1.DAT"), Txt("HOLD2.DAT")}}),
              kResetMarkerWriteLocation);
}

void FinishCommittedReset(Stock& sys) {
  if (!FileExists(sys.File(kResetMarkerName))) return;
  // A scratch file already gone was renamed before the cut.
  if (FileExists(sys.File(kHold1Name))) {
    RenameFile(sys.File(kHold1Name), sys.File(kInventName), kResetRenameHold1Location);
  }
  if (FileExists(sys.File(kHold2Name))) {
    RenameFile(sys.File(kHold2Name), sys.File(kInvent2Name), kResetRenameHold2Location);
  }
  DeleteFile(sys.File(kOpenPoName), kResetDeleteOpenPoLocation);
  // The new item files and the end of the old orders are on the disk before the marker goes.
  SyncFolder(sys.dir, kResetSyncLocation);
  DeleteFile(sys.File(kResetMarkerName), kResetRemoveMarkerLocation);
  SyncFolder(sys.dir, kResetSyncAgainLocation);
}

}  // namespace qs
