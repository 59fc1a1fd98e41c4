// The program's entry: the command line and the data folder, the settings and the terminal
// checked, then start-up and the main menu in the user's terminal, in the data folder. The
// one file that reads the environment: every setting is read here once and handed down.
#include <malloc.h>

#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>

#include "cli/arguments.h"
#include "console/system.h"
#include "os/file_io.h"
#include "os/folder_lock.h"
#include "printer/pdf_writer.h"
#include "printer/printer_port.h"
#include "program/program.h"
#include "terminal/charset.h"
#include "terminal/terminal.h"
#include "terminal/terminal_caps.h"

namespace {

int Refuse(const std::string& why) {
  std::fprintf(stderr, "quillstock: %s\n", why.c_str());
  return 2;
}

}  // namespace

int main(int argc, char* argv[]) {
  // A block of 64 KiB or more (a read window, a PDF job's compressor) is mapped on its own and
  // goes back to the system when freed, instead of leaving its pages resident in the heap for
  // the rest of the run; the heap's top is given back past 128 KiB.
  ::mallopt(M_MMAP_THRESHOLD, 64 * 1024);
  ::mallopt(M_TRIM_THRESHOLD, 128 * 1024);
  qs::CommandSettings commands;
  commands.data = std::getenv("QUILLSTOCK_DATA");
  // Read before the data folder becomes the working directory, though only an absolute
  // folder is taken.
  commands.scratch_folder = qs::ScratchFolderSetting(std::getenv("TMPDIR"));
  const bool paper_known = qs::PaperSetting(std::getenv("QUILLSTOCK_PAPER"), commands.paper);
  int status = 0;
  std::filesystem::path dir;
  if (qs::HandleArguments(argc, argv, commands, stdout, stderr, status, dir) ==
      qs::ArgumentAction::kExit) {
    return status;
  }
  // The screen program works in its data folder as when started there: the printer file
  // and every data file are beside each other.
  if (!qs::EnterFolder(dir)) return Refuse("cannot work in data folder '" + dir.string() + "'");
  std::string error;
  long turn_us = qs::TurnMicroseconds(std::getenv("QUILLSTOCK_TURN_US"), error);
  if (turn_us < 0) return Refuse(error);
  // Settings that could only go wrong later, and then quietly, are refused before anything.
  qs::PrinterSettings printer;
  printer.destination = qs::PrinterDestination(std::getenv("QUILLSTOCK_PRINTER"));
  std::string problem = qs::PrinterDestinationProblem(printer.destination, ".");
  if (!problem.empty()) return Refuse(problem);
  if (!paper_known) return Refuse("QUILLSTOCK_PAPER must be letter or a4");
  printer.paper = commands.paper;
  printer.scratch_folder = commands.scratch_folder;
  // Settings refused leave the folder as it was; from here on the program uses it. A second
  // program on it would write from its own copy of the data and lose the other's changes, so
  // it is refused before any data file is opened.
  qs::FolderLock lock = qs::FolderLock::Acquire(".");
  if (!lock.held()) {
    std::fprintf(stderr, "%s\n", lock.RefusalText().c_str());
    return 1;
  }
  if (!qs::IsTerminal(stdin) || !qs::IsTerminal(stdout)) {
    return Refuse("standard input and output must be a terminal");
  }
  std::optional<qs::TerminalCaps> caps = qs::LoadTerminalCaps(std::getenv("TERM"), error);
  if (!caps) return Refuse(error);
  qs::Terminal terminal(std::move(*caps), qs::Charset::FromLocale(), turn_us, std::move(printer));
  qs::System sys(&terminal, ".");
  if (!terminal.Start(&sys.screen)) return Refuse("standard input and output must be a terminal");
  try {
    qs::RunProgram(sys);
  } catch (const qs::TerminalGone&) {
    // The run ends where it stands: a printer command's end is not awaited nor a job filed
    // for a terminal nobody is at, so the files and the printer are left as a hang-up leaves
    // them.
    std::exit(1);
  }
  terminal.Stop();
  return 0;
}
