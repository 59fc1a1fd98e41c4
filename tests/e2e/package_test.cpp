// The Debian package: built with cpack from this build, unpacked with dpkg -x into a
// temporary root, and the program and its man page taken from there.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "tests/support/tmux_session.h"

namespace qs {
namespace {

using test::Have;
using test::Shell;

namespace fs = std::filesystem;

TEST(Package, InstallsTheProgramAndTheManPage) {
  if (!Have("cpack")) GTEST_SKIP() << "cpack is not installed (apt-get install cmake)";
  if (!Have("dpkg")) GTEST_SKIP() << "dpkg is not installed: the package cannot be unpacked";
  char tmpl[] = "/tmp/qspkg-XXXXXX";
  fs::path tmp = ::mkdtemp(tmpl);
  // Its own output folder, so a `make package` running meanwhile is not disturbed.
  std::string built = Shell("cd '" + std::string(QS_BUILD_DIR) + "' && cpack -G DEB -B '" +
                            tmp.string() + "/out' 2>&1; echo \"status $?\"");
  ASSERT_NE(built.find("status 0\n"), std::string::npos) << built;
  fs::path deb;
  for (const auto& e : fs::directory_iterator(tmp / "out")) {
    if (e.path().extension() == ".deb") deb = e.path();
  }
  ASSERT_FALSE(deb.empty()) << built;
  EXPECT_EQ(deb.filename().string().rfind("quillstock_1.0.0_", 0), 0u) << deb;

  fs::path root = tmp / "root";
  EXPECT_EQ(Shell("dpkg -x '" + deb.string() + "' '" + root.string() + "' 2>&1; echo $?"), "0\n");
  EXPECT_EQ(Shell("'" + (root / "usr/bin/quillstock").string() + "' --version </dev/null 2>&1"),
            "quillstock 1.0.0\n");
  std::ifstream man(root / "usr/share/man/man1/quillstock.1");
  std::string first;
  std::getline(man, first);
  EXPECT_EQ(first, ".TH QUILLSTOCK 1 \"December 2026\" \"quillstock 1.0.0\" \"User Commands\"");
  EXPECT_EQ(Shell("dpkg-deb -f '" + deb.string() + "' Package"), "quillstock\n");
  fs::remove_all(tmp);
}

}  // namespace
}  // namespace qs
