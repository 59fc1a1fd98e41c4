// A terminal's entry read through terminal/terminfo: only the capability strings, never curses'
// own screen handling. The entry is let go again once its strings are copied, so the program
// holds no terminfo state while it runs.
#include "terminal/terminal_caps.h"

#include <string>

#include "terminal/terminfo.h"

namespace qs {

namespace {

std::string Cap(const char* name) {
  return terminfo::String(name);
}

// Padding ("$<5>", "$<2*/>") is for terminals that needed time after a command at speeds no
// link runs at now without flow control; it is dropped.
std::string NoPadding(std::string s) {
  for (std::size_t at = s.find("$<"); at != std::string::npos; at = s.find("$<", at)) {
    std::size_t end = s.find('>', at);
    if (end == std::string::npos) break;
    s.erase(at, end - at + 1);
  }
  return s;
}

std::string With(const std::string& cap, int a) {
  if (cap.empty()) return {};
  return NoPadding(terminfo::Param(cap, a));
}

std::string With(const std::string& cap, int a, int b) {
  if (cap.empty()) return {};
  return NoPadding(terminfo::Param(cap, a, b));
}

std::string Repeated(const std::string& one, int n) {
  if (one.empty()) return {};
  std::string out;
  for (int i = 0; i < n; ++i) out += one;
  return out;
}

// The shorter of the parameterised move and the one-cell move repeated.
std::string Shorter(const std::string& many, const std::string& one, int n) {
  std::string a = With(many, n), b = Repeated(one, n);
  if (a.empty()) return b;
  if (b.empty()) return a;
  return b.size() <= a.size() ? b : a;
}

void Fill(TerminalCaps& caps) {
  caps.cup_form = Cap("cup");
  // Home is the same place, often shorter.
  std::string home = NoPadding(Cap("home"));
  if (!home.empty() && home.size() < With(caps.cup_form, 0, 0).size()) caps.home = home;
  std::string hpa = Cap("hpa"), vpa = Cap("vpa");
  if (!hpa.empty()) caps.column = MoveTable<kCols>([hpa](int c) { return With(hpa, c - 1); });
  if (!vpa.empty()) caps.row = MoveTable<kRows>([vpa](int r) { return With(vpa, r - 1); });
  auto moves = [](const std::string& many, const std::string& one) {
    return [many, one](int n) { return Shorter(many, one, n); };
  };
  caps.right = MoveTable<kCols>(moves(Cap("cuf"), NoPadding(Cap("cuf1"))));
  caps.left = MoveTable<kCols>(moves(Cap("cub"), NoPadding(Cap("cub1"))));
  caps.up = MoveTable<kRows>(moves(Cap("cuu"), NoPadding(Cap("cuu1"))));
  caps.down = MoveTable<kRows>(moves(Cap("cud"), NoPadding(Cap("cud1"))));
  std::string rep = Cap("rep");
  if (!rep.empty()) {
    // The character goes in as a marker byte that appears nowhere else in the sequence; a
    // run of one is never repeated.
    auto part = [rep](bool before) {
      return [rep, before](int n) -> std::string {
        constexpr char kMarker = '@';
        if (n < 2) return {};
        std::string s = With(rep, kMarker, n);
        std::size_t at = s.find(kMarker);
        if (at == std::string::npos || s.find(kMarker, at + 1) != std::string::npos) return {};
        return before ? s.substr(0, at) : s.substr(at + 1);
      };
    };
    caps.repeat_before = MoveTable<kCols>(part(true));
    caps.repeat_after = MoveTable<kCols>(part(false));
  }

  std::string sgr0 = NoPadding(Cap("sgr0"));
  caps.clear = NoPadding(Cap("clear"));
  if (caps.clear.empty()) caps.clear = caps.Cup(1, 1) + NoPadding(Cap("ed"));
  caps.hide_cursor = NoPadding(Cap("civis"));
  caps.show_cursor = NoPadding(Cap("cnorm"));
  if (caps.hide_cursor.empty() || caps.show_cursor.empty()) caps.hide_cursor.clear();
  if (caps.hide_cursor.empty()) caps.show_cursor.clear();
  caps.erase_to_end = NoPadding(Cap("el"));
  caps.erase_below = NoPadding(Cap("ed"));
  caps.carriage_return = NoPadding(Cap("cr"));
  std::string bel = NoPadding(Cap("bel"));
  if (!bel.empty()) caps.bell = bel;
  caps.auto_margins = terminfo::Flag("am");
  caps.wrap_waits = terminfo::Flag("xenl");
  std::string ich = Cap("ich");
  caps.insert_one = NoPadding(Cap("ich1"));
  if (caps.insert_one.empty() && !ich.empty()) caps.insert_one = With(ich, 1);
  caps.enter = NoPadding(Cap("smcup")) + sgr0 + caps.clear;
  // Cleared first: a terminal with no alternate screen (vt100, the Linux console), or one
  // that ignores it (GNU screen unless told otherwise), is left empty with the cursor at the
  // top left, not with the last menu under the shell's prompt; where the alternate screen is
  // used, the clear lands on it and the shell's own screen comes back as it was.
  caps.leave = caps.clear + sgr0 + caps.show_cursor + NoPadding(Cap("rmcup"));
}

}  // namespace

const std::string& TerminalCaps::Cup(int to_row, int to_col) const {
  if (cup_.empty()) cup_.resize(kRows + 1);
  std::vector<std::string>& moves = cup_[static_cast<std::size_t>(to_row)];
  if (moves.empty()) moves.resize(kCols + 1);
  std::string& move = moves[static_cast<std::size_t>(to_col)];
  if (!move.empty()) return move;
  move =
      to_row == 1 && to_col == 1 && !home.empty() ? home : With(cup_form, to_row - 1, to_col - 1);
  return move;
}

std::optional<TerminalCaps> LoadTerminalCaps(const char* term, std::string& error) {
  if (term == nullptr || *term == '\0') {
    error = "TERM is not set (set it to the terminal's type, e.g. TERM=xterm)";
    return std::nullopt;
  }
  if (!terminfo::Load(term)) {
    error = std::string("the terminal type '") + term + "' is unknown to terminfo";
    return std::nullopt;
  }
  TerminalCaps caps;
  caps.name = term;
  bool addressable = !Cap("cup").empty();
  if (addressable) Fill(caps);
  terminfo::Release();
  if (!addressable) {
    error = std::string("the terminal type '") + term + "' cannot move the cursor";
    return std::nullopt;
  }
  return caps;
}

}  // namespace qs
