// The command line: the data folder (-d/--data, QUILLSTOCK_DATA or the current directory),
// --help and --version, and the commands that need no terminal (check, export, import).
// Options may stand before or after a command. A wrong argument or a data folder that is
// not there is one line on standard error and status 2, before the terminal is touched.
#pragma once

#include <cstdio>
#include <filesystem>
#include <string>

#include "printer/pdf_writer.h"
#include "printer/printer_port.h"

namespace qs {

// The one line --version prints, with the project version of the build.
std::string VersionText();

// What the program does with its arguments.
enum class ArgumentAction { kRun, kExit };

// What the commands take from the environment, which main reads once: the value of
// QUILLSTOCK_DATA (null when unset), the paper of the web view's PDFs (Letter when
// QUILLSTOCK_PAPER names none: only the screen program refuses such a value) and the folder
// a workbook's scratch folder is made in (from TMPDIR).
struct CommandSettings {
  const char* data = nullptr;
  Paper paper = Paper::kLetter;
  std::string scratch_folder = kDefaultScratchFolder;
};

// Answers --help or --version, runs a command, or refuses a wrong argument, on `out` and
// `err`, and sets `status`; without a command gives kRun with `dir`, the data folder the
// screen program works in.
ArgumentAction HandleArguments(int argc, const char* const argv[], const CommandSettings& settings,
                               std::FILE* out, std::FILE* err, int& status,
                               std::filesystem::path& dir);

}  // namespace qs
