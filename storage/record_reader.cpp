// Reading a record file through a window.
#include "storage/record_reader.h"

#include "os/file_io.h"
#include "storage/record_file.h"

namespace qs {

namespace {

// The window: 32 blocks, a whole number of every record length's 128-byte blocks, large
// enough that a scan makes few reads.
constexpr std::size_t kWindowLen = 32 * 1024;

}  // namespace

RecordReader::RecordReader(const std::filesystem::path& path, std::int64_t length, int location)
    : fd_(OpenFile(path, OpenMode{}, location)), location_(location), length_(length) {}

RecordReader::RecordReader(std::string_view bytes)
    : length_(static_cast<std::int64_t>(bytes.size())), held_(bytes), is_held_(true) {}

RecordReader::RecordReader(RecordReader&& other) noexcept
    : fd_(other.fd_),
      location_(other.location_),
      length_(other.length_),
      window_(std::move(other.window_)),
      window_at_(other.window_at_),
      window_len_(other.window_len_),
      held_(other.held_),
      is_held_(other.is_held_) {
  other.fd_ = -1;
}

RecordReader& RecordReader::operator=(RecordReader&& other) noexcept {
  if (this == &other) return *this;
  if (fd_ >= 0) CloseFile(fd_);
  fd_ = other.fd_;
  location_ = other.location_;
  length_ = other.length_;
  window_ = std::move(other.window_);
  window_at_ = other.window_at_;
  window_len_ = other.window_len_;
  held_ = other.held_;
  is_held_ = other.is_held_;
  other.fd_ = -1;
  return *this;
}

RecordReader::~RecordReader() {
  if (fd_ >= 0) CloseFile(fd_);
}

void RecordReader::Fill(std::int64_t at) {
  window_.resize(kWindowLen);
  window_at_ = at / static_cast<std::int64_t>(kWindowLen) * static_cast<std::int64_t>(kWindowLen);
  window_len_ = ReadAt(fd_, window_.data(), kWindowLen, window_at_, location_);
}

void RecordReader::Copy(std::int64_t at, void* to, std::size_t len) {
  auto* out = static_cast<char*>(to);
  if (is_held_) {
    if (at >= length_) return;
    auto from = static_cast<std::size_t>(at);
    std::memcpy(out, held_.data() + from, std::min(len, held_.size() - from));
    return;
  }
  // The length the file had when it was looked at bounds the scan, so the reads end
  // there even if the file grows.
  while (len > 0 && fd_ >= 0 && at < length_) {
    if (window_.empty() || at < window_at_ ||
        at >= window_at_ + static_cast<std::int64_t>(kWindowLen)) {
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

long ReadableRecords(std::int64_t file_len, int len) {
  std::int64_t whole_blocks = (file_len + kBlockLen - 1) / kBlockLen * kBlockLen;
  return static_cast<long>(whole_blocks / len);
}

}  // namespace qs
