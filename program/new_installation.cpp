// The first start in a folder that holds no data: the operator gives the company's name and
// address, and MACHINE.DAT, CHK.DAT and LPO.DAT are written with the settings program
// setup uses, so that start-up can go on as usual.
#include "console/console.h"
#include "model/data_files.h"
#include "model/order_number.h"
#include "os/file_io.h"
#include "program/program.h"
#include "text/number_text.h"

namespace qs {

namespace {

struct Question {
  const char* label;
  int width;
};

constexpr Question kQuestions[] = {
    {"1.    COMPANY NAME --------> ", 30}, {"2.    STREET ADDRESS ------> ", 30},
    {"3.    CITY AND STATE ------> ", 30}, {"4.    ZIP CODE ------------> ", 9},
    {"5.    PHONE NUMBER --------> ", 20},
};
constexpr int kFirstRow = 8;
constexpr int kAnswerCol = 30;

}  // namespace

bool IsNewInstallation(const System& sys) {
  return !FileExists(sys.File(kMachineName)) && !FileExists(sys.File(kChkName)) &&
         !FileExists(sys.File(kInventName));
}

void NewInstallation(System& sys) {
  std::string answers[5];
  for (;;) {
    sys.screen.Clear();
    WriteAt(sys, 1, 26, "QUILLSTOCK ", true);
    WriteAt(sys, 3, 20, "NEW INSTALLATION: PLEASE ENTER YOUR COMPANY", true);
    for (int k = 0; k < 5; ++k) {
      const int row = kFirstRow + 2 * k;
      for (;;) {
        WriteAt(sys, row, kAnswerCol + kQuestions[k].width, "*", true);
        WriteAt(sys, row, 1, kQuestions[k].label);
        answers[k] = ReadLine(sys);
        // A double quote would end the text early in MACHINE.DAT.
        if (static_cast<int>(answers[k].size()) <= kQuestions[k].width &&
            answers[k].find('"') == std::string::npos) {
          break;
        }
        ClearAt(sys, row, kAnswerCol, 40);
      }
      ClearAt(sys, row, kAnswerCol + kQuestions[k].width, 1);
    }
    char answer = ConfirmPrompt(sys);
    if (answer == 'Y' || answer == 'y') break;
  }
  InstallationFile m;
  m.CAPACITY = 2000;
  m.COMPANY = answers[0];
  m.STREET = answers[1];
  m.CITYST = answers[2];
  m.ZIP = ReadNumber(answers[3]);
  m.PHONE = answers[4];
  m.TAXRATE = 0;
  m.INSTTEXT = "";
  m.SUPPMAX = 99;
  m.RETKEY = 13;
  SettingsFile s;
  s.CHKDATE = DateText(sys.io->Now());
  // A start after it finds all three files or none (and asks again).
  SaveSettingsFiles(sys, m, s, 1);
}

}  // namespace qs
