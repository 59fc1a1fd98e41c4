// Saved screens: reading, comparing and (on request) rewriting tests/screens/*.txt.
#include "tests/support/saved_screen.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <vector>

#include "text/cp437.h"

namespace qs::test {

namespace {

std::filesystem::path FileOf(const std::string& name) {
  return std::filesystem::path(QS_SCREENS_DIR) / (name + ".txt");
}

// Only the exact value "1" turns rewriting on; "0", an empty value or "yes" still compare. The
// environment is read on each call.
bool Updating() {
  const char* v = std::getenv("QS_UPDATE_SCREENS");
  return v != nullptr && std::string(v) == "1";
}

// The newlines are dropped and a final one adds no empty row: "a\nb\n" gives two lines, not three.
std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> out;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) out.push_back(line);
  return out;
}

}  // namespace

std::string ScreenFileText(const Screen& screen) {
  std::string out;
  for (int r = 1; r <= kRows; ++r) {
    for (int c = 1; c <= kCols; ++c) out += Cp437Glyph(screen.Cell(r, c));
    out += '\n';
  }
  return out;
}

std::string ScreenFileText(const std::vector<std::string>& terminal_rows) {
  std::string out;
  for (int r = 0; r < kRows; ++r) {
    // Rows the terminal did not give count as empty and come out as 80 blanks; rows past the 25th
    // are left out.
    std::string row = r < static_cast<int>(terminal_rows.size()) ? terminal_rows[r] : "";
    // Glyphs, not bytes: every byte but a UTF-8 continuation byte starts one.
    int glyphs = 0;
    // A line-drawing glyph stored as e2 95 90 counts once: e2 & c0 is c0, while 95 and 90 both
    // give 80.
    for (unsigned char c : row) glyphs += (c & 0xc0) != 0x80 ? 1 : 0;
    // Without the max, a row of more than 80 glyphs would turn a negative count into a huge size.
    // Such a row is kept whole, so the comparison shows it.
    out += row + std::string(static_cast<std::size_t>(std::max(0, kCols - glyphs)), ' ') + '\n';
  }
  return out;
}

::testing::AssertionResult MatchesSavedScreen(const Screen& screen, const std::string& name) {
  return MatchesSavedScreen(ScreenFileText(screen), name);
}

::testing::AssertionResult MatchesSavedScreen(const std::string& shown, const std::string& name) {
  // This comes before any reading, so a screen with no file yet can be written. Nothing is
  // compared in this mode: the result is a success whatever is shown.
  if (Updating()) {
    std::ofstream(FileOf(name), std::ios::binary) << shown;
    return ::testing::AssertionSuccess();
  }
  return SameAsSavedScreen(shown, name);
}

::testing::AssertionResult SameAsSavedScreen(const std::string& shown, const std::string& name) {
  const std::filesystem::path file = FileOf(name);
  std::ifstream in(file, std::ios::binary);
  if (!in) {
    return ::testing::AssertionFailure()
           << file << " does not exist; run the test with QS_UPDATE_SCREENS=1 to write it "
           << "from the screen below, then check it by eye:\n"
           << shown;
  }
  std::stringstream saved;
  saved << in.rdbuf();
  // The verdict rests on the whole text, byte for byte; the split into rows below serves only the
  // message.
  if (saved.str() == shown) return ::testing::AssertionSuccess();
  const std::vector<std::string> want = Lines(saved.str());
  const std::vector<std::string> got = Lines(shown);
  auto failure = ::testing::AssertionFailure();
  failure << "the screen differs from " << file
          << " (QS_UPDATE_SCREENS=1 rewrites it, if the change is meant):\n";
  // Runs to the longer of the two, so a row that only one side has is reported against "<no row>".
  for (std::size_t r = 0; r < got.size() || r < want.size(); ++r) {
    const std::string w = r < want.size() ? want[r] : "<no row>";
    const std::string g = r < got.size() ? got[r] : "<no row>";
    if (w == g) continue;
    failure << "row " << r + 1 << " saved [" << w << "]\n"
            << "       shown [" << g << "]\n";
  }
  return failure;
}

::testing::AssertionResult ScreenMatches(const Rig& rig, const std::string& name) {
  return MatchesSavedScreen(rig.sys.screen, name);
}

::testing::AssertionResult SavedScreenMatches(const Rig& rig, const std::string& name) {
  auto it = rig.io.saved_screens.find(name);
  // Looked up with find and not [], as the rig is const and a missing name must fail with its own
  // message, not compare as a blank screen.
  if (it == rig.io.saved_screens.end()) {
    return ::testing::AssertionFailure()
           << "no key was read after SaveScreen(\"" << name << "\"): the flow ended first";
  }
  return MatchesSavedScreen(it->second, name);
}

}  // namespace qs::test
