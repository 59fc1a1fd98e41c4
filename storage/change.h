// One change of the data, made whole: from its start to its last write (the messages and
// pauses between included) the record writes are held and the signals that would end the
// program wait; Commit writes it through the journal, and then a waiting signal acts. A change
// left without Commit (a failure, a refusal) writes nothing.
#pragma once

#include "storage/journal.h"

namespace qs {

class Change {
 public:
  explicit Change(Journal& journal) : journal_(journal) { journal_.Begin(); }
  Change(const Change&) = delete;
  Change& operator=(const Change&) = delete;
  ~Change() {
    if (!done_) journal_.Abandon();
  }

  void Commit(const CommitLocations& where = {}) {
    done_ = true;
    journal_.Commit(where);
  }

 private:
  Journal& journal_;
  bool done_ = false;
};

}  // namespace qs
