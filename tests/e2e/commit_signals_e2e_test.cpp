// A receipt interrupted during its shipment message, in a real terminal: Ctrl-C, SIGHUP,
// SIGTERM and the terminal closed all wait until the receipt is whole on the disk, then end
// the program as they would have.
#include <gtest/gtest.h>
#include <signal.h>

#include <chrono>
#include <string>
#include <thread>

#include "model/data_files.h"
#include "storage/journal.h"
#include "tests/support/harness.h"
#include "tests/support/reliability_shop.h"
#include "tests/support/tmux_session.h"

namespace qs::test {
namespace {

enum class Stop { kCtrlC, kHangup, kTerm, kTerminalClosed };

struct StopCase {
  const char* name;
  Stop stop;
  const char* status;  // the shell's report of how the program ended ("": the shell ends too)
};

const char* const kRecordFiles[] = {kInventName, kInvent2Name, kOpenPoName, kSupplierName};

// The full receipt of the open line (4 of DEF), from the main menu.
constexpr const char* kReceipt = "221\r1\r4\rY";

class ReceiptInterrupted : public TmuxTest, public ::testing::WithParamInterface<StopCase> {};

TEST_P(ReceiptInterrupted, LeavesTheReceiptWholeAndThenEndsTheProgram) {
  // The folder after the receipt, from the same keys in-process.
  Rig expected;
  LayShop(expected);
  expected.Keys(std::string("Y") + kReceipt);
  expected.RunProgram();
  ASSERT_NE(expected.Bytes(kOpenPoName), Rig().Bytes(kOpenPoName));

  Rig shop;
  LayShop(shop);
  for (const char* name :
       {kInventName, kInvent2Name, kOpenPoName, kSupplierName, kChkName, kMachineName, kLpoName}) {
    Write(name, shop.Bytes(name));
  }
  // Pauses of 2 ms a turn: the shipment message stands for 5 seconds.
  ToMainMenu({.fake_clock = false}, "QUILLSTOCK_TURN_US=2000");
  pid_t pid = tmux_->ProgramPid();
  ASSERT_GT(pid, 0);
  Keys(kReceipt);
  ASSERT_TRUE(WaitFor("FULL SHIPMENT OF THIS ITEM!")) << Screen();
  switch (GetParam().stop) {
    case Stop::kCtrlC:
      tmux_->Tmux("send-keys -t qs C-c");
      break;
    case Stop::kHangup:
      ASSERT_EQ(::kill(pid, SIGHUP), 0);
      break;
    case Stop::kTerm:
      ASSERT_EQ(::kill(pid, SIGTERM), 0);
      break;
    case Stop::kTerminalClosed:
      tmux_->Stop();
      break;
  }
  if (*GetParam().status == '\0') {
    // Ctrl-C reaches the shell too, and a closed terminal ends it: no shell is left to
    // report, so the program's end is seen by its process going.
    auto until = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (::kill(pid, 0) == 0 && std::chrono::steady_clock::now() < until) {
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    ASSERT_NE(::kill(pid, 0), 0) << "the program is still running";
  } else {
    ASSERT_TRUE(WaitFor(std::string("EXIT STATUS ") + GetParam().status)) << Screen();
  }
  for (const char* name : kRecordFiles) EXPECT_EQ(Bytes(name), expected.Bytes(name)) << name;
  // The journal stays in the folder, marked finished: nothing waits.
  EXPECT_FALSE(JournalPending(Path("")));
}

INSTANTIATE_TEST_SUITE_P(EveryStop, ReceiptInterrupted,
                         ::testing::Values(StopCase{"CtrlC", Stop::kCtrlC, ""},
                                           StopCase{"Hangup", Stop::kHangup, "129"},
                                           StopCase{"Term", Stop::kTerm, "143"},
                                           StopCase{"TerminalClosed", Stop::kTerminalClosed, ""}),
                         [](const ::testing::TestParamInfo<StopCase>& param_info) {
                           return std::string(param_info.param.name);
                         });

}  // namespace
}  // namespace qs::test
