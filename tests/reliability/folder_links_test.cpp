// Symbolic links put in the data folder under every name the program creates or writes: a link
// to a file outside the folder, to one of the folder's data files, and a dangling one. The
// screen program (start and exit, and each change that writes the name), check and import are
// run on each, and nothing may be written through the link nor created where it points: a
// data file that is a link is the error of that file, a scratch name is made anew.
#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <map>
#include <string>
#include <thread>
#include <vector>

#include "tests/support/harness.h"
#include "tests/support/order_fixtures.h"
#include "tests/support/tmux_session.h"

namespace qs::test {
namespace {

namespace fs = std::filesystem;

enum class LinkTo { kOutside, kDataFile, kNowhere };

const char* LinkName(LinkTo to) {
  switch (to) {
    case LinkTo::kOutside:
      return "outside";
    case LinkTo::kDataFile:
      return "data_file";
    default:
      return "dangling";
  }
}

constexpr const char* kVictimBytes = "a file of somebody else's, outside the data folder\n";

// The folder of files outside the data folder a link may point to.
class Outside {
 public:
  Outside() {
    char tmpl[] = "/tmp/qsoutside-XXXXXX";
    dir_ = ::mkdtemp(tmpl);
    std::FILE* f = std::fopen((dir_ / "victim").c_str(), "wb");
    std::fputs(kVictimBytes, f);
    std::fclose(f);
  }
  ~Outside() {
    std::error_code ec;
    fs::remove_all(dir_, ec);
  }
  Outside(const Outside&) = delete;
  Outside& operator=(const Outside&) = delete;
  fs::path victim() const { return dir_ / "victim"; }
  fs::path nowhere() const { return dir_ / "nowhere"; }
  const fs::path& dir() const { return dir_; }

