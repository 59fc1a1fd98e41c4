// The program's entry: the command line, then start-up and the main menu in the user's
// terminal.
#include <cstdio>
#include <cstdlib>
#include <string>

#include "app/arguments.h"
#include "app/pdf_job.h"
#include "app/printer_port.h"
#include "app/terminal.h"
#include "program/program.h"
#include "console/system.h"

int main(int argc, char* argv[]) {
  int status = 0;
  if (qs::HandleArguments(argc, argv, stdout, stderr, status) == qs::ArgumentAction::kExit) {
    return status;
  }
  // Settings that could only go wrong later, and then quietly, are refused before anything.
  std::string problem =
      qs::PrinterDestinationProblem(qs::PrinterDestination(std::getenv("QUILLSTOCK_PRINTER")), ".");
  qs::Paper paper;
  if (problem.empty() && !qs::PaperSetting(std::getenv("QUILLSTOCK_PAPER"), paper)) {
    problem = "QUILLSTOCK_PAPER must be letter or a4";
  }
  if (!problem.empty()) {
    std::fprintf(stderr, "quillstock: %s\n", problem.c_str());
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
