// The Debian package: built with cpack from this build, unpacked with dpkg -x into a
// temporary root, and the program, its manual page and its documents taken from there;
// lintian's verdict on it; and `make install` / `make uninstall` into a staging root.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "tests/support/harness.h"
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
  EXPECT_EQ(deb.filename().string().rfind("quillstock_1.1.0_", 0), 0u) << deb;

  fs::path root = tmp / "root";
  EXPECT_EQ(Shell("dpkg -x '" + deb.string() + "' '" + root.string() + "' 2>&1; echo $?"), "0\n");
  EXPECT_EQ(Shell("'" + (root / "usr/bin/quillstock").string() + "' --version </dev/null 2>&1"),
            "quillstock 1.1.0\n");
  std::string man =
      Shell("gzip -dc '" + (root / "usr/share/man/man1/quillstock.1.gz").string() + "'");
  EXPECT_EQ(man.substr(0, man.find('\n')), std::string(".TH QUILLSTOCK 1 ") + QS_RELEASE_DATE +
                                               " \"quillstock 1.1.0\" \"User Commands\"");
  fs::path doc = root / "usr/share/doc/quillstock";
  EXPECT_EQ(Shell("head -1 '" + (doc / "copyright").string() + "'"),
            "Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/\n");
  EXPECT_EQ(Shell("gzip -dc '" + (doc / "changelog.gz").string() + "' | head -1"),
            "quillstock (1.1.0) unstable; urgency=medium\n");
  EXPECT_TRUE(fs::exists(doc / "guide.md"));
  EXPECT_EQ(Shell("dpkg-deb -f '" + deb.string() + "' Package"), "quillstock\n");
  EXPECT_EQ(Shell("dpkg-deb -f '" + deb.string() + "' Section"), "misc\n");
  // The font the PDF pages embed, and the libraries of the modules (cairo's, CUPS's, the
  // workbook's, the web view's HTTP server).
  const std::string depends = Shell("dpkg-deb -f '" + deb.string() + "' Depends");
  for (const char* package :
       {"fonts-dejavu-core", "libcairo2", "libcups2", "libxlsxwriter4", "libmicrohttpd12"}) {
    EXPECT_NE(depends.find(package), std::string::npos) << package << " in " << depends;
  }
  EXPECT_EQ(Shell("cd '" + root.string() +
                  "' && find usr/lib -name 'quillstock-*.so' | sort | "
                  "sed 's|.*/||'"),
            "quillstock-cups.so\nquillstock-font.so\nquillstock-pdf.so\nquillstock-web.so\n"
            "quillstock-xlsx.so\n");
  std::string maintainer = Shell("dpkg-deb -f '" + deb.string() + "' Maintainer");
  EXPECT_EQ(maintainer.find("localhost"), std::string::npos) << maintainer;
  EXPECT_NE(maintainer.find('@'), std::string::npos) << maintainer;

  if (Have("lintian")) {
    // Errors and warnings, none expected; the informational tags are explained in the notes.
    std::string said = Shell("lintian '" + deb.string() + "' 2>&1 | grep -E '^(E|W):'");
    EXPECT_EQ(said, "") << said;
  }
  fs::remove_all(tmp);
}

TEST(Package, MakeInstallAndUninstallUnderAStagingRoot) {
  if (!Have("make")) GTEST_SKIP() << "make is not installed";
  char tmpl[] = "/tmp/qsinst-XXXXXX";
  fs::path stage = ::mkdtemp(tmpl);
  std::string make = "make -s -C '" + std::string(QS_SOURCE_DIR) + "' DESTDIR='" + stage.string() +
                     "' PREFIX=/opt/shop ";
  // `make install` builds in build/ first, where other tests are starting the program: it must
  // find everything built and change nothing there, never relink the program under them.
  const fs::path program = fs::path(QS_SOURCE_DIR) / "build/quillstock";
  const auto built_at = fs::last_write_time(program);
  std::string out = Shell(make + "install 2>&1; echo \"status $?\"");
  ASSERT_NE(out.find("status 0\n"), std::string::npos) << out;
  EXPECT_EQ(fs::last_write_time(program), built_at) << out;
  for (const char* file :
       {"bin/quillstock", "share/man/man1/quillstock.1.gz", "share/doc/quillstock/copyright",
        "share/doc/quillstock/changelog.gz", "share/doc/quillstock/guide.md"}) {
    EXPECT_TRUE(fs::exists(stage / "opt/shop" / file)) << file;
  }
  EXPECT_EQ(Shell("'" + (stage / "opt/shop/bin/quillstock").string() + "' --version"),
            "quillstock 1.1.0\n");
  // The PDF module in the program's private folder under lib/.
  const std::string module =
      Shell("cd '" + (stage / "opt/shop").string() + "' && find lib -name quillstock-pdf.so");
  ASSERT_EQ(module.substr(0, 4), "lib/") << module;
  ASSERT_NE(module.find("/quillstock/quillstock-pdf.so\n"), std::string::npos) << module;
  const fs::path private_folder =
      (stage / "opt/shop" / module.substr(0, module.size() - 1)).parent_path();
  // The workbook module beside it, where the installed program finds it.
  EXPECT_TRUE(fs::exists(private_folder / "quillstock-xlsx.so"));
  test::Rig shop;
  shop.Install();
  const fs::path workbook = shop.dir / "suppliers.xlsx";
  EXPECT_EQ(Shell("'" + (stage / "opt/shop/bin/quillstock").string() + "' -d '" +
                  shop.dir.string() + "' export suppliers --format xlsx >'" + workbook.string() +
                  "'; echo \"status $?\"; head -c 2 '" + workbook.string() + "'"),
            "status 0\nPK");
  out = Shell(make + "uninstall 2>&1; echo \"status $?\"");
  ASSERT_NE(out.find("status 0\n"), std::string::npos) << out;
  EXPECT_EQ(Shell("find '" + stage.string() + "' -type f"), "");
  EXPECT_FALSE(fs::exists(stage / "opt/shop/share/doc/quillstock"));
  EXPECT_FALSE(fs::exists(private_folder)) << private_folder;
  fs::remove_all(stage);
}

}  // namespace
}  // namespace qs
