// A receipt on a slow disk: the receiving screen's keys run in-process on the benchmark's shop
// (999 items, 1000 open lines), the work of the key that posts the receipt and of the one that
// leaves receiving (the compaction) timed, with every flush slowed and without.
#include "bench/commit_flush.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "bench/counting_io.h"
#include "bench/shop_fixture.h"
#include "bench/slow_flush.h"
#include "model/data_files.h"
#include "ordering/ordering.h"
#include "program/program.h"
#include "storage/text_files.h"
#include "tests/support/fault_seam.h"

namespace qs::bench {

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

// The work of each key: from the return of one key to the request of the next, and the
// flushes made meanwhile.
class KeyTimes : public CountingIo {
 public:
  int ReadKey() override {
    if (keys_read > 0) {
      ms.push_back(std::chrono::duration<double, std::milli>(Clock::now() - took_).count());
      flushes.push_back(FlushesCounted() - flushes_at_);
    }
    const int key = CountingIo::ReadKey();
    flushes_at_ = FlushesCounted();
    took_ = Clock::now();
    return key;
  }
  std::vector<double> ms;
  std::vector<long> flushes;

 private:
  Clock::time_point took_;
  long flushes_at_ = 0;
};

struct Run {
  double receipt_ms = 0, compaction_ms = 0;
  long receipt_flushes = 0, compaction_flushes = 0;
  bool astray = false;
};

// The keys from the order/receive menu: the list, order 7, its first line, all twelve
// received, posted; the list again, and receiving left.
constexpr const char* kKeys = "27\r1\r12\rY0\r0\r";
constexpr std::size_t kPostKey = 8;    // "Y": the work after it is the commit
constexpr std::size_t kLeaveKey = 12;  // the last "\r": the compaction

Run RunReceipt(long delay_us) {
  const fs::path dir = TempFolder("commit");
  WriteShop(dir);
  Run run;
  {
    KeyTimes io;
    System sys(&io, dir);
    io.Watch(&sys.screen);
    sys.chk = ReadSettingsFile(sys.File(kChkName));
    sys.machine = ReadInstallationFile(sys.File(kMachineName));
    OpenRecordFiles(sys);
    ScanItems(sys, [](long) {});
    sys.TodayDate = "12/21/26";
    io.Keys(kKeys);
    ArmFaults({});
    SetFlushDelayUs(delay_us);
    try {
      OrderReceiveMenu(sys);
    } catch (const ScriptEnd&) {
    }
    SetFlushDelayUs(0);
    DisarmFaults();
    run.astray = io.ms.size() <= kLeaveKey || !sys.OpenOrdersCompacted;
    if (!run.astray) {
      run.receipt_ms = io.ms[kPostKey];
      run.compaction_ms = io.ms[kLeaveKey];
      run.receipt_flushes = io.flushes[kPostKey];
      run.compaction_flushes = io.flushes[kLeaveKey];
    }
    CloseRecordFiles(sys);
  }
  fs::remove_all(dir);
  return run;
}

double Median(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  return v[v.size() / 2];
}

}  // namespace

bool MeasureReceiptCommit(CommitFigure& figure) {
  constexpr int kRuns = 5;
  for (long delay_us : {0L, static_cast<long>(figure.delay_ms * 1000)}) {
    std::vector<double> receipt, compaction;
    for (int k = 0; k < kRuns; ++k) {
      const Run run = RunReceipt(delay_us);
      if (run.astray) {
        std::fprintf(stderr, "the receipt went astray\n");
        return false;
      }
      receipt.push_back(run.receipt_ms);
      compaction.push_back(run.compaction_ms);
      figure.receipt_flushes = run.receipt_flushes;
      figure.compaction_flushes = run.compaction_flushes;
    }
    (delay_us == 0 ? figure.receipt_fast_ms : figure.receipt_ms) = Median(receipt);
    (delay_us == 0 ? figure.compaction_fast_ms : figure.compaction_ms) = Median(compaction);
  }
  return true;
}

}  // namespace qs::bench
