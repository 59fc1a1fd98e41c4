// Flushes made slow on purpose, for the figure of a commit on a slow disk or a network folder:
// the benchmark's own fsync, fdatasync and syncfs wait this long before the real call.
#pragma once

namespace qs::bench {

// 0 (the default) leaves every flush as it is.
void SetFlushDelayUs(long us);

}  // namespace qs::bench
