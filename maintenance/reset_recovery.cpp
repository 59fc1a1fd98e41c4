// Finishing a cut-off change at start-up and at the re-initialisation.
#include "maintenance/reset_recovery.h"

#include <sys/stat.h>

#include "core/data_files.h"
#include "core/file_io.h"
#include "core/journal.h"
#include "core/text_files.h"

namespace qs {

namespace {

// The earlier version's marker, to the byte: anything else under its name was not written
// by a reset and proves nothing.
bool IsEarlierResetMarker(const System& sys) {
  const std::filesystem::path path = sys.File(kResetMarkerName);
  struct stat st;
  if (::lstat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return false;
  const std::string expected = FormatTextFile({{Txt(kHold1Name), Txt(kHold2Name)}});
  if (st.st_size != static_cast<off_t>(expected.size())) return false;
  return ReadWholeFile(path, 5808) == expected;
}

// The earlier version's finishing, every step repeatable.
void FinishEarlierReset(System& sys) {
  // A scratch file already gone was renamed before the cut.
  if (FileExists(sys.File(kHold1Name))) RenameFile(sys.File(kHold1Name), sys.File(kInventName), 5802);
  if (FileExists(sys.File(kHold2Name))) {
    RenameFile(sys.File(kHold2Name), sys.File(kInvent2Name), 5803);
  }
  DeleteFile(sys.File(kOpenPoName), 5804);
  SyncFolder(sys.dir, 5805);
  DeleteFile(sys.File(kResetMarkerName), 5806);
  SyncFolder(sys.dir, 5807);
}

}  // namespace

void FinishCutOffChange(System& sys) {
  if (IsEarlierResetMarker(sys)) FinishEarlierReset(sys);
  FinishJournal(sys.dir);
  sys.journal.set_finished();
}

}  // namespace qs