 private:
  fs::path dir_;
};

bool IsLink(const fs::path& path) {
  std::error_code ec;
  return fs::is_symlink(path, ec);
}

// Every name of a folder as it stands: a link as its target, a file as its bytes. The lock
// file's process number is left out: every run writes it.
std::map<std::string, std::string> Everything(const fs::path& dir) {
  std::map<std::string, std::string> state;
  for (const auto& entry : fs::directory_iterator(dir)) {
    const std::string name = entry.path().filename().string();
    if (entry.is_symlink()) {
      state[name] = "-> " + fs::read_symlink(entry.path()).string();
    } else if (name != "INUSE.LCK") {
      state[name] = FileBytes(entry.path());
    }
  }
  return state;
}

// The small shop every case runs on: three items, one supplier, one open order line.
void LayShop(const std::function<void(const std::string&, const std::string&)>& write) {
  write("INVENT.DAT",
        Blocks(ItemBytes("ABC", 'A') + ItemBytes("DEF", 'O', " 1    ") + ItemBytes("JKL", 'A')));
  write("INVENT2.DAT", Blocks(DetailBytes("WIDGET", "2.50", "EA", "4", "10", "20", "5", "1") +
                              DetailBytes("GADGET", "10", "BX", "15", "1", "5", "2", "1") +
                              DetailBytes("SPROCKET", ".5", "PK", "1", "0", "9", "3", "1")));
  write("SUPPLIER.DAT", Blocks(SupplierBytes("PAPER MILLS INC", 'A')));
  write("OPENPO.DAT", Blocks(LineBytes(" 2", " 1", "4", 'A', "1")));
}

// ---- The screen program ----

// A wait for a text on the screen, then the keys typed there.
struct Step {
  const char* wait;
  const char* keys;
};

const std::vector<Step> kStartAndExit = {{"Is Info Correct", "Y"}, {"Exit Program", "7"}};
const std::vector<Step> kSetupSave = {{"Is Info Correct", "Y"},
                                      {"Exit Program", "4"},
                                      {"MAINTENANCE MENU", "1"},
                                      {"DO YOU NEED TO EDIT", "Y.05\r9\rY3"},
                                      {"Exit Program", "7"}};
// Keys typed ahead from the main menu back to it, then the exit.
const std::vector<Step> kCompaction = {{"Is Info Correct", "Y"}, {"Exit Program", "22\r57"}};
const std::vector<Step> kOpenOrderReset = {{"Is Info Correct", "Y"}, {"Exit Program", "421Y7"}};
const std::vector<Step> kYearToDateReset = {{"Is Info Correct", "Y"}, {"Exit Program", "422Y337"}};
const std::vector<Step> kMasterList = {{"Is Info Correct", "Y"},
                                       {"Exit Program", "61"},
                                       {"Do You Want To Print YOUR COST", "Y"},
                                       {"ALIGN PRINTER THEN PRESS  <RETURN>", "\r"},
                                       {"PRINT MENU", "3"},
                                       {"Exit Program", "7"}};

// The printer's error screen shows its message instead of the numbers.
constexpr int kPrinterMessage = -1;

struct ScreenCase {
  const char* name;  // the name that is a link
  const std::vector<Step>* flow;
  const char* flow_name;
  int code;         // the error screen's number, 0 for none
  int location;     // and where, 0 for any
  bool stays_link;  // a name used in place keeps the link; a name replaced whole loses it
  // The printer file pointing to a data file is refused before the program starts, as any
  // printer destination that names a data file is.
  bool refused_when_to_a_data_file = false;
};

// The data files each fail where they are opened or read; the scratch names are made anew
// (the link removed, never followed); the text files, read through no link, are replaced
// whole when written, which puts a plain file in the link's place.
const ScreenCase kScreenCases[] = {
    {"INVENT.DAT", &kStartAndExit, "start_and_exit", 70, 1011, true},
    {"INVENT2.DAT", &kStartAndExit, "start_and_exit", 70, 1021, true},
    {"SUPPLIER.DAT", &kStartAndExit, "start_and_exit", 70, 1031, true},
    {"OPENPO.DAT", &kStartAndExit, "start_and_exit", 70, 1041, true},
    {"CHK.DAT", &kStartAndExit, "start_and_exit", 70, 1101, false},
    {"MACHINE.DAT", &kStartAndExit, "start_and_exit", 70, 1111, true},
    {"CHK.TMP", &kStartAndExit, "start_and_exit", 0, 0, false},
    {"LPO.DAT", &kSetupSave, "setup_save", 70, 1121, true},
    {"MACHINE.TMP", &kSetupSave, "setup_save", 0, 0, false},
    {"LPO.TMP", &kSetupSave, "setup_save", 0, 0, false},
    {"JOURNAL.TMP", &kSetupSave, "setup_save", 0, 0, false},
    {"HOLD.DAT", &kCompaction, "compaction", 0, 0, false},
    {"HOLD1.DAT", &kOpenOrderReset, "open_order_reset", 0, 0, false},
    {"HOLD2.DAT", &kOpenOrderReset, "open_order_reset", 0, 0, false},
    {"INVENT2.TMP", &kYearToDateReset, "year_to_date_reset", 0, 0, false},
    {"PRINTER.TXT", &kMasterList, "master_list", kPrinterMessage, 0, true, true},
};

using ScreenParam = std::tuple<ScreenCase, LinkTo>;

class ScreenProgramLinks : public TmuxTest, public ::testing::WithParamInterface<ScreenParam> {};

// The data file a link of the kind "to a data file" points to: one the flow leaves alone.
const char* UntouchedDataFile(const std::string& name) {
  return name.rfind("SUPPLIER", 0) == 0 ? "INVENT.DAT" : "SUPPLIER.DAT";
}

fs::path LinkTarget(LinkTo to, const Outside& outside, const fs::path& dir,
                    const std::string& name) {
  switch (to) {
    case LinkTo::kOutside:
      return outside.victim();
    case LinkTo::kDataFile:
      return dir / UntouchedDataFile(name);
    default:
      return outside.nowhere();
  }
}

// Waits for `text` or the error screen; true when the error screen came.
bool WaitForOrError(const TmuxSession& tmux, const std::string& text) {
  auto end = std::chrono::steady_clock::now() + std::chrono::seconds(15);
  for (;;) {
    std::string screen = tmux.Screen();
    if (screen.find("EXECUTION ERROR") != std::string::npos) return true;
    if (screen.find(text) != std::string::npos) return false;
    if (std::chrono::steady_clock::now() >= end) {
      ADD_FAILURE() << "waited for " << text << "\n" << screen;
      return false;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
}

TEST_P(ScreenProgramLinks, NothingIsWrittenThroughTheLink) {
  const auto& [c, to] = GetParam();
  Outside outside;
  WriteInstallation();
  LayShop([&](const std::string& n, const std::string& b) { Write(n, b); });
  const fs::path target = LinkTarget(to, outside, dir_, c.name);
  const std::string target_before = FileBytes(target);
  fs::remove(Path(c.name));
  fs::create_symlink(target, Path(c.name));

  Launch();
  if (c.refused_when_to_a_data_file && to == LinkTo::kDataFile) {
    ASSERT_TRUE(WaitFor("EXIT STATUS 2")) << Screen();
    EXPECT_NE(Screen().find("names the data file"), std::string::npos) << Screen();
    EXPECT_EQ(FileBytes(target), target_before) << target;
    return;
  }
  int code = 0, location = 0;
  for (const Step& step : *c.flow) {
    if (WaitForOrError(*tmux_, step.wait)) {
      if (Screen().find("PRINTER ERROR") != std::string::npos) {
        code = kPrinterMessage;
      } else {
        std::sscanf(Row(14).c_str(), "%d %d", &code, &location);
      }
      Keys("\r");
      ASSERT_TRUE(WaitFor("Exit Program")) << Screen();
      Keys("7");
      break;
    }
    Keys(step.keys);
  }
  ASSERT_TRUE(WaitFor("EXIT STATUS 0")) << Screen();

  EXPECT_EQ(code, c.code) << "error screen at " << location;
  if (c.location != 0) {
    EXPECT_EQ(location, c.location);
  }
  EXPECT_EQ(FileBytes(target), target_before) << target;
  EXPECT_FALSE(fs::exists(outside.nowhere())) << "created where the link pointed";
  EXPECT_EQ(IsLink(Path(c.name)), c.stays_link);
  // A data file is never left a link by the program's own renames.
  for (const char* data : {"INVENT.DAT", "INVENT2.DAT", "SUPPLIER.DAT", "OPENPO.DAT", "CHK.DAT"}) {
    if (data != std::string(c.name)) {
      EXPECT_FALSE(IsLink(Path(data))) << data;
    }
  }
}

std::string ScreenCaseName(const ::testing::TestParamInfo<ScreenParam>& info) {
  const auto& [c, to] = info.param;
  std::string name = std::string(c.name) + "_" + c.flow_name + "_" + LinkName(to);
  for (char& ch : name) {
    if (ch == '.') ch = '_';
  }
  return name;
}

INSTANTIATE_TEST_SUITE_P(EveryName, ScreenProgramLinks,
                         ::testing::Combine(::testing::ValuesIn(kScreenCases),
                                            ::testing::Values(LinkTo::kOutside, LinkTo::kDataFile,
                                                              LinkTo::kNowhere)),
                         ScreenCaseName);

// ---- The lock file, for the screen program and the commands ----

// Runs the binary with `args` without a terminal; what it wrote on standard error and its
// status.
struct Ran {
  std::string err;
  int status = -1;
};

Ran RunBinary(const std::string& args) {
  char err_path[] = "/tmp/qslinks-XXXXXX";
  int fd = ::mkstemp(err_path);
  if (fd >= 0) ::close(fd);
  std::string command =
      std::string(QS_BINARY) + " " + args + " </dev/null >/dev/null 2>" + err_path;
  Ran ran;
  int status = std::system(command.c_str());
  ran.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  ran.err = FileBytes(err_path);
  std::remove(err_path);
  return ran;
}

class FolderLinks : public ::testing::TestWithParam<LinkTo> {
 protected:
  void SetUp() override { Fresh(); }
  // The shop laid anew, for each name of a test's own table.
  void Fresh() {
    for (const auto& entry : fs::directory_iterator(rig_.dir)) fs::remove_all(entry.path());
    fs::remove(outside_.nowhere());
    rig_.Install();
    LayShop([&](const std::string& n, const std::string& b) { rig_.WriteBytes(n, b); });
  }
  void Link(const std::string& name) {
    target_ = LinkTarget(GetParam(), outside_, rig_.dir, name);
    fs::remove(rig_.dir / name);
    fs::create_symlink(target_, rig_.dir / name);
    target_before_ = FileBytes(target_);
  }
  void ExpectNothingThroughTheLink() {
    EXPECT_EQ(FileBytes(target_), target_before_) << target_;
    EXPECT_FALSE(fs::exists(outside_.nowhere())) << "created where the link pointed";
  }
  std::string Dir() const { return rig_.dir.string(); }

  Rig rig_;
  Outside outside_;
  fs::path target_;
  std::string target_before_;
};

TEST_P(FolderLinks, TheLockFileIsNeverOpenedThroughALink) {
  Link("INUSE.LCK");
  const std::string says = " cannot be locked: INUSE.LCK there is a symbolic link (remove it)\n";
  for (const char* args : {"check", "export items", "import items in.csv"}) {
    SCOPED_TRACE(args);
    rig_.WriteBytes("in.csv", "stock_number,cost\nABC,3.75\n");
    auto before = Everything(rig_.dir);
    Ran ran = RunBinary("-d " + Dir() + " " + args);
    EXPECT_EQ(ran.status, 2);
    EXPECT_EQ(ran.err, "quillstock: the data folder " + fs::canonical(rig_.dir).string() + says);
    EXPECT_EQ(Everything(rig_.dir), before);
    ExpectNothingThroughTheLink();
  }
  // The screen program is refused the same way, before it looks at the terminal.
  Ran ran = RunBinary("-d " + Dir());
  EXPECT_EQ(ran.status, 1);
  EXPECT_NE(ran.err.find(says), std::string::npos) << ran.err;
  ExpectNothingThroughTheLink();
  EXPECT_TRUE(IsLink(rig_.dir / "INUSE.LCK"));
}

// check reads every data file and changes nothing anywhere; a data file that is a link is
// one of its problems.
TEST_P(FolderLinks, CheckNamesALinkAsAProblemAndChangesNothing) {
  for (const char* name : {"INVENT.DAT", "INVENT2.DAT", "SUPPLIER.DAT", "OPENPO.DAT", "CHK.DAT",
                           "MACHINE.DAT", "LPO.DAT"}) {
    SCOPED_TRACE(name);
    Fresh();
    Link(name);
    auto before = Everything(rig_.dir);
    auto outside_before = Everything(outside_.dir());
    Ran ran = RunBinary("-d " + Dir() + " check");
    EXPECT_EQ(ran.status, 1) << ran.err;
    EXPECT_EQ(Everything(rig_.dir), before);
    EXPECT_EQ(Everything(outside_.dir()), outside_before);
    ExpectNothingThroughTheLink();
  }
}

// An import writes its rows through the journal: the journal's scratch name is made anew
// whatever is under it, and the scratch names of the whole-file replacements it no longer makes
// (INVENT.TMP, INVENT2.TMP, SUPPLIER.TMP) are never opened, so a link left there stays as it is
// and nothing goes through it.
TEST_P(FolderLinks, ImportMakesItsScratchFilesAnew) {
  struct Case {
    const char* name;
    const char* what;
    const char* csv;
    bool made_anew;  // the import's own scratch name
  };
  const Case cases[] = {
      {"INVENT.TMP", "items", "stock_number,cost\nABC,3.75\n", false},
      {"INVENT2.TMP", "items", "stock_number,cost\nABC,3.75\n", false},
      {"JOURNAL.TMP", "items", "stock_number,cost\nABC,3.75\n", true},
      {"SUPPLIER.TMP", "suppliers", "number,name\n1,PAPER AND BOARD\n", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Fresh();
    Link(c.name);
    rig_.WriteBytes("in.csv", c.csv);
    Ran ran = RunBinary("-d " + Dir() + " import " + c.what + " " + Dir() + "/in.csv");
    EXPECT_EQ(ran.status, 0) << ran.err;
    ExpectNothingThroughTheLink();
    EXPECT_EQ(IsLink(rig_.dir / c.name), !c.made_anew);
    for (const char* data : {"INVENT.DAT", "INVENT2.DAT", "SUPPLIER.DAT"}) {
      EXPECT_FALSE(IsLink(rig_.dir / data)) << data;
    }
    const std::string changed = std::string(c.what) == "items" ? "INVENT2.DAT" : "SUPPLIER.DAT";
    const std::string wanted = std::string(c.what) == "items" ? "3.75" : "PAPER AND BOARD";
    EXPECT_NE(rig_.Bytes(changed).find(wanted), std::string::npos) << changed;
  }
}

TEST_P(FolderLinks, ImportRefusesAnItemFileThatIsALink) {
  for (const char* name : {"INVENT.DAT", "INVENT2.DAT"}) {
    SCOPED_TRACE(name);
    Fresh();
    Link(name);
    rig_.WriteBytes("in.csv", "stock_number,cost\nABC,3.75\n");
    auto before = Everything(rig_.dir);
    Ran ran = RunBinary("-d " + Dir() + " import items " + Dir() + "/in.csv");
    EXPECT_EQ(ran.status, 2);
    EXPECT_EQ(ran.err, "quillstock: import: " + std::string(name) +
                           ": a symbolic link, which the program does not use\n");
    EXPECT_EQ(Everything(rig_.dir), before);
    ExpectNothingThroughTheLink();
  }
}

// The file an import reads is the user's own, outside the folder: a link to it is followed.
TEST(ImportFile, ALinkToTheFileToReadIsFollowed) {
  Rig rig;
  rig.Install();
  LayShop([&](const std::string& n, const std::string& b) { rig.WriteBytes(n, b); });
  rig.WriteBytes("real.csv", "stock_number,cost\nABC,3.75\n");
  fs::create_symlink(rig.dir / "real.csv", rig.dir / "in.csv");
  Ran ran = RunBinary("-d " + rig.dir.string() + " import items " + rig.dir.string() + "/in.csv");
  EXPECT_EQ(ran.status, 0) << ran.err;
  EXPECT_NE(rig.Bytes("INVENT2.DAT").find("3.75"), std::string::npos);
}

INSTANTIATE_TEST_SUITE_P(EveryKind, FolderLinks,
                         ::testing::Values(LinkTo::kOutside, LinkTo::kDataFile, LinkTo::kNowhere),
                         [](const ::testing::TestParamInfo<LinkTo>& kind) {
                           return std::string(LinkName(kind.param));
                         });

}  // namespace
}  // namespace qs::test
