// The open-order flows, timed key by key in the bench's own process.
#include "bench/open_order_flows.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <utility>
#include <vector>

#include "bench/counting_io.h"
#include "bench/shop_fixture.h"
#include "console/system.h"
#include "model/data_files.h"
#include "ordering/ordering.h"
#include "program/program.h"
#include "storage/records.h"
#include "storage/text_files.h"

namespace qs::bench {

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

// Orders of ten lines for items 1 to 100 (on order in the shop), numbered in turn and
// starting over after 90000, each placed eleven records past the end of the one before,
// as order entry places them; the last order's lines are closed, received long ago.
void WriteOpenLines(const fs::path& dir, long lines) {
  std::string bytes;
  bytes.reserve(static_cast<std::size_t>(lines / 10 * 20 + 10) * kOpenLineLen);
  for (long k = 0; k < lines; ++k) {
    if (k % 10 == 0 && k > 0) bytes.append(10 * kOpenLineLen, '\0');
    OpenOrderLine l;
    SetLeft(l.LITEM, std::to_string(k % 100 + 1));
    SetLeft(l.LDATE, "12/20/26");
    SetLeft(l.LPONO, std::to_string(k / 10 % 90000 + 1));
    SetLeft(l.LSUPP, std::to_string(k / 10 % 20 + 1));
    SetLeft(l.LQTY, "12");
    l.LSTAT[0] = k >= lines - 10 ? ' ' : 'A';
    bytes.append(reinterpret_cast<const char*>(&l), sizeof l);
  }
  bytes.resize((bytes.size() + 127) / 128 * 128, '\0');
  std::ofstream(dir / "OPENPO.DAT", std::ios::binary | std::ios::trunc) << bytes;
  WriteLpoFile(dir / kLpoName, 95000);
}

// Times the work of each key: from the return of one key to the request of the next.
class TimedIo : public CountingIo {
 public:
  int ReadKey() override {
    const Clock::time_point asked = Clock::now();
    if (keys_read > 0)
      key_ms.push_back(std::chrono::duration<double, std::milli>(asked - took_).count());
    int key = CountingIo::ReadKey();
    took_ = Clock::now();
    return key;
  }
  std::vector<double> key_ms;  // the work of key 1, 2, ... of the script

