// Record files by record number in 128-byte blocks.
#include "storage/record_file.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <iterator>
#include <utility>
#include <vector>

#include "os/file_io.h"
#include "storage/journal.h"

namespace qs {

void RecordFile::Open(const std::filesystem::path& path, int length, int id) {
  Close();
  id_ = id;
  len_ = length;
  path_ = path;
  // Past this the offset would not fit in a file position at all.
  max_record_ = INT64_MAX / len_ - 1;
  bool existed = FileExists(path);
  fd_ = OpenFile(path, OpenMode{.access = Access::kReadWrite, .create = true}, Location(kOpenOp));
  if (!existed) SyncFolder(path.parent_path(), Location(kOpenOp));
  length_ = FileLength(fd_, Location(kOpenOp));
}

void RecordFile::OpenFresh(const std::filesystem::path& path, int length, int id,
                           const RecordFile& like, bool flush_folder) {
  Close();
  id_ = id;
  len_ = length;
  path_ = path;
  max_record_ = INT64_MAX / len_ - 1;
  fd_ = OpenFreshFile(path, Access::kReadWrite, Location(kOpenOp));
  if (like.fd_ >= 0) KeepOwnerAndMode(like.fd_, fd_);
  if (flush_folder) SyncFolder(path.parent_path(), Location(kOpenOp));
  length_ = 0;
}

void RecordFile::Close() {
  holding_ = false;
  held_.clear();
  CloseFile(fd_);
  fd_ = -1;
  length_ = 0;
  unsynced_ = false;
  window_.clear();
  window_at_ = 0;
}

void RecordFile::TakeOver(RecordFile& other) {
  // The file this one held has just been renamed over: its last close frees it.
  int replaced = fd_;
  fd_ = -1;
  Close();
  CloseReplacedFile(replaced);
  fd_ = other.fd_;
  length_ = other.length_;
  other.fd_ = -1;
  other.Close();
}

void RecordFile::CheckUsable(RecordNumber n, int op) const {
  if (fd_ < 0) throw Failure(kBadFileNumber, Location(op));
  if (n == 0) throw Failure(kBadRecordNumber, Location(op));
  if (n < 0) throw Failure(kIllegalFunctionCall, Location(op));
  if (n > max_record_) throw Failure(kOverflow, Location(op));
}

bool RecordFile::ReadThrough(RecordNumber n, void* buf) {
  CheckUsable(n, kReadOp);
  std::int64_t offset = static_cast<std::int64_t>(n - 1) * len_;
  auto* p = static_cast<char*>(buf);
  // While a change holds records, the file ends where the held records will make it end.
  const bool at_end =
      holding_ ? (offset + len_ - 1) / kBlockLen * kBlockLen >= HeldLength() : AtEnd(offset);
  if (holding_) {
    auto it = held_.find(n);
    if (it != held_.end()) {
      std::memcpy(p, it->second.data(), static_cast<std::size_t>(len_));
      return at_end;
    }
  }
  std::memset(p, 0, static_cast<std::size_t>(len_));
  if (offset < length_) {
    if (!InWindow(offset)) {
      std::int64_t at = offset / kBlockLen * kBlockLen;
      std::int64_t want = std::max<std::int64_t>(kWindowLen, offset + len_ - at);
      // The window's buffer is kept from one window to the next: a scan of a large file
      // would otherwise allocate, fault in and free a fresh one for every window.
      window_.clear();
      window_.resize(static_cast<std::size_t>(std::min(want, length_ - at)));
      std::size_t got = 0;
      try {
        got = ReadAt(fd_, window_.data(), window_.size(), at, Location(kReadOp));
      } catch (...) {
        // A failed read leaves no window, so nothing half-read is served later.
        window_.clear();
        throw;
      }
      window_.resize(got);
      window_at_ = at;
    }
    std::int64_t have = std::min<std::int64_t>(
        len_, window_at_ + static_cast<std::int64_t>(window_.size()) - offset);
    if (have > 0)
      std::memcpy(p, window_.data() + (offset - window_at_), static_cast<std::size_t>(have));
  }
  return at_end;
}

void RecordFile::Write(RecordNumber n, const void* buf) {
  WriteRun(n, std::string_view(static_cast<const char*>(buf), static_cast<std::size_t>(len_)));
}

void RecordFile::WriteRun(RecordNumber first, std::string_view records) {
  const RecordNumber count = static_cast<RecordNumber>(records.size()) / len_;
  if (count == 0) return;
  CheckUsable(first, kWriteOp);
  CheckUsable(first + count - 1, kWriteOp);
  const std::int64_t offset = static_cast<std::int64_t>(first - 1) * len_;
  const std::int64_t end = offset + count * len_;
  if (holding_) {
    for (RecordNumber k = 0; k < count; ++k) {
      held_[first + k].assign(
          records.substr(static_cast<std::size_t>(k * len_), static_cast<std::size_t>(len_)));
    }
    held_length_ = std::max(held_length_, (end + kBlockLen - 1) / kBlockLen * kBlockLen);
    return;
  }
  // A record across a page boundary can be torn by a power cut: it goes through the journal
  // like a change of several records. Records within a page are whole by themselves. While a
  // journal waits to be finished every write goes that way too, so the journal is finished
  // first (or, one that cannot be trusted, fails the write).
  if (journal_ != nullptr &&
      (journal_->unfinished() || offset / kPageLen != (end - 1) / kPageLen)) {
    journal_->WriteOne(*this, first, records);
    return;
  }
  if (journal_ != nullptr) journal_->BeforeWriteOutside(path_.filename().string());
  WriteThrough(first, records);
}

void RecordFile::WriteThrough(RecordNumber first, std::string_view records) {
  const RecordNumber count = static_cast<RecordNumber>(records.size()) / len_;
  const char* buf = records.data();
  std::int64_t offset = static_cast<std::int64_t>(first - 1) * len_;
  std::int64_t end = offset + count * len_;
  std::int64_t block_end = (end + kBlockLen - 1) / kBlockLen * kBlockLen;
  // The blocks are made first (zero bytes), so a cut in between never leaves a file that
  // is not whole blocks, nor a half-written record past the old end.
  if (length_ < block_end) {
    ExtendTo(fd_, block_end, Location(kExtendOp));
    length_ = block_end;
  }
  try {
    WriteAt(fd_, buf, static_cast<std::size_t>(end - offset), offset, Location(kWriteOp));
  } catch (const Failure&) {
    // A write cut off part-way leaves the file unknown here: read it afresh next time.
    window_.clear();
    throw;
  }
  // The window keeps what the file holds; a record past its end is read afresh later.
  std::int64_t window_end = window_at_ + static_cast<std::int64_t>(window_.size());
  std::int64_t from = std::max(offset, window_at_), to = std::min(end, window_end);
  if (from < to) {
    std::memcpy(window_.data() + (from - window_at_), buf + (from - offset),
                static_cast<std::size_t>(to - from));
  }
  unsynced_ = true;
  if (sync_each_write_) Sync();
}

void RecordFile::Hold() {
  holding_ = true;
  held_.clear();
  length_before_hold_ = length_;
  held_length_ = length_;
}

void RecordFile::ForgetUnchangedHeld() {
  std::string now(static_cast<std::size_t>(len_), '\0');
  std::int64_t end = length_;
  for (auto it = held_.begin(); it != held_.end();) {
    const std::int64_t offset = (it->first - 1) * len_;
    const std::int64_t block_end = (offset + len_ + kBlockLen - 1) / kBlockLen * kBlockLen;
    // A record whose block reaches past the end would make the file longer: that is a change
    // whatever it holds.
    if (block_end > length_) {
      end = std::max(end, block_end);
      ++it;
      continue;
    }
    holding_ = false;
    ReadThrough(it->first, now.data());
    holding_ = true;
    it = now == it->second ? held_.erase(it) : std::next(it);
  }
  held_length_ = end;
}

void RecordFile::ReserveHeld() {
  if (held_length_ <= length_) return;
  ExtendTo(fd_, held_length_, Location(kExtendOp));
  length_ = held_length_;
}

void RecordFile::WriteHeld() {
  std::map<RecordNumber, std::string> records = std::move(held_);
  holding_ = false;
  held_.clear();
  for (const auto& [n, bytes] : records) {
    std::int64_t offset = static_cast<std::int64_t>(n - 1) * len_;
    try {
      WriteAt(fd_, bytes.data(), bytes.size(), offset, Location(kWriteOp));
    } catch (const Failure&) {
      window_.clear();
      throw;
    }
    unsynced_ = true;
    std::int64_t end = offset + len_;
    std::int64_t window_end = window_at_ + static_cast<std::int64_t>(window_.size());
    std::int64_t from = std::max(offset, window_at_), to = std::min(end, window_end);
    if (from < to) {
      std::memcpy(window_.data() + (from - window_at_), bytes.data() + (from - offset),
                  static_cast<std::size_t>(to - from));
    }
  }
}

void RecordFile::DropHeld(bool give_back_room) {
  holding_ = false;
  held_.clear();
  if (give_back_room && fd_ >= 0 && length_ > length_before_hold_) {
    // Only the zero blocks reserved for this change go: nothing refers to them yet.
    ShrinkTo(fd_, length_before_hold_);
    length_ = FileLength(fd_, Location(kLengthOp));
    window_.clear();
  }
}

void RecordFile::Forget() {
  window_.clear();
  window_at_ = 0;
  if (fd_ >= 0) length_ = FileLength(fd_, Location(kLengthOp));
}

void RecordFile::Sync() {
  if (fd_ < 0) throw Failure(kBadFileNumber, Location(kFlushOp));
  SyncFile(fd_, Location(kFlushOp));
  unsynced_ = false;
}

std::int64_t RecordFile::Length() {
  if (fd_ < 0) throw Failure(kBadFileNumber, Location(kLengthOp));
  return FileLength(fd_, Location(kLengthOp));
}

std::string RecordFile::ReadAll() {
  if (fd_ < 0) throw Failure(kBadFileNumber, Location(kReadOp));
  std::string bytes(static_cast<std::size_t>(length_), '\0');
  bytes.resize(ReadAt(fd_, bytes.data(), bytes.size(), 0, Location(kReadOp)));
  return bytes;
}

void RecordFile::ReplaceAll(std::string_view bytes) {
  if (fd_ < 0) throw Failure(kBadFileNumber, Location(kReplaceWriteOp));
  if (journal_ != nullptr) journal_->BeforeWriteOutside(path_.filename().string());
  std::filesystem::path temp = path_;
  temp.replace_extension(".TMP");
  int fd = OpenFreshFile(temp, Access::kReadWrite, Location(kReplaceWriteOp));
  KeepOwnerAndMode(fd_, fd);
  try {
    WriteAt(fd, bytes.data(), bytes.size(), 0, Location(kReplaceWriteOp));
    SyncFile(fd, Location(kReplaceWriteOp));
    RenameFile(temp, path_, Location(kReplaceRenameOp));
  } catch (const Failure&) {
    // Until the rename the old file stands as it was; the copy beside it is of no use.
    CloseFile(fd);
    DiscardFile(temp);
    throw;
  }
  // The copy, now under the file's name, is the file from here on: no failure after the
  // rename can leave this object on the replaced file.
  CloseFile(fd_);
  fd_ = fd;
  length_ = static_cast<std::int64_t>(bytes.size());
  window_.clear();
  window_at_ = 0;
  unsynced_ = false;
  SyncFolder(path_.parent_path(), Location(kReplaceSyncOp));
}

void FlushOnce::Done() {
  file_.sync_each_write_ = was_;
  if (file_.unsynced_) file_.Sync();
}

RecordNumber WholeNumber(double value, int location) {
  if (std::isnan(value)) throw Failure(kOverflow, location);
  double r = std::round(value);  // halves away from zero
  if (r < -kMaxTypedNumber - 1.0 || r > kMaxTypedNumber) throw Failure(kOverflow, location);
  return static_cast<RecordNumber>(r);
}

}  // namespace qs
