// The maintenance menu: its entry, its screen and the dispatch of its three choices.
#include "console/console.h"
#include "model/data_files.h"
#include "storage/file_io.h"
#include "maintenance/maintenance.h"

namespace qs {

float ReadPurchaseOrderNumber(System& sys) {
  // Only a missing file reads as 1; a file without a number still fails.
  if (!FileExists(sys.File(kLpoName))) return 1;
  return ReadLpoFile(sys.File(kLpoName));
}

MaintenanceStep MaintenanceMenuScreen(System& sys) {
  sys.screen.Clear();
  WriteAt(sys, 2, 32, "MAINTENANCE MENU");
  MenuEntries(sys, 26,
              {" .... Program Setup", " .... Reset Data Files", " .... Return to Main Menu"});
  sys.screen.Beep();
  WriteAt(sys, 15, 27, "Your Selection: ");
  int choice = MenuKey(sys, 3);
  sys.MenuChoice = choice;
  WriteNumber(sys, static_cast<float>(choice), true);
  if (choice == 1) return MaintenanceStep::kSetup;
  if (choice == 2) return MaintenanceStep::kResetMenu;
  return MaintenanceStep::kSave;
}

Reinitialisation MaintenanceScreens(System& sys) {
  float po_number = ReadPurchaseOrderNumber(sys);
  MaintenanceStep step = MaintenanceStep::kMenu;
  for (;;) {
    switch (step) {
      case MaintenanceStep::kMenu:
        step = MaintenanceMenuScreen(sys);
        break;
      case MaintenanceStep::kSetup:
        step = ProgramSetup(sys, po_number);
        break;
      case MaintenanceStep::kResetMenu:
        step = ResetMenu(sys);
        break;
      case MaintenanceStep::kSave:
        step = SaveSettings(sys, po_number);
        break;
      case MaintenanceStep::kReset:
        return Reinitialisation::kFull;
      case MaintenanceStep::kSaved:
        return Reinitialisation::kBySetup;
    }
  }
}

}  // namespace qs
