// The open purchase-order reset as maintenance shows it: the count of items copied, then
// "STAND-BY" while the program re-initialises.
#include "console/console.h"
#include "maintenance/maintenance.h"
#include "model/resets.h"

namespace qs {

void OpenOrderReset(System& sys) {
  ResetOpenOrders(sys, [&sys](RecordNumber source) {
    WriteAt(sys, 12, 49, "");
    WriteNumber(sys, static_cast<float>(source));
  });
  sys.screen.Clear();
  TimedMessage(sys, 12, 37, "STAND-BY", kStandByPause);
}

}  // namespace qs
