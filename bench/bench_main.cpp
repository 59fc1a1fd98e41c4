// `make bench`: the routines under Google Benchmark, then the whole flows on the real
// binary, and the table of every figure against the reference measured in the same run.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <ctime>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "bench/commit_flush.h"
#include "bench/counting_io.h"
#include "bench/day_script.h"
#include "bench/history_flows.h"
#include "bench/open_order_flows.h"
#include "bench/pty_session.h"
#include "bench/shop_fixture.h"
#include "bench/web_bench.h"
#include "console/console.h"
#include "console/system.h"
#include "model/data_files.h"
#include "model/item_store.h"
#include "model/sort_stock_numbers.h"
#include "printer/pdf_writer.h"
#include "printer/printer_port.h"
#include "program/program.h"
#include "reports/item_report.h"
#include "storage/change_counter.h"

namespace qs::bench {
namespace {

namespace fs = std::filesystem;

// The slots the lookup and sort benchmarks fill.
constexpr int kFilledSlots = 1000;

// A System over a folder of the benchmark shop, as start-up leaves it.
struct Shop {
  explicit Shop(const char* tag, int items = kItems)
      : dir(TempFolder(tag)), io((dir / "PRINTER.TXT").string()), sys(&io, dir) {
    WriteShop(dir, items);
    sys.chk = ReadSettingsFile(sys.File(kChkName));
    sys.machine = ReadInstallationFile(sys.File(kMachineName));
    OpenRecordFiles(sys);
    ScanItemsCounted(sys);
    sys.TodayDate = "12/21/26";
  }
  ~Shop() {
    CloseRecordFiles(sys);
    std::error_code ec;
    fs::remove_all(dir, ec);
  }
  // Every one of the first 1000 slots holds a stock number.
  void FillIndex() {
    for (int s = 1; s <= kFilledSlots; ++s) {
      sys.StockIndex[s] = StockNumberOf(s);
      sys.StockIndex[s].resize(kStockNumberLen, ' ');
    }
    sys.ItemCount = kFilledSlots;
  }
  fs::path dir;
  CountingIo io;
  System sys;
};

std::vector<std::string> IndexCopy(const System& sys) {
  return {sys.StockIndex.begin() + 1, sys.StockIndex.begin() + 1 + sys.ItemCount};
}

void BM_FindSlotLast(benchmark::State& state) {
  Shop shop("lookup");
  shop.FillIndex();
  const std::string last = shop.sys.StockIndex[kFilledSlots];
  RecordNumber slot = 0;
  for (auto _ : state) {
    slot = FindSlot(shop.sys, last);
    benchmark::DoNotOptimize(slot);
  }
  if (slot != kFilledSlots) state.SkipWithError("the last slot was not found");
}
BENCHMARK(BM_FindSlotLast);

// Reference: std::find over the same 1000 strings.
void BM_RefFindInVector(benchmark::State& state) {
  Shop shop("find");
  shop.FillIndex();
  std::vector<std::string> v = IndexCopy(shop.sys);
  const std::string last = v.back();
  for (auto _ : state) {
    // The copy is the reference's share of the work the lookup does with its typed text.
    std::string text = last;  // NOLINT(performance-unnecessary-copy-initialization)
    auto it = std::find(v.begin(), v.end(), text);
    benchmark::DoNotOptimize(it);
  }
}
BENCHMARK(BM_RefFindInVector);

void BM_SortStockNumbers(benchmark::State& state) {
  Shop shop("sort");
  shop.FillIndex();
  auto sorted = std::make_unique<SortedStockNumbers>();
  for (auto _ : state) {
    SortStockNumbers(shop.sys, *sorted);
    benchmark::DoNotOptimize(&(*sorted)[1]);
  }
  if (!std::is_sorted(sorted->begin() + 1, sorted->end())) state.SkipWithError("not sorted");
}
BENCHMARK(BM_SortStockNumbers);

// Reference: std::sort of a copy of the same 1000 strings.
void BM_RefStdSort(benchmark::State& state) {
  Shop shop("stdsort");
  shop.FillIndex();
  const std::vector<std::string> v = IndexCopy(shop.sys);
  for (auto _ : state) {
    std::vector<std::string> copy = v;
    std::sort(copy.begin(), copy.end());
    benchmark::DoNotOptimize(copy.data());
  }
}
BENCHMARK(BM_RefStdSort);

void BM_MasterList(benchmark::State& state) {
  Shop shop("master");
  long long before = 0;
  for (auto _ : state) {
    state.PauseTiming();
    shop.io.RestartPrinter();
    before = shop.io.printed_bytes;
    state.ResumeTiming();
    PrintItemReport(shop.sys, ReportKind::kMasterList, 'Y');
  }
  state.counters["bytes"] = static_cast<double>(shop.io.printed_bytes - before);
}
BENCHMARK(BM_MasterList)->Unit(benchmark::kMicrosecond);

// The benchmark shop's Io with the printer a real destination of the printer port.
class PortIo : public CountingIo {
 public:
  explicit PortIo(const std::string& destination)
      : port_(destination, Paper::kLetter, [] { return ClockReading{2026, 12, 21, 9, 30, 0}; }) {}
  void PrinterWrite(std::string_view bytes) override { port_.Write(bytes); }
  void PrinterEnd() override { port_.End(); }

