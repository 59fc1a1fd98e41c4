// Leaving the maintenance menu: the three text files written from memory (the program then
// re-initialises).
#include "console/console.h"
#include "maintenance/maintenance.h"
#include "model/data_files.h"
#include "model/order_number.h"
#include "text/failure.h"
#include "text/locations.h"

namespace qs {

MaintenanceStep SaveSettings(System& sys, float po_number) {
  // The record files stay open until the re-initialisation, so a text file the disk refuses
  // leaves the program working at the main menu.
  // A start-up cut short before the title screen has no date yet.
  if (sys.TodayDate.empty()) sys.TodayDate = DateText(sys.io->Now());
  SettingsFile chk = sys.chk;
  chk.CHKDATE = sys.TodayDate;
  chk.CHKCOUNT = static_cast<float>(sys.ItemCount);
  chk.CHKMENU = static_cast<float>(sys.MenuChoice);
  // A journal that cannot be trusted is shown first, as every change shows it; then values
  // a start-up cut short never read are not written over the folder's own.
  sys.journal.FinishFirst();
  if (sys.settings_unread) throw Failure(kBadFileNumber, kSettingsUnreadLocation);
  SaveSettingsFiles(sys, sys.machine, chk, po_number);
  return MaintenanceStep::kSaved;
}

}  // namespace qs
