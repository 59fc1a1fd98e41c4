// The usage written once: --help, the manual page and the README's summary all come from
// the usage table, and every setting the program reads is in it.
#include "app/usage.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <regex>
#include <set>
#include <sstream>
#include <string>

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

// Every environment variable the program's sources read has its row.
TEST(Usage, EverySettingTheProgramReadsIsInTheTable) {
  std::set<std::string> documented;
  for (const UsageRow& r : UsageRows()) {
    if (r.section != UsageSection::kEnvironment) continue;
    // One row may name several variables: "A, B" splits into "A" and " B", and the blank is
    // dropped. An empty piece would make substr throw, so names need text between commas.
    std::stringstream names(r.name);
    std::string name;
    while (std::getline(names, name, ','))
      documented.insert(name.substr(name.find_first_not_of(' ')));
  }
  // Matches only a literal name in capitals and underscores, with no blanks inside the
  // parentheses.
  const std::regex getenv_call("getenv\\(\"([A-Z_]+)\"\\)");
  int seen = 0;
  for (const char* folder : {"app", "program", "console", "model", "storage", "items", "ordering",
                             "removal", "reports", "suppliers", "maintenance"}) {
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
  // Without this, a wrong source folder would skip every directory and pass.
  EXPECT_GT(seen, 0);
}

TEST(Usage, TheManualPageRendersEverySectionDatedWithTheRelease) {
  if (!Have("man")) GTEST_SKIP() << "man is not installed (apt-get install man-db)";
  fs::path page = fs::path(QS_BUILD_DIR) / "doc" / "quillstock.1";
  std::string roff = ReadFile(page);
  EXPECT_EQ(roff.substr(0, roff.find('\n')), std::string(".TH QUILLSTOCK 1 ") + QS_RELEASE_DATE +
                                                 " \"quillstock 1.0.0\" \"User Commands\"");
  // Warnings go to stderr, so 2>&1 brings them into the text searched below; col -b removes the
  // backspace overstriking that would break up words.
  std::string shown =
      Shell("MANWIDTH=80 LC_ALL=C.UTF-8 man --warnings -l '" + page.string() + "' 2>&1 | col -b");
  std::size_t at = 0;
  for (const char* heading :
       {"NAME", "SYNOPSIS", "DESCRIPTION", "OPTIONS", "COMMANDS", "ENVIRONMENT", "FILES", "KEYS",
        "EXIT STATUS", "EXAMPLES", "SEE ALSO"}) {
    // Starting from the last heading found enforces the order, and the newlines on both sides
    // require a heading alone on its line.
    std::size_t found = shown.find("\n" + std::string(heading) + "\n", at);
    ASSERT_NE(found, std::string::npos) << heading << " missing or out of order:\n" << shown;
    at = found;
  }
  EXPECT_EQ(shown.find("warning"), std::string::npos) << shown;
  for (const UsageRow& r : UsageRows()) {
    // A name wrapped across two lines at width 80 would not be found.
    EXPECT_NE(shown.find(r.name), std::string::npos) << r.name;
  }
  EXPECT_NE(shown.find("QUILLSTOCK_PRINTER='|lp' quillstock"), std::string::npos) << shown;
}

}  // namespace
}  // namespace qs
