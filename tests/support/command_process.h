// The real program run as a command in a process of its own, without a terminal: what it
// wrote on each stream, how it ended and the most memory it held.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace qs::test {

struct ProcessRun {
  int status = -1;  // the exit status; -1 when a signal ended it
  std::string out;  // standard output, unless it was handed to a reader
  std::string err;
  long peak_kib = 0;  // the largest resident set, in KiB
};

// Runs QS_BINARY with `args`, standard input /dev/null. Standard output goes to `read_out`
// piece by piece as it comes when one is given, else into `out`.
ProcessRun RunCommand(const std::vector<std::string>& args,
                      const std::function<void(std::string_view)>& read_out = {});

}  // namespace qs::test
