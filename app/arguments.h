// The command line: --version and --help answer without the terminal; anything else given is
// refused before the terminal is touched.
#pragma once

#include <cstdio>
#include <string>

namespace qs {

// The one line --version prints, with the project version of the build.
std::string VersionText();

// What the program does with its arguments.
enum class ArgumentAction { kRun, kExit };

// Prints the answer to --version or --help on `out`, or the error for any other argument on
// `err`, and sets `status`; a plain run (no arguments) gives kRun.
ArgumentAction HandleArguments(int argc, const char* const argv[], std::FILE* out, std::FILE* err,
                               int& status);

}  // namespace qs
