// What the item screen tests share: running the screen to its end or to the next key it
// waits for, exact texts at positions, and a typical item's records.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "program/program.h"
#include "tests/support/harness.h"

namespace qs::test {

inline const std::string kNoPono(6, '\0');
inline const std::string kNoYtd(7, '\0');
inline const std::string kLabel1 = "1.           STOCK NUMBER ----> ";

// Runs the item screen from its search: true when it went back to the main menu, false
// when it waits for a key that was not queued.
inline bool ReachesMainMenu(Rig& rig) {
  try {
    ItemScreen(rig.sys);
    return true;
  } catch (const ScriptEnd&) {
    return false;
  }
}

// The screen holds exactly `text` from (row, col).
inline ::testing::AssertionResult ShowsAt(const Rig& rig, int row, int col,
                                          const std::string& text) {
  std::string shown = rig.At(row, col, static_cast<int>(text.size()));
  if (shown == text) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure()
         << "at (" << row << ", " << col << ") [" << shown << "], expected [" << text << "]\n"
         << rig.Dump();
}

}  // namespace qs::test
