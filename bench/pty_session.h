// The real binary in a pseudo-terminal of 80x25 for the whole-flow figures: keys sent once
// the first prompt is up, every byte it writes counted, its CPU time and peak memory taken
// from the kernel when it ends.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace qs::bench {

struct SessionResult {
  double to_marker_us = -1;  // from the start to the first sight of the marker
  double cpu_us = 0;         // user and system time of the program
  long peak_rss_kib = 0;
  std::string output;   // every byte written to the terminal
  bool exited = false;  // ended by itself (not killed)
};

// Starts `binary` in `dir` with pauses made instant, printing to `printer` (a
// QUILLSTOCK_PRINTER value; empty: the default file). Once `marker` has been written, sends
// `keys` and reads until the program ends; with no keys it is killed at the marker.
SessionResult RunInPty(const std::string& binary, const std::filesystem::path& dir,
                       const std::string& marker, const std::string& keys,
                       const std::string& printer = "");

// Wall time in microseconds of `cat` of `files` into /dev/null, started the same way.
double CatTime(const std::filesystem::path& dir, const std::vector<std::string>& files);

}  // namespace qs::bench
