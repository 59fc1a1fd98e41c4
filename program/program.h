// The program shell: start-up, re-initialisation, main menu, exit and the error screen. The
// subsystems' entry points the main menu dispatches to are declared in their own headers.
#pragma once

#include <string>

#include "console/system.h"
#include "items/items.h"
#include "maintenance/maintenance.h"
#include "ordering/ordering.h"
#include "removal/removal.h"
#include "reports/item_report.h"
#include "suppliers/suppliers.h"
#include "text/failure.h"

namespace qs {

// A folder with none of MACHINE.DAT, CHK.DAT and INVENT.DAT is a new installation.
bool IsNewInstallation(const System& sys);
// Asks for the company's name and address and writes the three text files.
void NewInstallation(System& sys);

// Start-up: text files, record files, the item scan, the title screen and the date
// question. Ends with the main menu to come, or with the exit sequence run.
void StartUp(System& sys);
// Closes and reopens the record files and rescans the items (skipped when called by setup
// after the open-order file was compacted in this run).
void Reinitialise(System& sys, bool by_setup);
// Reads INVENT.DAT into StockIndex, ItemCount and ActiveCount, counting the active items on
// row 23.
void ScanItemsCounted(System& sys);
// The title screen's time text: "09:30 am", " 1:07 pm", ...
std::string TimeText(int hour, int minute);

// The maintenance screens, then the re-initialisation they call for.
void MaintenanceMenu(System& sys);
// Shows the main menu and runs the chosen function once.
void MainMenu(System& sys);
// Closes the files, writes CHK.DAT and clears the screen; sets exit_requested.
void ExitSequence(System& sys);
void ErrorScreen(System& sys, const Failure& failure);

// Start-up, then the main menu until the exit sequence has run.
void RunProgram(System& sys);

}  // namespace qs
