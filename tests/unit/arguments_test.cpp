// The command line of the real binary: --version and --help answer without a terminal, any
// other argument is refused with status 2.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <string>

namespace qs {
namespace {

// Runs the binary with `args`, stdin from /dev/null; what it printed on each stream and the
// status, as "out|err|status".
std::string RunWith(const std::string& args) {
  char err_path[] = "/tmp/qsargs-XXXXXX";
  int fd = ::mkstemp(err_path);
  if (fd >= 0) ::close(fd);
  std::string command =
      std::string(QS_BINARY) + " " + args + " </dev/null 2>" + err_path + "; echo \"|$?\"";
  std::string out;
  FILE* p = ::popen(command.c_str(), "r");
  char buf[4096];
  std::size_t n;
  while (p != nullptr && (n = std::fread(buf, 1, sizeof buf, p)) > 0) out.append(buf, n);
  if (p != nullptr) ::pclose(p);
  std::string err;
  FILE* e = std::fopen(err_path, "r");
  while (e != nullptr && (n = std::fread(buf, 1, sizeof buf, e)) > 0) err.append(buf, n);
  if (e != nullptr) std::fclose(e);
  std::remove(err_path);
  std::size_t bar = out.rfind('|');
  return out.substr(0, bar) + "|" + err + out.substr(bar);
}

TEST(Arguments, VersionIsOneLineAndNeedsNoTerminal) {
  EXPECT_EQ(RunWith("--version"), "quillstock 1.0.0\n||0\n");
}

TEST(Arguments, HelpIsAShortUsageAndNeedsNoTerminal) {
  std::string r = RunWith("--help");
  EXPECT_EQ(r.rfind("Usage: quillstock [--version | --help]\n", 0), 0u) << r;
  EXPECT_NE(r.find("See quillstock(1).\n||0\n"), std::string::npos) << r;
}

TEST(Arguments, AnythingElseIsOneLineOfErrorAndStatusTwo) {
  struct Case {
    const char* args;
    const char* expected;
  };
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
  EXPECT_EQ(RunWith(""), "|quillstock: standard input and output must be a terminal\n|2\n");
}

}  // namespace
}  // namespace qs
