// The program's entry: the command line, then start-up and the main menu in the user's
// terminal, in the data folder.
#include <unistd.h>

#include <cstdio>
#include <cstdlib>

#include "app/arguments.h"
#include "app/terminal.h"
#include "console/system.h"
#include "program/program.h"

int main(int argc, char* argv[]) {
  int status = 0;
  std::filesystem::path dir;
  if (qs::HandleArguments(argc, argv, std::getenv("QUILLSTOCK_DATA"), stdout, stderr, status,
                          dir) == qs::ArgumentAction::kExit) {
    return status;
  }
  // The screen program works in its data folder as when started there: the printer file
  // and every data file are beside each other.
  if (::chdir(dir.c_str()) != 0) {
    std::fprintf(stderr, "quillstock: cannot work in data folder '%s'\n", dir.c_str());
    return 2;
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
