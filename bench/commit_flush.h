// A receipt's time on a disk whose every flush takes 20 ms (a slow disk, a network folder),
// run in the benchmark's own process with its flushes slowed (bench/slow_flush.h).
#pragma once

namespace qs::bench {

struct CommitFigure {
  double delay_ms = 20;
  double receipt_ms = 0;       // the receipt posted ("Y"), its change committed
  double compaction_ms = 0;    // receiving left: the open-order file compacted
  double receipt_fast_ms = 0;  // the same two without the delay
  double compaction_fast_ms = 0;
  long receipt_flushes = 0, compaction_flushes = 0;
};

// The median of five runs at each delay; false when a run went astray.
bool MeasureReceiptCommit(CommitFigure& figure);

}  // namespace qs::bench
