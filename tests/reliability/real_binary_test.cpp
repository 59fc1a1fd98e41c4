// The real binary in a pseudo-terminal: killed at many moments of a working day, a long soak,
// and SIGTERM / SIGHUP in the middle of a typed line and of a report.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/syscall.h>
#include <sys/wait.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include "storage/text_files.h"
#include "tests/support/pty_driver.h"
#include "tests/support/reliability_shop.h"

namespace qs::test {
namespace {

// The screen is drawn word by word with cursor moves, so single words are looked for.
constexpr const char* kTitleQuestion = "Correct";
constexpr const char* kMenuPrompt = "MAIN";

// Under AddressSanitizer freed memory is held in quarantine, so the resident size grows by
// design there: that build runs a shorter soak and looks at the stack only.
#ifdef __SANITIZE_ADDRESS__
constexpr bool kSanitized = true;
#else
constexpr bool kSanitized = false;
#endif

long EnvNumber(const char* name, long fallback) {
  const char* v = std::getenv(name);
  return v != nullptr ? std::atol(v) : fallback;
}

// Past the title screen to the main menu; false when the program did not get there.
bool ToMainMenu(PtyProcess& p) {
  if (!p.Drain(20000, kTitleQuestion)) return false;
  p.Send("Y");
  return p.Drain(20000, kMenuPrompt);
}

// Whether the program is blocked waiting for a key (in a read or poll of the terminal), as
// /proc says: a quiet screen alone can be a flush of the disk, which on a loaded machine can
// take longer than any quiet spell looked for.
bool WaitsForAKey(pid_t pid) {
  std::ifstream in("/proc/" + std::to_string(pid) + "/syscall");
  long call = -1;
  in >> call;  // "running" when it is not blocked: no number
  return call == SYS_read || call == SYS_poll || call == SYS_ppoll || call == SYS_select ||
         call == SYS_pselect6;
}

// Reads until the program has been quiet for a while, waiting for a key: it has taken every
// key sent.
void Settle(PtyProcess& p) {
  for (int t = 0; t < 2000; ++t) {
    std::size_t before = p.output().size();
    p.Drain(40);
    if (p.output().size() == before && WaitsForAKey(p.pid())) return;
  }
}

// A kB figure of /proc/<pid>/status.
long StatusKb(pid_t pid, const std::string& key) {
  std::ifstream in("/proc/" + std::to_string(pid) + "/status");
  std::string line;
  while (std::getline(in, line)) {
    if (line.rfind(key + ":", 0) == 0) return std::atol(line.c_str() + key.size() + 1);
  }
  return -1;
}

std::string NewItemKeys(const std::string& stock) {
  std::string keys = kNewItemKeys;
  keys.replace(keys.find("NEW2"), 4, stock);
  return keys;
}

bool HasItem(const Rig& rig, const std::string& stock) {
  std::string rec = stock + std::string(18 - stock.size(), ' ') + "A";
  return rig.Bytes(kInventName).find(rec) != std::string::npos;
}

// Record files in whole blocks, text files that read back.
void ExpectWholeFiles(const Rig& rig) {
  for (int k = 0; k < kShopRecordFiles; ++k) {
    if (!rig.Exists(kShopFiles[k])) continue;
    EXPECT_EQ(rig.Bytes(kShopFiles[k]).size() % kBlockLen, 0u) << kShopFiles[k];
  }
  EXPECT_NO_THROW(ReadSettingsFile(rig.Path(kChkName)));
  EXPECT_NO_THROW(ReadInstallationFile(rig.Path(kMachineName)));
  EXPECT_NO_THROW(ReadLpoFile(rig.Path(kLpoName)));
}

// The flows a kill falls into, each from the main menu back to it.
const std::vector<std::string> kKillFlows = {
    "",  // a new item, numbered by the kill
    "1ABC\rE733\rY\r\r",
    "41Y.05\r9\rY3",
    "22\r5",
    "31IABC\r1\rQ\r3",
    "422Y33",
    "23YY1\rABC\rY2\rJKL\rY3\rE\rQ5",
    "1DEF\rDY\r",
};

TEST(RealBinary, SurvivesKillsAtManyMoments) {
  Rig rig;
  LayShop(rig);
  long kills = EnvNumber("QS_KILLS", 240);
  std::vector<std::string> finished;
  long survived = 0;
  for (long i = 0; i < kills; ++i) {
    SCOPED_TRACE("kill " + std::to_string(i));
    PtyProcess p(QS_BINARY, rig.dir);
    ASSERT_TRUE(ToMainMenu(p)) << p.output() << "\nwait status " << p.Wait(1000);
    for (const std::string& stock : finished) ASSERT_TRUE(HasItem(rig, stock)) << stock;
    std::string flow = kKillFlows[static_cast<std::size_t>(i) % kKillFlows.size()];
    std::string stock = "K" + std::to_string(i);
    if (flow.empty()) flow = NewItemKeys(stock);
    p.Send(flow);
    p.Drain(static_cast<int>((i * 7) % 61));  // a different moment every time
    if (HasItem(rig, stock)) finished.push_back(stock);
    p.Signal(SIGKILL);
    int status = p.Wait(20000);
    ASSERT_TRUE(WIFSIGNALED(status) || WIFEXITED(status));
    if (HasItem(rig, stock) &&
        std::find(finished.begin(), finished.end(), stock) == finished.end()) {
      finished.push_back(stock);  // written while the kill was on its way: it must stay
    }
    ExpectWholeFiles(rig);
    ++survived;
  }
  PtyProcess last(QS_BINARY, rig.dir);
  ASSERT_TRUE(ToMainMenu(last));
  for (const std::string& stock : finished) EXPECT_TRUE(HasItem(rig, stock)) << stock;
  std::printf("%ld kills survived, %zu new items finished before their kill\n", survived,
              finished.size());
  EXPECT_GT(finished.size(), 0u);
}

// One round of every flow that leaves the shop as it found it, back at the main menu.
const std::string kSoakRound = std::string("1ABC\rE733\rY\r\r") + NewItemKeys("SOAK") +
                               "1SOAK\rDY\r" + "31IABC\r0\rQ\r3" + "41Y.05\r9\rY3" + "22\r5" +
                               "24\r5" + "422Y33" + "61Y\r3" + "62\r3" + "5M\rY\r" + "51\r\r\r";

TEST(RealBinary, SoakKeepsMemoryAndStackFlat) {
  Rig rig;
  LayShop(rig);
  long want = EnvNumber("QS_SOAK_KEYS", kSanitized ? 20000 : 100000);
  PtyProcess p(QS_BINARY, rig.dir);
  ASSERT_TRUE(ToMainMenu(p));
  long sent = 0, rounds = 0;
  long rss_start = 0, stk_start = 0;
  while (sent < want) {
    p.Send(kSoakRound);
    sent += static_cast<long>(kSoakRound.size());
    ++rounds;
    if (rounds == 5) {
      Settle(p);
      rss_start = StatusKb(p.pid(), "VmRSS");
      stk_start = StatusKb(p.pid(), "VmStk");
    }
  }
  Settle(p);
  long rss_end = StatusKb(p.pid(), "VmRSS");
  long stk_end = StatusKb(p.pid(), "VmStk");
  std::printf("soak: %ld keys in %ld rounds; VmRSS %ld kB -> %ld kB, VmStk %ld kB -> %ld kB\n",
              sent, rounds, rss_start, rss_end, stk_start, stk_end);
  if (!kSanitized) {
    EXPECT_LE(rss_end, rss_start + 256);
  }
  EXPECT_EQ(stk_end, stk_start);
  p.Send("7");
  // Keys may still wait in the terminal when it fell quiet during a flush: each change
  // flushes its journal and files, which a busy disk makes slow.
  int status = p.Wait(180000);
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0);
  EXPECT_EQ(rig.Bytes(kInventName).substr(0, 25), ItemBytes("ABC", 'A'));
}

struct SignalCase {
  int sig;
  std::string keys;  // from the main menu: a typed line, or a report waiting at a pause
  std::string until;
};

TEST(RealBinary, TermAndHangupInATypedLineAndInAReport) {
  const std::vector<SignalCase> cases = {
      {SIGTERM, "1AB", "AB"},
      {SIGHUP, "1AB", "AB"},
      {SIGTERM, "5M\r\r", "SUPPLIER"},
      {SIGHUP, "5M\r\r", "SUPPLIER"},
  };
  for (const SignalCase& c : cases) {
    SCOPED_TRACE(std::to_string(c.sig) + " " + c.keys);
    Rig rig;
    LayShop(rig);
    {
      PtyProcess p(QS_BINARY, rig.dir);
      ASSERT_TRUE(ToMainMenu(p));
      p.Send(NewItemKeys("SIG"));  // finished before the signal
      Settle(p);
      for (int t = 0; t < 1000 && !HasItem(rig, "SIG"); ++t) p.Drain(10);
      std::size_t mark = p.output().size();
      p.Send(c.keys);
      p.Drain(300);
      p.Signal(c.sig);
      int status = p.Wait(20000);
      ASSERT_TRUE(WIFSIGNALED(status));
      EXPECT_EQ(WTERMSIG(status), c.sig);
      // The terminal given back: attributes reset, cursor shown, alternate screen left.
      // xterm-256color's sgr0, cnorm and rmcup.
      EXPECT_NE(p.output().find("\x1b(B\x1b[m\x1b[?12l\x1b[?25h\x1b[?1049l", mark),
                std::string::npos);
    }
    EXPECT_TRUE(HasItem(rig, "SIG"));
    ExpectWholeFiles(rig);
    PtyProcess again(QS_BINARY, rig.dir);
    ASSERT_TRUE(ToMainMenu(again));
    again.Send("7");
    EXPECT_EQ(again.Wait(20000), 0);
  }
}

}  // namespace
}  // namespace qs::test
