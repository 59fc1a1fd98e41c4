// The error screen: the failure code and its location, or the printer message.
#include "console/console.h"
#include "program/program.h"

namespace qs {

void ErrorScreen(System& sys, const Failure& failure) {
  // A report cut short leaves no half line behind, and a piped printer is closed.
  sys.printer.Abandon();
  try {
    sys.io->PrinterEnd();
  } catch (const Failure&) {
  }
  sys.screen.Clear();
  sys.screen.Beep();
  sys.screen.Beep();
  WriteAt(sys, 3, 20, "EXECUTION ERROR", true);
  WriteAt(sys, 20, 26, "BE SURE TO WRITE DOWN THIS IMPORTANT DATA", true);
  if (failure.code() == kDeviceTimeout || failure.code() == kDeviceFault) {
    WriteAt(sys, 12, 20, "PRINTER ERROR, MAKE SURE YOUR PRINTER IS ON!", true);
  } else {
    WriteAt(sys, 12, 20, "ERROR NUMBER", true);
    WriteAt(sys, 12, 40, "OCCURED AT", true);
    WriteAt(sys, 14, 21, "");
    WriteNumber(sys, static_cast<float>(failure.code()), true);
    WriteAt(sys, 14, 41, "");
    WriteNumber(sys, static_cast<float>(failure.location()), true);
  }
  GetKey(sys);
}

}  // namespace qs
