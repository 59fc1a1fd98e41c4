// A record file: fixed-length records numbered from 1, kept in 128-byte blocks.
// Writing beyond the end extends the file to the end of the block holding the record's
// last byte (zero bytes around it); a read reaching into a block beyond the end reports
// end of file and reads the missing part as zero bytes.
#pragma once

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <map>
#include <string>

#include "storage/failure.h"

namespace qs {

class Journal;

inline constexpr int kBlockLen = 128;
// A write that crosses a boundary of this many bytes can reach the disk half done.
inline constexpr std::int64_t kPageLen = 4096;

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
  void Close();
  // Takes over the open file of `other` (renamed over this one's path): this one's name,
  // record length and failure locations stay.
  void TakeOver(RecordFile& other);
  bool IsOpen() const { return fd_ >= 0; }
  int id() const { return id_; }
  const std::filesystem::path& path() const { return path_; }

  // Reads record n into buf (length bytes). Returns true when the read met the end of the
  // file. Record number 0 fails with 63, a negative one with 5.
  bool Read(long n, void* buf);
  void Write(long n, const void* buf);
  // Flushes the file to the disk.
  void Sync();
  // A scratch file is flushed once at its end instead of after every record.
  void set_sync_each_write(bool on) { sync_each_write_ = on; }
  long Length();

  // A change of several records (storage/journal.h) holds its writes here until it commits:
  // Write keeps the record, Read sees it, and the file is not touched.
  void Hold();
  bool holding() const { return holding_; }
  const std::map<long, std::string>& held() const { return held_; }
  int record_length() const { return len_; }
  // The length the file must have for the held records (at least its present length).
  std::int64_t HeldLength() const { return std::max(held_length_, length_); }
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

  template <typename R>
  bool Get(long n, R& rec) {
    static_assert(std::is_trivially_copyable_v<R>);
    return Read(n, &rec);
  }
  template <typename R>
  void Put(long n, const R& rec) {
    Write(n, &rec);
  }

 private:
  int Location(int op) const { return 1000 + id_ * 10 + op; }
  void CheckUsable(long n, int op) const;

  // Records are read a window of blocks at a time instead of a call each: the window holds a
  // whole item file, so passes in stock-number order read it once. Writes go through to the
  // file at once and into the window.
  static constexpr std::int64_t kWindowLen = 1024 * kBlockLen;
  bool InWindow(std::int64_t offset) const {
    return offset >= window_at_ &&
           offset + len_ <= window_at_ + static_cast<std::int64_t>(window_.size());
  }

  void WriteThrough(long n, const void* buf);

  int fd_ = -1;
  Journal* journal_ = nullptr;
  bool holding_ = false;
  std::map<long, std::string> held_;
  std::int64_t held_length_ = 0;
  std::int64_t length_before_hold_ = 0;
  std::int64_t length_ = 0;  // the file's length: only this object changes it while open
  std::string window_;       // the file's bytes from window_at_, as last read or written
  std::int64_t window_at_ = 0;
  bool sync_each_write_ = true;
  int len_ = 0;
  int id_ = 0;
  std::filesystem::path path_;
};

// A number used as a record number or other whole number: rounded halves away from zero;
// outside -32768..32767 it fails with overflow (6).
long WholeNumber(double value, int location);

}  // namespace qs
