// The year-to-date reset as maintenance shows it: "#" and the record just reset.
#include "console/console.h"
#include "maintenance/maintenance.h"
#include "model/resets.h"

namespace qs {

void YearToDateReset(System& sys) {
  ResetYearToDate(sys, [&sys](RecordNumber source) {
    WriteAt(sys, 12, 49, "#");
    WriteNumber(sys, static_cast<float>(source));
  });
}

}  // namespace qs
