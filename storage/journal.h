// The journal: a change of several records or files of the data folder made whole or not at
// all, whatever stops the program. The records and file steps of the change are first written
// to JOURNAL.DAT (beside as JOURNAL.TMP, flushed, renamed: it is there whole or not at all,
// with a checksum over its content), then to the data files, which are flushed, and then the
// journal is removed. Start-up finishes a change whose journal is there by doing every step
// again: each step can be repeated. Before anything is written, every file the change extends
// is extended, so a full disk stops the change while nothing has changed.
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

#include "storage/record_file.h"
#include "text/locations.h"

namespace qs {

inline constexpr const char* kJournalName = "JOURNAL.DAT";
inline constexpr const char* kJournalTempName = "JOURNAL.TMP";
inline constexpr std::uint32_t kJournalVersion = 1;

// Where a failure of the commit's own steps is shown.
struct CommitLocations {
  int put_in_place = kJournalWriteLocation;   // the journal written, flushed and renamed
  int folder_flush = kJournalRemoveLocation;  // the folder flushed after renames, deletions
  int remove = kJournalRemoveLocation;        // the journal removed
};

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

std::string EncodeJournal(const std::vector<JournalStep>& steps);

enum class JournalCheck { kWhole, kDamaged, kUnknownVersion };
JournalCheck DecodeJournal(std::string_view bytes, std::vector<JournalStep>& steps);

// Finishes a change cut off after its journal was in place, and removes a journal that never
// was (JOURNAL.TMP). A journal that is a folder, is longer than any change, fails its checksum,
// has an unknown version or asks for a step no change of the program makes
// (storage/journal_rules.h) is not acted on: it fails (57 or 72) and nothing is touched, the
// journal included. True when a change was finished.
bool FinishJournal(const std::filesystem::path& dir);
// The steps of the journal waiting in `dir`, checked as FinishJournal checks them before it
// does any: a journal that is a folder, too long, damaged, of an unknown version or refused
// fails as it does there. False when none waits. Reads only.
bool ReadPendingJournal(const std::filesystem::path& dir, std::vector<JournalStep>& steps);
// True when a journal waits to be finished.
bool JournalPending(const std::filesystem::path& dir);

// The changes of one data folder over its open record files.
class Journal {
 public:
  // `dir` is the folder's path as its owner keeps it (it may be set after this is made).
  Journal(const std::filesystem::path& dir, std::initializer_list<RecordFile*> files);
  Journal(const Journal&) = delete;
  Journal& operator=(const Journal&) = delete;

  // Starts a change (or joins the one under way: the outermost Commit commits them all).
  // From here the record files hold their writes.
  void Begin();
  bool active() const { return depth_ > 0; }
  // File steps of the change under way, done after its records. A file replaced with no
  // change under way is replaced at once (written beside and renamed, whole by itself).
  void Replace(const std::string& name, std::string bytes, int location);
  void Rename(const std::string& from, const std::string& to, int location);
  void Delete(const std::string& name, int location);
  // Bytes added at the end of a file of the folder (HISTORY.CSV) by the change under way, a
  // write step after its records: the end is taken, and the room reserved, when it commits.
  // A file that cannot be opened for it (a folder, unreadable) fails the commit with nothing
  // written. `opening` goes first when the file holds nothing yet (a header). Zero bytes at
  // the file's end are room an earlier change reserved and never used: the bytes go in their
  // place. The bytes are lines: a file whose last byte ends no line gets a line end first.
  // With no change under way the append is a change by itself.
  void Append(const std::string& name, std::string_view bytes, std::string_view opening,
              int location);
  // Ends a change; the outermost one writes it. A failure before the journal is in place
  // leaves the folder as it was; one after it leaves the change to be finished (unfinished()).
  void Commit(const CommitLocations& where = {});
  // Forgets the change under way, at every depth: nothing of it reaches the folder.
  void Abandon();
  // Records that cannot be written whole by themselves (across a page), as a change of their
  // own.
  void WriteOne(RecordFile& file, RecordNumber first, std::string_view records);
  // Told true when a change starts and false when it has ended (committed or not): the
  // program holds the signals that would end it meanwhile.
  void set_signal_hold(std::function<void(bool)> hold) { hold_ = std::move(hold); }
  // A change was committed but a failure stopped it before its end: FinishJournal is due,
  // with the record files closed or forgotten afterwards.
  bool unfinished() const { return unfinished_; }
  void set_finished() { unfinished_ = false; }
  // A journal may be in the folder that was not finished (start-up is about to look, or
  // failed to): until one finishing succeeds, every change and every write of the folder
  // finishes it first, and so fails while it cannot be trusted.
  void set_unfinished() { unfinished_ = true; }
  // Finishes the journal first when one is due (above); fails as FinishJournal does.
  void FinishFirst();

 private:
  std::vector<JournalStep> Steps() const;
  void PutInPlace(const std::vector<JournalStep>& steps, int location);
  void Apply(const CommitLocations& where);
  void CommitOutermost(const CommitLocations& where);
  void Release();

  const std::filesystem::path& dir_;
  std::vector<RecordFile*> files_;
  std::vector<JournalStep> file_steps_;
  // The appends of the change under way, and while it commits the files opened for them.
  struct PendingAppend {
    std::string name;
    std::string bytes;
    std::string opening;
    int location = 0;
    int fd = -1;
    bool created = false;  // the commit made the file: a change that never was takes it away
    std::int64_t end = 0;  // where the bytes go
  };
  std::vector<PendingAppend> appends_;
  void ReserveAppends(std::vector<JournalStep>& steps);
  void WriteAppends();
  void DropAppends(bool give_back_room);
  int depth_ = 0;
  bool unfinished_ = false;
  std::function<void(bool)> hold_;
  bool holding_signals_ = false;
};

}  // namespace qs
