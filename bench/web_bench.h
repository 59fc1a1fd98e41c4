// The web view's figures: the item list of 1,000 items against reading the four record files,
// many clients at once on the real server, and the server's peak memory.
#pragma once

namespace qs::bench {

struct WebFigures {
  double page_ms = 0;        // "/" for 1,000 items, the state already read (median)
  double page_fresh_ms = 0;  // "/" when the state must be read afresh first (median)
  double read_ms = 0;        // the four record files read (median)
  int clients = 0;
  int requests = 0;
  int errors = 0;       // answers other than 200, or none
  double peak_mib = 0;  // the serve process's peak resident memory
  bool started = false;
  // The terminal program's CPU per key over the day's work, alone and while serve answers
  // about 100 requests a second on the same folder (medians of five days each).
  double key_cpu_alone_us = 0;
  double key_cpu_served_us = 0;
  double served_per_second = 0;  // the rate the load reached
};

WebFigures MeasureWeb();

}  // namespace qs::bench
