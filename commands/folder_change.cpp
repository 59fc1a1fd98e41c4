// Whole record files replaced together.
#include "commands/folder_change.h"

#include "storage/file_io.h"

namespace qs {

void ReplaceRecordFiles(const std::filesystem::path& dir,
                        const std::vector<FileReplacement>& files) {
  for (const FileReplacement& f : files) ReplaceFile(dir / f.name, f.bytes, 5901);
}

}  // namespace qs
