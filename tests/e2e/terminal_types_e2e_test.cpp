// The real program under the terminal types and locales it meets: the same screens read back
// under each TERM, the locale's characters, and the settings it refuses at start.
#include <gtest/gtest.h>

#include <csignal>
#include <map>
#include <string>

#include "tests/support/harness.h"
#include "tests/support/pty_driver.h"
#include "tests/support/tmux_session.h"

namespace qs {
namespace {

using test::Shell;

const std::string kLabel1 = "1.           STOCK NUMBER ----> ";

std::string Repeat(const std::string& s, int n) {
  std::string out;
  for (int i = 0; i < n; ++i) out += s;
  return out;
}

class TerminalTypes : public test::TmuxTest {};

TEST_F(TerminalTypes, EveryTypeShowsTheSameScreens) {
  WriteInstallation();
  Write("INVENT.DAT", test::Blocks(test::ItemBytes("BOLT", 'A')));
  Write("INVENT2.DAT",
        test::Blocks(test::DetailBytes("HEX 1/4", "0.10", "EA", "0.25", "40", "50", "10", "1")));
  std::map<std::string, std::string> menus, views;
  for (const char* term : {"xterm-256color", "tmux-256color", "linux", "vt100", "screen"}) {
    SCOPED_TRACE(term);
    test::How how;
    how.term = term;
    ToMainMenu(how);
    EXPECT_EQ(Row(1), Repeat("▒", 80));
    EXPECT_EQ(Row(3), "▒ ACME SUPPLY" + Repeat("▒", 67));
    menus[term] = Screen();
    Keys("1");
    ASSERT_TRUE(WaitFor(kLabel1)) << Screen();
    Keys("BOLT\r");
    ASSERT_TRUE(WaitFor("RET = Just Looking")) << Screen();
    views[term] = Screen();
    Keys("\r");
    ASSERT_TRUE(tmux_->WaitForGone("RET = Just Looking")) << Screen();
    ASSERT_TRUE(WaitFor(kLabel1)) << Screen();
    Keys("\r");
    ASSERT_TRUE(WaitFor("Your Selection:")) << Screen();
    ExitProgram();
    tmux_->Stop();
    EXPECT_EQ(menus[term], menus["xterm-256color"]);
    EXPECT_EQ(views[term], views["xterm-256color"]);
  }
}

// Choice 7 and Ctrl-C alike: a terminal without an alternate screen is left cleared, the
// shell's report at the top left; one with it shows the shell's screen from before the run.
// Ctrl-C is the SIGINT the terminal sends, here to the program alone: typed into the pane it
// would end the reporting shell too.
TEST_F(TerminalTypes, LeavingClearsATerminalWithoutAnAlternateScreen) {
  WriteInstallation();
  const struct {
    const char* term;
    bool alternate_screen;
  } terms[] = {{"vt100", false}, {"vt220", false},         {"linux", false},       {"ansi", false},
               {"screen", true}, {"xterm-256color", true}, {"tmux-256color", true}};
  const struct {
    bool ctrl_c;
    const char* status;
  } ways[] = {{false, "EXIT STATUS 0"}, {true, "EXIT STATUS 130"}};
  for (const auto& t : terms) {
    for (const auto& way : ways) {
      SCOPED_TRACE(std::string(t.term) + (way.ctrl_c ? " Ctrl-C" : " 7"));
      test::How how;
      how.term = t.term;
      how.fake_clock = false;  // the program's own pid, for the signal
      ToMainMenu(how);
      if (way.ctrl_c) {
        ASSERT_EQ(::kill(tmux_->ProgramPid(), SIGINT), 0);
      } else {
        Keys("7");
      }
      ASSERT_TRUE(WaitFor(way.status)) << Screen();
      ASSERT_TRUE(WaitFor("icanon echo")) << Screen();  // the shell is done writing
      if (t.alternate_screen) {
        EXPECT_EQ(Row(1), "SHELL BEFORE") << Screen();
        EXPECT_EQ(Row(2), way.status) << Screen();
      } else {
        EXPECT_EQ(Row(1), way.status) << Screen();
        EXPECT_EQ(Screen().find("Your Selection"), std::string::npos) << Screen();
      }
      tmux_->Stop();
    }
  }
}

// GNU screen leaves its alternate screen off unless told otherwise, though its terminfo
// entry has one: the screen is cleared before the alternate screen is left, so that case
// too ends on a clear screen.
TEST_F(TerminalTypes, TheScreenIsClearedBeforeTheAlternateScreenIsLeft) {
  WriteInstallation();
  test::PtyProcess p(QS_BINARY, dir_, {"TERM=screen"});
  ASSERT_TRUE(p.Drain(15000, "Is Info Correct")) << p.output();
  p.Send("Y");
  ASSERT_TRUE(p.Drain(15000, "Your Selection:")) << p.output();
  std::size_t mark = p.output().size();
  p.Send("7");
  ASSERT_EQ(p.Wait(20000), 0);
  // screen's clear, sgr0, cnorm and rmcup, in that order.
  EXPECT_NE(p.output().find("\x1b[H\x1b[J\x1b[m\x0f\x1b[34h\x1b[?25h\x1b[?1049l", mark),
            std::string::npos)
      << p.output().substr(mark);
}

TEST_F(TerminalTypes, TheCLocaleDrawsPlainAsciiStandIns) {
  WriteInstallation();
  ToMainMenu({}, "LANG=C LC_ALL=C");
  EXPECT_EQ(Row(1), std::string(80, '#'));
  EXPECT_EQ(Row(3), "# ACME SUPPLY" + std::string(67, '#'));
  ExitProgram();
}

TEST_F(TerminalTypes, RefusedSettingsEndWithOneLine) {
  struct Case {
    const char* term;
    const char* env;
    const char* line;
  };
  const Case cases[] = {
      {"", "", "quillstock: TERM is not set (set it to the terminal's type, e.g. TERM=xterm)"},
      {"no-such-terminal", "",
       "quillstock: the terminal type 'no-such-terminal' is unknown to terminfo"},
      {"dumb", "", "quillstock: the terminal type 'dumb' cannot move the cursor"},
      {"xterm-256color", "QUILLSTOCK_TURN_US=2147483648",
       "quillstock: QUILLSTOCK_TURN_US=2147483648 is over 1000000 (one second a turn)"},
  };
  WriteInstallation();
  for (const Case& k : cases) {
    SCOPED_TRACE(k.line);
    test::How how;
    how.term = k.term;
    Launch(how, k.env);
    ASSERT_TRUE(WaitFor("EXIT STATUS 2")) << Screen();
    EXPECT_EQ(Row(2).substr(0, std::string(k.line).size()), k.line) << Screen();
    EXPECT_EQ(Row(3).substr(0, 6), "EXIT S") << Screen();  // one line, nothing drawn
    tmux_->Stop();
  }
  EXPECT_FALSE(Exists("CHK.DAT.TMP"));
}

TEST_F(TerminalTypes, AWritePastTheFileSizeLimitIsADiskErrorOnTheErrorScreen) {
  WriteInstallation();
  Write("INVENT.DAT", test::Blocks(test::ItemBytes("BOLT", 'A')));
  Write("INVENT2.DAT",
        test::Blocks(test::DetailBytes("HEX 1/4", "0.10", "EA", "0.25", "40", "50", "10", "1")));
  test::How how;
  // Room for the first block of each file: the new item's detail record lies beyond it.
  how.file_size_limit = 300;
  ToMainMenu(how);
  Keys("1");
  ASSERT_TRUE(WaitFor(kLabel1)) << Screen();
  Keys("ABC-100\r");
  ASSERT_TRUE(WaitFor("NEW ITEM")) << Screen();
  for (const char* answer : {"MODEL 7", "EA", "1.25", "2.50", "7", "20", "5", "3"}) {
    Keys(std::string(answer) + "\r");
  }
  ASSERT_TRUE(WaitFor("Is Info Correct    [Y/N] ?")) << Screen();
  Keys("Y");
  ASSERT_TRUE(WaitFor("EXECUTION ERROR")) << Screen();
  EXPECT_EQ(Row(14).substr(20, 3), " 61") << Screen();  // disk full
  Keys(" ");
  ASSERT_TRUE(WaitFor("Your Selection:")) << Screen();
  ExitProgram();
  EXPECT_TRUE(WaitFor("icanon echo")) << Screen();  // the stty line follows the status line
}

// A Latin-1 terminal: the PC characters it has go as its own bytes, the rest as stand-ins,
// and a typed Latin-1 byte is the PC character it shows.
TEST_F(TerminalTypes, ALatin1LocaleSendsAndReadsLatin1Bytes) {
  const char* locale = "en_US.ISO-8859-1";
  if (Shell("LC_ALL=en_US.ISO-8859-1 locale charmap 2>/dev/null") != "ISO-8859-1\n") {
    GTEST_SKIP() << "the locale " << locale << " is not generated (scripts/ensure-deps.sh as root)";
  }
  WriteInstallation();
  test::PtyProcess p(QS_BINARY, dir_, {std::string("LC_ALL=") + locale});
  ASSERT_TRUE(p.Drain(15000, "Is Info Correct")) << p.output();
  p.Send("Y");
  ASSERT_TRUE(p.Drain(15000, "Your Selection:")) << p.output();
  EXPECT_NE(p.output().find("#\x1b[79b"), std::string::npos);  // the shaded top row
  p.Send("1");
  ASSERT_TRUE(p.Drain(15000, "STOCK NUMBER")) << p.output();
  std::size_t mark = p.output().size();
  p.Send("\xe9X");
  ASSERT_TRUE(p.Drain(15000, "X"));
  EXPECT_NE(p.output().find("\xe9X", mark), std::string::npos);
  // Nothing went out as UTF-8: no lead byte of a two- or three-byte character.
  for (char c : p.output()) {
    auto b = static_cast<unsigned char>(c);
    ASSERT_TRUE(b < 0xC2 || b == 0xE9) << int(b);
  }
  p.Signal(SIGTERM);
  p.Wait(10000);
}

}  // namespace
}  // namespace qs
