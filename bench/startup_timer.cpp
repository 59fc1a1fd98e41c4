// The start-up figure's own small parent process: a fork copies the parent's page tables, so
// timed from the large benchmark process both the program and the `cat` it is held against
// would start slower, and their ratio would depend on the benchmark's size. This program
// holds nothing but the two runs.
//   quillstock_startup_timer BINARY DIR RUNS
// Starts BINARY in DIR in a pseudo-terminal RUNS times, each up to its title screen, and
// `cat` of the item files and OPENPO.DAT as often, in turns; prints the medians in
// microseconds: start-up, cat, the program's CPU time.
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "bench/pty_session.h"

namespace {

double Median(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  return v[v.size() / 2];
}

}  // namespace

int main(int argc, char* argv[]) {
  if (argc != 4 || std::atoi(argv[3]) < 1) {
    std::fputs("usage: quillstock_startup_timer BINARY DIR RUNS\n", stderr);
    return 2;
  }
  const std::string binary = argv[1];
  const std::string dir = argv[2];
  const int runs = std::atoi(argv[3]);
  std::vector<double> starts, cats, cpu;
  for (int i = 0; i < runs; ++i) {
    qs::bench::SessionResult s = qs::bench::RunInPty(binary, dir, "[Y/N]", "");
    if (s.to_marker_us < 0) {
      std::fputs("start-up never reached the title screen\n", stderr);
      return 1;
    }
    starts.push_back(s.to_marker_us);
    cpu.push_back(s.cpu_us);
    cats.push_back(qs::bench::CatTime(dir, {"INVENT.DAT", "INVENT2.DAT", "OPENPO.DAT"}));
  }
  std::printf("%.0f %.0f %.0f\n", Median(starts), Median(cats), Median(cpu));
  return 0;
}
