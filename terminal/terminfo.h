// The few calls of ncurses' terminfo library the program makes, behind names of its own:
// term.h defines every capability's short name as a macro, so it is included in one file.
#pragma once

#include <string>

namespace qs::terminfo {

// Reads the entry of terminal `term`; false when terminfo does not know it.
bool Load(const char* term);
// A string capability of the loaded entry, or empty when the terminal lacks it.
std::string String(const char* name);
// A boolean capability of the loaded entry.
bool Flag(const char* name);
// A parameterised string with one or two parameters filled in.
std::string Param(const std::string& cap, int a);
std::string Param(const std::string& cap, int a, int b);
// Lets the loaded entry go.
void Release();

}  // namespace qs::terminfo
