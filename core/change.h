// One change of the data, made whole: from the key that confirms it to its last write (the
// messages and pauses between included) its record writes are held and signals that would
// end the program wait; Commit writes it through the journal, and then a waiting signal acts.
// A change left without Commit (a failure, a refusal) writes nothing.
#pragma once

#include "core/journal.h"
#include "core/system.h"

namespace qs {

class Change {
 public:
  explicit Change(System& sys) : sys_(sys) {
    sys_.io->HoldSignals(true);
    sys_.journal.Begin();
  }
  Change(const Change&) = delete;
  Change& operator=(const Change&) = delete;
  ~Change() {
    if (done_) return;
    sys_.journal.Abandon();
    sys_.io->HoldSignals(false);
  }

  Journal& journal() { return sys_.journal; }

  void Commit(const CommitLocations& where = {}) {
    sys_.journal.Commit(where);
    done_ = true;
    sys_.io->HoldSignals(false);
  }

 private:
  System& sys_;
  bool done_ = false;
};

}  // namespace qs
