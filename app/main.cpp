// The program's entry: the command line, then start-up and the main menu in the user's
// terminal.
#include <cstdio>

#include "app/arguments.h"
#include "app/terminal.h"
#include "console/system.h"
#include "program/program.h"
#include "storage/folder_lock.h"

int main(int argc, char* argv[]) {
  int status = 0;
  if (qs::HandleArguments(argc, argv, stdout, stderr, status) == qs::ArgumentAction::kExit) {
    return status;
  }
  // Before any data file is opened: a second program on the folder would write from its own
  // copy of the data and lose the other's changes.
  qs::FolderLock lock = qs::FolderLock::Acquire(".");
  if (!lock.held()) {
    std::fprintf(stderr, "%s\n", lock.RefusalText().c_str());
    return 1;
  }
  qs::Terminal terminal;
  qs::System sys(&terminal, ".");
  if (!terminal.Start(&sys.screen)) {
    std::fprintf(stderr, "quillstock: standard input and output must be a terminal\n");
    return 2;
  }
  qs::RunProgram(sys);
  terminal.Stop();
  return 0;
}
