// Several files of the data folder replaced as one change. Each new file is written whole
// beside the old one (NAME.NEW), flushed, and then a marker naming the pairs is put in place:
// that is the commit. The files are renamed over the old ones and the marker removed; a cut
// after the commit is finished by the next start (FinishReplacement), a cut before it leaves
// every old file standing. A power cut at any moment leaves the old files or the new ones.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace qs {

// Present from the commit of a replacement until every new file is in place.
inline constexpr const char* kReplacementMarkerName = "REPLACE.DAT";

struct FileReplacement {
  std::string name;   // a file of the data folder, named without a path
  std::string bytes;  // its new contents
};

// The scratch file a new file is written to: the name with the extension .NEW.
std::string ScratchName(const std::string& name);

// Replaces the files as one change. Throws Failure; a failure before the commit leaves the
// folder as it was, one after it is finished by the next FinishReplacement.
void ReplaceFilesTogether(const std::filesystem::path& dir,
                          const std::vector<FileReplacement>& files);

// When a committed replacement is still to be finished: puts each new file still beside its
// old one in place and removes the marker. Every step can be repeated, so a cut during the
// finishing is finished the next time. Scratch files without the marker are left alone (the
// next replacement overwrites them).
void FinishReplacement(const std::filesystem::path& dir);

// The files a committed replacement still to be finished names, old and new in turn; empty
// when there is none. A marker naming anything but plain file names of the folder names
// nothing, so a damaged or planted marker renames nothing.
std::vector<std::string> PendingReplacement(const std::filesystem::path& dir);

}  // namespace qs
