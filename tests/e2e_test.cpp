// The program in a real terminal: build/quillstock started in tmux at 80x25 under faketime,
// driven with send-keys and read back with capture-pane.
#include <gtest/gtest.h>
#include <signal.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "core/data_files.h"
#include "core/text_files.h"
#include "tests/harness.h"

namespace qs {
namespace {

// Runs the built program inside a private tmux server and checks it from outside: what the pane
// shows, where the cursor is, which bytes land in the data files and how the shell finds its
// terminal afterwards. The fixture lays an installation in a fresh folder, Launch writes a small
// shell script that tmux runs there, and the helpers poll the pane before the next key is sent.
// Shell carries the tmux commands and returns their standard output, which is empty if the pipe
// cannot be opened.
std::string Shell(const std::string& command) {
  std::string out;
  FILE* p = ::popen(command.c_str(), "r");
  if (p == nullptr) return out;
  char buf[4096];
  std::size_t n;
  while ((n = std::fread(buf, 1, sizeof buf, p)) > 0) out.append(buf, n);
  ::pclose(p);
  return out;
}

// The shell's own lookup decides: command -v exits with 0 only if it finds the name.
bool Have(const char* tool) {
  return std::system(("command -v " + std::string(tool) + " >/dev/null 2>&1").c_str()) == 0;
}

// Takes a string rather than a char because the shade block is three bytes in UTF-8.
std::string Repeat(const std::string& s, int n) {
  std::string out;
  for (int i = 0; i < n; ++i) out += s;
  return out;
}

// How a test starts the program.
struct How {
  bool fake_clock = true;    // under faketime, on 12/21/26 at 09:30
  bool job_control = false;  // a shell that can suspend the program and bring it back
};

class EndToEnd : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!Have("tmux")) GTEST_SKIP() << "tmux is not installed (apt-get install tmux)";
    if (!Have("faketime")) GTEST_SKIP() << "faketime is not installed (apt-get install faketime)";
    // mkdtemp replaces the X's in place, so the template must be a writable array.
    char tmpl[] = "/tmp/qse2e-XXXXXX";
    dir_ = ::mkdtemp(tmpl);
    // The pid and the unique folder name give each test its own tmux server, so kill-server cannot
    // end another test's session.
    socket_ = "qse2e-" + std::to_string(::getpid()) + "-" + dir_.filename().string();
    Install();
  }

  void TearDown() override {
    // TearDown also runs after a skip in SetUp, when no folder was made and dir_ is still empty.
    if (dir_.empty()) return;
    if (started_) Tmux("kill-server");
    std::error_code ec;
    std::filesystem::remove_all(dir_, ec);
  }

  // A working installation with three items in stock.
  void Install() {
    InstallationFile m;
    m.CAPACITY = 2000;
    m.COMPANY = "ACME SUPPLY";
    m.STREET = "12 MAIN ST";
    m.CITYST = "SPRINGFIELD, IL";
    m.ZIP = 62701;
    m.PHONE = "555-0100";
    m.SUPPMAX = 99;
    m.RETKEY = 13;
    WriteInstallationFile(dir_ / kMachineName, m);
    SettingsFile s;
    // One day before the faked clock, so the 12/21/26 expected after an exit shows that the
    // program rewrote the file.
    s.CHKDATE = "12/20/26";
    WriteSettingsFile(dir_ / kChkName, s);
    WriteLpoFile(dir_ / kLpoName, 1);
    Write("INVENT.DAT", test::Blocks(test::ItemBytes("BOLT", 'A') + test::ItemBytes("NUT", 'A') +
                                     test::ItemBytes("WASHER", 'O')));
  }

  void Write(const std::string& name, const std::string& bytes) const {
    std::ofstream out(dir_ / name, std::ios::binary);
    out << bytes;
  }
  std::string Bytes(const std::string& name) const {
    std::ifstream in(dir_ / name, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
  }

  std::string Tmux(const std::string& args) const {
    return Shell("tmux -u -L " + socket_ + " " + args + " 2>/dev/null");
  }

  // Starts the program from a shell that marks the screen before it and reports afterwards
  // how it ended and whether the terminal is back in its usual mode.
  void Launch(How how = How{}) {
    // Without the status line the pane keeps all 25 rows for the program.
    std::ofstream(dir_ / "tmux.conf") << "set -g status off\n";
    std::ofstream script(dir_ / "run.sh");
    // A shell running a script has job control off by default; fg and the suspend test need it.
    if (how.job_control) script << "set -m\n";
    // The inner shell records its own pid and then execs, so the command that replaces it keeps
    // that pid.
    script << "printf 'SHELL BEFORE\\n'\n"
           << "sh -c 'echo $$ > qs.pid; exec env TERM=xterm-256color QUILLSTOCK_TURN_US=0 "
           << "ASAN_OPTIONS=verify_asan_link_order=0 "
           << (how.fake_clock ? "faketime \"2026-12-21 09:30:00\" " : "") << QS_BINARY << "'\n";
    // The script reaches this line when the program stops or ends; read holds it until the test
    // sends Enter, and fg then passes on the program's final status.
    if (how.job_control) script << "echo \"SUSPENDED $?\"\nread answer\nfg >/dev/null\n";
    // The status is printed first, before another command replaces $?. The stty output is split
    // into one word per line so that grep -x matches echo but not echoe or echok, and the final
    // sleep keeps the pane open for reading.
    script << "echo \"EXIT STATUS $?\"\n"
           << "stty -a | tr ' ;' '\\n\\n' | grep -x -e icanon -e -icanon -e echo -e -echo "
           << "| tr '\\n' ' '; echo\n"
           << "exec sleep 60\n";
    // Closing flushes the script to disk before tmux starts a shell to read it.
    script.close();
    started_ = true;
    Tmux("-f " + (dir_ / "tmux.conf").string() + " new-session -d -x 80 -y 25 -s qs -c " +
         dir_.string() + " 'sh run.sh'");
  }

  std::vector<std::string> Rows() const {
    std::vector<std::string> rows;
    std::stringstream ss(Tmux("capture-pane -p -t qs"));
    std::string line;
    while (std::getline(ss, line)) rows.push_back(line);
    // Pads a short or empty capture, so Row can index 1 to 25 even when tmux returned nothing.
    rows.resize(25);
    return rows;
  }
  std::string Screen() const {
    std::string out;
    for (const std::string& r : Rows()) out += r + "\n";
    return out;
  }
  // Row 1..25 as tmux shows it, trailing blanks cut.
  std::string Row(int row) const { return Rows()[static_cast<std::size_t>(row - 1)]; }
  std::string Pane(const std::string& format) const {
    std::string v = Tmux("display -p -t qs '" + format + "'");
    while (!v.empty() && v.back() == '\n') v.pop_back();
    return v;
  }

  // Polls until the text is on the screen.
  bool WaitFor(const std::string& text, int timeout_ms = 5000) const {
    // The text may be anywhere on the screen, and text left from an earlier screen matches at
    // once, so callers wait for something only the new screen shows.
    auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeout_ms);
    while (std::chrono::steady_clock::now() < end) {
      if (Screen().find(text) != std::string::npos) return true;
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return false;
  }
  bool WaitForPane(const std::string& format, const std::string& value) const {
    auto end = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (std::chrono::steady_clock::now() < end) {
      if (Pane(format) == value) return true;
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return false;
  }

  // With -l tmux types the characters as they are instead of looking up key names. The shell sees
  // the keys in single quotes, so they must not contain one.
  void Keys(const std::string& keys) const { Tmux("send-keys -t qs -l '" + keys + "'"); }

  // The program's pid, when it was started without faketime (which would run it as a child).
  pid_t ProgramPid() const { return static_cast<pid_t>(std::atol(Bytes("qs.pid").c_str())); }

  void ToMainMenu(How how = How{}) {
    Launch(how);
    ASSERT_TRUE(WaitFor("Is Info Correct")) << Screen();
    Keys("Y");
    ASSERT_TRUE(WaitFor("Your Selection:")) << Screen();
  }

  // Waits for the script's closing lines, then checks that the alternate screen is off and that
  // the text printed before the program started is back on row 1.
  void ExpectShellBack(const std::string& status) {
    ASSERT_TRUE(WaitFor("EXIT STATUS " + status)) << Screen();
    ASSERT_TRUE(WaitFor("icanon echo")) << Screen();
    EXPECT_EQ(Pane("#{alternate_on}"), "0");
    EXPECT_EQ(Row(1), "SHELL BEFORE");
    EXPECT_EQ(Screen().find("MAIN MENU"), std::string::npos) << Screen();
  }

  std::filesystem::path dir_;
  std::string socket_;
  bool started_ = false;
};

TEST_F(EndToEnd, TitleScreenCountsTheItemsWithTheFakedDateAndTime) {
  Launch();
  ASSERT_TRUE(WaitFor("Is Info Correct")) << Screen();
  EXPECT_EQ(Row(1), "                         QUILLSTOCK");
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
  EXPECT_EQ(Row(3), shade + " ACME SUPPLY" + Repeat(shade, 67));
  EXPECT_EQ(Row(7), "                          1 .... Enter/Edit Items");
  EXPECT_EQ(Row(13), "                          7 .... Exit Program");
  EXPECT_EQ(Row(17), "                          Your Selection:");
  // tmux counts from 0, so this is row 17, column 44, two blanks after the 41-column prompt.
  EXPECT_EQ(Pane("#{cursor_y},#{cursor_x}"), "16,43");
}

TEST_F(EndToEnd, ExitWritesChkDatAndGivesTheShellItsScreenBack) {
  ToMainMenu();
  Keys("7");
  ExpectShellBack("0");
  std::string chk = std::string("\" \",\"12/21/26\",0,0\r\n\x1a", 21);
  chk.resize(128, '\0');
  EXPECT_EQ(Bytes("CHK.DAT"), chk);
}

TEST_F(EndToEnd, TerminationSignalRestoresTheTerminal) {
  // Without faketime the recorded pid is the program's own, so the signal reaches it directly.
  ToMainMenu({.fake_clock = false});
  pid_t pid = ProgramPid();
  // An empty pid file reads as 0, and kill with pid 0 would signal the test's own process group.
  ASSERT_GT(pid, 0);
  ASSERT_EQ(::kill(pid, SIGTERM), 0);
  // The shell reports death by a signal as 128 plus its number: 128 + 15 for SIGTERM.
  ExpectShellBack("143");  // ended by the signal itself
}

TEST_F(EndToEnd, CtrlZGivesTheShellItsTerminalAndResumingRedraws) {
  ToMainMenu({.fake_clock = false, .job_control = true});
  // Sent without -l, so that tmux reads C-z as the control key and not as three characters.
  Tmux("send-keys -t qs C-z");
  // 148 is 128 + 20, the number of SIGTSTP on Linux.
  ASSERT_TRUE(WaitFor("SUSPENDED 148")) << Screen();
  EXPECT_EQ(Pane("#{alternate_on}"), "0");
  EXPECT_EQ(Row(1), "SHELL BEFORE");
  Keys("\r");  // the shell brings the program back
  ASSERT_TRUE(WaitForPane("#{alternate_on}", "1")) << Screen();
  ASSERT_TRUE(WaitFor("Your Selection:")) << Screen();
  EXPECT_EQ(Row(3), "▒ ACME SUPPLY" + Repeat("▒", 67));
  Keys("7");
  ExpectShellBack("0");
}

TEST_F(EndToEnd, TooSmallTerminalShowsAMessageUntilItIsLargeEnough) {
  ToMainMenu();
  Tmux("resize-window -t qs -x 60 -y 20");
  // Both dimensions are below the minimum here; growing back to 80x25 must redraw the whole menu
  // without a key press.
  ASSERT_TRUE(WaitFor("Please make the terminal at least 80x25")) << Screen();
  Tmux("resize-window -t qs -x 80 -y 25");
  ASSERT_TRUE(WaitFor("Your Selection:")) << Screen();
  EXPECT_EQ(Row(1), Repeat("▒", 80));
  EXPECT_EQ(Row(3), "▒ ACME SUPPLY" + Repeat("▒", 67));
  Keys("7");
  ExpectShellBack("0");
}

TEST(Program, RefusesToRunWithoutATerminal) {
  // Input comes from /dev/null and output goes to the popen pipe, so neither is a terminal; 2>&1
  // brings the message into the compared text.
  std::string out = Shell(std::string(QS_BINARY) + " </dev/null 2>&1; echo \"status $?\"");
  EXPECT_EQ(out, "quillstock: standard input and output must be a terminal\nstatus 2\n");
}

}  // namespace
}  // namespace qs
