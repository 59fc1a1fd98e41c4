// Program setup: the tax rate and the next purchase-order number shown, and typed anew.
#include "console/console.h"
#include "maintenance/maintenance.h"
#include "text/number_text.h"

namespace qs {

namespace {

// True to edit, false to leave the values as they are.
bool SetupDisplay(System& sys, float po_number) {
  sys.screen.Clear();
  PaintLabels(sys, {{1, 32, "PROGRAM SETUP"},
                    {5, 20, "CURRENT TAX RATE:"},
                    {7, 20, "CURRENT PURCHASE ORDER #:"},
                    {5, 45, ""}});
  WriteNumber(sys, sys.machine.TAXRATE);
  WriteAt(sys, 7, 46, "");
  WriteNumber(sys, po_number);
  ClearAt(sys, 20, 1, 79);
  // Too long for the one column left on row 20, so it opens row 21.
  Write(sys, "DO YOU NEED TO EDIT   [Y/N]  ? ");
  return AskYesNo(sys);
}

// True once the operator calls the typed values correct.
bool SetupEntry(System& sys, float& po_number) {
  sys.screen.Clear();
  // Whoever comes through here gets the capacity and supplier limit of this release.
  sys.machine.CAPACITY = 2000;
  sys.machine.SUPPMAX = 99;
  WriteAt(sys, 5, 60, "(example  4%= .04)");
  WriteAt(sys, 5, 20, "CURRENT TAX RATE:    ");
  sys.machine.TAXRATE = ReadNumber(ReadLine(sys));
  WriteAt(sys, 7, 20, "CURRENT PURCHASE ORDER #: ");
  po_number = ReadNumber(ReadLine(sys));
  WriteAt(sys, 15, 27, "IS INFO CORRECT  ? ");
  return AskYesNo(sys);
}

}  // namespace

MaintenanceStep ProgramSetup(System& sys, float& po_number) {
  if (!SetupDisplay(sys, po_number)) return MaintenanceStep::kMenu;
  while (!SetupEntry(sys, po_number)) {
  }
  return MaintenanceStep::kMenu;
}

}  // namespace qs
