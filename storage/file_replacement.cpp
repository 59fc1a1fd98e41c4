// Files replaced together, through a commit marker.
#include "storage/file_replacement.h"

#include <fcntl.h>

#include "storage/failure.h"
#include "storage/file_io.h"
#include "storage/locations.h"
#include "storage/text_files.h"

namespace qs {

namespace {

constexpr int kWriteNew = kReplaceWriteNewLocation;
constexpr int kCommit = kReplaceCommitLocation;
constexpr int kRename = kReplaceRenameLocation;
constexpr int kFlush = kReplaceSyncLocation;
constexpr int kUncommit = kReplaceUncommitLocation;
constexpr int kReadMarker = kReplaceMarkerReadLocation;

bool PlainName(const std::string& name) {
  return !name.empty() && name != "." && name != ".." &&
         name.find_first_of("/\\") == std::string::npos;
}

}  // namespace

std::string ScratchName(const std::string& name) {
  return std::filesystem::path(name).replace_extension(".NEW").string();
}

void ReplaceFilesTogether(const std::filesystem::path& dir,
                          const std::vector<FileReplacement>& files) {
  std::vector<TextValue> pairs;
  for (const FileReplacement& f : files) {
    // Written whole and flushed; a scratch file left by an earlier cut is overwritten.
    std::filesystem::path scratch = dir / ScratchName(f.name);
    int fd = OpenFile(scratch, O_WRONLY | O_CREAT | O_TRUNC, kWriteNew);
    try {
      WriteAt(fd, f.bytes.data(), f.bytes.size(), 0, kWriteNew);
      SyncFile(fd, kWriteNew);
    } catch (...) {
      CloseFile(fd);
      throw;
    }
    CloseFile(fd);
    pairs.push_back(Txt(ScratchName(f.name)));
    pairs.push_back(Txt(f.name));
  }
  // The new files are on the disk before the marker that commits them.
  SyncFolder(dir, kFlush);
  ReplaceFile(dir / kReplacementMarkerName, FormatTextFile({pairs}), kCommit);
  FinishReplacement(dir);
}

std::vector<std::string> PendingReplacement(const std::filesystem::path& dir) {
  std::vector<std::string> names;
  if (!FileExists(dir / kReplacementMarkerName)) return names;
  std::string bytes = ReadWholeFile(dir / kReplacementMarkerName, kReadMarker);
  TextFileReader reader(bytes, kReadMarker);
  try {
    for (;;) names.push_back(reader.Text());
  } catch (const Failure&) {
    // The end of the values.
  }
  if (names.size() % 2 != 0) return {};
  for (const std::string& name : names) {
    if (!PlainName(name)) return {};
  }
  return names;
}

void FinishReplacement(const std::filesystem::path& dir) {
  if (!FileExists(dir / kReplacementMarkerName)) return;
  std::vector<std::string> names = PendingReplacement(dir);
  for (std::size_t i = 0; i + 1 < names.size(); i += 2) {
    // A new file already gone was renamed before the cut.
    if (FileExists(dir / names[i])) RenameFile(dir / names[i], dir / names[i + 1], kRename);
  }
  // Every new file is in place on the disk before the marker goes.
  SyncFolder(dir, kFlush);
  DeleteFile(dir / kReplacementMarkerName, kUncommit);
  SyncFolder(dir, kFlush);
}

}  // namespace qs
