// The history commands on a year of a busy shop: `history` and `export items --as-of` over a
// HISTORY.CSV of 100,000 lines, run as the real binary, against cat of the same file.
#pragma once

namespace qs::bench {

struct HistoryFigures {
  long lines = 0;
  double megabytes = 0;
  double history_ms = 0;  // quillstock history >/dev/null, the median run
  double as_of_ms = 0;    // quillstock export items --as-of
  double cat_ms = 0;      // cat HISTORY.CSV >/dev/null
  // Peak resident memory of `history` over a tenth of the lines and over all of them: the
  // same when it streams.
  long tenth_peak_kib = 0, whole_peak_kib = 0;
};

// False when a run of the binary failed.
bool MeasureHistory(const char* binary, HistoryFigures& figures);

}  // namespace qs::bench
