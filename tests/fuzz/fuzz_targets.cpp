// Fuzz targets: the whole program in-process under a scripted key queue.
#include "tests/fuzz/fuzz_targets.h"

#include <sys/stat.h>
#include <zlib.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "commands/commands.h"
#include "commands/csv.h"
#include "model/data_files.h"
#include "os/file_io.h"
#include "program/program.h"
#include "storage/journal.h"
#include "storage/journal_rules.h"
#include "storage/records.h"
#include "tests/support/earlier_journal.h"
#include "tests/support/fault_seam.h"
#include "tests/support/harness.h"
#include "text/failure.h"

namespace qs::fuzz {

namespace {

// A scripted queue that also stops a flow that goes on too long without reading a key.
void RunProgramWith(test::Rig& rig, const std::uint8_t* keys, std::size_t n) {
  SetDurableWrites(false);  // fsync makes no difference to what is tested here
  for (std::size_t i = 0; i < n; ++i) rig.io.keys.push_back(keys[i]);
  rig.io.screen = nullptr;  // no screen dumps: they cost more than the program
  rig.io.max_steps_between_keys = 2000000;
  rig.RunProgram();
}

void Seed(test::Rig& rig) {
  rig.Install();
  std::string items, details;
  const char* names[] = {"A100", "B200", "C300", "D400"};
  const char stats[] = {'A', 'O', 'A', 'C'};
  for (int i = 0; i < 4; ++i) {
    items += test::ItemBytes(names[i], stats[i], " 1    ");
    details += test::DetailBytes("WIDGET", "1.50", "EA", "2.95", "5", "10", "6", "1", "      3");
  }
  rig.WriteBytes(kInventName, test::Blocks(items));
  rig.WriteBytes(kInvent2Name, test::Blocks(details));
  rig.WriteBytes(kSupplierName, test::Blocks(test::SupplierBytes({"SUPPLY CO", "1 ROAD", "TOWN ST",
                                                                  "12345", "555-1212", "AC1"})));
  rig.WriteBytes(kOpenPoName, test::Blocks(std::string(10 * 31, '\0') +
                                           test::LineBytes(" 2", " 1", "4", 'A', "1", "12/01/26")));
}

// Every row the reader gives and how it ends.
std::vector<CsvRecord> ReadAll(CsvReader& reader, std::string& end) {
  std::vector<CsvRecord> rows;
  CsvRecord row;
  while (reader.Next(row)) rows.push_back(row);
  end = std::to_string(static_cast<int>(reader.fault())) + " " +
        std::to_string(reader.fault_line()) + " " + reader.separator();
  return rows;
}

bool SameRows(const std::vector<CsvRecord>& a, const std::vector<CsvRecord>& b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    if (a[i].line != b[i].line || a[i].fields != b[i].fields) return false;
  }
  return true;
}

// Every plain file of the folder by name, and whether anything else stands in it.
std::map<std::string, std::string> Files(const std::filesystem::path& dir, bool& other) {
  std::map<std::string, std::string> files;
  other = false;
  for (const auto& e : std::filesystem::directory_iterator(dir)) {
    if (!e.is_regular_file() || e.is_symlink()) {
      other = true;
      continue;
    }
    files[e.path().filename().string()] = ReadWholeFile(e.path(), 0);
  }
  return files;
}

// The steps written again in the journal's own layout: a version-2 journal may be followed by
// bytes of an earlier, longer one.
bool ReadAsWritten(const std::string& journal, const std::vector<JournalStep>& steps) {
  if (JournalVersionOf(journal) == kFirstJournalVersion) {
    return test::EncodeFirstVersionJournal(steps) == journal;
  }
  const std::string again = EncodeJournal(steps, JournalSequenceOf(journal));
  return journal.compare(0, again.size(), again) == 0;
}

void FinishOne(const std::string& journal) {
  std::vector<JournalStep> steps;
  const bool whole = DecodeJournal(journal, steps) == JournalCheck::kWhole;
  if (whole && !ReadAsWritten(journal, steps)) std::abort();  // read otherwise than written
  test::Rig rig;
  Seed(rig);
  rig.WriteBytes(kJournalName, journal);
  const bool trusted = whole && JournalRefusal(rig.dir, steps).empty();
  bool other = false;
  const auto before = Files(rig.dir, other);
  try {
    // One that waits for nothing (marked finished, cut off while written) touches nothing.
    if (!FinishJournal(rig.dir)) {
      if (whole || Files(rig.dir, other) != before) std::abort();
      return;
    }
  } catch (const Failure&) {
    // A journal refused has touched nothing; one trusted may meet a step that fails.
    if (!trusted && Files(rig.dir, other) != before) std::abort();
    return;
  }
  if (!trusted) std::abort();  // acted on a journal that should have been refused
  for (const auto& [name, bytes] : Files(rig.dir, other)) {
    if (before.count(name) == 0 && FindJournalFileRule(name) == nullptr) std::abort();
  }
  if (other) std::abort();
}

}  // namespace

