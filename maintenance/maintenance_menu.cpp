// The maintenance menu: its entry, its screen and the dispatch of its three choices.
#include "console/console.h"
#include "console/steps.h"
#include "maintenance/maintenance.h"
#include "model/data_files.h"
#include "model/order_number.h"
#include "os/file_io.h"

namespace qs {

MaintenanceStep MaintenanceMenuScreen(System& sys) {
  sys.screen.Clear();
  WriteAt(sys, 2, 32, "MAINTENANCE MENU");
  MenuEntries(sys, 26,
              {" .... Program Setup", " .... Reset Data Files", " .... Return to Main Menu"});
  sys.screen.Beep();
  WriteAt(sys, 15, 27, "Your Selection: ");
  int choice = MenuKey(sys, 3);
  // SaveSettings copies this into CHKMENU, so it must be set before the step returns.
  sys.MenuChoice = choice;
  WriteNumber(sys, static_cast<float>(choice), true);
  if (choice == 1) return MaintenanceStep::kSetup;
  if (choice == 2) return MaintenanceStep::kResetMenu;
  return MaintenanceStep::kSave;
}

Reinitialisation MaintenanceScreens(System& sys) {
  // Read once, then carried by reference as the flow's state: ProgramSetup changes this copy, a
  // second visit shows the changed value, and SaveSettings is handed it for writing.
  float po_number = StoredOrderNumber(sys);
  const MaintenanceStep end = RunSteps<MaintenanceStep, float>(
      sys, po_number, MaintenanceStep::kMenu, {MaintenanceStep::kReset, MaintenanceStep::kSaved},
      {{MaintenanceStep::kMenu, [](System& s, float&) { return MaintenanceMenuScreen(s); }},
       {MaintenanceStep::kSetup, ProgramSetup},
       {MaintenanceStep::kResetMenu, [](System& s, float&) { return ResetMenu(s); }},
       {MaintenanceStep::kSave, [](System& s, float& po) { return SaveSettings(s, po); }}});
  // RunSteps returns the end step itself. kReset comes straight from the reset menu without
  // passing SaveSettings; kSaved is what SaveSettings returns when it does not throw.
  return end == MaintenanceStep::kReset ? Reinitialisation::kFull : Reinitialisation::kBySetup;
}

}  // namespace qs
