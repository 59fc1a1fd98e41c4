// A record file: fixed-length records numbered from 1, kept in 128-byte blocks.
// Writing beyond the end extends the file to the end of the block holding the record's
// last byte (zero bytes around it); a read reaching into a block beyond the end reports
// end of file and reads the missing part as zero bytes.
#pragma once

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <map>
#include <string>
#include <string_view>

#include "text/failure.h"
#include "text/locations.h"

namespace qs {

class Journal;

inline constexpr int kBlockLen = 128;
// A write that crosses a boundary of this many bytes can reach the disk half done.
inline constexpr std::int64_t kPageLen = 4096;

// The number of a record in its file, from 1. The program's own scans and placements run
// as far as the file system lets a file grow; only numbers typed by the operator are held
// to -32768..32767 (WholeNumber, and the supplier file's limit).
using RecordNumber = std::int64_t;
inline constexpr RecordNumber kMaxTypedNumber = 32767;

// Failure locations of record-file operations: base + operation.
enum RecordFileId : int {
  kInventFile = 1,
  kInvent2File = 2,
  kSupplierFile = 3,
  kOpenPoFile = 4,
  kHoldFile = 5,
  kHold1File = 6,
  kHold2File = 7,
};

class RecordFile {
 public:
  RecordFile() = default;
  RecordFile(const RecordFile&) = delete;
  RecordFile& operator=(const RecordFile&) = delete;
  ~RecordFile() { Close(); }

  // Opens (creating when missing) a file of records of `length` bytes.
  void Open(const std::filesystem::path& path, int length, int id);
  // Creates a scratch file of records anew (what was under the name goes first), with the
  // owner, group and mode of `like`, the open file it is to be put in place of. The folder is
  // flushed after, unless the caller flushes the whole disk before it uses the file's name.
  void OpenFresh(const std::filesystem::path& path, int length, int id, const RecordFile& like,
                 bool flush_folder = true);
  void Close();
  // Takes over the open file of `other` (renamed over this one's path): this one's name,
  // record length and failure locations stay.
  void TakeOver(RecordFile& other);
  bool IsOpen() const { return fd_ >= 0; }
  int id() const { return id_; }
  const std::filesystem::path& path() const { return path_; }

  // Reads record n into buf (length bytes). Returns true when the read met the end of the
  // file. Record number 0 fails with 63, a negative one with 5.
  bool Read(RecordNumber n, void* buf) {
    // The scans read record after record from the window: that much is done here, inline.
    if (const char* at = InWindowRecord(n)) {
      std::memcpy(buf, at, static_cast<std::size_t>(len_));
      return AtEnd((n - 1) * len_);
    }
    return ReadThrough(n, buf);
  }
  void Write(RecordNumber n, const void* buf);
  // Writes whole records from `first` on, one after the other, in one call: for a pass that
  // copies many records into a scratch file.
  void WriteRun(RecordNumber first, std::string_view records);
  // Flushes the file to the disk.
  void Sync();
  // A scratch file is flushed once at its end instead of after every record.
  void set_sync_each_write(bool on) { sync_each_write_ = on; }
  // Records above `n` fail with overflow (6): for a file addressed by numbers the operator
  // types, whose every pass over it is bounded by such a number.
  void set_max_record(RecordNumber n) { max_record_ = std::min(max_record_, n); }
  std::int64_t Length();

  // A change of several records (storage/journal.h) holds its writes here until it commits:
  // Write keeps the record, Read sees it, and the file is not touched.
  void Hold();
  bool holding() const { return holding_; }
  const std::map<RecordNumber, std::string>& held() const { return held_; }
  int record_length() const { return len_; }
  // The length the file must have for the held records (at least its present length).
  std::int64_t HeldLength() const { return std::max(held_length_, length_); }
  // Lets go of held records that the file already holds byte for byte (a record written back
  // as it was read): writing them would change nothing but cost the change its journal.
  void ForgetUnchangedHeld();
  // Extends the file to HeldLength before anything is written, so that a full disk fails
  // here while nothing has changed.
  void ReserveHeld();
  // Writes the held records (without flushing) and stops holding.
  void WriteHeld();
  // Forgets the held records and stops holding; with give_back_room, the room reserved for
  // them goes too (the change never reached the folder).
  void DropHeld(bool give_back_room);
  // Forgets what was read, after the file was changed by another opening of it.
  void Forget();
  // The journal a write that is not whole by itself goes through (a record crossing a page).
  void set_journal(Journal* journal) { journal_ = journal; }

