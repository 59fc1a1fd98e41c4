// The reset menu and the question asked before either reset.
#include "console/console.h"
#include "maintenance/maintenance.h"

namespace qs {

namespace {

// 1, 2 or 3; the key is not shown.
int ResetMenuScreen(System& sys) {
  sys.screen.Clear();
  WriteAt(sys, 2, 31, "RESET MENU SELECT");
  MenuEntries(sys, 26,
              {" .... Open Purchase Order Reset", " .... YTD Item Reset", " .... Return to Menu"});
  sys.screen.Beep();
  WriteAt(sys, 15, 27, "Your Selection: ");
  return MenuKey(sys, 3);
}

// True on "Y"; lower-case answers are not taken.
bool AreYouSure(System& sys, int choice) {
  sys.screen.Clear();
  if (choice == 1) WriteAt(sys, 8, 19, "THIS ROUTINE WILL ERASE ALL CURRENT ORDER INFO");
  WriteAt(sys, 12, 34, "ARE YOU SURE  ?");
  return AskYesNo(sys);
}

}  // namespace

MaintenanceStep ResetMenu(System& sys) {
  for (;;) {
    int choice = ResetMenuScreen(sys);
    if (choice == 3) return MaintenanceStep::kMenu;
    if (!AreYouSure(sys, choice)) continue;
    WriteAt(sys, 12, 28, "WRITING NEW FILE --->");
    if (choice == 1) {
      OpenOrderReset(sys);
      return MaintenanceStep::kReset;
    }
    YearToDateReset(sys);
  }
}

}  // namespace qs
