// The year-to-date reset: YTD of every INVENT2.DAT record below the capacity set to "0". The
// new file is made whole in memory and put in place of the old one at once, so a power cut
// leaves every old total or every new one, and the disk is flushed once, not per item.
#include <cstring>
#include <string>

#include "core/console.h"
#include "core/records.h"
#include "maintenance/maintenance.h"

namespace qs {

void YearToDateReset(System& sys) {
  std::string bytes = sys.invent2.ReadAll();
  ItemDetailRecord detail;
  for (RecordNumber source = 1; static_cast<float>(source) < sys.machine.CAPACITY; ++source) {
    // The records read are those a write in place would reach: whole, before the end.
    if (sys.invent2.Get(source, detail)) break;
    SetLeft(detail.YTD, "0");
    // A file cut short inside its last block gets that block made whole, as a write would.
    const std::size_t end = static_cast<std::size_t>(source) * kDetailLen;
    if (bytes.size() < end) bytes.resize((end + kBlockLen - 1) / kBlockLen * kBlockLen, '\0');
    std::memcpy(bytes.data() + (end - kDetailLen), &detail, sizeof detail);
    WriteAt(sys, 12, 49, "#");
    WriteNumber(sys, static_cast<float>(source));
  }
  sys.invent2.ReplaceAll(bytes);
}

}  // namespace qs
