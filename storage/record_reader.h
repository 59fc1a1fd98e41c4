// A record file read and never written: through a window of a few blocks refilled as a scan
// moves on, so the records of a file of any length take the same memory, or over bytes already
// in memory. Nothing is created: a file that is not there reads as having no records.
#pragma once

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <string>
#include <string_view>

namespace qs {

// Past the end, and for a file that is not there, every record reads as zero bytes. A read
// that fails throws its Failure at `location`.
class RecordReader {
 public:
  RecordReader() = default;
  // The file opened for reading (never through a link, never anything but a plain file),
  // read no further than `length`, the length it had when it was looked at.
  RecordReader(const std::filesystem::path& path, std::int64_t length, int location);
  // The records of bytes already read, which must outlive the reader: no file is opened.
  explicit RecordReader(std::string_view bytes);
  RecordReader(RecordReader&& other) noexcept;
  RecordReader& operator=(RecordReader&& other) noexcept;
  RecordReader(const RecordReader&) = delete;
  RecordReader& operator=(const RecordReader&) = delete;
  ~RecordReader();

  std::int64_t length() const { return length_; }

  // Record n (from 1) of `R`'s length.
  template <typename R>
  R At(long n) {
    R rec;
    const std::int64_t at =
        static_cast<std::int64_t>(n - 1) * static_cast<std::int64_t>(sizeof rec);
    // A scan reads record after record from the window: that much is done here, inline.
    if (const char* whole = Whole(at, sizeof rec)) {
      std::memcpy(&rec, whole, sizeof rec);
      return rec;
    }
    std::memset(&rec, 0, sizeof rec);
    Copy(at, &rec, sizeof rec);
    return rec;
  }

 private:
  // The bytes at `at` when all `len` of them are in memory and before the end; null otherwise.
  const char* Whole(std::int64_t at, std::size_t len) const {
    const auto end = at + static_cast<std::int64_t>(len);
    if (at < 0 || end > length_) return nullptr;
    if (is_held_) return held_.data() + at;
    if (at < window_at_ || end > window_at_ + static_cast<std::int64_t>(window_len_))
      return nullptr;
    return window_.data() + (at - window_at_);
  }
  void Copy(std::int64_t at, void* to, std::size_t len);
  void Fill(std::int64_t at);

  int fd_ = -1;
  int location_ = 0;
  std::int64_t length_ = 0;
  std::string window_;
  std::int64_t window_at_ = 0;
  std::size_t window_len_ = 0;  // bytes of the file in the window
  std::string_view held_;       // the bytes read, for a reader over them (no descriptor)
  bool is_held_ = false;
};

// How many records of `len` bytes a scan reads before the end-of-file report: records in
// the file's last block read as zero bytes rather than ending the scan.
long ReadableRecords(std::int64_t file_len, int len);

// Record n (from 1) of a file's bytes; the part beyond the end reads as zero bytes.
template <typename R>
R RecordAt(std::string_view bytes, long n) {
  R rec;
  std::memset(&rec, 0, sizeof rec);
  std::size_t at = static_cast<std::size_t>(n - 1) * sizeof rec;
  if (at < bytes.size()) {
    std::size_t have = std::min(sizeof rec, bytes.size() - at);
    std::memcpy(&rec, bytes.data() + at, have);
  }
  return rec;
}

}  // namespace qs
