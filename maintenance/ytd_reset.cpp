// The year-to-date reset: YTD of every INVENT2.DAT record below the capacity set to "0".
#include "console/console.h"
#include "storage/records.h"
#include "maintenance/maintenance.h"

namespace qs {

void YearToDateReset(System& sys) {
  ItemDetailRecord detail;
  for (long source = 1; static_cast<float>(source) < sys.machine.CAPACITY; ++source) {
    if (sys.invent2.Get(source, detail)) break;
    SetLeft(detail.YTD, "0");
    sys.invent2.Put(source, detail);
    WriteAt(sys, 12, 49, "#");
    WriteNumber(sys, static_cast<float>(source));
  }
}

}  // namespace qs
