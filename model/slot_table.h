// A table of texts by slot or position that grows as far as it is written: the stock index
// and its sorted copy hold every slot below the installation's capacity, yet take memory
// only for the slots the item file really has, whatever a MACHINE.DAT says the capacity is.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

namespace qs {

class SlotTable {
 public:
  // Entry `at`, made (empty) with every entry before it when the table did not reach it.
  std::string& operator[](std::size_t at) {
    if (at >= entries_.size()) entries_.resize(at + 1);
    return entries_[at];
  }
  // Entry `at`, or an empty text beyond the entries written so far: an entry never written
  // reads as empty wherever it lies.
  const std::string& operator[](std::size_t at) const {
    static const std::string kNever;
    return at < entries_.size() ? entries_[at] : kNever;
  }
  // Entry 0 up to the last entry written.
  std::vector<std::string>::const_iterator begin() const { return entries_.begin(); }
  std::vector<std::string>::const_iterator end() const { return entries_.end(); }

 private:
  std::vector<std::string> entries_;
};

}  // namespace qs