void RunCsv(const std::uint8_t* data, std::size_t size) {
  std::string_view bytes(reinterpret_cast<const char*>(data), size);
  constexpr std::uint64_t kMostBytes = 1 << 16;
  constexpr std::size_t kMostRowBytes = 1 << 12;
  CsvReader whole(CsvBytes(bytes), kMostBytes, kMostRowBytes);
  std::string whole_end, pieces_end;
  std::vector<CsvRecord> whole_rows = ReadAll(whole, whole_end);
  std::size_t piece = size == 0 ? 1 : data[0] % 7 + 1;
  std::string_view rest = bytes;
  CsvReader pieces(
      [&rest, piece](char* buf, std::size_t room) {
        std::size_t n = std::min({piece, room, rest.size()});
        std::memcpy(buf, rest.data(), n);
        rest.remove_prefix(n);
        return n;
      },
      kMostBytes, kMostRowBytes);
  std::vector<CsvRecord> piece_rows = ReadAll(pieces, pieces_end);
  if (whole_end != pieces_end || !SameRows(whole_rows, piece_rows)) std::abort();

  test::Rig rig;
  SetDurableWrites(false);
  Seed(rig);
  rig.WriteBytes("in.csv", std::string(bytes));
  std::FILE* null = std::fopen("/dev/null", "w");
  int status =
      RunImport(rig.dir, size > 1 && data[1] % 2 ? ImportWhat::kSuppliers : ImportWhat::kItems,
                rig.Path("in.csv").string(), true, null, null);
  std::fclose(null);
  if (status != 0 && status != 1) std::abort();
}

void RunJournal(const std::uint8_t* data, std::size_t size) {
  SetDurableWrites(false);
  std::string journal(reinterpret_cast<const char*>(data), size);
  FinishOne(journal);
  if (JournalVersionOf(journal) == kJournalVersion &&
      journal.size() >= static_cast<std::size_t>(kJournalHeaderLen)) {
    // Due, its length all that follows the header, its checksum over that.
    journal.replace(kJournalStateOffset, kJournalDue.size(), kJournalDue);
    const std::uint64_t length = journal.size() - kJournalHeaderLen;
    for (int i = 0; i < 8; ++i) journal[24 + i] = static_cast<char>(length >> (8 * i));
    auto crc = static_cast<std::uint32_t>(
        ::crc32(0L, reinterpret_cast<const Bytef*>(journal.data() + 8), 4));
    crc = static_cast<std::uint32_t>(
        ::crc32(crc, reinterpret_cast<const Bytef*>(journal.data() + 16), 16));
    crc = static_cast<std::uint32_t>(
        ::crc32(crc, reinterpret_cast<const Bytef*>(journal.data() + kJournalHeaderLen),
                static_cast<uInt>(length)));
    for (int i = 0; i < 4; ++i) journal[32 + i] = static_cast<char>(crc >> (8 * i));
    FinishOne(journal);
    return;
  }
  if (journal.size() < 4) return;
  const auto crc = static_cast<std::uint32_t>(::crc32(
      0L, reinterpret_cast<const Bytef*>(journal.data()), static_cast<uInt>(journal.size() - 4)));
  for (int i = 0; i < 4; ++i) journal[journal.size() - 4 + i] = static_cast<char>(crc >> (8 * i));
  FinishOne(journal);
}

void RunKeys(const std::uint8_t* data, std::size_t size) {
  test::Rig rig;
  Seed(rig);
  rig.io.keys.push_back('Y');  // past the date question
  RunProgramWith(rig, data, size);
}

void RunFiles(const std::uint8_t* data, std::size_t size) {
  test::Rig rig;
  const char* files[] = {kInventName, kInvent2Name, kSupplierName, kOpenPoName,
                         kChkName,    kMachineName, kLpoName};
  std::size_t pos = 0;
  for (const char* name : files) {
    if (pos + 2 > size) break;
    std::size_t len = (data[pos] | (data[pos + 1] << 8)) & 0x0fff;
    pos += 2;
    if (len > size - pos) len = size - pos;
    rig.WriteBytes(name, std::string(reinterpret_cast<const char*>(data + pos), len));
    pos += len;
  }
  rig.io.keys.push_back('Y');
  RunProgramWith(rig, data + pos, size - pos);
}

}  // namespace qs::fuzz
