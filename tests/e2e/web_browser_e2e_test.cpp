// The web view in a real browser: `serve` on a free port over a test folder, headless
// Chromium driven through Selenium (tests/e2e/web_browser.py), and the screen program in tmux
// on the same folder, where a receipt typed at the terminal appears on the open page.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <string>

#include "tests/support/order_fixtures.h"
#include "tests/support/tmux_session.h"
#include "tests/support/web_client.h"

namespace qs {
namespace {

using test::Blocks;
using test::DetailBytes;
using test::ItemBytes;

// The browser script as a child with its standard input and output on pipes.
class BrowserScript {
 public:
  BrowserScript(unsigned port, const std::string& shots) {
    int in[2];
    int out[2];
    if (::pipe(in) != 0 || ::pipe(out) != 0) return;
    pid_ = ::fork();
    if (pid_ == 0) {
      ::dup2(in[0], 0);
      ::dup2(out[1], 1);
      ::close(in[1]);
      ::close(out[0]);
      const std::string script = std::string(QS_SOURCE_DIR) + "/tests/e2e/web_browser.py";
      const std::string port_text = std::to_string(port);
      ::execl("/usr/bin/python3", "python3", script.c_str(), port_text.c_str(), shots.c_str(),
              static_cast<char*>(nullptr));
      ::_exit(127);
    }
    ::close(in[0]);
    ::close(out[1]);
    to_ = in[1];
    from_ = out[0];
  }
  ~BrowserScript() {
    if (to_ >= 0) ::close(to_);
    if (from_ >= 0) ::close(from_);
    if (pid_ > 0) {
      ::kill(pid_, SIGTERM);
      ::waitpid(pid_, nullptr, 0);
    }
  }
  BrowserScript(const BrowserScript&) = delete;
  BrowserScript& operator=(const BrowserScript&) = delete;

  // The next line the script prints; empty when it has ended.
  std::string Line() {
    std::string line;
    char c = 0;
    while (::read(from_, &c, 1) == 1) {
      if (c == '\n') return line;
      line += c;
    }
    return line;
  }
  void Say(const std::string& line) {
    [[maybe_unused]] ssize_t n = ::write(to_, (line + "\n").data(), line.size() + 1);
  }
  int Wait() {
    int status = 0;
    ::waitpid(pid_, &status, 0);
    pid_ = -1;
    return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
  }

 private:
  pid_t pid_ = -1;
  int to_ = -1;
  int from_ = -1;
};

class WebBrowserEndToEnd : public test::TmuxTest {};

TEST_F(WebBrowserEndToEnd, TheOpenPageShowsAReceiptTypedAtTheTerminal) {
  WriteInstallation(2);
  // ABC is on order 1 (15 to come, 5 on hand); JKL stands above its level; MNO below it.
  Write("INVENT.DAT",
        Blocks(ItemBytes("ABC", 'O', " 1    ") + ItemBytes("JKL", 'A') + ItemBytes("MNO", 'A')));
  Write("INVENT2.DAT", Blocks(DetailBytes("WIDGET", "2.50", "EA", "4", "5", "20", "5", "3") +
                              DetailBytes("SPROCKET", ".5", "PK", "1", "10", "9", "3", "3") +
                              DetailBytes("GIZMO", "1", "EA", "2", "60", "90", "80", "3")));
  Write("SUPPLIER.DAT",
        Blocks(std::string(2 * 110, '\0') + test::SupplierBytes("PAPER MILLS INC", 'A')));
  Write("OPENPO.DAT", Blocks(test::LineBytes("1", "1", "15", 'A', "3")));
  Write("HISTORY.CSV",
        "time,date,change,stock_number,on_hand_before,on_hand_after,quantity,order_number,"
        "supplier,detail\n"
        "2026-12-01T09:00:00+00:00,12/01/26,new_item,ABC,0,0,,,3,\n"
        "2026-12-02T10:00:00+00:00,12/02/26,receipt,ABC,0,5,5,,3,\n");
  const std::string shots = std::string(QS_BUILD_DIR) + "/web_screenshots";
  std::filesystem::create_directories(shots);

  test::ServeProcess serve = test::StartServe({"-d", Path("").string()});
  ASSERT_GT(serve.pid, 0) << serve.line;
  BrowserScript browser(serve.port, shots);
  for (const char* step : {"search", "sort", "filter", "phone", "reorder", "download", "READY"}) {
    ASSERT_EQ(browser.Line(), step);
  }

  // The receipt of the whole line, as the operator types it.
  ToMainMenu();
  Keys("2");
  ASSERT_TRUE(WaitFor("ORDER/RECEIVE MENU")) << Screen();
  Keys("2");
  ASSERT_TRUE(WaitFor("ENTER PURCHASE ORDER NUMBER:")) << Screen();
  Keys("1\r");
  ASSERT_TRUE(WaitFor("ENTER ITEM # TO RECEIVE:")) << Screen();
  Keys("1\r");
  ASSERT_TRUE(WaitFor("HOW MANY ITEMS RECEIVED THIS ORDER  ?")) << Screen();
  Keys("15\r");
  ASSERT_TRUE(WaitFor("Is Info Correct    [Y/N] ?")) << Screen();
  Keys("Y");
  ASSERT_TRUE(WaitFor("ORDER/RECEIVE MENU")) << Screen();
  browser.Say("GO");
  const std::string seen = browser.Line();
  ASSERT_EQ(seen.rfind("SEEN ", 0), 0U) << seen;
  EXPECT_LT(std::stoi(seen.substr(5)), 2000) << "the page took " << seen.substr(5) << " ms";
  EXPECT_EQ(browser.Wait(), 0);
  Keys("5");
  ASSERT_TRUE(WaitFor("MAIN MENU")) << Screen();
  ExitProgram();
  EXPECT_EQ(test::StopServe(serve), 0);
}

}  // namespace
}  // namespace qs
