// Texts laid out as the screen and the printer place them: padded fields, texts at columns,
// whole screens as Rig::Dump shows them, and records cut from file bytes.
#pragma once

#include <algorithm>
#include <map>
#include <string>
#include <utility>
#include <vector>

namespace qs::test {

// The text padded with blanks, or cut, to n characters.
inline std::string Pad(std::string s, std::size_t n) {
  s.resize(n, ' ');
  return s;
}

// The text after `blanks` blanks.
inline std::string Indent(int blanks, const std::string& text) {
  return std::string(static_cast<std::size_t>(blanks), ' ') + text;
}

// A line of texts placed at 1-based columns, left to right, ending with the last text.
inline std::string Cols(const std::vector<std::pair<int, std::string>>& parts) {
  std::string line;
  for (const auto& [col, text] : parts) {
    line.resize(static_cast<std::size_t>(col - 1), ' ');
    line += text;
  }
  return line;
}

// The text without its trailing blanks.
inline std::string Trimmed(std::string s) {
  while (!s.empty() && s.back() == ' ') s.pop_back();
  return s;
}

// Printed lines as the printer receives them: each ended by CR LF.
inline std::string PrintedText(const std::vector<std::string>& lines) {
  std::string out;
  for (const std::string& l : lines) out += l + "\r\n";
  return out;
}

// n empty printed lines.
inline std::string EmptyLines(int n) {
  std::string out;
  for (int i = 0; i < n; ++i) out += "\r\n";
  return out;
}

// A whole 80-column row holding each text at its column.
inline std::string Place(const std::vector<std::pair<int, std::string>>& texts) {
  std::string row(80, ' ');
  for (const auto& [col, text] : texts)
    row.replace(static_cast<std::size_t>(col - 1), text.size(), text);
  return row;
}

// A screen as Rig::Dump shows it (25 rows, trailing blanks cut), from texts placed at
// (row, column).
struct Placed {
  int row, col;
  std::string text;
};
inline std::string ScreenText(const std::vector<Placed>& texts) {
  std::vector<std::string> rows(25, std::string(80, ' '));
  for (const Placed& t : texts) {
    rows[static_cast<std::size_t>(t.row - 1)].replace(static_cast<std::size_t>(t.col - 1),
                                                      t.text.size(), t.text);
  }
  std::string out;
  for (std::string& r : rows) {
    while (!r.empty() && r.back() == ' ') r.pop_back();
    out += r + "\n";
  }
  return out;
}

// Record n (from 1) of a file's bytes, `len` bytes long, zero bytes past the end.
inline std::string Record(const std::string& bytes, int len, long n) {
  std::size_t at = static_cast<std::size_t>(n - 1) * static_cast<std::size_t>(len);
  std::string r = bytes.substr(std::min(bytes.size(), at), static_cast<std::size_t>(len));
  r.resize(static_cast<std::size_t>(len), '\0');
  return r;
}

}  // namespace qs::test
