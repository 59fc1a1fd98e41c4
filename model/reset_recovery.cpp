// Finishing a cut-off change at start-up and at the re-initialisation.
#include "model/reset_recovery.h"

#include "model/data_files.h"
#include "os/file_io.h"
#include "storage/change_counter.h"
#include "storage/journal.h"
#include "storage/text_files.h"
#include "text/locations.h"

namespace qs {

// The earlier version's marker, to the byte: anything else under its name was not written
// by a reset and proves nothing.
bool IsEarlierResetMarker(const Stock& stock) {
  const std::filesystem::path path = stock.File(kResetMarkerName);
  const FileStatus status = NameStatus(path);
  if (status.kind != FileStatus::Kind::kPlain) return false;
  const std::string expected = FormatTextFile({{Txt(kHold1Name), Txt(kHold2Name)}});
  if (status.size != static_cast<std::int64_t>(expected.size())) return false;
  return ReadWholeFile(path, kResetEarlierMarkerReadLocation) == expected;
}

namespace {

// The earlier version's finishing, every step repeatable.
void FinishEarlierReset(Stock& stock) {
  // A scratch file already gone was renamed before the cut.
  if (FileExists(stock.File(kHold1Name))) {
    RenameFile(stock.File(kHold1Name), stock.File(kInventName), kResetRenameHold1Location);
  }
  if (FileExists(stock.File(kHold2Name))) {
    RenameFile(stock.File(kHold2Name), stock.File(kInvent2Name), kResetRenameHold2Location);
  }
  DeleteFile(stock.File(kOpenPoName), kResetDeleteOpenPoLocation);
  SyncFolder(stock.dir, kResetSyncLocation);
  DeleteFile(stock.File(kResetMarkerName), kResetRemoveMarkerLocation);
  SyncFolder(stock.dir, kResetSyncAgainLocation);
}

}  // namespace

void FinishCutOffChange(Stock& stock) {
  // Should this fail, no change is made until a finishing succeeds: a journal that cannot be
  // trusted stays, and every change shows its error, until a person takes it away.
  stock.journal.set_unfinished();
  if (IsEarlierResetMarker(stock)) FinishEarlierReset(stock);
  FinishJournal(stock.dir);
  // A program killed mid-commit left the readers' counter odd; its change is whole now.
  ChangeEnds(stock.dir);
  stock.journal.set_finished();
}

}  // namespace qs
