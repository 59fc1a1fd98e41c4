// The states a crash can leave a data folder in, built from the file operations a flow made
// (traced through the seam of os/file_io.h), and the check that the program, started on
// each, reaches the main menu with a folder that means the state before the flow or after it.
//
// The disk is taken to behave as ext4 in its default ordered mode: creations, renames,
// deletions and length changes reach it in the order made; the data of a write may be lost
// until the file is flushed; a write that crosses a 4 KiB page may reach it in part.
#pragma once

#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "tests/support/fault_seam.h"

namespace qs::test {

// File name → bytes: the regular files of a folder.
using FolderImage = std::map<std::string, std::string>;

FolderImage ReadFolder(const std::filesystem::path& dir);
// Makes the folder hold exactly these files.
void LayFolder(const std::filesystem::path& dir, const FolderImage& image);

struct CrashState {
  std::string how;  // "after operation 12", "after operation 12, unflushed data lost", ...
  FolderImage image;
};

// Every distinct state a crash after each operation could leave: the operations so far all
// on the disk; their unflushed data lost, of every file or of one file alone; the last write
// torn at each page boundary it crosses (either side on the disk alone).
std::vector<CrashState> CrashStates(const FolderImage& before, const std::vector<TracedOp>& ops);

// What a folder means, for comparing states: the items (both records of every slot that is
// not zero bytes), the open order lines in their order, the suppliers, MACHINE.DAT, LPO.DAT
// and the lines of HISTORY.CSV. Zero bytes at the end, closed lines and CHK.DAT (the last
// run's date) do not count.
std::string Meaning(const FolderImage& image);

// The rules a folder keeps between changes; each rule broken is one text. Among them: every
// line of HISTORY.CSV reads, and each present item's quantity on hand is the one its last
// line leaves.
std::vector<std::string> BrokenRules(const FolderImage& image);

struct CrashReport {
  long states = 0;                 // distinct states tried
  std::vector<std::string> wrong;  // each wrong state: how it came about and what was wrong
};

// Runs the keys (for the whole program, from a folder holding `before`) with the file
// operations traced, then starts the program on every state a crash could have left. Each
// must mean what the folder meant at a key of the run (before or after each of its changes:
// none spans a key) or at its end. A state that is a new installation (none of the text files)
// may show its first screen.
CrashReport CheckCrashStates(const FolderImage& before, const std::string& keys);

// The same for a change made without the screen (a command), run on a folder holding
// `before`: every state must mean the folder before the change or after it.
CrashReport CheckCrashStates(const FolderImage& before,
                             const std::function<void(const std::filesystem::path&)>& change);

}  // namespace qs::test
