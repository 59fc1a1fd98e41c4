// The command line: the data folder (-d/--data, QUILLSTOCK_DATA or the current directory),
// --help and --version, and the commands that need no terminal (check, export, import).
// Options may stand before or after a command. A wrong argument or a data folder that is
// not there is one line on standard error and status 2, before the terminal is touched.
#pragma once

#include <cstdio>
#include <filesystem>
#include <string>

namespace qs {

// The one line --version prints, with the project version of the build.
std::string VersionText();

// What the program does with its arguments.
enum class ArgumentAction { kRun, kExit };

// Answers --help or --version, runs a command, or refuses a wrong argument, on `out` and
// `err`, and sets `status`; without a command gives kRun with `dir`, the data folder the
// screen program works in. `data_env` is the value of QUILLSTOCK_DATA (null when unset).
ArgumentAction HandleArguments(int argc, const char* const argv[], const char* data_env,
                               std::FILE* out, std::FILE* err, int& status,
                               std::filesystem::path& dir);

}  // namespace qs
