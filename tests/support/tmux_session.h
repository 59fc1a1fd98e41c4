// The real program in a real terminal: build/quillstock started in a tmux pane of 80x25 in a
// temporary data folder, driven with send-keys and read back with capture-pane.
#pragma once

#include <gtest/gtest.h>
#include <sys/types.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace qs::test {

// How a test starts the program.
struct How {
  bool fake_clock = true;               // under faketime, on 12/21/26 at 09:30
  bool job_control = false;             // a shell that can suspend the program and bring it back
  std::string term = "xterm-256color";  // the TERM the program is given; empty: unset
  long file_size_limit = 0;             // bytes a file may grow to (ulimit -f); 0: none
  long address_limit = 0;               // bytes of address space (ulimit -v); 0: none
  std::string binary{};                 // the program to run; empty: the one built
};

// One tmux server of its own, one pane running the program in `dir`.
class TmuxSession {
 public:
  explicit TmuxSession(std::filesystem::path dir);
  ~TmuxSession();
  TmuxSession(const TmuxSession&) = delete;
  TmuxSession& operator=(const TmuxSession&) = delete;

  // Starts the program from a shell that marks the screen before it ("SHELL BEFORE") and
  // reports afterwards how it ended ("EXIT STATUS n") and the terminal's mode. `env` holds
  // more NAME=value settings, blank-separated, without quotes.
  void Launch(const How& how = How{}, const std::string& env = "");
  // The program's arguments for the launches to come, blank-separated, without quotes.
  void SetArguments(std::string args) { args_ = std::move(args); }
  // Ends the tmux server and with it the program (safe to call twice).
  void Stop();

  std::vector<std::string> Rows() const;
  std::string Screen() const;
  // Row 1..25 as tmux shows it, trailing blanks cut.
  std::string Row(int row) const;
  std::string Pane(const std::string& format) const;

  // Polls until the text is on the screen.
  bool WaitFor(const std::string& text, int timeout_ms = 15000) const;
  // Polls until the text is gone from the screen.
  bool WaitForGone(const std::string& text, int timeout_ms = 15000) const;
  bool WaitForPane(const std::string& format, const std::string& value) const;

  // Types the characters literally ("\r" is Enter).
  void Keys(const std::string& keys) const;
  std::string Tmux(const std::string& args) const;

  // The program's pid, when it was started without faketime (which would run it as a child).
  pid_t ProgramPid() const;

 private:
  std::filesystem::path dir_;
  std::string base_;    // the socket name of this test
  std::string socket_;  // the socket of the current launch
  int launches_ = 0;
  bool started_ = false;
  std::string args_;
};

// Runs a shell command and returns its standard output.
std::string Shell(const std::string& command);
bool Have(const char* tool);

// A test with a fresh temporary data folder and a session in it; skipped without tmux or
// faketime.
class TmuxTest : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;

  void Write(const std::string& name, const std::string& bytes) const;
  std::string Bytes(const std::string& name) const;
  bool Exists(const std::string& name) const;
  std::filesystem::path Path(const std::string& name) const { return dir_ / name; }

  // MACHINE.DAT, CHK.DAT (last run 12/20/26) and LPO.DAT of a working installation of
  // ACME SUPPLY, 12 MAIN ST, SPRINGFIELD, IL 62701, 555-0100.
  void WriteInstallation(float next_po = 1) const;

  // The session's view, for brevity in the tests.
  std::string Screen() const { return tmux_->Screen(); }
  std::string Row(int row) const { return tmux_->Row(row); }
  std::string Pane(const std::string& format) const { return tmux_->Pane(format); }
  bool WaitFor(const std::string& text, int timeout_ms = 15000) const {
    return tmux_->WaitFor(text, timeout_ms);
  }
  void Keys(const std::string& keys) const { tmux_->Keys(keys); }
  void Launch(const How& how = How{}, const std::string& env = "") { tmux_->Launch(how, env); }

  // Polls until the terminal shows the saved screen tests/screens/<name>.txt; on a timeout,
  // the rows that differ.
  ::testing::AssertionResult WaitForSavedScreen(const std::string& name,
                                                int timeout_ms = 15000) const;

  // Launches and answers the title screen with "Y", up to the main menu.
  void ToMainMenu(const How& how = How{}, const std::string& env = "");
  // Exits with "7" and waits for the shell to report the end of the program.
  void ExitProgram();
  // From the main menu: the master inventory list with costs, started at the printer.
  void StartMasterInventory();
  // The printer's error, answered, and the main menu after it.
  void ExpectPrinterErrorThenMainMenu();
  // From the question whether to show costs: a purchase order of one line, `quantity` of
  // `stock`, where `answers` answers both questions and names the supplier ("NN3"); completed
  // with "E" and left with "Q", back at the order/receive menu.
  void OrderOneLine(const std::string& answers, const std::string& stock,
                    const std::string& quantity);

  std::filesystem::path dir_;
  std::unique_ptr<TmuxSession> tmux_;
};

}  // namespace qs::test