  // The whole file's bytes.
  std::string ReadAll();
  // Replaces the whole file with `bytes`: written beside it, flushed, renamed over it and the
  // folder flushed, so that a power cut leaves the old file or the new one, never a mixture.
  // The file stays open, on the new bytes once the rename is done.
  void ReplaceAll(std::string_view bytes);

  template <typename R>
  bool Get(RecordNumber n, R& rec) {
    static_assert(std::is_trivially_copyable_v<R>);
    // A copy of a size known here is a few moves, not a call: the scans make millions.
    if (const char* at = InWindowRecord(n); at != nullptr && sizeof rec == std::size_t(len_)) {
      std::memcpy(&rec, at, sizeof rec);
      return AtEnd((n - 1) * len_);
    }
    return Read(n, &rec);
  }
  template <typename R>
  void Put(RecordNumber n, const R& rec) {
    Write(n, &rec);
  }

 private:
  friend class FlushOnce;
  int Location(int op) const { return RecordFileLocation(id_, op); }
  void CheckUsable(RecordNumber n, int op) const;
  bool ReadThrough(RecordNumber n, void* buf);
  void WriteThrough(RecordNumber first, std::string_view records);
  // End of file when the block holding the record's last byte starts at or past the end.
  bool AtEnd(std::int64_t offset) const {
    return (offset + len_ - 1) / kBlockLen * kBlockLen >= length_;
  }

  // Records are read a window of blocks at a time instead of a call each: the window holds a
  // whole item file, so passes in stock-number order read it once. Writes go through to the
  // file at once and into the window.
  static constexpr std::int64_t kWindowLen = 1024 * kBlockLen;
  // Where record n lies in the window, when it is there and may be read from it.
  const char* InWindowRecord(RecordNumber n) const {
    if (fd_ < 0 || holding_ || n < 1 || n > max_record_) return nullptr;
    const std::int64_t offset = (n - 1) * len_;
    if (!InWindow(offset)) return nullptr;
    return window_.data() + (offset - window_at_);
  }
  bool InWindow(std::int64_t offset) const {
    return offset >= window_at_ &&
           offset + len_ <= window_at_ + static_cast<std::int64_t>(window_.size());
  }

  int fd_ = -1;
  Journal* journal_ = nullptr;
  bool holding_ = false;
  std::map<RecordNumber, std::string> held_;
  std::int64_t held_length_ = 0;
  std::int64_t length_before_hold_ = 0;
  std::int64_t length_ = 0;  // the file's length: only this object changes it while open
  std::string window_;       // the file's bytes from window_at_, as last read or written
  std::int64_t window_at_ = 0;
  bool sync_each_write_ = true;
  bool unsynced_ = false;  // written since the last flush
  RecordNumber max_record_ = INT64_MAX;
  int len_ = 0;
  int id_ = 0;
  std::filesystem::path path_;
};

// Many records written by one pass: each still goes to the file at once, but the file is
// flushed once, by Done(), instead of after every record. Leaving the scope without Done (a
// failure part-way) only puts the flush after every write back.
class FlushOnce {
 public:
  explicit FlushOnce(RecordFile& file) : file_(file), was_(file.sync_each_write_) {
    file_.sync_each_write_ = false;
  }
  ~FlushOnce() { file_.sync_each_write_ = was_; }
  FlushOnce(const FlushOnce&) = delete;
  FlushOnce& operator=(const FlushOnce&) = delete;
  // Flushes what the pass wrote (nothing when it wrote nothing).
  void Done();

 private:
  RecordFile& file_;
  bool was_;
};

// A number used as a record number or other whole number: rounded halves away from zero;
// outside -32768..32767 it fails with overflow (6).
RecordNumber WholeNumber(double value, int location);

}  // namespace qs
