// The journal: a change of several records or files of the data folder made whole or not at
// all, whatever stops the program, for two flushes of the disk. The steps of the change are
// written over JOURNAL.DAT in place and flushed (storage/journal_file.h: a checksum over them,
// so a journal cut off while it was written is told from a whole one); then the data files
// are written and flushed all at once, and the journal is marked finished, without a flush of
// its own. Start-up finishes a change whose journal waits by doing every step again: each
// step can be repeated, so a finished mark lost to a power cut costs only that. Before
// anything is written, every file the change extends is extended, so a full disk stops the
// change while nothing has changed.
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

#include "storage/journal_file.h"
#include "storage/record_file.h"
#include "text/locations.h"

namespace qs {

// Where a failure of the commit's own steps is shown.
struct CommitLocations {
  int put_in_place = kJournalWriteLocation;   // the journal written and flushed
  int folder_flush = kJournalRemoveLocation;  // the change's files flushed, all at once
  int remove = kJournalRemoveLocation;        // the journal marked finished
};

// Finishes a change cut off after its journal was flushed, and removes the earlier protocol's
// JOURNAL.TMP (a journal never put in place). A journal that is a folder, is longer than any
// change, is not in the program's layout, has an unknown version or asks for a step no change
// of the program makes (storage/journal_rules.h) is not acted on: it fails (57 or 72) and
// nothing is touched, the journal included. One marked finished, or cut off while it was
// written, waits for nothing and is left to be written over. True when a change was finished.
bool FinishJournal(const std::filesystem::path& dir);
// The steps of the journal waiting in `dir`, checked as FinishJournal checks them before it
// does any: a journal that is a folder, too long, damaged, of an unknown version or refused
// fails as it does there. False when none waits. Reads only.
bool ReadPendingJournal(const std::filesystem::path& dir, std::vector<JournalStep>& steps);
// True when a journal waits to be finished, or stands there refused: what its header says,
// not whether the file is there. Never fails (a journal that cannot be read counts as
// waiting).
bool JournalPending(const std::filesystem::path& dir);

// The changes of one data folder over its open record files.
class Journal {
 public:
  // `dir` is the folder's path as its owner keeps it (it may be set after this is made).
  Journal(const std::filesystem::path& dir, std::initializer_list<RecordFile*> files);
  Journal(const Journal&) = delete;
  Journal& operator=(const Journal&) = delete;
  ~Journal();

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
  // `name` is about to be written outside a change. The last change's finished mark is not
  // flushed: when that change named the file, the mark is flushed first, since a start that
  // found it lost would do the change's steps again over this write. A file renamed into
  // place without a folder flush (RenamedUnflushed) has the folder flushed first.
  void BeforeWriteOutside(const std::string& name);
  // The disk was flushed whole (SyncFileSystem) outside a change: the last mark is on it.
  void FlushedWhole();
  // A JOURNAL.DAT an earlier run marked finished may have that mark still unflushed (the run
  // was killed, or ended before the disk wrote it back), and this run does not know which
  // files that change named: the journal is flushed once, at start-up, before this run
  // writes anything outside a change.
  void FlushLeftMark();
  // `name` was renamed into place outside a change, its folder not flushed: the next change's
  // journal is flushed with the folder, and a write of the file outside a change flushes the
  // folder first.
  void RenamedUnflushed(const std::string& name);

 private:
  // The steps of the commit, in the order named there.
  std::vector<JournalStep> Steps() const;
  std::vector<JournalStep> ChangedSteps();
  void ForgetHeld();
  void FinishJournalLeftInFolder();
  static bool WholeByItself(const std::vector<JournalStep>& steps, bool appends);
  void WriteThroughAlone();
  void ReserveRoom(std::vector<JournalStep>& steps);
  void WriteJournal(const std::vector<JournalStep>& steps, int location);
  void WriteFiles(const CommitLocations& where);
  void MarkFinished(const std::vector<JournalStep>& steps, int location);
  void DropChange();
  void CommitOutermost(const CommitLocations& where);
  void Release();
  void CloseMark();

  const std::filesystem::path& dir_;
  std::vector<RecordFile*> files_;
  // The last journal's sequence number, as its header says.
  std::uint64_t sequence_ = 0;
  // The journal of the last change, open while its finished mark is not flushed, and the
  // files that change named.
  int mark_fd_ = -1;
  std::vector<std::string> marked_names_;
  // A file renamed into place outside a change, its folder not yet flushed.
  std::string renamed_unflushed_;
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
