// The data folder as the commands read it: nothing created or written, records taken in the
// layouts of storage/records.h (a record file read a window at a time, so a scan holds the
// same memory however long the file is) and the text files' values taken one by one, so that
// a damaged file is something to report rather than a failure.
#pragma once

#include <cstdint>
#include <cstring>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "model/stock.h"
#include "storage/records.h"

namespace qs {

struct DataFile {
  bool exists = false;
  std::int64_t length = 0;
  std::string problem;  // why it could not be read; empty when it was
  bool read = false;    // `bytes` holds the file (File), or has not been asked for (Probe)
  std::string bytes;
};

// One record file read through a window of a few blocks, refilled as a scan moves on: the
// records of a file of any length in the same memory. Past the end, and for a file that is
// not there, every record reads as zero bytes. A read that fails throws its Failure.
class RecordReader {
 public:
  RecordReader() = default;
  RecordReader(const std::filesystem::path& path, std::int64_t length);
  // The records of bytes already read (a file taken into the view by Put, or read whole with
  // others as one state): no file is opened.
  explicit RecordReader(std::string bytes);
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
    std::memset(&rec, 0, sizeof rec);
    Copy(static_cast<std::int64_t>(n - 1) * static_cast<std::int64_t>(sizeof rec), &rec,
         sizeof rec);
    return rec;
  }

 private:
  void Copy(std::int64_t at, void* to, std::size_t len);
  void Fill(std::int64_t at);

  int fd_ = -1;
  std::int64_t length_ = 0;
  std::string window_;
  std::int64_t window_at_ = 0;
  std::size_t window_len_ = 0;  // bytes of the file in the window
  bool held_ = false;           // the window holds the whole file (no descriptor)
};

// A file bigger than this is no file the program keeps (32767 records of the longest
// record are under 4 MB); it is reported, not read.
inline constexpr std::int64_t kLargestDataFile = 64 * 1024 * 1024;

class FolderView {
 public:
  explicit FolderView(std::filesystem::path dir) : dir_(std::move(dir)) {}

  const std::filesystem::path& dir() const { return dir_; }
  // Whether the file is there, its length and a problem that keeps it from being read; the
  // bytes are not read.
  const DataFile& Probe(const std::string& name);
  // The same, with the whole file's bytes.
  const DataFile& File(const std::string& name);
  // The records of a file that can be read; of none (every record zero bytes) otherwise. A
  // file whose bytes are held (File, Put) is read from them, not from the folder again.
  RecordReader Records(const std::string& name);
  // Takes `file` as the file of that name from here on, in place of what the folder holds.
  void Put(const std::string& name, DataFile file) { files_[name] = std::move(file); }

  // The text file's values in order, as many as it holds up to `most`; the file's problem
  // (or "missing") in `problem` when it could not be read at all.
  std::vector<std::string> TextValues(const std::string& name, std::size_t most);

 private:
  std::filesystem::path dir_;
  std::map<std::string, DataFile> files_;
};

// How many records of `len` bytes a scan reads before the end-of-file report: records in
// the file's last block read as zero bytes rather than ending the scan.
long ReadableRecords(std::int64_t file_len, int len);

// Record n (from 1) of a file's bytes; the part beyond the end reads as zero bytes.
template <typename R>
R RecordAt(const std::string& bytes, long n) {
  R rec;
  std::memset(&rec, 0, sizeof rec);
  std::size_t at = static_cast<std::size_t>(n - 1) * sizeof rec;
  if (at < bytes.size()) {
    std::size_t have = std::min(sizeof rec, bytes.size() - at);
    std::memcpy(&rec, bytes.data() + at, have);
  }
  return rec;
}

// The installation values the commands need, when MACHINE.DAT reads.
struct FolderLimits {
  bool known = false;
  float capacity = 0;
  float suppmax = 0;
};
FolderLimits ReadLimits(FolderView& folder);

// The item scan start-up makes, into `index`'s StockIndex and ItemCount: INVENT.DAT's stock
// numbers by slot, from slot 1 as far as the scan reaches, to the end of the file.
void ScanItemFile(const std::string& invent_bytes, float capacity, Stock& index);

}  // namespace qs
