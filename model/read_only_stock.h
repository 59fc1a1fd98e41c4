// The stock of a data folder opened only to be read, for check, export, an import's dry run
// and the web view: nothing is created, written or finished, no name is followed through a
// link, the four record files are read a window at a time (so a scan holds the same memory
// however long the file is) and the text files' values one by one, so that a damaged or
// crafted file is something to report rather than a failure.
#pragma once

#include <array>
#include <cstdint>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "model/data_files.h"
#include "storage/record_reader.h"
#include "storage/records.h"

namespace qs {

struct DataFile {
  bool exists = false;
  std::int64_t length = 0;
  std::string problem;  // why it could not be read; empty when it was
  bool read = false;    // `bytes` holds the file (File), or has not been asked for (Probe)
  std::string bytes;
};

// A file bigger than this is no file the program keeps (32767 records of the longest
// record are under 4 MB); it is reported, not read.
inline constexpr std::int64_t kLargestDataFile = 64 * 1024 * 1024;

class ReadOnlyStock {
 public:
  explicit ReadOnlyStock(std::filesystem::path dir) : dir_(std::move(dir)) {}

  const std::filesystem::path& dir() const { return dir_; }
  // Whether the file is there, its length and a problem that keeps it from being read; the
  // bytes are not read.
  const DataFile& Probe(const std::string& name);
  // The same, with the whole file's bytes.
  const DataFile& File(const std::string& name);
  // Takes `file` as the file of that name from here on, in place of what the folder holds.
  void Put(const std::string& name, DataFile file);

  // The text file's values in order, as many as it holds up to `most`; none when it could not
  // be read at all (its problem, or "missing", is the file's).
  std::vector<std::string> TextValues(const std::string& name, std::size_t most);

  // The problem of a record file that is there but cannot be read, empty otherwise. The file
  // is opened now, so one that cannot be opened has its problem from here on.
  const std::string& RecordFileProblem(const std::string& name);

  // The records of the four record files, each file through a window of its own (a file
  // whose bytes are held, by File or Put, from them): the number a scan reads, and record n
  // from 1. A file that is missing or cannot be read has none; past the end every record
  // reads as zero bytes. A read that fails after the file opened throws its Failure.
  long ItemSlots() { return Count(kItemReader, kItemLen); }
  long SupplierRecords() { return Count(kSupplierReader, kSupplierLen); }
  long LineRecords() { return Count(kLineReader, kOpenLineLen); }
  ItemRecord Item(long slot) { return Reader(kItemReader).At<ItemRecord>(slot); }
  ItemDetailRecord Detail(long slot) { return Reader(kDetailReader).At<ItemDetailRecord>(slot); }
  SupplierRecord Supplier(long n) { return Reader(kSupplierReader).At<SupplierRecord>(n); }
  OpenOrderLine Line(long n) { return Reader(kLineReader).At<OpenOrderLine>(n); }

 private:
  // The four record files, by the place of their reader: a scan asks for a record at a time,
  // so the reader is found without a name.
  enum Kept { kItemReader, kDetailReader, kSupplierReader, kLineReader, kKept };
  static constexpr std::array<const char*, kKept> kKeptNames = {kInventName, kInvent2Name,
                                                                kSupplierName, kOpenPoName};
  RecordReader& Reader(Kept file) {
    if (!opened_[file]) Open(file);
    return readers_[file];
  }
  void Open(Kept file);
  long Count(Kept file, int len) { return ReadableRecords(Reader(file).length(), len); }

  std::filesystem::path dir_;
  std::map<std::string, DataFile> files_;
  // Made when a file's records are first asked for; dropped when Put replaces the file.
  std::array<RecordReader, kKept> readers_;
  std::array<bool, kKept> opened_{};
};

// The installation values the commands need, when MACHINE.DAT reads.
struct FolderLimits {
  bool known = false;
  float capacity = 0;
  float suppmax = 0;
};
FolderLimits ReadLimits(ReadOnlyStock& folder);

}  // namespace qs
