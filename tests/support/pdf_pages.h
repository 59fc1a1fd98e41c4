// A PDF's pages read back through pdftotext, and printed bytes cut into the pages paper
// shows, so a report's PDF is compared with its printed bytes page for page.
#pragma once

#include <algorithm>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "tests/support/harness.h"
#include "tests/support/tmux_session.h"
#include "text/cp437.h"

namespace qs::test {

using Page = std::vector<std::string>;

inline std::string CutBlanks(std::string s) {
  s.erase(s.find_last_not_of(' ') + 1);
  return s;
}

inline Page Trimmed(Page page) {
  for (std::string& line : page) line = CutBlanks(line);
  while (!page.empty() && page.back().empty()) page.pop_back();
  return page;
}

// The lines with each run of blanks made one blank.
inline Page Words(Page page) {
  for (std::string& line : page) {
    std::string out;
    for (char c : line) {
      if (c == ' ' && (out.empty() || out.back() == ' ')) continue;
      out += c;
    }
    line = CutBlanks(out);
  }
  return page;
}

// The printed lines as paper shows them: PC characters as their glyphs, 66 lines a page.
inline std::vector<Page> PaperPages(const std::string& printed) {
  std::vector<Page> pages;
  std::vector<std::string> lines = test::PrintedLines(printed);
  for (std::size_t i = 0; i < lines.size(); ++i) {
    if (i % 66 == 0) pages.emplace_back();
    std::string glyphs;
    for (char c : lines[i]) glyphs += qs::Cp437Glyph(static_cast<unsigned char>(c));
    pages.back().push_back(glyphs);
  }
  for (Page& p : pages) p = Trimmed(p);
  return pages;
}

// pdftotext's reading of a PDF, page by page.
inline std::vector<Page> PdfPages(const std::filesystem::path& pdf) {
  std::string text = test::Shell("pdftotext -layout '" + pdf.string() + "' - 2>&1");
  std::vector<Page> pages(1);
  std::string line;
  for (char c : text) {
    if (c == '\f') {
      pages.back() = Trimmed(pages.back());
      pages.emplace_back();
    } else if (c == '\n') {
      pages.back().push_back(line);
      line.clear();
    } else {
      line += c;
    }
  }
  // pdftotext ends the last page with a form feed too.
  if (pages.back().empty() && line.empty()) pages.pop_back();
  return pages;
}

// The pages rebuilt from where pdftotext finds each word: line = its height on the page in
// twelfths of an inch (Letter; A4 scaled), column = its left edge in tenths, less the margin.
inline std::vector<Page> PdfGrid(const std::filesystem::path& pdf) {
  std::string xml = test::Shell("pdftotext -bbox '" + pdf.string() + "' - 2>&1");
  std::vector<Page> pages;
  std::vector<std::vector<std::vector<std::string>>> grid;  // page, line, column: a glyph
  double scale = 1, top = 0;
  auto attr = [](const std::string& tag, const char* name) {
    std::size_t at = tag.find(std::string(name) + "=\"");
    return std::stod(tag.substr(at + std::strlen(name) + 2));
  };
  std::size_t pos = 0;
  while ((pos = xml.find('<', pos)) != std::string::npos) {
    std::size_t end = xml.find('>', pos);
    std::string tag = xml.substr(pos, end - pos);
    pos = end + 1;
    if (tag.rfind("<page ", 0) == 0) {
      double w = attr(tag, "width"), h = attr(tag, "height");
      scale = std::min(w / 612.0, h / 792.0);
      top = (h - 792.0 * scale) / 2;
      grid.emplace_back(66);
      continue;
    }
    if (tag.rfind("<word ", 0) != 0) continue;
    std::string word = xml.substr(pos, xml.find('<', pos) - pos);
    double mid = ((attr(tag, "yMin") + attr(tag, "yMax")) / 2 - top) / scale;
    int row = static_cast<int>(mid / 12.0);
    int col = static_cast<int>(std::lround((attr(tag, "xMin") / scale - 18.0) / 7.2));
    for (const auto& [from, to] : {std::pair<const char*, const char*>{"&amp;", "&"},
                                   {"&lt;", "<"},
                                   {"&gt;", ">"},
                                   {"&quot;", "\""}}) {
      for (std::size_t at; (at = word.find(from)) != std::string::npos;) {
        word.replace(at, std::strlen(from), to);
      }
    }
    // One glyph to each column from the word's first.
    std::vector<std::string>& cells = grid.back().at(static_cast<std::size_t>(row));
    for (std::size_t i = 0; i < word.size(); ++col) {
      std::size_t n = 1;
      while (i + n < word.size() && (static_cast<unsigned char>(word[i + n]) & 0xC0) == 0x80) ++n;
      if (cells.size() <= static_cast<std::size_t>(col)) cells.resize(col + 1, " ");
      cells[static_cast<std::size_t>(col)] = word.substr(i, n);
      i += n;
    }
  }
  for (const auto& rows : grid) {
    Page page;
    for (const auto& cells : rows) {
      std::string line;
      for (const std::string& c : cells) line += c;
      page.push_back(line);
    }
    pages.push_back(Trimmed(page));
  }
  return pages;
}

}  // namespace qs::test