 private:
  PrinterPort port_;
};

// The master inventory list through the printer port to `destination` (relative to the shop).
void MasterListThroughPort(benchmark::State& state, const char* tag, bool pdf) {
  Shop shop(tag);
  const fs::path out = shop.dir / (pdf ? "pdf" : "PRINTER.TXT");
  PortIo io((pdf ? "pdf:" : "") + out.string());
  shop.sys.io = &io;
  shop.sys.printer.set_io(&io);
  for (auto _ : state) {
    PrintItemReport(shop.sys, ReportKind::kMasterList, 'Y');
    state.PauseTiming();
    std::error_code ec;
    fs::remove_all(out, ec);
    state.ResumeTiming();
  }
}
void BM_MasterListFileDestination(benchmark::State& state) {
  MasterListThroughPort(state, "masterfile", false);
}
BENCHMARK(BM_MasterListFileDestination)->Unit(benchmark::kMillisecond);
void BM_MasterListPdf(benchmark::State& state) {
  MasterListThroughPort(state, "masterpdf", true);
}
BENCHMARK(BM_MasterListPdf)->Unit(benchmark::kMillisecond);

std::string ReadWhole(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::stringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

// Reference: the same report's bytes written to a file at once, after reading both item
// files whole: the file work the report cannot do without.
void BM_RefReportFileWork(benchmark::State& state) {
  Shop shop("masterref");
  PrintItemReport(shop.sys, ReportKind::kMasterList, 'Y');
  shop.io.RestartPrinter();
  const std::string report = ReadWhole(shop.dir / "PRINTER.TXT");
  const fs::path out = shop.dir / "COPY.TXT";
  for (auto _ : state) {
    benchmark::DoNotOptimize(ReadWhole(shop.dir / "INVENT.DAT"));
    benchmark::DoNotOptimize(ReadWhole(shop.dir / "INVENT2.DAT"));
    std::FILE* f = std::fopen(out.c_str(), "wb");
    std::fwrite(report.data(), 1, report.size(), f);
    std::fclose(f);
  }
}
BENCHMARK(BM_RefReportFileWork)->Unit(benchmark::kMicrosecond);

// What a commit adds for the readers beside the program: the change counter made odd and
// even again.
void BM_ChangeCounter(benchmark::State& state) {
  const fs::path dir = TempFolder("counter");
  for (auto _ : state) {
    ChangeStarts(dir);
    ChangeEnds(dir);
  }
  fs::remove_all(dir);
}
BENCHMARK(BM_ChangeCounter)->Unit(benchmark::kMicrosecond);

// Keeps each benchmark's time per iteration for the table.
class Keeper : public benchmark::ConsoleReporter {
 public:
  std::map<std::string, double> ns;  // CPU nanoseconds per iteration
  void ReportRuns(const std::vector<Run>& runs) override {
    for (const Run& r : runs) {
      double per_unit = benchmark::GetTimeUnitMultiplier(r.time_unit);
      ns[r.benchmark_name()] = r.GetAdjustedCPUTime() / per_unit * 1e9;
    }
    ConsoleReporter::ReportRuns(runs);
  }
};

double Median(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  return v.empty() ? 0 : v[v.size() / 2];
}

struct Row {
  std::string figure, reference, goal, result;
};

std::string Format(const char* fmt, double a, double b = 0) {
  char buf[160];
  std::snprintf(buf, sizeof buf, fmt, a, b);
  return buf;
}

// The routines against their references, from the Google Benchmark run.
void AddRoutineRows(std::map<std::string, double>& ns, std::vector<Row>& rows) {
  rows.push_back(
      {"FindSlot, last of 1000 slots: " + Format("%.2f us", ns["BM_FindSlotLast"] / 1e3),
       "std::find over the same strings: " + Format("%.2f us", ns["BM_RefFindInVector"] / 1e3),
       "none", Format("%.1fx the reference", ns["BM_FindSlotLast"] / ns["BM_RefFindInVector"])});
  rows.push_back({"SortStockNumbers, 1000 stock numbers: " +
                      Format("%.1f us", ns["BM_SortStockNumbers"] / 1e3),
                  "std::sort of a copy: " + Format("%.1f us", ns["BM_RefStdSort"] / 1e3), "none",
                  Format("%.1fx the reference", ns["BM_SortStockNumbers"] / ns["BM_RefStdSort"])});
  rows.push_back({"Master inventory list, 999 items, to a file: " +
                      Format("%.0f us", ns["BM_MasterList"] / 1e3),
                  "reading the item files, writing the same bytes: " +
                      Format("%.0f us", ns["BM_RefReportFileWork"] / 1e3),
                  "none",
                  Format("%.1fx the reference", ns["BM_MasterList"] / ns["BM_RefReportFileWork"])});
  {
    const double pdf_ms = ns["BM_MasterListPdf"] / 1e6;
    const double file_ms = ns["BM_MasterListFileDestination"] / 1e6;
    const bool met = pdf_ms < 10 * file_ms && pdf_ms < 200;
    rows.push_back({"Master inventory list, 999 items, to pdf:DIR: " + Format("%.1f ms", pdf_ms),
                    "the same to the file destination: " + Format("%.1f ms", file_ms),
                    "under 10x and under 200 ms",
                    Format("%.1fx, ", pdf_ms / file_ms) + (met ? "met" : "missed")});
  }
}

// Start-up to the title screen against cat of the same files, taken in turns by the small
// timer process (bench/startup_timer.cpp); false when start-up never got there.
bool AddStartupRows(std::vector<Row>& rows, double& start_cpu_us) {
  fs::path shop = TempFolder("startup");
  WriteShop(shop);
  ::sync();
  const std::string command =
      std::string("'") + QS_STARTUP_TIMER + "' '" + QS_BINARY + "' '" + shop.string() + "' 21";
  double start_us = 0, cat_us = 0;
  FILE* timer = ::popen(command.c_str(), "r");
  bool read =
      timer != nullptr && std::fscanf(timer, "%lf %lf %lf", &start_us, &cat_us, &start_cpu_us) == 3;
  if (timer != nullptr && ::pclose(timer) != 0) read = false;
  fs::remove_all(shop);
  if (!read) {
    std::fprintf(stderr, "the start-up timer gave no figures\n");
    return false;
  }
  // The goal: at most half as long again as cat of the files start-up reads.
  constexpr double kStartupGoal = 1.5;
  rows.push_back(
      {"Start-up to the title screen, 999 items, 1000 open lines: " + Format("%.0f us", start_us),
       "cat INVENT.DAT INVENT2.DAT OPENPO.DAT >/dev/null: " + Format("%.0f us", cat_us),
       "at most 1.5x",
       Format("%.2fx: ", start_us / cat_us) +
           (start_us <= kStartupGoal * cat_us ? "met" : "missed")});
  return true;
}

// The day's work in this process: what the terminal back end would send, against redraws;
// false when the script went astray.
bool AddDayInProcessRows(std::vector<Row>& rows, const std::string& keys) {
  const double key_count = static_cast<double>(keys.size());
  {
    fs::path day = TempFolder("day");
    WriteShop(day, kDayItems);
    CountingIo io((day / "PRINTER.TXT").string());
    qs::System sys(&io, day);
    io.Watch(&sys.screen);
    io.Keys(keys);
    std::clock_t c0 = std::clock();
    qs::RunProgram(sys);
    double cpu_us = static_cast<double>(std::clock() - c0) * 1e6 / CLOCKS_PER_SEC;
    if (io.ran_out || io.keys_read != static_cast<long>(keys.size())) {
      std::fprintf(stderr, "the day's script went astray after %ld keys\n", io.keys_read);
      return false;
    }
    double cells = static_cast<double>(io.every_cell_bytes);
    double redraw = static_cast<double>(io.redraw_bytes);
    double frames = static_cast<double>(io.frame_bytes);
    rows.push_back(
        {"Bytes to the terminal, the day's work (" + Format("%.0f keys): ", key_count) +
             Format("%.0f", frames),
         "every cell written at each key: " + Format("%.0f", cells), "at most 10%",
         Format("%.1f%%: ", 100 * frames / cells) + (frames <= 0.1 * cells ? "met" : "missed")});
    rows.push_back({"The same bytes",
                    "cleared, then only the cells not blank: " + Format("%.0f", redraw),
                    "(for comparison)", Format("%.1f%%", 100 * frames / redraw)});
    // The renderer before it read terminfo (absolute moves, every cell of a run sent) wrote
    // this many bytes for the same day on the same xterm.
    constexpr double kFixedSequenceBytes = 32595;
    rows.push_back(
        {"The same bytes again",
         "the renderer with fixed xterm sequences: " + Format("%.0f", kFixedSequenceBytes),
         "at most 85%",
         Format("%.1f%%: ", 100 * frames / kFixedSequenceBytes) +
             (frames <= 0.85 * kFixedSequenceBytes ? "met" : "missed")});
    rows.push_back({"Bytes per screen change on xterm-256color: " +
                        Format("%.1f", frames / static_cast<double>(io.frames_changed)),
                    Format("the day's %.0f changes", static_cast<double>(io.frames_changed)),
                    "(for comparison)", ""});
    rows.push_back(
        {"CPU per key in this process (no terminal): " + Format("%.1f us", cpu_us / key_count), "",
         "(for comparison)", ""});
    fs::remove_all(day);
  }

  return true;
}

// The same day drawn for terminals with fewer capabilities: vt100 has no column or row
// moves, no repeat and no cursor hiding; linux has all but the repeat.
void AddOtherTerminalRows(std::vector<Row>& rows, const std::string& keys) {
  for (const char* term : {"vt100", "linux"}) {
    fs::path day = TempFolder("day");
    WriteShop(day, kDayItems);
    CountingIo io((day / "PRINTER.TXT").string(), term);
    qs::System sys(&io, day);
    io.Watch(&sys.screen);
    io.Keys(keys);
    qs::RunProgram(sys);
    double frames = static_cast<double>(io.frame_bytes);
    rows.push_back({std::string("Bytes per screen change on ") + term + ": " +
                        Format("%.1f", frames / static_cast<double>(io.frames_changed)),
                    Format("the day's %.0f bytes over ", frames) +
                        Format("%.0f changes", static_cast<double>(io.frames_changed)),
                    "(for comparison)", ""});
    fs::remove_all(day);
  }
}

// The same day in the real binary in a pseudo-terminal, once what the runs before wrote is
// on the disk (its write-back would be counted against the program); false when it did not
// end by itself.
bool AddDayInTerminalRows(std::vector<Row>& rows, const std::string& keys, double start_cpu_us) {
  const double key_count = static_cast<double>(keys.size());
  ::sync();
  std::vector<double> cpu;
  long peak = 0;
  std::size_t pty_bytes = 0;
  for (int i = 0; i < 7; ++i) {
    fs::path day = TempFolder("pty");
    WriteShop(day, kDayItems);
    std::string rest = keys.substr(1);
    SessionResult s = RunInPty(QS_BINARY, day, "[Y/N]", "Y" + rest);
    fs::remove_all(day);
    if (!s.exited) {
      std::fprintf(stderr, "the day's work in the terminal did not end by itself\n");
      return false;
    }
    cpu.push_back(s.cpu_us / key_count);
    peak = std::max(peak, s.peak_rss_kib);
    pty_bytes = s.output.size();
  }
  double cpu_per_key = Median(cpu);
  rows.push_back({"Bytes the real binary wrote to its terminal, same day: " +
                      Format("%.0f", static_cast<double>(pty_bytes)),
                  "", "(for comparison)", ""});
  rows.push_back(
      {"CPU per key, the real binary, start-up to exit: " + Format("%.1f us", cpu_per_key), "",
       "under 100 us", cpu_per_key < 100 ? "met" : "missed"});
  rows.push_back({"CPU of start-up alone (to the title screen): " + Format("%.0f us", start_cpu_us),
                  "", "(for comparison)", ""});
  rows.push_back({"Peak resident memory: " + Format("%.2f MiB", static_cast<double>(peak) / 1024.0),
                  "", "under 8 MiB", peak < 8 * 1024 ? "met" : "missed"});

  // The same day with its two item reports made as PDF files: the PDF module, cairo and
  // fontconfig loaded, and the jobs' pages.
  long pdf_peak = 0;
  for (int i = 0; i < 7; ++i) {
    fs::path day = TempFolder("ptypdf");
    WriteShop(day, kDayItems);
    SessionResult s =
        RunInPty(QS_BINARY, day, "[Y/N]", "Y" + keys.substr(1), "pdf:" + (day / "pdf").string());
    fs::remove_all(day);
    if (!s.exited) {
      std::fprintf(stderr, "the day's work printing to PDF did not end by itself\n");
      return false;
    }
    pdf_peak = std::max(pdf_peak, s.peak_rss_kib);
  }
  rows.push_back({"Peak resident memory, the same day printing to pdf:DIR: " +
                      Format("%.2f MiB", static_cast<double>(pdf_peak) / 1024.0),
                  "", "under 8 MiB", pdf_peak < 8 * 1024 ? "met" : "missed"});
  return true;
}

// The history commands over a year of lines against cat of the file; false when one failed.
bool AddHistoryRows(std::vector<Row>& rows) {
  HistoryFigures h;
  if (!MeasureHistory(QS_BINARY, h)) {
    std::fprintf(stderr, "a history command failed\n");
    return false;
  }
  const std::string file = Format("%.0f lines, %.1f MB", static_cast<double>(h.lines), h.megabytes);
  const std::string cat = "cat HISTORY.CSV >/dev/null: " + Format("%.1f ms", h.cat_ms);
  rows.push_back(
      {"history, " + file + ": " + Format("%.1f ms", h.history_ms) +
           Format("; peak memory %.0f KiB (%.0f KiB over a tenth of the lines)",
                  static_cast<double>(h.whole_peak_kib), static_cast<double>(h.tenth_peak_kib)),
       cat, "under 200 ms, memory flat",
       Format("%.1fx the reference, ", h.history_ms / h.cat_ms) +
           (h.history_ms < 200 && h.whole_peak_kib < h.tenth_peak_kib + 1024 ? "met" : "missed")});
  rows.push_back({"export items --as-of, " + file + ": " + Format("%.1f ms", h.as_of_ms), cat,
                  "under 300 ms",
                  Format("%.1fx the reference, ", h.as_of_ms / h.cat_ms) +
                      (h.as_of_ms < 300 ? "met" : "missed")});
  return true;
}

// The web view: its item list against reading the files, many clients, its memory.
void AddWebRows(std::vector<Row>& rows, std::map<std::string, double>& ns) {
  if (ns.count("BM_ChangeCounter") != 0) {
    rows.push_back({"A commit's change counter, made odd and even again: " +
                        Format("%.1f us", ns["BM_ChangeCounter"] / 1e3),
                    "", "under 1 ms, no flush",
                    ns["BM_ChangeCounter"] < 1e6 ? "met (it is never flushed)" : "missed"});
  }
  const WebFigures f = MeasureWeb();
  rows.push_back({"Web view, / for 1,000 items, the state in hand: " + Format("%.2f ms", f.page_ms),
                  "the four record files read: " + Format("%.2f ms", f.read_ms), "under 10 ms",
                  f.page_ms < 10 ? "met" : "missed"});
  rows.push_back({"Web view, / for 1,000 items, the state read afresh first: " +
                      Format("%.2f ms", f.page_fresh_ms),
                  "", "under 10 ms", f.page_fresh_ms < 10 ? "met" : "missed"});
  if (!f.started) {
    rows.push_back({"Web view, serve", "", "starts", "missed: it did not start"});
    return;
  }
  rows.push_back({"Web view, " +
                      Format("%.0f clients at once, %.0f pages", static_cast<double>(f.clients),
                             static_cast<double>(f.requests)) +
                      " of 1,000 items: " + Format("%.0f errors", static_cast<double>(f.errors)),
                  "", "no error", f.errors == 0 ? "met" : "missed"});
  rows.push_back({"Web view, peak resident memory of serve: " + Format("%.2f MiB", f.peak_mib), "",
                  "under 16 MiB", f.peak_mib < 16 ? "met" : "missed"});
  const double change = f.key_cpu_served_us / f.key_cpu_alone_us - 1;
  rows.push_back(
      {"CPU per key, the real binary, while serve answers " +
           Format("%.0f requests a second: %.1f us", f.served_per_second, f.key_cpu_served_us),
       "the same day alone: " + Format("%.1f us", f.key_cpu_alone_us), "unchanged (within 10%)",
       Format("%+.0f%%: ", change * 100) + (change < 0.10 ? "met" : "missed")});
}

// A receipt with every flush slowed to 20 ms. The earlier protocol cannot be run beside this
// one, so its figure is the same work without the delay plus 20 ms for each flush it made
// there (counted from its code: the change 7, JOURNAL.TMP, the folder after its rename,
// INVENT.DAT, INVENT2.DAT, OPENPO.DAT, HISTORY.CSV and the folder after its removal; the
// compaction 3, the copy's name, the copy and the folder after its rename).
std::string Flushes(long n) {
  return Format("%.0f", static_cast<double>(n)) + (n == 1 ? " flush" : " flushes");
}

bool AddCommitRows(std::vector<Row>& rows) {
  constexpr long kEarlierReceiptFlushes = 7;
  constexpr long kEarlierCompactionFlushes = 3;
  CommitFigure f;
  if (!MeasureReceiptCommit(f)) return false;
  const double earlier_receipt = f.receipt_fast_ms + kEarlierReceiptFlushes * f.delay_ms;
  const double earlier_compaction = f.compaction_fast_ms + kEarlierCompactionFlushes * f.delay_ms;
  rows.push_back({"A receipt posted, each flush 20 ms: " + Format("%.1f ms", f.receipt_ms) + " (" +
                      Flushes(f.receipt_flushes) + ")",
                  "the earlier protocol: " + Format("%.1f ms", earlier_receipt) + " (" +
                      Flushes(kEarlierReceiptFlushes) + "; computed, not run)",
                  "at most 2 flushes", f.receipt_flushes <= 2 ? "met" : "missed"});
  rows.push_back(
      {"Receiving left, its compaction, each flush 20 ms: " + Format("%.1f ms", f.compaction_ms) +
           " (" + Flushes(f.compaction_flushes) + ")",
       "the earlier protocol: " + Format("%.1f ms", earlier_compaction) + " (" +
           Flushes(kEarlierCompactionFlushes) + "; computed, not run)",
       "at most 1 flush", f.compaction_flushes <= 1 ? "met" : "missed"});
  rows.push_back({"The same receipt without the delay: " + Format("%.1f ms", f.receipt_fast_ms) +
                      "; its compaction: " + Format("%.1f ms", f.compaction_fast_ms),
                  "", "(for comparison)", ""});
  return true;
}

// Rows of the table without its heading, for a figure run alone.
void PrintRows(const std::vector<Row>& rows) {
  for (const Row& r : rows) {
    std::printf("| %s | %s | %s | %s |\n", r.figure.c_str(), r.reference.c_str(), r.goal.c_str(),
                r.result.c_str());
  }
}

// --startup: the start-up figure alone.
int StartupAlone() {
  std::vector<Row> startup;
  double start_cpu_us = 0;
  if (!AddStartupRows(startup, start_cpu_us)) return 1;
  startup.push_back(
      {"CPU of start-up alone (to the title screen): " + Format("%.0f us", start_cpu_us), "",
       "(for comparison)", ""});
  PrintRows(startup);
  return 0;
}

// --memory: the day in the real binary alone: its bytes, CPU per key and both peak memory
// figures (the start-up's CPU, which it reports beside them, is not measured here).
int MemoryAlone() {
  std::vector<Row> rows;
  if (!AddDayInTerminalRows(rows, kDayScript, 0)) return 1;
  std::erase_if(rows, [](const Row& r) { return r.figure.rfind("CPU of start-up", 0) == 0; });
  PrintRows(rows);
  return 0;
}

// The commit's figures alone; 1 when a run went astray.
int PrintCommitRows() {
  std::vector<Row> commit;
  if (!AddCommitRows(commit)) return 1;
  PrintRows(commit);
  return 0;
}

}  // namespace
}  // namespace qs::bench

int main(int argc, char** argv) {
  using namespace qs::bench;
  // --routines: Google Benchmark alone, for profiling one routine; --open-orders: the
  // open-order flows alone; --startup: the start-up figure alone; --history: the history
  // commands alone; --memory: the day in the real binary alone; --commit: a receipt on a slow
  // disk alone.
  bool routines_only = argc > 1 && std::string(argv[argc - 1]) == "--routines";
  if (routines_only) --argc;
  if (argc > 1 && std::string(argv[argc - 1]) == "--startup") return StartupAlone();
  if (argc > 1 && std::string(argv[argc - 1]) == "--memory") return MemoryAlone();
  bool open_orders_only = argc > 1 && std::string(argv[argc - 1]) == "--open-orders";
  if (open_orders_only) --argc;
  const bool history_only = argc > 1 && std::string(argv[argc - 1]) == "--history";
  if (argc > 1 && std::string(argv[argc - 1]) == "--commit") return PrintCommitRows();
  std::vector<Row> rows;
  auto open_order_rows = [&rows] {
    for (const FlowFigure& f : MeasureOpenOrderFlows()) {
      const bool at_goal = f.lines >= 1'000'000;
      rows.push_back(
          {"Slowest key, " + f.flow + ", " + Format("%.0f", static_cast<double>(f.lines)) +
               " open-order lines: " + Format("%.1f ms", f.worst_key_ms) + " (" + f.worst_key +
               "); besides the compaction: " + Format("%.1f ms", f.worst_other_ms),
           "OPENPO.DAT read whole: " + Format("%.1f ms", f.reference_ms) +
               "; written anew and flushed: " + Format("%.1f ms", f.rewrite_ms),
           at_goal ? "under 50 ms" : "(for comparison)",
           !at_goal                ? ""
           : f.worst_key_ms < 50   ? "met"
           : f.worst_other_ms < 50 ? "missed by the compaction alone"
                                   : "missed"});
    }
  };
  auto print_rows = [&rows] {
    std::printf("\n| Figure | Reference | Goal | Result |\n|---|---|---|---|\n");
    for (const Row& r : rows) {
      std::printf("| %s | %s | %s | %s |\n", r.figure.c_str(), r.reference.c_str(), r.goal.c_str(),
                  r.result.c_str());
    }
  };
  // --web: the web view's figures alone.
  if (argc > 1 && std::string(argv[argc - 1]) == "--web") {
    std::map<std::string, double> none;
    AddWebRows(rows, none);
    print_rows();
    return 0;
  }
  if (open_orders_only) {
    open_order_rows();
    print_rows();
    return 0;
  }
  if (history_only) {
    const bool measured = AddHistoryRows(rows);
    print_rows();
    return measured ? 0 : 1;
  }
  benchmark::Initialize(&argc, argv);
  Keeper keeper;
  benchmark::RunSpecifiedBenchmarks(&keeper);
  if (routines_only) return 0;
  AddRoutineRows(keeper.ns, rows);
  double start_cpu_us = 0;
  if (!AddStartupRows(rows, start_cpu_us)) return 1;
  const std::string keys = kDayScript;
  if (!AddDayInProcessRows(rows, keys)) return 1;
  AddOtherTerminalRows(rows, keys);
  if (!AddDayInTerminalRows(rows, keys, start_cpu_us)) return 1;
  open_order_rows();
  if (!AddHistoryRows(rows) || !AddCommitRows(rows)) return 1;
  AddWebRows(rows, keeper.ns);
  print_rows();
  return 0;
}
