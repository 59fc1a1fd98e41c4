// The usage written once: --help, the manual page and the README's summary all come from
// the usage table, and every setting the program reads is in it.
#include "cli/usage.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "tests/support/tmux_session.h"

namespace qs {
namespace {

using test::Have;
using test::Shell;

namespace fs = std::filesystem;

// Holds the help output, the README summary, the manual page and the sources' getenv calls to one
// usage table, so that a change in one place without the others fails. ReadFile feeds these
// comparisons with whole files as raw bytes; a file that can't be opened gives an empty string,
// not an error.
std::string ReadFile(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

TEST(Usage, HelpIsMadeFromTheTable) {
  EXPECT_EQ(Shell(std::string(QS_BINARY) + " --help </dev/null"), HelpText());
  for (const UsageRow& r : UsageRows()) {
    if (r.section == UsageSection::kOption || r.section == UsageSection::kEnvironment) {
      EXPECT_NE(HelpText().find(r.name), std::string::npos) << r.name;
    }
  }
}

TEST(Usage, TheReadmeSummaryIsTheTables) {
  std::string readme = ReadFile(fs::path(QS_SOURCE_DIR) / "README.md");
  std::size_t start = readme.find("<!-- usage -->\n");
  std::size_t end = readme.find("<!-- end of usage -->");
  ASSERT_NE(start, std::string::npos);
  ASSERT_NE(end, std::string::npos);
  // The marker's newline is skipped too: with the marker at 100, its 15 characters put the start
  // of the compared text at 115.
  start += std::string("<!-- usage -->\n").size();
  EXPECT_EQ(readme.substr(start, end - start), ReadmeSummary())
      << "run ./build/quillstock_manual readme and put its output between the markers";
}

// Markdown takes an indented line for code only after a blank line or another indented one:
// a synopsis line left unindented would run on as a paragraph.
TEST(Usage, EveryLineOfTheReadmeSynopsisIsInTheCodeBlock) {
  std::stringstream summary(ReadmeSummary());
  std::string line;
  int synopsis_lines = 0;
  while (std::getline(summary, line) && !line.empty()) {
    EXPECT_EQ(line.rfind("    quillstock ", 0), 0u) << line;
    ++synopsis_lines;
  }
  EXPECT_GT(synopsis_lines, 1);
  std::stringstream help(HelpText());
  while (std::getline(help, line)) {
    // Each synopsis line of --help is in the README's block too.
    std::size_t at = line.find("quillstock ");
    if (line.rfind("Usage: ", 0) != 0 && line.rfind("       quillstock ", 0) != 0) continue;
    EXPECT_NE(ReadmeSummary().find("    " + line.substr(at) + "\n"), std::string::npos) << line;
  }
}

// Every environment variable the program's sources read has its row.
TEST(Usage, EverySettingTheProgramReadsIsInTheTable) {
  std::set<std::string> documented;
  for (const UsageRow& r : UsageRows()) {
    if (r.section != UsageSection::kEnvironment) continue;
    std::stringstream names(r.name);
    std::string name;
    while (std::getline(names, name, ','))
      documented.insert(name.substr(name.find_first_not_of(' ')));
  }
  const std::regex getenv_call("getenv\\(\"([A-Z_]+)\"\\)");
  int seen = 0;
  for (const char* folder :
       {"app", "cli", "terminal", "printer", "program", "console", "model", "storage", "os", "text",
        "items", "ordering", "removal", "reports", "suppliers", "maintenance"}) {
    fs::path dir = fs::path(QS_SOURCE_DIR) / folder;
    if (!fs::exists(dir)) continue;
    for (const auto& e : fs::recursive_directory_iterator(dir)) {
      std::string text = ReadFile(e.path());
      for (std::sregex_iterator m(text.begin(), text.end(), getenv_call), none; m != none; ++m) {
        ++seen;
        EXPECT_TRUE(documented.count((*m)[1])) << (*m)[1] << " read in " << e.path();
      }
    }
  }
  EXPECT_GT(seen, 0);
}

TEST(Usage, TheManualPageRendersEverySectionDatedWithTheRelease) {
  if (!Have("man")) GTEST_SKIP() << "man is not installed (apt-get install man-db)";
  fs::path page = fs::path(QS_BUILD_DIR) / "doc" / "quillstock.1";
  std::string roff = ReadFile(page);
  EXPECT_EQ(roff.substr(0, roff.find('\n')), std::string(".TH QUILLSTOCK 1 ") + QS_RELEASE_DATE +
                                                 " \"quillstock 1.1.0\" \"User Commands\"");
  std::string shown =
      Shell("MANWIDTH=80 LC_ALL=C.UTF-8 man --warnings -l '" + page.string() + "' 2>&1 | col -b");
  std::size_t at = 0;
  for (const char* heading :
       {"NAME", "SYNOPSIS", "DESCRIPTION", "OPTIONS", "COMMANDS", "ENVIRONMENT", "FILES", "KEYS",
        "EXIT STATUS", "EXAMPLES", "SEE ALSO"}) {
    std::size_t found = shown.find("\n" + std::string(heading) + "\n", at);
    ASSERT_NE(found, std::string::npos) << heading << " missing or out of order:\n" << shown;
    at = found;
  }
  EXPECT_EQ(shown.find("warning"), std::string::npos) << shown;
  for (const UsageRow& r : UsageRows()) {
    EXPECT_NE(shown.find(r.name), std::string::npos) << r.name;
  }
  EXPECT_NE(shown.find("QUILLSTOCK_PRINTER='|lp' quillstock"), std::string::npos) << shown;
}

// The manual page as man shows it `width` columns wide, with blanks run together.
std::string ManShown(int width) {
  fs::path page = fs::path(QS_BUILD_DIR) / "doc" / "quillstock.1";
  return Shell("MANWIDTH=" + std::to_string(width) + " LC_ALL=C.UTF-8 man -l '" + page.string() +
               "' 2>/dev/null | col -b");
}

std::string Squeezed(const std::string& text) {
  std::string out;
  for (char c : text) {
    bool blank = c == ' ' || c == '\t' || c == '\n';
    if (blank && (out.empty() || out.back() == ' ')) continue;
    out += blank ? ' ' : c;
  }
  return out;
}

// A name broken by hyphenation at the end of a line (MA-CHINE.DAT) is copied wrong: at no
// width does a line end in the hyphen that hyphenation puts in.
TEST(Usage, TheManualPageBreaksNoWordAtTheEndOfALine) {
  if (!Have("man")) GTEST_SKIP() << "man is not installed (apt-get install man-db)";
  for (int width : {50, 64, 72, 80}) {
    std::stringstream shown(ManShown(width));
    std::string line;
    while (std::getline(shown, line)) {
      EXPECT_FALSE(line.size() >= 3 && line.compare(line.size() - 3, 3, "\u2010") == 0)
          << width << " columns: " << line;
    }
  }
}

// Each example: the command on a line of its own, then what it does as a sentence.
TEST(Usage, TheManualPageExamplesGiveTheCommandFirst) {
  if (!Have("man")) GTEST_SKIP() << "man is not installed (apt-get install man-db)";
  std::stringstream shown(ManShown(80));
  std::vector<std::string> lines;
  for (std::string line; std::getline(shown, line);) {
    std::size_t first = line.find_first_not_of(" \t");
    lines.push_back(first == std::string::npos ? "" : line.substr(first));
  }
  for (const UsageRow& r : UsageRows()) {
    if (r.section != UsageSection::kExample) continue;
    SCOPED_TRACE(r.name);
    auto at = std::find(lines.begin(), lines.end(), r.name);
    ASSERT_NE(at, lines.end());
    ASSERT_NE(at + 1, lines.end());
    std::string sentence = r.text;
    sentence[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(sentence[0])));
    std::string next = Squeezed(*(at + 1));
    ASSERT_FALSE(next.empty()) << "no description right under the command";
    EXPECT_EQ(Squeezed(sentence).substr(0, next.size()), next);
  }
}

// The refusal of a folder in use has two statuses, and the page says why.
TEST(Usage, TheExitStatusesSayWhyAFolderInUseIsOneOrTwo) {
  if (!Have("man")) GTEST_SKIP() << "man is not installed (apt-get install man-db)";
  std::string shown = Squeezed(ManShown(80));
  std::size_t from = shown.find(" EXIT STATUS ");
  std::size_t to = shown.find(" EXAMPLES ");
  ASSERT_LT(from, to);
  std::string section = shown.substr(from, to - from);
  EXPECT_NE(section.find("The screen program then ends with 1"), std::string::npos) << section;
  EXPECT_NE(section.find("A command ends with 2"), std::string::npos) << section;
  EXPECT_NE(section.find("never that it was busy"), std::string::npos) << section;
}

}  // namespace
}  // namespace qs
