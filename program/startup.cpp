// Start-up from a cold start to the main menu, the item scan and the re-initialisation.
#include <cstdio>

#include "console/console.h"
#include "model/data_files.h"
#include "model/reset_recovery.h"
#include "program/program.h"

namespace qs {

// Brings the data folder into use and keeps the item count on screen while the records are
// scanned. A cold start finishes any cut-off change, reads the settings, opens the record files,
// scans them and then asks about the date. Re-initialisation repeats the recovery, opening and
// scan, but leaves the settings as they are in memory.
void ScanItemsCounted(System& sys) {
  WriteAt(sys, 23, 30, "SCANNING ITEM:");
  ScanItems(sys, [&sys](long active_count) {
    WriteAt(sys, 23, 44, "");
    WriteNumber(sys, static_cast<float>(active_count), true);
  });
}

void Reinitialise(System& sys, bool by_setup) {
  // A change cut off after its commit is finished before anything is read.
  FinishCutOffChange(sys);
  CloseRecordFiles(sys);
  OpenRecordFiles(sys);
  sys.records_opened = true;
  // Both conditions are needed: setup without a compaction still rescans.
  if (sys.OpenOrdersCompacted && by_setup) return;
  ScanItemsCounted(sys);
}

// Noon and midnight are taken before the general cases, since 12 - 12 would print a zero hour;
// 0:05 gives " 12:05 am".
std::string TimeText(int hour, int minute) {
  char mm[8];
  std::snprintf(mm, sizeof mm, ":%02d", minute % 60);
  char hh[8];
  std::snprintf(hh, sizeof hh, "%02d", hour % 100);
  if (hour == 12) return std::string(hh) + mm + " pm";
  if (hour == 0) return std::string(" 12") + mm + " am";
  if (hour < 12) return std::string(hh) + mm + " am";
  return " " + std::to_string(hour - 12) + mm + " pm";
}

void StartUp(System& sys) {
  // Stays true if a step below throws, as RunProgram goes on to the main menu even then.
  sys.settings_unread = true;
  FinishCutOffChange(sys);
  sys.journal.FlushLeftMark();
  // Comes before the reads, which need the files it writes.
  if (IsNewInstallation(sys)) NewInstallation(sys);
  sys.chk = ReadSettingsFile(sys.File(kChkName));
  sys.machine = ReadInstallationFile(sys.File(kMachineName));
  sys.settings_unread = false;
  OpenRecordFiles(sys);
  sys.records_opened = true;
  ScanItemsCounted(sys);
  for (;;) {
    sys.screen.Clear();
    WriteAt(sys, 1, 26, "QUILLSTOCK ", true);
    WriteAt(sys, 13, 12, "There are approximately ");
    WriteNumber(sys, static_cast<float>(sys.ActiveCount));
    Write(sys, " items listed in this system.", true);
    sys.screen.Beep();
    ClockReading now = sys.io->Now();
    sys.TodayDate = DateText(now);
    WriteAt(sys, 16, 22, "Today's Date --->  " + sys.TodayDate, true);
    WriteAt(sys, 18, 22, "Current Time --->  " + TimeText(now.hour, now.minute), true);
    char answer = ConfirmPrompt(sys);
    // Only a capital Y goes on to the menu. A small y shows the hint and asks again with a fresh
    // clock reading; another answer runs the exit sequence, so RunProgram's loop never begins.
    if (answer == 'Y') return;
    if (answer == 'y') {
      WriteAt(sys, 23, 1, "PLEASE TURN ON YOUR <CAPS> KEY, ALL RESPONSES MUST BE IN CAPITAL!!!",
              true);
      Pause(sys, kStandByPause);
      continue;
    }
    WriteAt(sys, 23, 1, "Please REBOOT system and RE-ENTER the DATE and TIME!!", true);
    Pause(sys, kStandByPause);  // long enough to be read before the screen is cleared
    ExitSequence(sys);
    return;
  }
}

}  // namespace qs
