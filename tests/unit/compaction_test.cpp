// OpenOrderCompaction: open lines kept in order from record 1, the rest dropped.
#include <gtest/gtest.h>
#include <pthread.h>

#include <chrono>
#include <csignal>
#include <cstring>
#include <filesystem>
#include <future>
#include <string>
#include <thread>

#include "model/data_files.h"
#include "ordering/ordering.h"
#include "os/file_io.h"
#include "storage/records.h"
#include "tests/support/fault_seam.h"
#include "tests/support/harness.h"
#include "text/failure.h"

namespace qs {
namespace {

using test::Rig;

// Tests compaction by comparing whole files: a test writes OPENPO.DAT, starts the program on it,
// runs OpenOrderCompaction and reads the file's bytes again. The file is written before Start, so
// that the program opens the prepared lines. Line builds one order line in which only the item and
// the status vary; status A marks an open line. Other tests cover the replaced file being closed,
// the signal mask of a quiet thread, and failures at each disk operation.
std::string Line(const std::string& item, char stat) {
  return test::LineBytes(item, " 7", "5", stat, "3", "12/01/26");
}

TEST(Compaction, KeepsOpenLinesInOrderAndDropsClosedAndUnused) {
  Rig rig;
  rig.Install();
  // A record of 31 zero bytes, the length of one order line, stands for a place never used.
  std::string zero(31, '\0');
  rig.WriteBytes("OPENPO.DAT", test::Blocks(Line(" 1", 'A') + Line(" 2", ' ') + Line(" 3", 'A') +
                                            zero + Line(" 5", 'A')));
  rig.Start();
  rig.Run(OpenOrderCompaction);
  EXPECT_EQ(rig.Bytes("OPENPO.DAT"),
            test::Blocks(Line(" 1", 'A') + Line(" 3", 'A') + Line(" 5", 'A')));
  EXPECT_TRUE(rig.sys.OpenOrdersCompacted);
  EXPECT_EQ(rig.At(23, 78, 1), "*");
  EXPECT_FALSE(rig.Exists("HOLD.DAT"));
  // OPENPO.DAT is open again and usable.
  OpenOrderLine l;
  // Item 5 moved from record 5 to record 3, as two records before it were dropped.
  EXPECT_FALSE(rig.sys.openpo.Get(3, l));
  EXPECT_EQ(Field(l.LITEM), " 5    ");
}

// Whether this process still holds open an OPENPO.DAT whose name is gone.
bool HoldsAReplacedOpenOrderFile() {
  std::error_code ec;
  for (const auto& fd : std::filesystem::directory_iterator("/proc/self/fd", ec)) {
    // Linux adds "(deleted)" to the link of an open file whose name is gone. A descriptor closed
    // by another thread in the meantime gives an empty path, which matches nothing.
    std::string target = std::filesystem::read_symlink(fd.path(), ec).string();
    if (target.find("OPENPO.DAT (deleted)") != std::string::npos) return true;
  }
  return false;
}

TEST(Compaction, TheReplacedFileIsLetGoSoItsRoomIsFreed) {
  Rig rig;
  rig.Install();
  rig.WriteBytes("OPENPO.DAT", test::Blocks(Line(" 1", ' ') + Line(" 2", 'A')));
  rig.Start();
  rig.Run(OpenOrderCompaction);
  // Must hold first: had no replacement taken place, finding no deleted file below would prove
  // nothing.
  ASSERT_EQ(rig.Bytes("OPENPO.DAT"), test::Blocks(Line(" 2", 'A')));
  // It is closed on a thread of its own, so it may take a moment.
  auto end = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  while (HoldsAReplacedOpenOrderFile() && std::chrono::steady_clock::now() < end) {
    std::this_thread::yield();
  }
  EXPECT_FALSE(HoldsAReplacedOpenOrderFile());
}

TEST(Compaction, TheThreadThatLetsItGoTakesNoSignal) {
  std::promise<sigset_t> mask;
  // If the thread did not start, the test must stop here, as the wait for its mask below would
  // never end.
  ASSERT_TRUE(StartQuietThread([&mask] {
    sigset_t now;
    ::pthread_sigmask(SIG_BLOCK, nullptr, &now);
    mask.set_value(now);
  }));
  sigset_t seen = mask.get_future().get();
  // The ones the program acts on, held back by the main thread while a change is written.
  for (int sig : {SIGINT, SIGQUIT, SIGHUP, SIGTERM, SIGTSTP, SIGWINCH, SIGCONT, SIGPIPE}) {
    EXPECT_EQ(sigismember(&seen, sig), 1) << strsignal(sig);
  }
}

TEST(Compaction, ExaminesLinesBeyondItemCountPlusTwenty) {
  Rig rig;
  rig.Install();
  // No items: an order's first line placed far out must not be lost.
  std::string bytes(40 * 31, '\0');
  // This is record 41. With no items, a scan of item count plus twenty would end at record 20 and
  // lose it.
  bytes += Line(" 9", 'A');
  rig.WriteBytes("OPENPO.DAT", test::Blocks(bytes));
  rig.Start();
  ASSERT_EQ(rig.sys.ItemCount, 0);
  rig.Run(OpenOrderCompaction);
  EXPECT_EQ(rig.Bytes("OPENPO.DAT"), test::Blocks(Line(" 9", 'A')));
}

TEST(Compaction, AStaleHoldFileNeverLeaksIn) {
  Rig rig;
  rig.Install();
  rig.WriteBytes("HOLD.DAT", test::Blocks(Line("99", 'A') + Line("98", 'A') + Line("97", 'A')));
  rig.WriteBytes("OPENPO.DAT", test::Blocks(Line(" 4", 'A')));
  rig.Start();
  rig.Run(OpenOrderCompaction);
  EXPECT_EQ(rig.Bytes("OPENPO.DAT"), test::Blocks(Line(" 4", 'A')));
}

TEST(Compaction, AFailureAtAnyStepLeavesTheOldOrTheNewFile) {
  std::string old_bytes = test::Blocks(Line(" 1", ' ') + Line(" 2", 'A'));
  std::string new_bytes = test::Blocks(Line(" 2", 'A'));
  // Fails the first operation, then the second, and so on, each time in a fresh folder, until a
  // run ends without a failure.
  for (long n = 1;; ++n) {
    Rig rig;
    rig.Install();
    rig.WriteBytes("OPENPO.DAT", old_bytes);
    rig.Start();
    // Armed after Start, so that only the compaction's own operations are counted.
    ArmFaults({n, EIO, false});
    bool failed = false;
    try {
      OpenOrderCompaction(rig.sys);
    } catch (const Failure& f) {
      failed = true;
      EXPECT_EQ(f.code(), kDeviceIoError);
    }
    // Disarmed before the file is read back, so that the fault cannot strike the test's own
    // reading.
    DisarmFaults();
    std::string now = rig.Bytes("OPENPO.DAT");
    EXPECT_TRUE(now == old_bytes || now == new_bytes) << "operation " << n;
    if (!failed) break;
  }
}

}  // namespace
}  // namespace qs
