// A cut-off change finished in memory, step by step as model/reset_recovery.cpp and the
// journal finish it on disk.
#include "model/cut_off_change.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "model/data_files.h"
#include "model/reset_recovery.h"
#include "os/file_io.h"
#include "storage/journal.h"
#include "text/failure.h"
#include "text/locations.h"

namespace qs {

namespace {

// A file of the folder as the change leaves it, held in memory.
DataFile InMemory(std::string bytes) {
  DataFile file;
  file.exists = true;
  file.length = static_cast<std::int64_t>(bytes.size());
  file.read = true;
  file.bytes = std::move(bytes);
  return file;
}

void Move(ReadOnlyStock& folder, const std::string& from, const std::string& to) {
  DataFile moved = folder.File(from);
  folder.Put(to, std::move(moved));
  folder.Put(from, DataFile{});
}

void FinishEarlierResetInMemory(ReadOnlyStock& folder) {
  if (folder.File(kHold1Name).exists) Move(folder, kHold1Name, kInventName);
  if (folder.File(kHold2Name).exists) Move(folder, kHold2Name, kInvent2Name);
  folder.Put(kOpenPoName, DataFile{});
  folder.Put(kResetMarkerName, DataFile{});
}

void WriteInMemory(ReadOnlyStock& folder, const JournalStep& step) {
  DataFile file = folder.File(step.name);
  if (!file.problem.empty()) throw Failure(kDeviceIoError, kJournalFinishLocation);
  // The journal's checks have held every step within what the program's changes write.
  auto at = static_cast<std::size_t>(step.offset);
  std::size_t end = std::max(at + step.bytes.size(), static_cast<std::size_t>(step.length));
  if (file.bytes.size() < end) file.bytes.resize(end, '\0');
  std::memcpy(file.bytes.data() + at, step.bytes.data(), step.bytes.size());
  folder.Put(step.name, InMemory(std::move(file.bytes)));
}

void FinishJournalInMemory(ReadOnlyStock& folder, const std::filesystem::path& dir) {
  // Read and checked as the real run's start would, so a journal it refuses is refused here.
  std::vector<JournalStep> steps;
  if (!ReadPendingJournal(dir, steps)) return;
  for (const JournalStep& step : steps) {
    switch (step.kind) {
      case JournalStep::kWrite:
        WriteInMemory(folder, step);
        break;
      case JournalStep::kReplace:
        folder.Put(step.name, InMemory(step.bytes));
        break;
      case JournalStep::kRename:
        Move(folder, step.name, step.to);
        break;
      case JournalStep::kDelete:
        folder.Put(step.name, DataFile{});
        break;
    }
  }
}

}  // namespace

void FinishCutOffChangeInMemory(ReadOnlyStock& folder, const Stock& stock) {
  if (IsEarlierResetMarker(stock)) FinishEarlierResetInMemory(folder);
  FinishJournalInMemory(folder, stock.dir);
}

}  // namespace qs
