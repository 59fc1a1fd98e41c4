// Saved screens: a screen compared whole with a text file under tests/screens/, one file per
// saved screen, 25 lines of 80 characters, each PC character written as its UTF-8 glyph (so
// the file reads as the operator sees the screen, and as tmux captures it). QS_UPDATE_SCREENS=1
// writes the files from the screen model instead of comparing, for a change of screen made on
// purpose; review the diff. An end-to-end test compares the real terminal with the same files.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "console/screen.h"
#include "tests/support/harness.h"

namespace qs::test {

// The screen as a saved screen file holds it.
std::string ScreenFileText(const Screen& screen);

// The rows a terminal shows (UTF-8, trailing blanks cut, as tmux captures them) as a saved
// screen file holds them.
std::string ScreenFileText(const std::vector<std::string>& terminal_rows);

// The screen against tests/screens/<name>.txt: a missing file or a different row fails,
// naming the rows that differ and how to write the file.
::testing::AssertionResult MatchesSavedScreen(const Screen& screen, const std::string& name);
::testing::AssertionResult MatchesSavedScreen(const std::string& file_text,
                                              const std::string& name);
// The comparison alone, never writing the file: for a terminal polled until it shows the
// screen, where a frame caught half drawn must not be saved.
::testing::AssertionResult SameAsSavedScreen(const std::string& file_text, const std::string& name);

// The rig's screen now, or the one saved at its SaveScreen step of that name, against
// tests/screens/<name>.txt.
::testing::AssertionResult ScreenMatches(const Rig& rig, const std::string& name);
::testing::AssertionResult SavedScreenMatches(const Rig& rig, const std::string& name);

}  // namespace qs::test
