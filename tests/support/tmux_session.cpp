// The tmux session the end-to-end tests drive the program through.
#include "tests/support/tmux_session.h"

#include <signal.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <thread>

#include "model/data_files.h"
#include "storage/text_files.h"
#include "tests/support/harness.h"
#include "tests/support/saved_screen.h"

namespace qs::test {

// Returns only what the command wrote to its standard output. Its exit status is dropped, and a
// pipe that cannot be opened gives an empty text, so callers judge by the text alone.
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

// "command -v" is built into the shell, so it is asked through system(); status 0 means the tool
// was found on the PATH.
bool Have(const char* tool) {
  return std::system(("command -v " + std::string(tool) + " >/dev/null 2>&1").c_str()) == 0;
}

// The process number and the folder name keep tests running side by side on separate tmux servers.
// base_ reads dir_, as the parameter has been moved from by then, so dir_ must be declared before
// base_, and base_ before socket_.
TmuxSession::TmuxSession(std::filesystem::path dir)
    : dir_(std::move(dir)),
      base_("qse2e-" + std::to_string(::getpid()) + "-" + dir_.filename().string()),
      socket_(base_) {}

TmuxSession::~TmuxSession() {
  Stop();
}

// May be called again or before any launch, as the destructor does after a test's own Stop. It
// reaches the server of the latest launch only, since Launch gives socket_ a new name.
void TmuxSession::Stop() {
  if (!started_) return;
  Tmux("kill-server");
  started_ = false;
}

// The arguments pass through the shell, so callers quote what must stay together. Error messages
// are discarded: a failed command looks like one with no output.
std::string TmuxSession::Tmux(const std::string& args) const {
  return Shell("tmux -u -L " + socket_ + " " + args + " 2>/dev/null");
}

// libfaketime names the shared memory and semaphore it makes in each process by the process
// number, and a process killed by a test never removes them: once the numbers wrap, a new
// program given a dead one's number cannot make its own and ends at once ("shm_open failed:
// File exists"). Those of processes that are gone are removed before each start.
static void RemoveDeadFakeClocks() {
  std::error_code ec;
  // With the error code given, a system without /dev/shm yields an empty loop instead of an
  // exception.
  for (const auto& entry : std::filesystem::directory_iterator("/dev/shm", ec)) {
    const std::string name = entry.path().filename().string();
    for (const char* prefix : {"faketime_shm_", "sem.faketime_sem_"}) {
      const std::string p = prefix;
      if (name.compare(0, p.size(), p) != 0) continue;
      const long pid = std::strtol(name.c_str() + p.size(), nullptr, 10);
      // Signal 0 only asks whether the process exists. ESRCH alone means it is gone; EPERM means
      // it lives under another user, so its entries stay. A name with no digits parses as 0 and is
      // skipped, as kill would take 0 for the caller's own process group.
      if (pid > 0 && ::kill(static_cast<pid_t>(pid), 0) != 0 && errno == ESRCH) {
        std::filesystem::remove(entry.path(), ec);
      }
    }
  }
}

// libfaketime preloaded by hand: the faketime wrapper's semaphores collide when many tests
// start it at once, and the program then runs as the shell's own child.
static std::string FakeClock() {
  // The result goes inside the single-quoted command of run.sh, so it may hold double quotes but
  // no single ones. The "@" makes the clock start at that time and run on, not stand still.
  RemoveDeadFakeClocks();
  for (const char* lib : {"/usr/lib/x86_64-linux-gnu/faketime/libfaketime.so.1",
                          "/usr/lib/aarch64-linux-gnu/faketime/libfaketime.so.1",
                          "/usr/lib/faketime/libfaketime.so.1"}) {
    if (std::filesystem::exists(lib)) {
      return std::string("LD_PRELOAD=") + lib + " FAKETIME=\"@2026-12-21 09:30:00\" ";
    }
  }
  return "faketime \"2026-12-21 09:30:00\" ";
}

// Returns as soon as tmux has the session, before the program has drawn anything, so callers wait
// for a text before they send keys.
void TmuxSession::Launch(const How& how, const std::string& env) {
  // A server of its own for every launch: one just killed may still be going away.
  socket_ = base_ + "-" + std::to_string(++launches_);
  // The status line would take one of the 25 rows from the program.
  std::ofstream(dir_ / "tmux.conf") << "set -g status off\n";
  std::ofstream script(dir_ / "run.sh");
  // A shell running a script has job control off; without this, fg below could not resume the
  // stopped program.
  if (how.job_control) script << "set -m\n";
  // The inner shell writes its own number to qs.pid, then exec puts env in its place, and env and
  // prlimit do the same in turn, so with the preloaded clock the number is the program's own.
  // ASAN_OPTIONS comes after the test's settings and so wins over one given there; it lets a
  // preloaded library load ahead of the sanitizer's.
  script << "printf 'SHELL BEFORE\\n'\n"
         << "sh -c 'echo $$ > qs.pid; exec env "
         << (how.term.empty() ? "-u TERM" : "TERM=" + how.term) << " QUILLSTOCK_TURN_US=0 "
         << (env.empty() ? "" : env + " ") << "ASAN_OPTIONS=verify_asan_link_order=0 "
         << (how.fake_clock ? FakeClock() : std::string())
         << (how.file_size_limit > 0
                 ? "prlimit --fsize=" + std::to_string(how.file_size_limit) + " -- "
                 : std::string())
         << (how.address_limit > 0 ? "prlimit --as=" + std::to_string(how.address_limit) + " -- "
                                   : std::string())
         << (how.binary.empty() ? std::string(QS_BINARY) : how.binary)
         << (args_.empty() ? "" : " " + args_) << "'\n";
  // The shell gets here when the program stops, and read holds it until a line is typed. After fg,
  // $? is the status of the resumed program.
  if (how.job_control) script << "echo \"SUSPENDED $?\"\nread answer\nfg >/dev/null\n";
  // The status is printed first, since any other command would replace $?. The stty line then
  // shows whether line mode and echo are on, as "icanon echo" or "-icanon -echo". The sleep keeps
  // the pane open, so the last screen can still be captured.
  script << "echo \"EXIT STATUS $?\"\n"
         << "stty -a | tr ' ;' '\\n\\n' | grep -x -e icanon -e -icanon -e echo -e -echo "
         << "| tr '\\n' ' '; echo\n"
         << "exec sleep 60\n";
  // Closed by hand so the whole script is on disk before tmux runs it.
  script.close();
  started_ = true;
  Tmux("-f " + (dir_ / "tmux.conf").string() + " new-session -d -x 80 -y 25 -s qs -c " +
       dir_.string() + " 'sh run.sh'");
}

std::vector<std::string> TmuxSession::Rows() const {
  std::vector<std::string> rows;
  std::stringstream ss(Tmux("capture-pane -p -t qs"));
  std::string line;
  while (std::getline(ss, line)) rows.push_back(line);
  // A failed capture gives no lines; filled up to 25, Row can index any row from 1 to 25.
  rows.resize(25);
  return rows;
}

std::string TmuxSession::Screen() const {
  std::string out;
  for (const std::string& r : Rows()) out += r + "\n";
  return out;
}

std::string TmuxSession::Row(int row) const {
  return Rows()[static_cast<std::size_t>(row - 1)];
}

// The final newline is cut so that WaitForPane can compare the value exactly.
std::string TmuxSession::Pane(const std::string& format) const {
  std::string v = Tmux("display -p -t qs '" + format + "'");
  while (!v.empty() && v.back() == '\n') v.pop_back();
  return v;
}

// Rows are joined by newlines, so the text must fit within one row. A timeout of 0 returns false
// without looking.
bool TmuxSession::WaitFor(const std::string& text, int timeout_ms) const {
  auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeout_ms);
  while (std::chrono::steady_clock::now() < end) {
    if (Screen().find(text) != std::string::npos) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  return false;
}

// True at once if the text has not appeared yet, so wait for it to show before waiting for it to
// go.
bool TmuxSession::WaitForGone(const std::string& text, int timeout_ms) const {
  auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeout_ms);
  while (std::chrono::steady_clock::now() < end) {
    if (Screen().find(text) == std::string::npos) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  return false;
}

bool TmuxSession::WaitForPane(const std::string& format, const std::string& value) const {
  auto end = std::chrono::steady_clock::now() + std::chrono::seconds(5);
  while (std::chrono::steady_clock::now() < end) {
    if (Pane(format) == value) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  return false;
}

// With -l tmux takes the keys as characters, not key names: "Enter" types five letters, and Return
// is sent as "\r". The shell sees them in single quotes, so the keys may not contain one.
void TmuxSession::Keys(const std::string& keys) const {
  Tmux("send-keys -t qs -l '" + keys + "'");
}

// Gives 0 while qs.pid is missing or empty. Check for that before signalling, as kill takes 0 for
// the caller's own process group.
pid_t TmuxSession::ProgramPid() const {
  std::ifstream in(dir_ / "qs.pid");
  long pid = 0;
  in >> pid;
  return static_cast<pid_t>(pid);
}

void TmuxTest::SetUp() {
  if (!Have("tmux")) GTEST_SKIP() << "tmux is not installed (apt-get install tmux)";
  if (!Have("faketime")) GTEST_SKIP() << "faketime is not installed (apt-get install faketime)";
  char tmpl[] = "/tmp/qse2e-XXXXXX";
  dir_ = ::mkdtemp(tmpl);
  tmux_ = std::make_unique<TmuxSession>(dir_);
}

void TmuxTest::TearDown() {
  // Still empty when SetUp skipped the test before making the folder.
  if (dir_.empty()) return;
  // The session ends first, as its shell and program work in the folder removed next.
  tmux_.reset();
  std::error_code ec;
  std::filesystem::remove_all(dir_, ec);
}

void TmuxTest::Write(const std::string& name, const std::string& bytes) const {
  std::ofstream out(dir_ / name, std::ios::binary | std::ios::trunc);
  out << bytes;
}

std::string TmuxTest::Bytes(const std::string& name) const {
  std::ifstream in(dir_ / name, std::ios::binary);
  std::stringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

bool TmuxTest::Exists(const std::string& name) const {
  return std::filesystem::exists(dir_ / name);
}

void TmuxTest::WriteInstallation(float next_po) const {
  WriteInstallationFiles(dir_, 2000, 99, "ACME SUPPLY", 0, next_po);
}

// A failed ASSERT leaves only this helper, not the test that called it; the same holds for the
// other steps below.
void TmuxTest::ToMainMenu(const How& how, const std::string& env) {
  tmux_->Launch(how, env);
  ASSERT_TRUE(tmux_->WaitFor("Is Info Correct")) << tmux_->Screen();
  tmux_->Keys("Y");
  ASSERT_TRUE(tmux_->WaitFor("Your Selection:")) << tmux_->Screen();
}

::testing::AssertionResult TmuxTest::WaitForSavedScreen(const std::string& name,
                                                        int timeout_ms) const {
  auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeout_ms);
  // Compares at least once, even with a timeout of 0, and on timeout returns the last mismatch, so
  // the message shows the final screen.
  for (;;) {
    ::testing::AssertionResult same = SameAsSavedScreen(ScreenFileText(tmux_->Rows()), name);
    if (same || std::chrono::steady_clock::now() >= end) return same;
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
}

void TmuxTest::ExitProgram() {
  tmux_->Keys("7");
  ASSERT_TRUE(tmux_->WaitFor("EXIT STATUS 0")) << tmux_->Screen();
}

// Starts from the main menu and returns right after the last Return, without waiting for the
// printing.
void TmuxTest::StartMasterInventory() {
  Keys("6");
  ASSERT_TRUE(WaitFor("PRINT MENU")) << Screen();
  Keys("1");
  ASSERT_TRUE(WaitFor("Do You Want To Print YOUR COST  ?")) << Screen();
  Keys("Y");
  ASSERT_TRUE(WaitFor("ALIGN PRINTER THEN PRESS  <RETURN>")) << Screen();
  Keys("\r");
}

void TmuxTest::ExpectPrinterErrorThenMainMenu() {
  ASSERT_TRUE(WaitFor("PRINTER ERROR, MAKE SURE YOUR PRINTER IS ON!")) << Screen();
  Keys(" ");
  ASSERT_TRUE(WaitFor("MAIN MENU")) << Screen();
}

// The caller must already have opened the manual order entry. The quantity follows the "Y" with no
// wait between, and the expected total of 1 means this works only for the first line of an order.
void TmuxTest::OrderOneLine(const std::string& answers, const std::string& stock,
                            const std::string& quantity) {
  ASSERT_TRUE(WaitFor("DO YOU WANT TO DISPLAY COST FOR EACH ITEM  ?")) << Screen();
  Keys(answers + "\r");
  ASSERT_TRUE(WaitFor("ENTER STOCK NUMBER OF ITEM:")) << Screen();
  Keys(stock + "\r");
  ASSERT_TRUE(WaitFor("IS THIS THE ITEM YOU WANT  ?")) << Screen();
  Keys("Y" + quantity + "\r");
  ASSERT_TRUE(WaitFor("Total items on this order >  1")) << Screen();
  Keys("E\r");
  ASSERT_TRUE(WaitFor("MANUAL PURCHASE ORDERS")) << Screen();
  Keys("Q");
  ASSERT_TRUE(WaitFor("ORDER/RECEIVE MENU")) << Screen();
}

}  // namespace qs::test
