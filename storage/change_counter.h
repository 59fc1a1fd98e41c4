// The folder's change counter (CHANGES.SEQ): a number the commit of a change makes odd before
// it touches a data file and even again once the change is on file, so that a reader beside
// the program (the web view) can tell a whole state of the files from one caught half way: it
// reads the counter before and after reading the files and keeps what it read only when both
// readings are the same even number and no journal waits. The counter is advice for readers
// only: it is never flushed, and a counter that cannot be written never fails a change.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>

namespace qs {

inline constexpr const char* kChangeCounterName = "CHANGES.SEQ";

// Made odd just before a commit writes anything to the folder.
void ChangeStarts(const std::filesystem::path& dir);
// Made even once the commit has ended, whole or failed (a journal left behind then tells
// readers the files are not whole). Also called at start-up, so a counter left odd by a
// program that was killed mid-commit is even again once its change is finished.
void ChangeEnds(const std::filesystem::path& dir);

// The counter as it stands; 0 when there is no counter file, nothing when it cannot be read.
std::optional<std::uint64_t> ReadChangeCounter(const std::filesystem::path& dir);

// Brackets a commit: odd from construction to destruction.
class ChangeWindow {
 public:
  explicit ChangeWindow(const std::filesystem::path& dir);
  ChangeWindow(const ChangeWindow&) = delete;
  ChangeWindow& operator=(const ChangeWindow&) = delete;
  ~ChangeWindow();
  // The commit failed with nothing of it on file: the counter goes back to what it was.
  void NothingChanged() { nothing_changed_ = true; }

 private:
  const std::filesystem::path& dir_;
  std::optional<std::uint64_t> before_;
  bool nothing_changed_ = false;
};

}  // namespace qs
