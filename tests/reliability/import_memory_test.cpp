// The import's memory whatever the file: the real program, under an address-space limit set in
// its process, is given files far beyond what any folder can take (one line of 200 MB, a
// million rows, 20 MB and 200 MB of commas) and refuses each in one line, having read it no
// further than the folder could take; through a pipe on standard input, likewise.
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <cstdio>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>

#include "tests/support/harness.h"

namespace qs::test {
namespace {

// AddressSanitizer reserves terabytes of address space for its shadow, so that build runs the
// same files without the limit and does not weigh the resident size.
#ifdef __SANITIZE_ADDRESS__
constexpr bool kSanitized = true;
#else
constexpr bool kSanitized = false;
#endif

// The address space the program may map: its code, its libraries and its stacks take about
// 20 MB of it; the import's own memory has to fit in the rest.
constexpr rlim_t kAddressLimit = 64ull << 20;
// The peak resident size an import may reach.
constexpr long kMostResidentKb = 32 * 1024;

struct Outcome {
  int status = -1;
  std::string out;
  std::string err;
  long max_rss_kb = 0;
};

std::string Text(const std::string& path) {
  std::ifstream in(path);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

// The import of `file` by the real program under the limit; for "-", what `feed` writes goes
// to its standard input through a pipe, as it comes.
Outcome ImportUnderLimit(const Rig& rig, const std::string& file,
                         const std::function<void(std::FILE*)>& feed = {}) {
  const std::string err_path = rig.Path("err.txt").string();
  const std::string out_path = rig.Path("out.txt").string();
  int pipe_fds[2] = {-1, -1};
  if (feed && ::pipe(pipe_fds) != 0) return {};
  pid_t pid = ::fork();
  if (pid == 0) {
    if (!kSanitized) {
      struct rlimit limit = {kAddressLimit, kAddressLimit};
      ::setrlimit(RLIMIT_AS, &limit);
    }
    if (feed && (::dup2(pipe_fds[0], 0) != 0 || ::close(pipe_fds[1]) != 0)) ::_exit(125);
    std::FILE* err = std::freopen(err_path.c_str(), "w", stderr);
    std::FILE* out = std::freopen(out_path.c_str(), "w", stdout);
    if (err == nullptr || out == nullptr) ::_exit(126);
    ::execl(QS_BINARY, "quillstock", "-d", rig.dir.c_str(), "import", "items", file.c_str(),
            static_cast<char*>(nullptr));
    ::_exit(127);
  }
  if (feed) {
    ::close(pipe_fds[0]);
    // The program stops reading once it has refused the file: the rest of the feed fails.
    void (*before)(int) = std::signal(SIGPIPE, SIG_IGN);
    std::FILE* to = ::fdopen(pipe_fds[1], "w");
    if (to != nullptr) {
      feed(to);
      std::fclose(to);
    }
    std::signal(SIGPIPE, before);
  }
  Outcome outcome;
  int status = 0;
  struct rusage usage {};
  if (pid > 0 && ::wait4(pid, &status, 0, &usage) == pid) {
    outcome.status = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    outcome.max_rss_kb = usage.ru_maxrss;
  }
  outcome.err = Text(err_path);
  outcome.out = Text(out_path);
  return outcome;
}

// Writes `n` bytes of `c` in large pieces.
void Repeat(std::FILE* f, char c, std::size_t n) {
  const std::string piece(1 << 20, c);
  for (; n >= piece.size(); n -= piece.size()) std::fwrite(piece.data(), 1, piece.size(), f);
  std::fwrite(piece.data(), 1, n, f);
}

TEST(ImportMemory, HugeFilesAreRefusedInOneLineWithinTheLimit) {
  const std::string too_long_row = "file: a row longer than 65536 bytes; no row is that long";
  const struct {
    const char* what;
    std::function<void(std::FILE*)> write;
    std::string refusal;
  } cases[] = {
      {"a line of 200 MB",
       [](std::FILE* f) {
         std::fputs("stock_number,description\nA,", f);
         Repeat(f, 'x', 200u << 20);
       },
       ":line 2: " + too_long_row},
      {"a million rows",
       [](std::FILE* f) {
         std::fputs("stock_number,cost\n", f);
         for (int i = 0; i < 1000000; ++i) std::fprintf(f, "N%d,1\n", i);
       },
       // The row after the last the folder can take still gets its refusal.
       ":line 1001: stock_number: no slot left for 'N999': the folder holds at most 999 items\n"
       "FILE:line 1002: file: more than 999 rows: the folder holds at most 999 items; read no "
       "further"},
      {"20 MB of commas", [](std::FILE* f) { Repeat(f, ',', 20u << 20); },
       ":line 1: " + too_long_row},
      {"200 MB of commas after a header",
       [](std::FILE* f) {
         std::fputs("stock_number\n", f);
         Repeat(f, ',', 200u << 20);
       },
       ":line 2: " + too_long_row},
      {"rows of commas beyond the bytes a folder can take",
       [](std::FILE* f) {
         std::fputs("stock_number\n", f);
         for (int i = 0; i < 1000; ++i) Repeat(f, ',', 60000), std::fputc('\n', f);
       },
       ":line 87: file: more than 5144576 bytes, the most a file for 999 items may have; read "
       "no further"},
  };
  for (const auto& c : cases) {
    Rig rig;
    WriteInstallationFiles(rig.dir, 1000, 99);
    const std::string file = rig.Path("huge.csv").string();
    std::FILE* f = std::fopen(file.c_str(), "wb");
    ASSERT_NE(f, nullptr);
    c.write(f);
    ASSERT_EQ(std::fclose(f), 0);
    Outcome outcome = ImportUnderLimit(rig, file);
    std::string refusals = file + c.refusal + "\n";
    long count = 1;
    for (std::size_t at; (at = refusals.find("FILE:")) != std::string::npos; ++count) {
      refusals.replace(at, 4, file);
    }
    EXPECT_EQ(outcome.err, refusals + file + ": " + std::to_string(count) +
                               (count == 1 ? " refusal" : " refusals") + "; nothing written\n")
        << c.what;
    EXPECT_EQ(outcome.status, 1) << c.what;
    if (!kSanitized) {
      EXPECT_LT(outcome.max_rss_kb, kMostResidentKb) << c.what;
    }
    EXPECT_FALSE(rig.Exists("INVENT.DAT")) << c.what;
  }
}

// Standard input is read as it comes too: a million rows through a pipe are refused as the
// file is, and a semicolon file with CR line ends from a pipe is imported.
TEST(ImportMemory, StandardInputIsReadAsItComes) {
  Rig rig;
  WriteInstallationFiles(rig.dir, 1000, 99);
  Outcome outcome = ImportUnderLimit(rig, "-", [](std::FILE* f) {
    std::fputs("stock_number,cost\n", f);
    for (int i = 0; i < 1000000; ++i) std::fprintf(f, "N%d,1\n", i);
  });
  EXPECT_EQ(outcome.err,
            "-:line 1001: stock_number: no slot left for 'N999': the folder holds at most 999 "
            "items\n-:line 1002: file: more than 999 rows: the folder holds at most 999 items; "
            "read no further\n-: 2 refusals; nothing written\n");
  EXPECT_EQ(outcome.status, 1);
  if (!kSanitized) {
    EXPECT_LT(outcome.max_rss_kb, kMostResidentKb);
  }

  outcome = ImportUnderLimit(
      rig, "-", [](std::FILE* f) { std::fputs("stock_number;cost\rBOLT-10;12.5\r", f); });
  EXPECT_EQ(outcome.out, "add: slot 1: 'BOLT-10'\nitems: 1 added, 0 changed, 0 unchanged\n")
      << outcome.err;
  EXPECT_EQ(outcome.status, 0);
  EXPECT_TRUE(rig.Exists("INVENT.DAT"));
}

}  // namespace
}  // namespace qs::test
