// Reading the data folder for the commands.
#include "commands/folder_view.h"

#include <fcntl.h>
#include <sys/stat.h>

#include <algorithm>

#include "model/data_files.h"
#include "os/file_io.h"
#include "storage/text_files.h"
#include "text/failure.h"
#include "text/locations.h"
#include "text/number_text.h"

namespace qs {

namespace {

// The window of a record reader: 32 blocks, a whole number of every record length's
// 128-byte blocks, large enough that a scan makes few reads.
constexpr std::size_t kWindowLen = 32 * 1024;

std::string CannotRead(const Failure& failure) {
  return "cannot be read (error " + std::to_string(failure.code()) + ")";
}

}  // namespace

RecordReader::RecordReader(const std::filesystem::path& path, std::int64_t length)
    : fd_(OpenFile(path, O_RDONLY, kCommandReadLocation)), length_(length) {}

// Members initialise in declaration order, so length_ takes the size before bytes is moved from,
// and window_len_ reads window_ after it is filled. fd_ stays -1.
RecordReader::RecordReader(std::string bytes)
    : length_(static_cast<std::int64_t>(bytes.size())),
      window_(std::move(bytes)),
      window_len_(window_.size()),
      held_(true) {}

RecordReader::RecordReader(RecordReader&& other) noexcept
    : fd_(other.fd_),
      length_(other.length_),
      window_(std::move(other.window_)),
      window_at_(other.window_at_),
      window_len_(other.window_len_),
      held_(other.held_) {
  // The descriptor now has one owner; without this the moved-from reader's destructor would close
  // it under the new one.
  other.fd_ = -1;
}

RecordReader& RecordReader::operator=(RecordReader&& other) noexcept {
  // Assigning a reader to itself would otherwise close the descriptor it goes on using.
  if (this == &other) return *this;
  if (fd_ >= 0) CloseFile(fd_);
  fd_ = other.fd_;
  length_ = other.length_;
  window_ = std::move(other.window_);
  window_at_ = other.window_at_;
  window_len_ = other.window_len_;
  held_ = other.held_;
  other.fd_ = -1;
  return *this;
}

RecordReader::~RecordReader() {
  if (fd_ >= 0) CloseFile(fd_);
}

void RecordReader::Fill(std::int64_t at) {
  window_.resize(kWindowLen);
  // Windows start at multiples of kWindowLen: offset 40000 loads the window at 32768.
  window_at_ = at / static_cast<std::int64_t>(kWindowLen) * static_cast<std::int64_t>(kWindowLen);
  window_len_ = ReadAt(fd_, window_.data(), kWindowLen, window_at_, kCommandReadLocation);
}

// Copies piece by piece across windows. A 384-byte record at 32640 takes 128 bytes from the first
// window and 256 from the next. Bytes it cannot supply are left untouched, which is why At clears
// the record first.
void RecordReader::Copy(std::int64_t at, void* to, std::size_t len) {
  auto* out = static_cast<char*>(to);
  // The length the file had when it was looked at bounds the scan, so the reads end
  // there even if the file grows.
  while (len > 0 && (fd_ >= 0 || held_) && at < length_) {
    // The test uses the full window size, not window_len_, so a short last window is not read
    // again for offsets past its end. Held bytes have no descriptor to refill from.
    if (!held_ && (window_.empty() || at < window_at_ ||
                   at >= window_at_ + static_cast<std::int64_t>(kWindowLen))) {
      Fill(at);
    }
    auto from = static_cast<std::size_t>(at - window_at_);
    if (from >= window_len_) return;  // cut short since it was looked at: zero bytes
    std::size_t n = std::min({len, window_len_ - from, static_cast<std::size_t>(length_ - at)});
    std::memcpy(out, window_.data() + from, n);
    out += n;
    at += static_cast<std::int64_t>(n);
    len -= n;
  }
}

// The first look is kept, a missing file included, so later calls see the same answer. An entry
// made by Put is found here and the folder is not consulted.
const DataFile& FolderView::Probe(const std::string& name) {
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
  f.length = st.st_size;
  if (!S_ISREG(st.st_mode)) {
    f.problem = "not a plain file";
  } else if (st.st_size > kLargestDataFile) {
    f.problem = std::to_string(st.st_size) + " bytes, more than the program ever keeps";
  }
  return f;
}

const DataFile& FolderView::File(const std::string& name) {
  Probe(name);
  DataFile& f = files_[name];
  if (!f.exists || !f.problem.empty() || f.read) return f;
  // Set before the read, so one that fails is not tried again.
  f.read = true;
  try {
    f.bytes = ReadWholeFile(dir_ / name, kCommandReadLocation);
    // The file may have changed size since Probe, so the length follows the bytes actually read.
    f.length = static_cast<std::int64_t>(f.bytes.size());
  } catch (const Failure& failure) {
    f.problem = CannotRead(failure);
  }
  return f;
}

RecordReader FolderView::Records(const std::string& name) {
  Probe(name);
  DataFile& f = files_[name];
  if (!f.exists || !f.problem.empty()) return {};
  // The reader gets its own copy of the bytes and does not depend on the view afterwards.
  if (f.read) return RecordReader(f.bytes);
  try {
    return {dir_ / name, f.length};
  } catch (const Failure& failure) {
    f.problem = CannotRead(failure);
    return {};
  }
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

// Rounds the length up to whole blocks, then counts the records that fit. With 128-byte blocks,
// 300 bytes become 384, giving six 64-byte records rather than four.
long ReadableRecords(std::int64_t file_len, int len) {
  std::int64_t whole_blocks = (file_len + kBlockLen - 1) / kBlockLen * kBlockLen;
  return static_cast<long>(whole_blocks / len);
}

FolderLimits ReadLimits(FolderView& folder) {
  FolderLimits limits;
  std::vector<std::string> v = folder.TextValues(kMachineName, 10);
  // A file with fewer than ten values leaves the limits unknown, though only the first and ninth
  // are used.
  if (v.size() < 10) return limits;
  try {
    limits.capacity = ReadNumber(v[0]);
    limits.suppmax = ReadNumber(v[8]);
  } catch (const Failure&) {
    // capacity may already be set here, so callers must go by known.
    return limits;
  }
  limits.known = true;
  return limits;
}

// ItemCount ends as the last slot scanned, blank slots included. StockIndex is not resized, so it
// must already reach that slot; element 0 is left alone.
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
