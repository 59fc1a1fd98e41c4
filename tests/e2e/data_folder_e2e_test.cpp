// The screen program in a data folder chosen on the command line or by QUILLSTOCK_DATA: it
// reads and writes the files there, and nothing in the directory it was started from.
#include <gtest/gtest.h>

#include <filesystem>

#include "tests/support/harness.h"
#include "tests/support/tmux_session.h"

namespace qs {
namespace {

class DataFolderEndToEnd : public test::TmuxTest {};

TEST_F(DataFolderEndToEnd, TheScreenProgramWorksInTheChosenFolder) {
  struct Case {
    std::string args, env;
  };
  const std::filesystem::path shop = dir_ / "shop";
  const Case cases[] = {{"-d shop", ""}, {"", "QUILLSTOCK_DATA=" + shop.string()}};
  for (const Case& c : cases) {
    std::filesystem::remove_all(shop);
    std::filesystem::create_directory(shop);
    test::WriteInstallationFiles(shop);
    tmux_->SetArguments(c.args);
    ToMainMenu({}, c.env);
    ASSERT_TRUE(WaitFor("ACME SUPPLY")) << Screen();
    ExitProgram();
    EXPECT_NE(Bytes("shop/CHK.DAT").find("\"12/21/26\""), std::string::npos) << c.args << c.env;
    EXPECT_TRUE(Exists("shop/INVENT.DAT")) << c.args << c.env;
    for (const char* name : {"CHK.DAT", "INVENT.DAT", "MACHINE.DAT", "PRINTER.TXT"}) {
      EXPECT_FALSE(Exists(name)) << name << " " << c.args << c.env;
    }
  }
}

// The screen program holds its folder: every command on it is refused in one line naming the
// folder and the program, and writes nothing; once the program has ended the same commands run.
TEST_F(DataFolderEndToEnd, ACommandIsRefusedWhileTheScreenProgramHoldsTheFolder) {
  WriteInstallation();
  Write("in.csv", "stock_number,cost\nNEW-1,2\n");
  ToMainMenu();
  const std::string dir = std::filesystem::canonical(dir_).string();
  const std::string refusal = "quillstock: the data folder " + dir + " is in use by process ";
  for (const char* command : {"check", "export items", "import items in.csv"}) {
    std::string r = test::Shell("cd " + dir + " && " + QS_BINARY + " " + command +
                                " </dev/null 2>&1; echo \"|$?\"");
    EXPECT_EQ(r.rfind(refusal, 0), 0u) << command << ": " << r;
    EXPECT_EQ(r.substr(r.find('|')), "|2\n") << command << ": " << r;
  }
  EXPECT_FALSE(Exists("INVENT.DAT") && Bytes("INVENT.DAT").find("NEW-1") != std::string::npos);
  ExitProgram();
  std::string r = test::Shell(std::string(QS_BINARY) + " import items " + dir + "/in.csv -d " +
                              dir + " </dev/null 2>&1; echo \"|$?\"");
  EXPECT_EQ(r, "add: slot 1: 'NEW-1'\nitems: 1 added, 0 changed, 0 unchanged\n|0\n");
}

}  // namespace
}  // namespace qs
