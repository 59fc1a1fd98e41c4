// A year of history for the benchmark shop, and the two history commands timed on it.
#include "bench/history_flows.h"

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "bench/pty_session.h"
#include "bench/shop_fixture.h"
#include "model/history.h"

namespace qs::bench {

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

// `lines` lines over the shop's items, spread over 2026: receipts, removals and order lines,
// each item's quantity carried from its last line.
void WriteHistory(const fs::path& dir, long lines) {
  // The file is opened for writing without append, so a second call on the same folder replaces
  // the earlier history instead of adding to it.
  std::ofstream out(dir / kHistoryName, std::ios::binary);
  out << HistoryHeader();
  // Indexed by slot, 1 to kItems, so element 0 stays unused; each item starts the year with 20 on
  // hand.
  std::vector<double> on_hand(kItems + 1, 20);
  static const char* kDays[] = {"01", "05", "09", "13", "17", "21", "25", "28"};
  for (long n = 0; n < lines; ++n) {
    // 7919 shares no factor with 999, so any 999 lines in a row touch each slot once, in scattered
    // order: n = 0 gives slot 1, n = 1 gives 7919 % 999 + 1 = 927.
    const int slot = static_cast<int>(n * 7919 % kItems) + 1;
    // Multiplying before dividing keeps the integer result in 1 to 12. With 100,000 lines, n =
    // 8333 is still month 1, n = 8334 starts month 2 and n = 99,999 falls in month 12.
    const int month = static_cast<int>(n * 12 / lines) + 1;
    const char* day = kDays[n % 8];
    char time[64], date[16];
    std::snprintf(time, sizeof time, "2026-%02d-%sT%02ld:%02ld:00+01:00", month, day, 8 + n % 10,
                  n % 60);
    std::snprintf(date, sizeof date, "%02d/%s/26", month, day);
    HistoryLine line;
    line.time = time;
    line.date = date;
    line.stock_number = StockNumberOf(slot);
    line.on_hand_before = on_hand[static_cast<std::size_t>(slot)];
    switch (n % 3) {
      case 0:
        line.change = HistoryKind::kReceipt;
        line.quantity = 12;
        line.order_number = std::to_string(n / 50 + 1);
        line.supplier = "7";
        line.detail = "delivery note " + std::to_string(40000 + n);
        break;
      case 1:
        line.change = HistoryKind::kRemoval;
        line.quantity = 9;
        line.detail = "counter sale, till 2";
        break;
      default:
        line.change = HistoryKind::kOrderLine;
        line.quantity = 24;
        line.order_number = std::to_string(n / 50 + 1);
        line.supplier = "7";
        line.detail = "ordered, not yet received, supplier asked";
        break;
    }
    // An order line leaves the stock as it was. The 12 and 9 below repeat the quantities set in
    // the switch and must change with them.
    double after = *line.on_hand_before;
    if (line.change == HistoryKind::kReceipt) after += 12;
    if (line.change == HistoryKind::kRemoval) after -= 9;
    line.on_hand_after = after;
    on_hand[static_cast<std::size_t>(slot)] = after;
    out << FormatHistoryLine(line);
  }
}

// A negative ms marks a run that failed; callers test for that before using either figure.
struct Run {
  double ms = -1;
  long peak_kib = 0;
};

// The binary with these arguments, its output thrown away: its wall time and peak memory.
Run RunBinary(const char* binary, const std::vector<std::string>& args) {
  std::vector<char*> argv;
  argv.push_back(const_cast<char*>(binary));
  for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);
  // The clock starts before the fork, so the figure covers process creation, exec and exit as well
  // as the command's own work.
  Clock::time_point t0 = Clock::now();
  pid_t pid = ::fork();
  if (pid == 0) {
    int null = ::open("/dev/null", O_WRONLY);
    ::dup2(null, STDOUT_FILENO);
    ::dup2(null, STDERR_FILENO);
    ::execv(binary, argv.data());
    ::_exit(127);
  }
  int status = 0;
  // wait4 reports the usage of this one child, so an earlier, larger child cannot raise the peak.
  rusage usage{};
  ::wait4(pid, &status, 0, &usage);
  Run r;
  // A failed exec ends the child with 127 and so lands here too, leaving ms at -1.
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) return r;
  r.ms = std::chrono::duration<double, std::milli>(Clock::now() - t0).count();
  r.peak_kib = usage.ru_maxrss;
  return r;
}

// Needs at least one value; for an even count it takes the upper of the two middle ones.
double Median(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  return v[v.size() / 2];
}

}  // namespace

bool MeasureHistory(const char* binary, HistoryFigures& f) {
  constexpr long kLines = 100'000;
  const fs::path shop = TempFolder("history");
  WriteShop(shop);
  WriteHistory(shop, kLines / 10);
  // One run is enough here, since only its peak memory is kept, to set against the peak over ten
  // times the lines.
  const Run tenth = RunBinary(binary, {"-d", shop.string(), "history"});
  WriteHistory(shop, kLines);
  ::sync();
  f.lines = kLines;
  f.megabytes = static_cast<double>(fs::file_size(shop / kHistoryName)) / (1024.0 * 1024.0);
  std::vector<double> history, as_of, cat;
  long peak = 0;
  // The three commands take turns within each round, so a change in the machine's load falls on
  // all of them alike.
  for (int i = 0; i < 9; ++i) {
    const Run h = RunBinary(binary, {"-d", shop.string(), "history"});
    const Run a =
        RunBinary(binary, {"-d", shop.string(), "export", "items", "--as-of", "2026-06-30"});
    if (h.ms < 0 || a.ms < 0 || tenth.ms < 0) {
      fs::remove_all(shop);
      return false;
    }
    history.push_back(h.ms);
    as_of.push_back(a.ms);
    peak = std::max(peak, h.peak_kib);
    // CatTime gives microseconds; the other figures are in milliseconds.
    cat.push_back(CatTime(shop, {kHistoryName}) / 1000.0);
  }
  f.history_ms = Median(history);
  f.as_of_ms = Median(as_of);
  f.cat_ms = Median(cat);
  f.tenth_peak_kib = tenth.peak_kib;
  f.whole_peak_kib = peak;
  fs::remove_all(shop);
  return true;
}

}  // namespace qs::bench
