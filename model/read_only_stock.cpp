// Reading the data folder without writing it.
#include "model/read_only_stock.h"

#include "os/file_io.h"
#include "storage/text_files.h"
#include "text/failure.h"
#include "text/locations.h"
#include "text/number_text.h"

namespace qs {

namespace {

std::string CannotRead(const Failure& failure) {
  return "cannot be read (error " + std::to_string(failure.code()) + ")";
}

}  // namespace

const DataFile& ReadOnlyStock::Probe(const std::string& name) {
  auto found = files_.find(name);
  if (found != files_.end()) return found->second;
  DataFile& f = files_[name];
  // The name itself, not what a link under it points to: the program uses no file through a
  // link, so neither does a check or an import.
  const FileLook look = LookAt(dir_ / name);
  if (!look.exists) return f;
  f.exists = true;
  if (look.link) {
    f.problem = "a symbolic link, which the program does not use";
    return f;
  }
  f.length = look.length;
  if (!look.plain) {
    f.problem = "not a plain file";
  } else if (look.length > kLargestDataFile) {
    f.problem = std::to_string(look.length) + " bytes, more than the program ever keeps";
  }
  return f;
}

const DataFile& ReadOnlyStock::File(const std::string& name) {
  Probe(name);
  DataFile& f = files_[name];
  if (!f.exists || !f.problem.empty() || f.read) return f;
  f.read = true;
  try {
    f.bytes = ReadWholeFile(dir_ / name, kCommandReadLocation);
    f.length = static_cast<std::int64_t>(f.bytes.size());
  } catch (const Failure& failure) {
    f.problem = CannotRead(failure);
  }
  return f;
}

void ReadOnlyStock::Put(const std::string& name, DataFile file) {
  // A reader over the bytes being replaced would read them after they are gone.
  for (int k = 0; k < kKept; ++k) {
    if (name != kKeptNames[static_cast<std::size_t>(k)]) continue;
    readers_[static_cast<std::size_t>(k)] = RecordReader();
    opened_[static_cast<std::size_t>(k)] = false;
  }
  files_[name] = std::move(file);
}

void ReadOnlyStock::Open(Kept file) {
  opened_[file] = true;
  const std::string name = kKeptNames[file];
  Probe(name);
  DataFile& f = files_[name];
  if (!f.exists || !f.problem.empty()) return;
  // The bytes stay where they are (a map's entries do not move) until Put drops this reader.
  if (f.read) {
    readers_[file] = RecordReader(f.bytes);
    return;
  }
  try {
    readers_[file] = RecordReader(dir_ / name, f.length, kCommandReadLocation);
  } catch (const Failure& failure) {
    f.problem = CannotRead(failure);
  }
}

const std::string& ReadOnlyStock::RecordFileProblem(const std::string& name) {
  for (int k = 0; k < kKept; ++k) {
    if (name == kKeptNames[static_cast<std::size_t>(k)]) Reader(static_cast<Kept>(k));
  }
  return Probe(name).problem;
}

std::vector<std::string> ReadOnlyStock::TextValues(const std::string& name, std::size_t most) {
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

FolderLimits ReadLimits(ReadOnlyStock& folder) {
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

}  // namespace qs