 private:
  Clock::time_point took_;
};

constexpr const char* kCompaction = "the compaction on leaving";

struct Flow {
  const char* name;
  // The keys from the order/receive menu on, and a name for each key that can be slow.
  std::vector<std::pair<std::string, const char*>> steps;
  const char* ends_on;  // a text of the screen the keys end on
};

const std::vector<Flow>& Flows() {
  static const std::vector<Flow> flows = {
      {"open purchase-order list",
       {{"4", "the list"}, {"\r", "back to the menu"}},
       "ORDER/RECEIVE MENU"},
      {"receiving",
       {{"2", "the list"},
        {"7\r", "the order's lines"},
        {"1\r", "the receiving screen"},
        {"12\r", "the quantity"},
        {"Y", "the receipt posted"},
        {"0\r", "the list again"},
        {"0\r", kCompaction}},
       "ORDER/RECEIVE MENU"},
      {"purchase order",
       {{"3", "where the order goes"},
        {"N", "first question"},
        {"N", "second question"},
        {"3\r", "the supplier"},
        {std::string("PART-0337") + "\r", "the stock number"},
        {"Y", "the item confirmed"},
        {"5\r", "the line filed"},
        {"LL\r", "the listing"},
        {"\r", "back to the order"},
        {"E\r", "the order completed"},
        {"Q", kCompaction}},
       "ORDER/RECEIVE MENU"},
      // 128 items to reorder: eight full pages, then the last one.
      {"reorder list into order creation",
       {{"1", "the hardcopy question"},
        {"N", "the reorder list"},
        {"\r\r\r\r\r\r\r\r", "its pages"},
        {"\r", "on into order creation"},
        {"Q", kCompaction}},
       "ORDER/RECEIVE MENU"},
  };
  return flows;
}

double ReadWholeMs(const fs::path& path) {
  std::vector<double> runs;
  std::string buf(1 << 20, '\0');
  for (int i = 0; i < 5; ++i) {
    Clock::time_point t0 = Clock::now();
    int fd = ::open(path.c_str(), O_RDONLY);
    while (::read(fd, buf.data(), buf.size()) > 0) {
    }
    ::close(fd);
    runs.push_back(std::chrono::duration<double, std::milli>(Clock::now() - t0).count());
  }
  std::sort(runs.begin(), runs.end());
  return runs[runs.size() / 2];
}

// The least a compaction must do besides reading: the file's bytes written anew and flushed.
double RewriteMs(const fs::path& path) {
  std::string bytes(static_cast<std::size_t>(fs::file_size(path)), '\0');
  {
    std::ifstream in(path, std::ios::binary);
    in.read(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  }
  const fs::path copy = path.parent_path() / "COPY.DAT";
  std::vector<double> runs;
  for (int i = 0; i < 3; ++i) {
    Clock::time_point t0 = Clock::now();
    int fd = ::open(copy.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    for (std::size_t at = 0; at < bytes.size();) {
      ssize_t n = ::write(fd, bytes.data() + at, bytes.size() - at);
      if (n <= 0) break;
      at += static_cast<std::size_t>(n);
    }
    ::fsync(fd);
    ::close(fd);
    runs.push_back(std::chrono::duration<double, std::milli>(Clock::now() - t0).count());
    ::unlink(copy.c_str());
  }
  std::sort(runs.begin(), runs.end());
  return runs[runs.size() / 2];
}

}  // namespace

namespace {

struct Run {
  double worst_ms = 0;
  std::string worst_key;
  double worst_other_ms = 0;  // the slowest key that does not compact the file
};

// One run of the flow on a fresh shop.
Run RunFlow(const Flow& flow, long lines, FlowFigure& fig) {
  fs::path dir = TempFolder("openpo");
  WriteShop(dir);
  WriteOpenLines(dir, lines);
  fig.reference_ms = ReadWholeMs(dir / "OPENPO.DAT");
  fig.rewrite_ms = RewriteMs(dir / "OPENPO.DAT");
  Run run;
  {
    TimedIo io;
    System sys(&io, dir);
    io.Watch(&sys.screen);
    sys.chk = ReadSettingsFile(sys.File(kChkName));
    sys.machine = ReadInstallationFile(sys.File(kMachineName));
    OpenRecordFiles(sys);
    ScanItemsCounted(sys);
    sys.TodayDate = "12/21/26";
    std::string keys;
    std::vector<const char*> step_of_key;  // the step each key belongs to
    for (const auto& [k, what] : flow.steps) {
      keys += k;
      step_of_key.resize(keys.size(), what);
    }
    ::sync();  // the shop's own write-back is not counted against the flow
    io.Keys(keys);
    try {
      OrderReceiveMenu(sys);
    } catch (const ScriptEnd&) {
    }
    // The wait for the key after the script ends the last step's work.
    for (std::size_t k = 0; k < io.key_ms.size() && k < step_of_key.size(); ++k) {
      const double ms = io.key_ms[k];
      if (ms > run.worst_ms) {
        run.worst_ms = ms;
        run.worst_key = step_of_key[k];
      }
      if (step_of_key[k] != std::string(kCompaction))
        run.worst_other_ms = std::max(run.worst_other_ms, ms);
    }
    if (io.key_ms.size() != keys.size() ||
        sys.screen.Dump().find(flow.ends_on) == std::string::npos ||
        sys.OpenOrdersCompacted != (std::string(flow.steps.back().second) == kCompaction)) {
      std::fprintf(stderr, "%s at %ld lines went astray after %ld keys\n", flow.name, lines,
                   io.keys_read);
      run.worst_key = "astray";
    }
    CloseRecordFiles(sys);
  }
  fs::remove_all(dir);
  return run;
}

}  // namespace

std::vector<FlowFigure> MeasureOpenOrderFlows(const std::vector<long>& sizes) {
  // The machine is shared: each figure is the median of five runs.
  constexpr int kRuns = 5;
  std::vector<FlowFigure> out;
  for (long lines : sizes) {
    for (const Flow& flow : Flows()) {
      FlowFigure fig;
      fig.flow = flow.name;
      fig.lines = lines;
      std::vector<Run> runs;
      runs.reserve(kRuns);
      for (int i = 0; i < kRuns; ++i) runs.push_back(RunFlow(flow, lines, fig));
      std::vector<double> others;
      others.reserve(kRuns);
      for (const Run& r : runs) others.push_back(r.worst_other_ms);
      std::sort(others.begin(), others.end());
      fig.worst_other_ms = others[kRuns / 2];
      std::sort(runs.begin(), runs.end(),
                [](const Run& a, const Run& b) { return a.worst_ms < b.worst_ms; });
      fig.worst_key_ms = runs[kRuns / 2].worst_ms;
      fig.worst_key = runs[kRuns / 2].worst_key;
      for (const Run& r : runs) {
        if (r.worst_key == "astray") fig.worst_key = "astray";
      }
      out.push_back(fig);
    }
  }
  return out;
}

}  // namespace qs::bench
