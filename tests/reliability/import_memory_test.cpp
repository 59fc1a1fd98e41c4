// The import's memory whatever the file: the real program, under an address-space limit set in
// its process, is given files far beyond what any folder can take (one line of 200 MB, a
// million rows, 20 MB and 200 MB of commas) and refuses each in one line, having read it no
// further than the folder could take.
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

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
  std::string err;
  long max_rss_kb = 0;
};

Outcome ImportUnderLimit(const Rig& rig, const std::string& file) {
  const std::string err_path = rig.Path("err.txt").string();
  pid_t pid = ::fork();
  if (pid == 0) {
    if (!kSanitized) {
      struct rlimit limit = {kAddressLimit, kAddressLimit};
      ::setrlimit(RLIMIT_AS, &limit);
    }
    std::FILE* err = std::freopen(err_path.c_str(), "w", stderr);
    std::FILE* out = std::freopen("/dev/null", "w", stdout);
    if (err == nullptr || out == nullptr) ::_exit(126);
    ::execl(QS_BINARY, "quillstock", "-d", rig.dir.c_str(), "import", "items", file.c_str(),
            static_cast<char*>(nullptr));
    ::_exit(127);
  }
  Outcome outcome;
  int status = 0;
  struct rusage usage {};
  if (pid > 0 && ::wait4(pid, &status, 0, &usage) == pid) {
    outcome.status = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    outcome.max_rss_kb = usage.ru_maxrss;
  }
  std::ifstream in(err_path);
  std::stringstream text;
  text << in.rdbuf();
  outcome.err = text.str();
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

}  // namespace
}  // namespace qs::test
