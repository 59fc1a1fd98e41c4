// Journals with a right checksum that no change of the program could have written, each laid
// in a folder that already holds the small shop: the start-up tests, the real program's and
// the journal fuzz target's seeds all take them from this one table.
#pragma once

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "model/data_files.h"
#include "storage/journal.h"
#include "storage/journal_rules.h"
#include "tests/support/harness.h"
#include "text/locations.h"

namespace qs::test {

struct CraftedJournal {
  const char* name;
  std::vector<JournalStep> steps;
  // Made in the folder before the journal: a name that is a link (to `outside`/TARGET, a
  // file outside the folder), or a scratch copy the journal names.
  enum Extra { kNothing, kItemFileIsALink, kOrderNumberFileIsALink, kHoldCopyIsALink };
  Extra extra = kNothing;
  int location = kJournalRefusedLocation;
  // Not EncodeJournal(steps): a sparse JOURNAL.DAT of this many bytes.
  std::int64_t sparse_length = 0;
};

inline const char* const kOutsideFile = "TARGET";
inline const char* const kOutsideBytes = "a file outside the data folder\n";

inline std::int64_t UpToBlocks(std::int64_t n) {
  return (n + 127) / 128 * 128;
}

inline std::vector<CraftedJournal> CraftedJournals() {
  const std::string item = ItemBytes("EVIL", 'A');
  const std::string detail = DetailBytes("EVIL", "1", "EA", "2", "3", "4", "5", "1");
  // A record boundary of INVENT2.DAT a terabyte in.
  const std::int64_t terabyte = 13513513514LL * kDetailLen;
  const std::int64_t openpo_far = 1000LL * kOpenLineLen;
  using S = JournalStep;
  using C = CraftedJournal;
  return {
      {"a write a terabyte into INVENT2.DAT",
       {S::Write(kInvent2Name, terabyte, UpToBlocks(terabyte + kDetailLen), detail)}},
      {"a 74-byte record at byte 75 of INVENT.DAT",
       {S::Write(kInventName, 75, 256, std::string(74, 'X'))}},
      {"a new file EVIL.SH", {S::Write("EVIL.SH", 0, 0, "echo taken over\n")}},
      {"INVENT.DAT and SUPPLIER.DAT deleted", {S::Delete(kInventName), S::Delete(kSupplierName)}},
      {"SUPPLIER.DAT renamed to GONE.DAT", {S::Rename(kSupplierName, "GONE.DAT")}},
      {"a write to INVENT.DAT, a link out of the folder",
       {S::Write(kInventName, 0, 128, item)},
       C::kItemFileIsALink},
      {"LPO.DAT, a link out of the folder, replaced",
       {S::Replace(kLpoName, "\"7\"\r\n\x1a")},
       C::kOrderNumberFileIsALink},
      {"HOLD1.DAT, a link out of the folder, renamed over INVENT.DAT",
       {S::Rename(kHold1Name, kInventName)},
       C::kHoldCopyIsALink},
      {"a good step, then one of length 2^62",
       {S::Write(kInventName, 0, 128, item), S::Write(kInvent2Name, 0, 1LL << 62, detail)}},
      {"INUSE.LCK replaced", {S::Replace("INUSE.LCK", "")}},
      {"HOLD1.DAT renamed over INVENT2.DAT, a pair no change makes",
       {S::Rename(kHold1Name, kInvent2Name)}},
      {"OPENPO.DAT replaced whole", {S::Replace(kOpenPoName, std::string(128, 'L'))}},
      {"the journal's own scratch name written", {S::Write(kJournalTempName, 0, 0, "x")}},
      {"CHK.TMP replaced", {S::Replace("CHK.TMP", "x")}},
      {"MACHINE.DAT written in place", {S::Write(kMachineName, 0, 0, "\"EVIL\"")}},
      {"an order line a thousand records past the end of OPENPO.DAT",
       {S::Write(kOpenPoName, openpo_far, UpToBlocks(openpo_far + kOpenLineLen),
                 std::string(kOpenLineLen, 'L'))}},
      {"HISTORY.CSV written past its end", {S::Write("HISTORY.CSV", 10, 0, "x\n")}},
      {"a journal longer than any change",
       {},
       C::kNothing,
       kJournalTooLongLocation,
       MaxJournalLength() + 1},
  };
}

// Lays the case's extra files and its journal in `dir`; the links point into `outside`.
inline void LayCraftedJournal(const CraftedJournal& c, const std::filesystem::path& dir,
                              const std::filesystem::path& outside) {
  std::ofstream(outside / kOutsideFile, std::ios::binary) << kOutsideBytes;
  const char* link = nullptr;
  switch (c.extra) {
    case CraftedJournal::kNothing:
      break;
    case CraftedJournal::kItemFileIsALink:
      link = kInventName;
      break;
    case CraftedJournal::kOrderNumberFileIsALink:
      link = kLpoName;
      break;
    case CraftedJournal::kHoldCopyIsALink:
      link = kHold1Name;
      break;
  }
  if (link != nullptr) {
    std::filesystem::remove(dir / link);
    std::filesystem::create_symlink(outside / kOutsideFile, dir / link);
  }
  const std::filesystem::path journal = dir / kJournalName;
  if (c.sparse_length > 0) {
    std::ofstream(journal, std::ios::binary) << "QSJOURNL";
    std::filesystem::resize_file(journal, static_cast<std::uintmax_t>(c.sparse_length));
    return;
  }
  const std::string bytes = EncodeJournal(c.steps);
  std::ofstream(journal, std::ios::binary)
      .write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

}  // namespace qs::test
