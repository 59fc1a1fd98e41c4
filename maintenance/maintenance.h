// The system-maintenance screens and where each one leads next. The maintenance menu is a
// dispatcher: every screen returns the next place instead of calling it.
#pragma once

#include "console/system.h"

namespace qs {

// What the program must do when the maintenance menu is left.
enum class Reinitialisation {
  kFull,     // after the open purchase-order reset
  kBySetup,  // after the settings are saved: skipped when the open orders were compacted
};

// The maintenance screens until one leads back to the main menu; says what the program must
// do then.
Reinitialisation MaintenanceScreens(System& sys);

enum class MaintenanceStep {
  kMenu,       // the maintenance menu screen
  kSetup,      // choice 1: program setup
  kResetMenu,  // choice 2: the reset menu
  kSave,       // choice 3: save the settings and return
  kReset,      // back to the main menu after the open purchase-order reset
  kSaved,      // back to the main menu after the settings were saved
};

// The menu screen and its key: kSetup, kResetMenu or kSave.
MaintenanceStep MaintenanceMenuScreen(System& sys);
// The setup display and, on "Y", the entry; always back to the menu screen.
MaintenanceStep ProgramSetup(System& sys, float& po_number);
// Writes CHK.DAT, MACHINE.DAT and LPO.DAT; kSaved.
MaintenanceStep SaveSettings(System& sys, float po_number);
// The reset menu and its question; kMenu, or kReset after the open purchase-order reset.
MaintenanceStep ResetMenu(System& sys);

// The resets, run once "Y" is answered. The open purchase-order reset leaves the record files
// closed for the re-initialisation; the year-to-date reset replaces INVENT2.DAT whole.
void OpenOrderReset(System& sys);
void YearToDateReset(System& sys);

}  // namespace qs
