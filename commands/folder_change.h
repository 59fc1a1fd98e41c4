// Replacing record files of the data folder as one change: a power cut at any moment
// leaves every file as it was or every file as it is after.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace qs {

struct FileReplacement {
  std::string name;   // a file of the data folder
  std::string bytes;  // its new contents
};

// Writes the files whole beside their old ones and puts them in place together. Throws
// Failure; a failure before the change is committed leaves the folder as it was.
void ReplaceRecordFiles(const std::filesystem::path& dir,
                        const std::vector<FileReplacement>& files);

}  // namespace qs
