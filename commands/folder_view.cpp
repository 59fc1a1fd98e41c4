// Reading the data folder for the commands.
#include "commands/folder_view.h"

#include <sys/stat.h>

#include "model/data_files.h"
#include "storage/failure.h"
#include "storage/file_io.h"
#include "storage/locations.h"
#include "storage/number_text.h"
#include "storage/text_files.h"

namespace qs {

const DataFile& FolderView::File(const std::string& name) {
  auto found = files_.find(name);
  if (found != files_.end()) return found->second;
  DataFile& f = files_[name];
  std::filesystem::path path = dir_ / name;
  struct stat st {};
  // The name itself, not what a link under it points to: the program uses no file through a
  // link, so neither does a check or an import.
  if (::lstat(path.c_str(), &st) != 0) return f;
  f.exists = true;
  if (S_ISLNK(st.st_mode)) {
    f.problem = "a symbolic link, which the program does not use";
    return f;
  }
  if (!S_ISREG(st.st_mode)) {
    f.problem = "not a plain file";
    return f;
  }
  if (st.st_size > kLargestDataFile) {
    f.problem = std::to_string(st.st_size) + " bytes, more than the program ever keeps";
    return f;
  }
  try {
    f.bytes = ReadWholeFile(path, kCommandReadLocation);
  } catch (const Failure& failure) {
    f.problem = "cannot be read (error " + std::to_string(failure.code()) + ")";
  }
  return f;
}

std::vector<std::string> FolderView::TextValues(const std::string& name, std::size_t most) {
  std::vector<std::string> values;
  const DataFile& f = File(name);
  if (!f.exists || !f.problem.empty()) return values;
  TextFileReader reader(f.bytes, kCommandReadLocation);
  try {
    while (values.size() < most) values.push_back(reader.Text());
  } catch (const Failure&) {
    // Input past end: the file holds fewer values.
  }
  return values;
}

long ReadableRecords(std::int64_t file_len, int len) {
  std::int64_t whole_blocks = (file_len + kBlockLen - 1) / kBlockLen * kBlockLen;
  return static_cast<long>(whole_blocks / len);
}

FolderLimits ReadLimits(FolderView& folder) {
  FolderLimits limits;
  std::vector<std::string> v = folder.TextValues(kMachineName, 10);
  if (v.size() < 10) return limits;
  try {
    limits.capacity = ReadNumber(v[0]);
    limits.suppmax = ReadNumber(v[8]);
  } catch (const Failure&) {
    return limits;
  }
  limits.known = true;
  return limits;
}

void ScanItemFile(const std::string& invent_bytes, float capacity, Stock& index) {
  index.ItemCount = 0;
  long records = ReadableRecords(static_cast<std::int64_t>(invent_bytes.size()), kItemLen);
  for (RecordNumber slot = 1; ScanReaches(capacity, slot) && slot <= records; ++slot) {
    index.StockIndex[static_cast<std::size_t>(slot)] =
        Field(RecordAt<ItemRecord>(invent_bytes, slot).ITEM);
    ++index.ItemCount;
  }
}

}  // namespace qs
