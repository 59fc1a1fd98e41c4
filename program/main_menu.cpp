// The main menu, its dispatch, the exit sequence and the program's outer loop.
#include "console/console.h"
#include "model/data_files.h"
#include "program/program.h"

namespace qs {

void MainMenu(System& sys) {
  MenuFrame(sys, 35, "MAIN MENU");
  MenuEntries(sys, 26,
              {" .... Enter/Edit Items", " .... Order/Receive Items",
               " .... Item/Sales Transaction", " .... System Maintenance", " .... Supplier Listing",
               " .... Item HardCopy", " .... Exit Program"});
  std::string company = " ";
  company += sys.machine.COMPANY;
  WriteAt(sys, 3, 2, company, true);
  sys.screen.Beep();
  WriteAt(sys, 17, 27, "Your Selection:  ");
  sys.MenuChoice = MenuKey(sys, 7);
  Write(sys, std::to_string(sys.MenuChoice), true);
  switch (sys.MenuChoice) {
    case 1:
      ItemScreen(sys);
      break;
    case 2:
      OrderReceiveMenu(sys);
      break;
    case 3:
      ItemSalesMenu(sys);
      break;
    case 4:
      MaintenanceMenu(sys);
      break;
    case 5:
      SupplierScreen(sys);
      break;
    case 6:
      PrintMenu(sys);
      break;
    default:
      ExitSequence(sys);
      break;
  }
}

void MaintenanceMenu(System& sys) {
  switch (MaintenanceScreens(sys)) {
    case Reinitialisation::kFull:
      Reinitialise(sys, false);
      return;
    case Reinitialisation::kBySetup:
      Reinitialise(sys, true);
      return;
  }
}

void ExitSequence(System& sys) {
  if (sys.TodayDate.empty()) sys.TodayDate = DateText(sys.io->Now());
  SettingsFile chk = sys.chk;
  chk.CHKMARK = " ";
  chk.CHKDATE = sys.TodayDate;
  chk.CHKCOUNT = 0;
  chk.CHKMENU = 0;
  // Written before anything is closed or reset, so a disk that refuses it leaves the program
  // working at the main menu instead of with every record file closed.
  // Setup's save, when it was the last change, is never done again over this.
  sys.journal.BeforeWriteOutside(kChkName);
  WriteSettingsFile(sys.File(kChkName), chk);
  sys.chk = chk;
  CloseRecordFiles(sys);
  sys.ItemCount = 0;
  sys.MenuChoice = 0;
  sys.screen.Clear();
  sys.exit_requested = true;
}

namespace {

// A step that failed while it had the record files closed (a re-initialisation, the reset's
// commit) would leave every later use failing with 52 until a restart: they are opened
// again, and the items rescanned, before the main menu. If that fails too, the menu comes
// all the same, so the operator can still leave.
// A change stopped after its commit is finished the same way, so the folder is whole again
// before the next change is made.
void ReopenAfterFailure(System& sys) {
  if (!sys.records_opened) return;
  if (RecordFilesOpen(sys) && !sys.journal.unfinished()) return;
  try {
    Reinitialise(sys, false);
  } catch (const Failure&) {
  }
}

}  // namespace

void RunProgram(System& sys) {
  try {
    StartUp(sys);
  } catch (const Failure& f) {
    ErrorScreen(sys, f);
  }
  while (!sys.exit_requested) {
    try {
      MainMenu(sys);
    } catch (const Failure& f) {
      ErrorScreen(sys, f);
      ReopenAfterFailure(sys);
    }
  }
}

}  // namespace qs
