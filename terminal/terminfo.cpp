// setupterm, tigetstr, tigetflag and tiparm, and nothing of curses' screen handling.
#include "terminal/terminfo.h"

#include <curses.h>
#include <term.h>

namespace qs::terminfo {

namespace {
TERMINAL* g_before = nullptr;
}

bool Load(const char* term) {
  g_before = cur_term;
  int status = 0;
  return ::setupterm(term, -1, &status) == OK;
}

std::string String(const char* name) {
  // tigetstr gives null for an absent capability and (char*)-1 for a name that is not one.
  char* s = ::tigetstr(name);
  if (s == nullptr || s == reinterpret_cast<char*>(-1)) return {};
  return s;
}

bool Flag(const char* name) {
  return ::tigetflag(name) > 0;
}

std::string Param(const std::string& cap, int a) {
  char* s = ::tiparm(cap.c_str(), a);
  return s == nullptr ? std::string() : std::string(s);
}

std::string Param(const std::string& cap, int a, int b) {
  char* s = ::tiparm(cap.c_str(), a, b);
  return s == nullptr ? std::string() : std::string(s);
}

void Release() {
  TERMINAL* loaded = ::set_curterm(g_before);
  if (loaded != g_before) ::del_curterm(loaded);
}

}  // namespace qs::terminfo
