// The layout of JOURNAL.DAT: the steps of a change, and the header that says whether the
// change is still to be done. Version 2 is one file that stays in the folder, written in
// place: a commit writes the whole journal at its start and flushes it, and once the change's
// files are flushed marks it finished. Version 1 (the earlier release's) was written beside,
// renamed into place and removed once done: it is still read, to finish a change that release
// left cut off.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "text/locations.h"

namespace qs {

inline constexpr const char* kJournalName = "JOURNAL.DAT";
inline constexpr const char* kJournalTempName = "JOURNAL.TMP";
inline constexpr std::uint32_t kJournalVersion = 2;
inline constexpr std::uint32_t kFirstJournalVersion = 1;
// Version 2's header: magic (8), version (4), state (4), sequence (8), length of the steps
// (8), CRC-32 (4) of the version, the sequence, the length and the steps.
inline constexpr std::int64_t kJournalHeaderLen = 36;
// Where the state lies, and what it says: the steps are still to be done, or done.
inline constexpr std::int64_t kJournalStateOffset = 12;
inline constexpr std::string_view kJournalDue = "TODO";
inline constexpr std::string_view kJournalDone = "DONE";

// One step of a change. Steps are done in order; a change renames only over files it does
// not also write record by record, so doing them all again gives the same folder.
struct JournalStep {
  enum Kind : std::uint8_t { kWrite = 1, kReplace = 2, kRename = 3, kDelete = 4 };
  Kind kind = kWrite;
  std::string name;                       // a file of the data folder
  std::string to;                         // kRename: its new name
  std::int64_t offset = 0;                // kWrite: where the bytes go
  std::int64_t length = 0;                // kWrite: the length the file has at least (whole blocks)
  std::string bytes;                      // kWrite: the record; kReplace: the whole file
  int location = kJournalFinishLocation;  // where a failure of the step is shown (not stored)

  static JournalStep Write(std::string name, std::int64_t offset, std::int64_t length,
                           std::string bytes);
  static JournalStep Replace(std::string name, std::string bytes);
  static JournalStep Rename(std::string from, std::string to);
  static JournalStep Delete(std::string name);
};

// A version-2 journal of the steps, still to be done.
std::string EncodeJournal(const std::vector<JournalStep>& steps, std::uint64_t sequence = 1);

// What a journal's bytes are:
// - kWhole: a change still to be done (its steps given);
// - kDone: a version-2 journal marked finished: nothing waits;
// - kCutOff: a version-2 journal cut off while it was written (its checksum fails, it is
//   shorter than its header says, or nothing of it reached the disk: no bytes, or its header
//   all zero bytes). The commit writes the records only after the journal is flushed, so
//   nothing of that change reached the folder: nothing waits;
// - kDamaged: what no write of the program leaves (not its layout, a version-1 journal that
//   fails its checksum: that one was renamed into place whole, a right checksum over steps
//   that do not read, a state neither due nor done);
// - kUnknownVersion.
enum class JournalCheck { kWhole, kDamaged, kUnknownVersion, kDone, kCutOff };
JournalCheck DecodeJournal(std::string_view bytes, std::vector<JournalStep>& steps);
// The version the bytes name (0 when they name none), and a version-2 header's sequence
// number (0 when there is none).
std::uint32_t JournalVersionOf(std::string_view bytes);
std::uint64_t JournalSequenceOf(std::string_view bytes);

}  // namespace qs
