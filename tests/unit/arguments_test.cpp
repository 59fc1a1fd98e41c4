// The command line of the real binary: --version and --help answer without a terminal, the
// data folder is chosen by option, variable or current directory, any other argument is
// refused with status 2.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <string>

#include "tests/support/harness.h"

namespace qs {
namespace {

// Runs the binary with `args`, stdin from /dev/null, after the shell text `before` (a cd, a
// variable); what it printed on each stream and the status, as "out|err|status".
std::string RunWith(const std::string& args, const std::string& before = "") {
  // Standard error goes to a file of its own, since popen gives back only standard output. mkstemp
  // creates the file and fills in its name; the descriptor is closed at once because the shell
  // opens the file by name.
  char err_path[] = "/tmp/qsargs-XXXXXX";
  int fd = ::mkstemp(err_path);
  if (fd >= 0) ::close(fd);
  // The shell prints the status after a bar, behind the program's own output. `before` stands
  // directly in front of the binary: "NAME=value" sets the variable for this one command, and "cd
  // DIR &&" runs the program only if the cd worked. `args` is split by the shell, so a test quotes
  // what must stay together.
  std::string command = before + " " + std::string(QS_BINARY) + " " + args + " </dev/null 2>" +
                        err_path + "; echo \"|$?\"";
  std::string out;
  FILE* p = ::popen(command.c_str(), "r");
  char buf[4096];
  std::size_t n;
  while (p != nullptr && (n = std::fread(buf, 1, sizeof buf, p)) > 0) out.append(buf, n);
  // pclose waits for the shell to end, so the error file is complete before it is read.
  if (p != nullptr) ::pclose(p);
  std::string err;
  FILE* e = std::fopen(err_path, "r");
  while (e != nullptr && (n = std::fread(buf, 1, sizeof buf, e)) > 0) err.append(buf, n);
  if (e != nullptr) std::fclose(e);
  std::remove(err_path);
  // The last bar is the one echo added, whatever the program printed before it. The error text
  // goes in there: "quillstock 1.1.0\n|0\n" with no error becomes "quillstock 1.1.0\n||0\n".
  std::size_t bar = out.rfind('|');
  return out.substr(0, bar) + "|" + err + out.substr(bar);
}

TEST(Arguments, VersionIsOneLineAndNeedsNoTerminal) {
  EXPECT_EQ(RunWith("--version"), "quillstock 1.1.0\n||0\n");
}

TEST(Arguments, HelpIsAShortUsageAndNeedsNoTerminal) {
  std::string r = RunWith("--help");
  // rfind from position 0 can match only at the very start, so nothing may be printed before the
  // usage line.
  EXPECT_EQ(r.rfind("Usage: quillstock [-d DIR] [COMMAND]\n", 0), 0u) << r;
  // The two bars side by side mean that standard error stayed empty, and the 0 is the status.
  EXPECT_NE(r.find("See quillstock(1).\n||0\n"), std::string::npos) << r;
  for (const char* word :
       {"  check ", "  export items|suppliers|orders [--format csv|json|xlsx] [--all]",
        "  import items|suppliers FILE [--dry-run]", "-d, --data DIR", "QUILLSTOCK_DATA"}) {
    EXPECT_NE(r.find(word), std::string::npos) << word;
  }
  EXPECT_EQ(RunWith("-h"), r);
  EXPECT_EQ(RunWith("-V"), "quillstock 1.1.0\n||0\n");
}

// Two installed folders, A and B, and the summary line check prints for the folder it read.
class DataFolder : public ::testing::Test {
 protected:
  // Both folders hold an installation without any records, which is why the summary expected by
  // Sound counts 0 of everything.
  void SetUp() override {
    for (const char* name : {"A", "B"}) {
      std::filesystem::create_directory(rig_.dir / name);
      test::WriteInstallationFiles(rig_.dir / name);
    }
  }
  std::string Path(const std::string& name) const { return (rig_.dir / name).string(); }
  // `shown` is the folder as the program was told it: the full path from an option or the
  // variable, "." for the current directory.
  std::string Sound(const std::string& shown) const {
    return shown + ": sound; 0 items, 0 suppliers, 0 open order lines\n||0\n";
  }
  test::Rig rig_;
};

TEST_F(DataFolder, ChosenByOptionByVariableOrTheCurrentDirectory) {
  // A and B give the same counts, so only the path in front of the summary tells which folder was
  // chosen.
  const std::string a = Path("A"), b = Path("B");
  EXPECT_EQ(RunWith("check", "cd " + a + " &&"), Sound("."));
  EXPECT_EQ(RunWith("check", "QUILLSTOCK_DATA=" + a), Sound(a));
  EXPECT_EQ(RunWith("-d " + a + " check"), Sound(a));
  EXPECT_EQ(RunWith("check -d " + a), Sound(a));
  EXPECT_EQ(RunWith("check --data " + a), Sound(a));
  EXPECT_EQ(RunWith("--data=" + a + " check"), Sound(a));
  // The option wins over the variable; an empty variable is no choice.
  EXPECT_EQ(RunWith("check -d " + a, "QUILLSTOCK_DATA=" + b), Sound(a));
  EXPECT_EQ(RunWith("check", "cd " + b + " && QUILLSTOCK_DATA="), Sound("."));
}

TEST_F(DataFolder, AFolderThatIsNotThereIsOneLineAndNothingIsCreated) {
  // `missing` lies inside the rig's folder but is not made by SetUp; `file` exists but is no
  // folder, which has a message of its own.
  const std::string missing = Path("missing"), file = Path("A") + "/CHK.DAT";
  struct Case {
    std::string args, before, expected;
  };
  const Case cases[] = {
      {"check -d " + missing, "",
       "||quillstock: data folder '" + missing + "' does not exist\n|2\n"},
      {"-d " + missing, "", "||quillstock: data folder '" + missing + "' does not exist\n|2\n"},
      {"export items", "QUILLSTOCK_DATA=" + missing,
       "||quillstock: data folder '" + missing + "' does not exist\n|2\n"},
      {"import items x.csv --data " + file, "",
       "||quillstock: data folder '" + file + "' is not a folder\n|2\n"},
      {"-d", "", "||quillstock: option '-d' needs a value (try --help)\n|2\n"},
  };
  for (const Case& c : cases) {
    std::string r = RunWith(c.args, c.before);
    // Compared from the first bar on, so what went to standard output plays no part here. The
    // expected texts start with one bar more, which substr(1) takes off: "||quillstock: ..." is
    // matched as "|quillstock: ...".
    EXPECT_EQ(r.substr(r.find('|')), c.expected.substr(1)) << c.args;
    // Looked at after each case, so that a failure names the command that made the folder. The
    // case without a command counts most: the screen program writes a lock file into its folder
    // and has to refuse a missing one before that.
    EXPECT_FALSE(std::filesystem::exists(missing)) << c.args;
  }
}

TEST(Arguments, ACommandWithWrongOperandsIsOneLineAndStatusTwo) {
  struct Case {
    const char* args;
    const char* expected;
  };
  // Each expected text starts with the bar that closes an empty standard output, then has the one
  // error line and the status. In "--format json check" the option comes before its command, so it
  // can be judged only once the command is known.
  const Case cases[] = {
      {"export", "|quillstock: export needs items, suppliers or orders (try --help)\n|2\n"},
      {"export stock", "|quillstock: export: 'stock' is not items, suppliers or orders\n|2\n"},
      {"export items --format xml",
       "|quillstock: export: format 'xml' is not csv, json or xlsx\n|2\n"},
      {"export orders --all", "|quillstock: export: --all is for items only\n|2\n"},
      {"--format json check",
       "|quillstock: --format is for export and history only (try --help)\n|2\n"},
      {"check --all", "|quillstock: --all is for export only (try --help)\n|2\n"},
      {"export items --since 2026-12-01",
       "|quillstock: --since is for history only (try --help)\n|2\n"},
      {"history --as-of 2026-12-01",
       "|quillstock: --as-of is for export items only (try --help)\n|2\n"},
      {"export orders --as-of 2026-12-01", "|quillstock: export: --as-of is for items only\n|2\n"},
      {"export items --all --as-of 2026-12-01",
       "|quillstock: export: --as-of and --all do not go together\n|2\n"},
      {"export items --as-of 2026-12-01 --format xlsx",
       "|quillstock: export: --as-of gives csv or json\n|2\n"},
      {"history BOLT NUT", "|quillstock: unknown argument 'NUT' (try --help)\n|2\n"},
      {"history --format xml", "|quillstock: history: format 'xml' is not csv or json\n|2\n"},
      {"history --until", "|quillstock: option '--until' needs a value (try --help)\n|2\n"},
      {"import items", "|quillstock: import items needs the file to read (try --help)\n|2\n"},
      {"import orders x.csv", "|quillstock: import: 'orders' is not items or suppliers\n|2\n"},
      {"check --dry-run", "|quillstock: --dry-run is for import only (try --help)\n|2\n"},
      {"check again", "|quillstock: unknown argument 'again' (try --help)\n|2\n"},
  };
  for (const Case& c : cases) EXPECT_EQ(RunWith(c.args), c.expected) << c.args;
}

TEST(Arguments, AnythingElseIsOneLineOfErrorAndStatusTwo) {
  struct Case {
    const char* args;
    const char* expected;
  };
  // A good first argument does not save the line: "--version extra" prints no version, only the
  // error. Case matters, as -V is accepted and -v is not. The shell turns '' into one empty
  // argument, which is refused, unlike no argument at all.
  const Case cases[] = {
      {"-v", "|quillstock: unknown argument '-v' (try --help)\n|2\n"},
      {"--Version", "|quillstock: unknown argument '--Version' (try --help)\n|2\n"},
      {"shop", "|quillstock: unknown argument 'shop' (try --help)\n|2\n"},
      {"--version extra", "|quillstock: unknown argument 'extra' (try --help)\n|2\n"},
      {"--help --version", "|quillstock: unknown argument '--version' (try --help)\n|2\n"},
      {"''", "|quillstock: unknown argument '' (try --help)\n|2\n"},
  };
  for (const Case& c : cases) EXPECT_EQ(RunWith(c.args), c.expected) << c.args;
}

TEST(Arguments, NoArgumentStillWantsTheTerminal) {
  // In a folder of its own: the screen program takes the folder's lock before it looks for
  // the terminal, and the lock file would be left in the test's working folder.
  test::Rig rig;
  // RunWith gives the program /dev/null as input and a pipe as output, so neither is a terminal.
  // The folder is quoted because the shell reads this text.
  EXPECT_EQ(RunWith("", "cd '" + rig.dir.string() + "' &&"),
            "|quillstock: standard input and output must be a terminal\n|2\n");
}

}  // namespace
}  // namespace qs
