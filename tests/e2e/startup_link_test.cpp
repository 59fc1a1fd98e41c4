// How the program is linked for its start: the shared libraries the loader maps before
// `main`, and the hardening kept beside the packed relocations (readelf on the real binary).
#include <gtest/gtest.h>

#include <set>
#include <sstream>
#include <string>

#include "tests/support/harness.h"
#include "tests/support/tmux_session.h"

namespace qs {
namespace {

using test::Have;
using test::Shell;

std::string DynamicSection() {
  return Shell(std::string("readelf -d '") + QS_BINARY + "' 2>&1");
}

TEST(StartupLink, TheLoaderMapsTerminfoTheUnwinderAndTheCLibraryAlone) {
#ifdef __SANITIZE_ADDRESS__
  GTEST_SKIP() << "the sanitizer build keeps every shared library, with its own run-times";
#endif
  if (!Have("readelf")) GTEST_SKIP() << "readelf is not installed (apt-get install binutils)";
  std::set<std::string> needed;
  std::istringstream lines(DynamicSection());
  for (std::string line; std::getline(lines, line);) {
    if (line.find("(NEEDED)") == std::string::npos) continue;
    std::size_t open = line.find('['), close = line.find(']');
    if (open == std::string::npos || close == std::string::npos) continue;
    const std::string name = line.substr(open + 1, close - open - 1);
    if (name.rfind("ld-linux", 0) != 0) needed.insert(name);  // the loader itself
  }
  // zlib, the maths library and the C++ library are linked in; terminfo stays shared so that
  // it follows the system's ncurses, and libgcc's unwinder so that the PDF module's failures
  // meet the one unwinder.
  EXPECT_EQ(needed, (std::set<std::string>{"libtinfo.so.6", "libgcc_s.so.1", "libc.so.6"}));
}

TEST(StartupLink, TheRelocationsArePackedAndTheHardeningKept) {
#ifdef __SANITIZE_ADDRESS__
  GTEST_SKIP() << "the sanitizer build is linked as the tests are";
#endif
  if (!Have("readelf")) GTEST_SKIP() << "readelf is not installed (apt-get install binutils)";
  const std::string dynamic = DynamicSection();
  EXPECT_NE(dynamic.find("(RELR)"), std::string::npos) << dynamic;
  EXPECT_NE(dynamic.find("BIND_NOW"), std::string::npos) << dynamic;
  EXPECT_NE(dynamic.find("PIE"), std::string::npos) << dynamic;
  const std::string segments = Shell(std::string("readelf -lW '") + QS_BINARY + "' 2>&1");
  EXPECT_NE(segments.find("GNU_RELRO"), std::string::npos) << segments;
  EXPECT_EQ(segments.find("RWE"), std::string::npos) << segments;
  // The fortified string and memory calls.
  EXPECT_NE(Shell(std::string("readelf --dyn-syms -W '") + QS_BINARY + "' | grep -c '_chk@'"),
            "0\n");
}

}  // namespace
}  // namespace qs
