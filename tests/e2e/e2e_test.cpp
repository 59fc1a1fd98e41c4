// The program in a real terminal: build/quillstock started in tmux at 80x25 under faketime,
// driven with send-keys and read back with capture-pane.
#include <gtest/gtest.h>
#include <signal.h>

#include <string>

#include "model/data_files.h"
#include "storage/text_files.h"
#include "tests/support/harness.h"
#include "tests/support/tmux_session.h"

namespace qs {
namespace {

// Drives the built program through a tmux pane and compares screen rows, pane state and files with
// exact expected values. The fixture lays an installation with three items before each of its
// tests; a test then starts the program, sends keys and, where it ends the program, checks that
// the shell has its terminal back. The last test stands outside the fixture because it runs the
// program with no terminal at all.
std::string Repeat(const std::string& s, int n) {
  std::string out;
  for (int i = 0; i < n; ++i) out += s;
  return out;
}

class EndToEnd : public test::TmuxTest {
 protected:
  void SetUp() override {
    test::TmuxTest::SetUp();
    // A skip in the base SetUp returns only from that function, so this one has to stop by itself.
    if (IsSkipped()) return;
    Install();
  }

  // A working installation with three items in stock.
  void Install() {
    WriteInstallation();
    Write("INVENT.DAT", test::Blocks(test::ItemBytes("BOLT", 'A') + test::ItemBytes("NUT", 'A') +
                                     test::ItemBytes("WASHER", 'O')));
  }

  std::string Tmux(const std::string& args) const { return tmux_->Tmux(args); }
  bool WaitForPane(const std::string& format, const std::string& value) const {
    return tmux_->WaitForPane(format, value);
  }
  pid_t ProgramPid() const { return tmux_->ProgramPid(); }

  // Waits for the exit status, then for the line mode and echo that the shell reports, before
  // looking at the screen. Row 1 must again hold the text from before the start, which shows that
  // the alternate screen was left and not just cleared. A failed wait ends this helper only, and
  // the calling test goes on.
  void ExpectShellBack(const std::string& status) {
    ASSERT_TRUE(WaitFor("EXIT STATUS " + status)) << Screen();
    ASSERT_TRUE(WaitFor("icanon echo")) << Screen();
    EXPECT_EQ(Pane("#{alternate_on}"), "0");
    EXPECT_EQ(Row(1), "SHELL BEFORE");
    EXPECT_EQ(Screen().find("MAIN MENU"), std::string::npos) << Screen();
  }
};

TEST_F(EndToEnd, TitleScreenCountsTheItemsWithTheFakedDateAndTime) {
  Launch();
  ASSERT_TRUE(WaitFor("Is Info Correct")) << Screen();
  EXPECT_EQ(Row(1), "                         QUILLSTOCK");
  // The item laid with 'O' counts like the two with 'A', hence 3.
  EXPECT_EQ(Row(13), "           There are approximately  3  items listed in this system.");
  EXPECT_EQ(Row(16), "                     Today's Date --->  12/21/26");
  EXPECT_EQ(Row(18), "                     Current Time --->  09:30 am");
  EXPECT_EQ(Row(23), "Is Info Correct    [Y/N] ?");
  EXPECT_EQ(Pane("#{alternate_on} #{window_width}x#{window_height}"), "1 80x25");
}

TEST_F(EndToEnd, MainMenuFrameInShadeBlocksWithTheCompanyAndTheCursorAtTheSelection) {
  ToMainMenu();
  const std::string shade = "▒";
  EXPECT_EQ(Row(1), Repeat(shade, 80));
  EXPECT_EQ(Row(2), shade + std::string(33, ' ') + "MAIN MENU" + std::string(36, ' ') + shade);
  // One shade block, 12 characters of text and 67 blocks fill the 80 columns. The block is several
  // bytes long in UTF-8, so Repeat takes a string and not a char.
  EXPECT_EQ(Row(3), shade + " ACME SUPPLY" + Repeat(shade, 67));
  EXPECT_EQ(Row(7), "                          1 .... Enter/Edit Items");
  EXPECT_EQ(Row(13), "                          7 .... Exit Program");
  EXPECT_EQ(Row(17), "                          Your Selection:");
  // tmux counts from 0: 16 is row 17, and 43 leaves two blank cells after the prompt's colon at
  // 40.
  EXPECT_EQ(Pane("#{cursor_y},#{cursor_x}"), "16,43");
}

TEST_F(EndToEnd, ExitWritesChkDatAndGivesTheShellItsScreenBack) {
  ToMainMenu();
  Keys("7");
  ExpectShellBack("0");
  std::string chk = std::string("\" \",\"12/21/26\",0,0\r\n\x1a", 21);
  // The 21 bytes of text and end mark are filled with zeros to one block.
  chk.resize(128, '\0');
  EXPECT_EQ(Bytes("CHK.DAT"), chk);
}

TEST_F(EndToEnd, TerminationSignalRestoresTheTerminal) {
  ToMainMenu({.fake_clock = false});
  pid_t pid = ProgramPid();
  ASSERT_GT(pid, 0);
  ASSERT_EQ(::kill(pid, SIGTERM), 0);
  // The shell reports 128 plus the signal number, and SIGTERM is 15.
  ExpectShellBack("143");  // ended by the signal itself
}

TEST_F(EndToEnd, CtrlZGivesTheShellItsTerminalAndResumingRedraws) {
  ToMainMenu({.fake_clock = false, .job_control = true});
  Tmux("send-keys -t qs C-z");
  ASSERT_TRUE(WaitFor("SUSPENDED 148")) << Screen();
  EXPECT_EQ(Pane("#{alternate_on}"), "0");
  EXPECT_EQ(Row(1), "SHELL BEFORE");
  Keys("\r");  // the shell brings the program back
  // The alternate screen must be back first, so that the rows read next are the program's and not
  // the shell's.
  ASSERT_TRUE(WaitForPane("#{alternate_on}", "1")) << Screen();
  ASSERT_TRUE(WaitFor("Your Selection:")) << Screen();
  EXPECT_EQ(Row(3), "▒ ACME SUPPLY" + Repeat("▒", 67));
  Keys("7");
  ExpectShellBack("0");
}

TEST_F(EndToEnd, TooSmallTerminalShowsAMessageUntilItIsLargeEnough) {
  ToMainMenu();
  Tmux("resize-window -t qs -x 60 -y 20");
  ASSERT_TRUE(WaitFor("Please make the terminal at least 80x25")) << Screen();
  Tmux("resize-window -t qs -x 80 -y 25");
  // Growing back to 80x25 must bring the menu without a key, and the rows below check that nothing
  // of the message is left.
  ASSERT_TRUE(WaitFor("Your Selection:")) << Screen();
  EXPECT_EQ(Row(1), Repeat("▒", 80));
  EXPECT_EQ(Row(3), "▒ ACME SUPPLY" + Repeat("▒", 67));
  Keys("7");
  ExpectShellBack("0");
}

TEST(Program, RefusesToRunWithoutATerminal) {
  // Input comes from /dev/null, and 2>&1 puts the refusal into the captured text ahead of the
  // status line.
  std::string out = test::Shell(std::string(QS_BINARY) + " </dev/null 2>&1; echo \"status $?\"");
  EXPECT_EQ(out, "quillstock: standard input and output must be a terminal\nstatus 2\n");
}

}  // namespace
}  // namespace qs
