// When the terminal back end shows the screen, on a pseudo-terminal standing in for the
// user's: the screen drawn after a key or a pause is not shown half drawn.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <pty.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <chrono>
#include <string>
#include <thread>

#include "console/screen.h"
#include "terminal/charset.h"
#include "terminal/terminal.h"
#include "terminal/terminal_caps.h"

namespace qs {
namespace {

// Standard input and output on the slave side of a pseudo-terminal of 80x25 while it lives;
// everything the program sends is read back from the master side.
class OnPseudoTerminal {
 public:
  OnPseudoTerminal() {
    winsize ws{};
    ws.ws_col = kCols;
    ws.ws_row = kRows;
    ok_ = ::openpty(&master_, &slave_, nullptr, nullptr, &ws) == 0;
    if (!ok_) return;
    saved_in_ = ::dup(STDIN_FILENO);
    saved_out_ = ::dup(STDOUT_FILENO);
    ::dup2(slave_, STDIN_FILENO);
    ::dup2(slave_, STDOUT_FILENO);
  }
  ~OnPseudoTerminal() {
    if (!ok_) return;
    ::dup2(saved_in_, STDIN_FILENO);
    ::dup2(saved_out_, STDOUT_FILENO);
    for (int fd : {saved_in_, saved_out_, slave_, master_}) ::close(fd);
  }
  OnPseudoTerminal(const OnPseudoTerminal&) = delete;
  OnPseudoTerminal& operator=(const OnPseudoTerminal&) = delete;

  bool ok() const { return ok_; }
  void Type(const std::string& keys) const {
    EXPECT_EQ(::write(master_, keys.data(), keys.size()), static_cast<ssize_t>(keys.size()));
  }
  // Everything sent so far (the master side holds far more than these few frames).
  std::string Sent() const {
    std::string out;
    ::fcntl(master_, F_SETFL, ::fcntl(master_, F_GETFL) | O_NONBLOCK);
    char buf[4096];
    for (ssize_t n; (n = ::read(master_, buf, sizeof buf)) > 0;) out.append(buf, n);
    return out;
  }

 private:
  bool ok_ = false;
  int master_ = -1;
  int slave_ = -1;
  int saved_in_ = -1;
  int saved_out_ = -1;
};

// What the operator waits through before the next screen is drawn: longer, each, than the
// longest gap between shows of long work.
enum class Before { kALateKey, kAPause };

void WaitThrough(Before before, Terminal& terminal, const OnPseudoTerminal& pty) {
  if (before == Before::kAPause) {
    terminal.Pause(kLongWorkShowMs * 3);  // turns of a millisecond
    return;
  }
  std::thread typist([&pty] {
    std::this_thread::sleep_for(std::chrono::milliseconds(kLongWorkShowMs * 3));
    pty.Type("x");
  });
  EXPECT_EQ(terminal.ReadKey(), 'x');
  typist.join();
}

TEST(TerminalShow, TheScreenDrawnAfterAKeyOrAPauseIsShownWhole) {
  std::string error;
  auto caps = LoadTerminalCaps("xterm-256color", error);
  ASSERT_TRUE(caps) << error;
  for (Before before : {Before::kALateKey, Before::kAPause}) {
    SCOPED_TRACE(before == Before::kALateKey ? "a late key" : "a pause");
    Screen screen;
    OnPseudoTerminal pty;
    ASSERT_TRUE(pty.ok());
    Terminal terminal(*caps, Charset(), 1000);
    ASSERT_TRUE(terminal.Start(&screen));
    WaitThrough(before, terminal, pty);
    screen.Put("HALF");
    terminal.Refresh();  // each text a screen writes offers the screen to the terminal
    const std::string mark = "<drawing goes on>";
    ASSERT_EQ(::write(STDOUT_FILENO, mark.data(), mark.size()), static_cast<ssize_t>(mark.size()));
    screen.Put(" WHOLE");
    terminal.Pause(0);  // shows the screen, as reading the next key does
    terminal.Stop();
    std::string sent = pty.Sent();
    ASSERT_NE(sent.find("HALF WHOLE"), std::string::npos) << sent;
    EXPECT_LT(sent.find(mark), sent.find("HALF")) << sent;
  }
}

}  // namespace
}  // namespace qs
