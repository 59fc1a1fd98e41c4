// The data folder as the commands read it: each file's bytes read once, nothing created or
// written, records taken in the layouts of storage/records.h and the text files' values taken
// one by one, so that a damaged file is something to report rather than a failure.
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
  std::string bytes;
  std::string problem;  // why it could not be read; empty when it was
};

// A file bigger than this is no file the program keeps (32767 records of the longest
// record are under 4 MB); it is reported, not read.
inline constexpr std::int64_t kLargestDataFile = 64 * 1024 * 1024;

class FolderView {
 public:
  explicit FolderView(std::filesystem::path dir) : dir_(std::move(dir)) {}

  const std::filesystem::path& dir() const { return dir_; }
  const DataFile& File(const std::string& name);
  // Takes `file` as the bytes of `name`, read elsewhere (a snapshot of several files read
  // together), in place of reading it here.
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
