// The open-order flows on files of many lines: the open purchase-order list, receiving, a
// purchase order and the reorder list on into order creation, each key timed from the moment
// the program took it to the moment it asked for the next one.
#pragma once

#include <string>
#include <vector>

namespace qs::bench {

struct FlowFigure {
  std::string flow;
  long lines = 0;
  double worst_key_ms = 0;
  std::string worst_key;      // what the slowest key was, as the script names it
  double worst_other_ms = 0;  // the slowest key besides the compaction on leaving
  double reference_ms = 0;    // one read of the whole OPENPO.DAT, for comparison
  double rewrite_ms = 0;      // its bytes written to a new file and flushed, for comparison
};

// Every flow on shops of 10,000, 100,000 and 1,000,000 open-order lines (or `sizes`).
std::vector<FlowFigure> MeasureOpenOrderFlows(const std::vector<long>& sizes = {10'000, 100'000,
                                                                                1'000'000});

}  // namespace qs::bench
